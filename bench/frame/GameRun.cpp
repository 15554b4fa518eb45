#include "bench/frame/GameRun.h"

#include "app/Game.h"
#include "editor/EditorState.h"
#include "engine/DataPath.h"
#include "engine/EditorVisibility.h"
#include "engine/Engine.h"
#include "engine/WindowSystem.h"
#include "game/BehaviorCountBoard.h"
#include "game/BehaviorMonkey.h"
#include "game/BehaviorSpawner.h"
#include "scene/Entity.h"
#include "scene/Scene.h"
#include "scene/SceneSystem.h"
#include "scene/Transform.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <imgui.h>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace
{
constexpr int BotCount = 200;
constexpr int Diggers = 10;
// The flat ground of level 1 between the exit and the hill, in world units, where the bots are
// set down just above it. Bots still leave during the run (by the exit, by digging, at the
// hill's steps): the driver reports how many were out when the measuring began and ended.
constexpr float GroundLeft = -5.3f, GroundRight = -2.5f, DropHeight = -0.3f;

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double WallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Runs the game; `step(frame)` is asked before each frame (0 before the first) and ends the run
// by returning false. Measures the frames from Begin() to End().
class MeasuredRun
{
public:
    RunFigures Run(const std::function<bool(MeasuredRun&, int frame)>& step)
    {
        Engine engine;
        BuildGame(engine);
        engine.frameTime = [this] {
            return fixedFrameTime > 0 ? fixedFrameTime : WindowSystem::GetInstance().dt;
        };
        int frame = 0;
        engine.shouldClose = [&] { return !step(*this, frame++); };
        engine.Run();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        figures.peakKilobytes = usage.ru_maxrss;
        if (!WindowSystem::GetInstance().everOpened)
            figures.error = "no window";
        return figures;
    }
    void Begin(int frame)
    {
        firstFrame = frame;
        cpu = CpuSeconds();
        wall = WallSeconds();
    }
    void End(int frame)
    {
        figures.frames = frame - firstFrame;
        figures.cpuSeconds = CpuSeconds() - cpu;
        figures.wallSeconds = WallSeconds() - wall;
    }
    bool Failed(const std::string& why)
    {
        figures.error = why;
        return false;
    }
    RunFigures figures;
    // The game time of every frame; 0 for the window's measured time, as the game runs.
    float fixedFrameTime = 0;

private:
    int firstFrame = 0;
    double cpu = 0, wall = 0;
};

// Spreads the bots over the ground walking both ways, every twentieth of them picked to dig.
std::vector<BehaviorMonkey*> AddBots(MainScene& level)
{
    std::vector<BehaviorMonkey*> diggers;
    const int digEvery = BotCount / Diggers;
    for (int i = 0; i < BotCount; ++i)
    {
        Entity* bot = BehaviorSpawner::SpawnBot(nullptr);
        const float across = (static_cast<float>(i) + 0.5f) / BotCount;
        if (Transform* at = bot->GetComponent<Transform>())
        {
            at->Translation = {GroundLeft + (GroundRight - GroundLeft) * across, DropHeight, 0};
            at->Dirty = true;
        }
        BehaviorMonkey* walker = bot->GetComponent<BehaviorMonkey>();
        walker->Direction = i % 2 == 0 ? MonkeyDirection::Right : MonkeyDirection::Left;
        if (i % digEvery == digEvery / 2)
            diggers.push_back(walker);
        level.AddEntity(bot);
    }
    return diggers;
}
int Bots(const SceneSystem& scenes)
{
    int count = 0;
    if (const MainScene* level = scenes.CurrentScene())
        for (const Entity* entity : level->entities.GetEntities())
            count += entity && entity->Name == "Monkey" && !entity->IsDestroyed;
    return count;
}

// The busy level made, frame by frame, as fast as the frames go: every frame is 1/60 s of game
// time however fast it runs, so each frame has the same work to do on any machine and in any
// version. The bots land before the diggers start; from frame Ready on the level is busy.
class BusyLevel
{
public:
    static constexpr int Landed = 31, Ready = Landed + 30;
    // False, with the run's error set, when the level cannot be made.
    bool Step(MeasuredRun& run, int frame)
    {
        SceneSystem& scenes = SceneSystem::GetInstance();
        if (frame == 0)
        {
            run.fixedFrameTime = 1.0f / 60.0f;
            WindowSystem::GetInstance().framePeriod = 0;   // as fast as the frames go
            if (!scenes.LoadScene("Data/Scenes/LevelScene1.json"))
                return run.Failed("level 1 did not load");
        }
        else if (frame == 1)
        {
            // The hatch is open and has let every bot out; the count board decides nothing
            // while they walk, and no death settles the level (which would close the
            // end-of-level spotlight over the picture).
            BehaviorSpawner* spawner = BehaviorSpawner::FindLevelSpawner();
            if (!spawner || !scenes.CurrentScene())
                return run.Failed("level 1 has no spawner");
            spawner->Started = true;
            spawner->SpawnCount = BotCount;
            spawner->SpawnTimer = 1e9f;   // no more bots come out
            spawner->MonkeySpawnCountMax = 100 * BotCount;
            BehaviorCountBoard::DeadMax = 100 * BotCount;
            BehaviorCountBoard::SpawnTotal = 100 * BotCount;
            BehaviorCountBoard::ExitMax = 2 * BotCount;
            diggers = AddBots(*scenes.CurrentScene());
        }
        else if (frame == Landed)
        {
            for (BehaviorMonkey* digger : diggers)
                digger->Job = MonkeyJob::Dig;
        }
        return true;
    }
    // Empty while the level is still undecided and unsettled, else what happened to it.
    static std::string Settled()
    {
        const SceneSystem& scenes = SceneSystem::GetInstance();
        if (scenes.PauseShown() != SceneSystem::NotPaused)
            return "the level was paused or decided during the run (pause kind " +
                   std::to_string(scenes.PauseShown()) + ", " +
                   std::to_string(BehaviorCountBoard::DeadCount) + " dead, " +
                   std::to_string(BehaviorCountBoard::ExitedCount) + " out)";
        if (scenes.CurrentScene() && scenes.CurrentScene()->SpotlightsCreated > 0)
            return "the level was settled during the run: its spotlight opened";
        return "";
    }

private:
    std::vector<BehaviorMonkey*> diggers;
};

// How a screen is reached: the scene under it (the busy level when none is named), the pause
// kind it opens over that scene, whether the confirm screen opens over that (as a quit button
// asks), and whether the editor's menu bar is shown with its Scene Editor window open.
struct Route
{
    GameScreen screen;
    const char* scene = nullptr;
    SceneSystem::PauseKind pause = SceneSystem::NotPaused;
    bool confirm = false, editor = false;
};

const std::vector<Route>& Routes()
{
    using S = SceneSystem;
    static const std::vector<Route> routes = {
        {{"main menu", true}, S::MainMenuScene},
        {{"level select", true}, "Data/Scenes/LevelLoaderScene.json"},
        {{"settings", true}, S::MainMenuScene, S::SettingsPause},
        {{"how to play", true}, S::MainMenuScene, S::HowToPlayPause},
        {{"credits", false}, S::MainMenuScene, S::CreditsPause},
        {{"level under the pause menu", true}, nullptr, S::MenuPause},
        {{"level under the pause button's panel", true}, nullptr, S::NoMenuPause},
        {{"level under the win panel", true}, nullptr, S::WinPause},
        {{"level under the lose panel", true}, nullptr, S::LosePause},
        {{"confirm screen over the paused level", true}, nullptr, S::MenuPause, true},
        {{"busy level under the editor's Scene Editor", false}, nullptr, S::NotPaused, false, true},
        {{"main menu under the editor's Scene Editor", true}, S::MainMenuScene, S::NotPaused, false, true},
    };
    return routes;
}

// Empty while the screen stands as its route made it, else what is wrong with it.
std::string Standing(const Route& route)
{
    const SceneSystem& scenes = SceneSystem::GetInstance();
    if (!scenes.CurrentScene())
        return "no scene is loaded";
    if (route.scene && !SamePath(scenes.CurrentScene()->SceneFile, route.scene))
        return "the scene is " + scenes.CurrentScene()->SceneFile + ", not " + route.scene;
    if (scenes.PauseShown() != route.pause ||
        (route.pause != SceneSystem::NotPaused && !scenes.PauseOverlay()))
        return "pause kind " + std::to_string(scenes.PauseShown()) + " stands, not " +
               std::to_string(route.pause) + " with its overlay";
    if (route.confirm && !(scenes.ConfirmShown() && scenes.ConfirmOverlay()))
        return "the confirm screen is not open";
    if (route.editor && !(IsEditorVisible() && ShowSceneEditor))
        return "the editor's Scene Editor is not shown";
    return route.scene || route.pause != SceneSystem::NotPaused ? "" : BusyLevel::Settled();
}
}   // namespace

