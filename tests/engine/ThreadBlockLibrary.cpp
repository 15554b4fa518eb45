// A library loaded at run time whose thread-local data each thread gets as a block of its own,
// made on the thread's first use (ThreadBlock). For SanitizerOptionsTest.
#include <cstddef>

namespace
{
thread_local char block[24];
}   // namespace

extern "C" const std::size_t threadBlockSize = sizeof(block);

// The calling thread's block, made now if it has none yet.
extern "C" void* ThreadBlock() { return block; }
