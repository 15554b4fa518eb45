#pragma once
// Lowers the largest file this process may write for the object's life: writes beyond it fail
// the way a full disk makes them fail. The limit holds for every file of the process, the
// standard streams too when they lead to a file (a run's output sent to a log): what waits for
// them is written out first, and a write they were refused meanwhile leaves no error behind on
// them, so the tests after this one print as before.
#include <csignal>
#include <cstdio>
#include <iostream>
#include <sys/resource.h>

class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        std::cout.flush();
        std::cerr.flush();
        std::fflush(nullptr);
        getrlimit(RLIMIT_FSIZE, &saved);
        oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
        for (const Stream& kept : streams)
            kept.stream->clear(kept.state);
        std::clearerr(stdout);
        std::clearerr(stderr);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    struct Stream
    {
        std::ostream* stream;
        std::ios::iostate state;
    };
    const Stream streams[3] = {{&std::cout, std::cout.rdstate()},
                               {&std::cerr, std::cerr.rdstate()},
                               {&std::clog, std::clog.rdstate()}};
    rlimit saved{};
    void (*oldHandler)(int);
};