RunFigures RunBusyLevel()
{
    constexpr int Measured = 240;
    SceneSystem& scenes = SceneSystem::GetInstance();
    BusyLevel busy;
    return MeasuredRun().Run([&](MeasuredRun& run, int frame) {
        if (!busy.Step(run, frame))
            return false;
        if (frame == BusyLevel::Ready)
        {
            run.Begin(frame);
            run.figures.botsAtStart = Bots(scenes);
        }
        else if (frame == BusyLevel::Ready + Measured)
        {
            run.End(frame);
            run.figures.botsAtEnd = Bots(scenes);
            run.figures.error = BusyLevel::Settled();
            return false;
        }
        return true;
    });
}

const std::vector<GameScreen>& Screens()
{
    static const std::vector<GameScreen> screens = [] {
        std::vector<GameScreen> all;
        for (const Route& route : Routes())
            all.push_back(route.screen);
        return all;
    }();
    return screens;
}

RunFigures RunScreen(const std::string& name)
{
    // The screen settles (its overlay loads, its first frames are drawn) before it is measured.
    constexpr double Settle = 1, Seconds = 4;
    const auto& routes = Routes();
    const auto route =
        std::find_if(routes.begin(), routes.end(), [&](const Route& r) { return r.screen.name == name; });
    if (route == routes.end())
        return {.error = "no screen named " + name};
    SceneSystem& scenes = SceneSystem::GetInstance();
    WindowSystem& windows = WindowSystem::GetInstance();
    const float cap = windows.framePeriod;
    BusyLevel busy;
    int openedAt = -1;
    bool measuring = false;
    double next = 0;
    return MeasuredRun().Run([&](MeasuredRun& run, int frame) {
        if (openedAt < 0)
        {
            if (frame == 0)
                ImGui::GetIO().IniFilename = nullptr;   // the editor's windows where they start, always
            if (!route->scene && !busy.Step(run, frame))
                return false;
            if (route->scene && frame == 0 && !scenes.LoadScene(route->scene))
                return run.Failed(std::string(route->scene) + " did not load");
            if (frame < (route->scene ? 1 : BusyLevel::Ready))
                return true;
            // As the player: the game's own time, at the frame cap.
            run.fixedFrameTime = 0;
            windows.framePeriod = cap;
            if (route->pause != SceneSystem::NotPaused)
                scenes.TogglePause(route->pause);
            if (route->editor)
            {
                SetEditorVisible(true);
                ShowSceneEditor = true;
            }
            openedAt = frame;
            next = WallSeconds() + Settle;
            return true;
        }
        if (route->confirm && frame == openedAt + 2)
            scenes.OpenConfirm();
        if (WallSeconds() < next)
            return true;
        if (const std::string wrong = Standing(*route); !wrong.empty())
            return run.Failed(name + (measuring ? " at the end: " : ": ") + wrong);
        if (!measuring)
        {
            run.Begin(frame);
            run.figures.botsAtStart = route->scene ? 0 : Bots(scenes);
            measuring = true;
            next = WallSeconds() + Seconds;
            return true;
        }
        run.End(frame);
        run.figures.botsAtEnd = route->scene ? 0 : Bots(scenes);
        return false;
    });
}
