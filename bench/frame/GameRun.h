#pragma once
// The real game in this process, built as the game's entry point builds it, run through the
// engine's own loop in the window of the display it is given. Each run is one process's whole
// life (the engine systems start and stop once), so the driver starts one process per run.
#include <string>
#include <vector>

struct RunFigures
{
    int frames = 0;
    double cpuSeconds = 0;                // user + system time of every thread while the frames ran
    double wallSeconds = 0;               // the same span on the clock
    long peakKilobytes = 0;               // the process's peak resident size over its whole life
    int botsAtStart = 0, botsAtEnd = 0;   // bots in the level when the measured frames begin and end
    std::string error;                    // empty when the figures stand
};

// Level 1 with its hatch open and 200 bots out, ten of them digging, the frame limiter off; 240
// frames of 1/60 s of game time each.
RunFigures RunBusyLevel();

// A screen a player can stand on, reached as the game's own buttons and keys reach it, then
// measured at the frame cap for a few seconds of the game's own time, nobody touching anything.
// The screens over a level stand over the busy level as RunBusyLevel leaves it.
struct GameScreen
{
    std::string name;   // names its run and its row of the table
    bool still;         // nothing on it moves: once drawn, its frames show the same picture
};
const std::vector<GameScreen>& Screens();
RunFigures RunScreen(const std::string& name);
