// What the sanitizer build tells its runtime before reading ASAN_OPTIONS, which can still
// override any of it. Built only there, into every executable (the top-level CMakeLists.txt).
//
// intercept_tls_get_addr=0: the runtime no longer works out where each thread's block of a
// run-time loaded library's thread-local data lies. It does so by reading the 16 bytes before
// the block, a header that older C libraries put there; this one takes the block from malloc, so
// when the block starts 16 bytes into a page the runtime reads the allocator's own chunk header
// as a range of memory, and the leak checker, scanning that range at exit, crashes ("Tracer
// caught signal 11", "LeakSanitizer has encountered a fatal error") though the run had no fault.
// The GL driver's shader compiler makes such a block when the first shader is compiled, so a
// test that draws ended that way whenever the allocator happened to put the block there. Any
// other block gets no range at all from that guess here, so the leak check loses nothing.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
