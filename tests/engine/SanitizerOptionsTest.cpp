// The sanitizer build's runtime settings (engine/SanitizerOptions.cpp), checked where they
// matter: the leak check at the end of a process.
#include "tests/common/TempFolder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace
{
#if defined(__SANITIZE_ADDRESS__)
// Puts the block of thread-local data that the test library makes for this thread 16 bytes into
// a page, then ends the process, so that the leak check runs with it. Needs a runtime that hands
// a freed block back at once (no quarantine): the block freed last is the next one made.
[[noreturn]] void EndWithALibrarysThreadBlock16BytesIntoAPage()
{
    void* library = dlopen(ZOVERAV_THREAD_BLOCK_LIBRARY, RTLD_NOW);
    if (!library)
    {
        std::fprintf(stderr, "cannot load the test library: %s\n", dlerror());
        std::exit(2);
    }
    const std::size_t size = *static_cast<const std::size_t*>(dlsym(library, "threadBlockSize"));
    const auto threadBlock = reinterpret_cast<void* (*)()>(dlsym(library, "ThreadBlock"));

    static void* others[4096];
    std::size_t count = 0;
    void* chosen = nullptr;
    while (!chosen && count < std::size(others))
    {
        void* p = std::malloc(size);
        if (reinterpret_cast<std::uintptr_t>(p) % 4096 == 16)
            chosen = p;
        else
            others[count++] = p;
    }
    for (std::size_t i = 0; i < count; ++i)
        std::free(others[i]);
    std::free(chosen);
    if (!chosen || threadBlock() != chosen)
    {
        std::fprintf(stderr, "the library's block is not where it was put\n");
        std::exit(3);
    }
    std::exit(0);
}
#endif
}   // namespace

TEST(SanitizerOptions, ALibrarysThreadBlock16BytesIntoAPageLeavesTheLeakCheckWhole)
{
#if !defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "only the sanitizer build checks for leaks";
#else
    // The process is started anew, so the settings below are the runtime's from its start.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* options = std::getenv("ASAN_OPTIONS");
    const std::string noQuarantine =
        std::string(options ? options : "") + ":quarantine_size_mb=0:thread_local_quarantine_size_kb=0";
    {
        ScopedEnv env("ASAN_OPTIONS", noQuarantine.c_str());
        EXPECT_EXIT(EndWithALibrarysThreadBlock16BytesIntoAPage(), testing::ExitedWithCode(0), "");
    }
    GTEST_FLAG_SET(death_test_style, style);
#endif
}
