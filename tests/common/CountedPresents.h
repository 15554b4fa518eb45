#pragma once
// For the object's life the window system's frames each take 1/100 s on a clock of their own
// (past any frame period, so the limiter never waits) and its presents are counted, not made;
// afterwards the clock, the present and the frame notes are as a fresh game has them.
#include "engine/WindowSystem.h"

#include <functional>

class CountedPresents
{
public:
    CountedPresents() : windows(WindowSystem::GetInstance()), clock(windows.clock), present(windows.present)
    {
        windows.clock = [this] { return now += 0.01; };
        windows.present = [this] { ++count; };
    }
    ~CountedPresents()
    {
        windows.clock = clock;
        windows.present = present;
        windows.picture.Reset();
    }
    CountedPresents(const CountedPresents&) = delete;
    CountedPresents& operator=(const CountedPresents&) = delete;

    int Count() const { return count; }   // presents so far

private:
    WindowSystem& windows;
    std::function<double()> clock;
    std::function<void()> present;
    double now = 0;
    int count = 0;
};
