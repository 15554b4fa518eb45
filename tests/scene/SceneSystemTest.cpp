// Scene flow without a window: loads, overlays, pause kinds, the confirm screen, game speed, the
// level timer and focus loss, driven frame by frame in the engine's order.
#include "scene/SceneSystem.h"

#include "audio/AudioPlayer.h"
#include "engine/EditorVisibility.h"
#include "engine/InputSystem.h"
#include "engine/MessagingSystem.h"
#include "engine/WindowSystem.h"
#include "game/BehaviorCountBoard.h"
#include "graphics/Camera.h"
#include "scene/Entity.h"
#include "scene/Transform.h"
#include "tests/common/SceneFlowFixture.h"
#include "tests/common/TraceCapture.h"
#include "ui/BehaviorSliderButton.h"
#include "ui/Button.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace
{
// Scene paths in the exact form SceneSystem reports them; flow.Current(), LoadedScenePath() and
// OverlayFile() results are compared to these strings with EXPECT_EQ.
constexpr const char* Level1 = "Data/Scenes/LevelScene1.json";
constexpr const char* Level2 = "Data/Scenes/LevelScene2.json";
constexpr const char* MainMenu = "Data/Scenes/MainMenuScene.json";
constexpr const char* Loader = "Data/Scenes/LevelLoaderScene.json";

// Every test goes through this one singleton, so whatever one call leaves behind is what the next
// call in the same test sees.
SceneSystem& Scenes() { return SceneSystem::GetInstance(); }

// Gives the pause overlay's file, or "none" when no overlay is built. The case tables can then
// compare a plain string whether or not an overlay is up.
std::string OverlayFile()
{
    const MainScene* overlay = Scenes().PauseOverlay();
    return overlay ? overlay->SceneFile : "none";
}

// Records the sounds asked for while it lives.
struct SoundLog
{
    // Installs a listener that appends the name of each sound the game asks for. The other two
    // arguments are ignored.
    SoundLog()
    {
        AudioPlayer::GetInstance()->SetListener(
            [this](const std::string& name, bool, float) { names.push_back(name); });
    }
    // Clears the listener on destruction, so the lambda that captured this is not called after the
    // log is gone.
    ~SoundLog() { AudioPlayer::GetInstance()->SetListener(nullptr); }
    std::vector<std::string> names;
};

class SceneSystemTest : public testing::Test
{
protected:
    // Deleting a file from the fixture's scene folder makes that scene or overlay fail to load as
    // missing.
    void Remove(const std::string& scene) { std::filesystem::remove(flow.DataFolder() + "/Scenes/" + scene); }
    // A failed ASSERT in this void helper returns only from the helper. The test body goes on, so
    // later expectations may report follow-on failures.
    void Load(const char* path) { ASSERT_TRUE(Scenes().LoadScene(path)) << path; }

    SceneFlowFixture flow;
};

// The game starts on the splash screen; when it is missing or does not load, on the main menu,
// then on any scene that loads, never on an overlay such as the quit confirmation.
TEST_F(SceneSystemTest, StartsWithTheSplashSceneElseTheMainMenuElseAnySceneNeverAnOverlay)
{
    // Truncated JSON: the file exists but cannot be parsed. This exercises the damaged path as
    // distinct from the removed one.
    const std::string broken = "{\"Entities\": [";
    // One start-up scenario: which files are deleted, which are overwritten with broken JSON, the
    // scene expected first ("" when none is current), and a line the trace must contain.
    struct Case
    {
        std::vector<std::string> removed;
        std::vector<std::string> damaged;
        std::string first;   // "" for none
        std::string said;
    };
    // Example, fourth case: the splash screen is gone and the main menu is broken, so the start
    // falls through to GameEndScene.json.
    const Case cases[] = {
        {{}, {}, "Data/Scenes/SplashScreen.json", ""},
        {{"SplashScreen.json"},
         {},
         MainMenu,
         "SCENE: [Data/Scenes/SplashScreen.json] is missing; the game starts on another scene"},
        {{},
         {"SplashScreen.json"},
         MainMenu,
         "SCENE: [Data/Scenes/MainMenuScene.json] is the first scene shown, in place of the splash screen"},
        {{"SplashScreen.json"},
         {"MainMenuScene.json"},
         "Data/Scenes/GameEndScene.json",
         "SCENE: [Data/Scenes/GameEndScene.json] is the first scene shown"},
        {{"SplashScreen.json", "MainMenuScene.json", "GameEndScene.json", "LevelLoaderScene.json",
          "LevelScene1.json", "LevelScene2.json", "LevelScene5.json"},
         {},
         "",
         "SCENE: [Data/Scenes] holds no scene that loads; nothing to show"},
    };
    // The saved copy sits beside the scene folder, not inside it, so remove_all(scenes) below
    // leaves it intact.
    const std::string scenes = flow.DataFolder() + "/Scenes/";
    const std::string saved = flow.DataFolder() + "/Saved/";
    std::filesystem::copy(scenes, saved);
    for (const Case& c : cases)
    {
        // Restoring the full set on each pass keeps the cases independent of what earlier ones
        // deleted or damaged.
        std::filesystem::remove_all(scenes);
        std::filesystem::copy(saved, scenes);
        for (const std::string& file : c.removed)
            Remove(file);
        for (const std::string& file : c.damaged)
            TempFolder::WriteFile(scenes + file, broken);
        TraceCapture trace;
        // Init and Shutdown bracket each case, so every case starts the system from nothing.
        Scenes().Init();
        EXPECT_EQ(Scenes().HasCurrentScene() ? flow.Current() : "", c.first) << c.first;
        EXPECT_TRUE(trace.Contains(c.said)) << c.said << "\n" << trace.All();
        Scenes().Shutdown();
    }

    // With the folder gone entirely, Init finds no scene and lists no scene files.
    std::filesystem::remove_all(scenes);
    Scenes().Init();
    EXPECT_FALSE(Scenes().HasCurrentScene());
    EXPECT_TRUE(Scenes().SceneFiles().empty());
}

// After both failed loads, the same scene object is still current. One frame then updates it
// exactly once.
TEST_F(SceneSystemTest, ASceneThatFailsToLoadLeavesTheCurrentOneInPlace)
{
    TraceCapture trace;
    Load(Level1);
    MainScene* level = Scenes().CurrentScene();
    EXPECT_FALSE(Scenes().LoadScene("Data/Scenes/Broken.json"));
    EXPECT_FALSE(Scenes().LoadScene("Data/Scenes/Missing.json"));
    EXPECT_EQ(Scenes().CurrentScene(), level);
    EXPECT_EQ(Scenes().LoadedScenePath(), Level1);
    EXPECT_TRUE(trace.Contains("SCENE: [Data/Scenes/Broken.json] failed to load; the current scene stays"))
        << trace.All();
    flow.Frame();
    EXPECT_EQ(SceneFlowFixture::Marker(level)->updates, 1);
}

TEST_F(SceneSystemTest, LoadsAreTracedInTheSystemsOwnWordsWithTheDetailNext)
{
    // Each outcome: the system's own trace, and the detail on the very next line.
    const auto expectPair = [](const TraceCapture& trace, const std::string& first,
                               const std::string& second) {
        // Finds only the first matching line. The ASSERTs return from this lambda alone, and the
        // second one guards the dereference of at + 1.
        const auto at = std::find(trace.lines.begin(), trace.lines.end(), first);
        ASSERT_NE(at, trace.lines.end()) << first << "\n" << trace.All();
        ASSERT_NE(at + 1, trace.lines.end()) << first << "\n" << trace.All();
        EXPECT_EQ(*(at + 1), second) << trace.All();
    };
    TraceCapture trace;
    Load(Level1);
    EXPECT_FALSE(Scenes().LoadScene("Data/Scenes/Missing.json"));
    // The pause and confirm requests are acted on at the end of the frame, so their load traces
    // exist only after flow.Frame().
    Scenes().TogglePause(SceneSystem::MenuPause);
    Scenes().OpenConfirm();
    flow.Frame();
    expectPair(trace, "Scene System: Successfully loaded scene Data/Scenes/LevelScene1.json",
               "SCENE: [Data/Scenes/LevelScene1.json] loaded");
    expectPair(trace, "Scene System: Failed to load scene file Data/Scenes/Missing.json",
               "SCENE: [Data/Scenes/Missing.json] failed to load; the current scene stays");
    expectPair(trace, "Scene System: Pause scene loaded: Data/Scenes/PauseMenuScene.json",
               "SCENE: [Data/Scenes/PauseMenuScene.json] loaded as the pause overlay");
    expectPair(trace, "Scene System: Confirm scene loaded: Data/Scenes/ConfirmScene.json",
               "SCENE: [Data/Scenes/ConfirmScene.json] loaded as the confirm overlay");

    // With both overlay files deleted, the overlays are closed and then requested again, so their
    // rebuild hits missing files.
    Remove("PauseMenuScene.json");
    Remove("ConfirmScene.json");
    Scenes().TogglePause(SceneSystem::NotPaused);
    Scenes().CloseConfirm();
    flow.Frame();
    Scenes().TogglePause(SceneSystem::MenuPause);
    Scenes().OpenConfirm();
    flow.Frame();
    expectPair(trace, "Scene System: pause scene fail loading from Data/Scenes/PauseMenuScene.json",
               "SCENE: [Data/Scenes/PauseMenuScene.json] the pause overlay failed to load; the game goes on "
               "without it");
    expectPair(trace, "Scene System: confirm scene fail loading from Data/Scenes/ConfirmScene.json",
               "SCENE: [Data/Scenes/ConfirmScene.json] the confirm overlay failed to load; the game goes on "
               "without it");
}

TEST_F(SceneSystemTest, ASceneWithoutCameraGetsOneAtTheDefaultEye)
{
    Load(MainMenu);
    // Main menu gets a generated camera named MainCamera at z 15. The Camera singleton is pointed
    // at its transform.
    Entity* camera = Scenes().CurrentScene()->entities.Camera;
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->Name, "MainCamera");
    const Vec3 eye = camera->GetComponent<Transform>()->Translation;
    EXPECT_EQ(eye.z, 15);
    EXPECT_EQ(Camera::GetInstance().target, camera->GetComponent<Transform>());
}

TEST_F(SceneSystemTest, LoadingResetsCompletionSpeedOverlaysAndTheLevelsCounts)
{
    // The counts are preset to non-zero values so the test can see which loads clear them: the
    // main menu keeps 4, the level resets both to 0.
    BehaviorCountBoard::DeadCount = 4;
    BehaviorCountBoard::ExitedCount = 2;
    Load(MainMenu);
    EXPECT_EQ(BehaviorCountBoard::DeadCount, 4) << "only a level starts the counts afresh";
    Load(Level1);
    EXPECT_EQ(BehaviorCountBoard::DeadCount, 0);
    EXPECT_EQ(BehaviorCountBoard::ExitedCount, 0);
    Scenes().TogglePause(SceneSystem::MenuPause);
    Scenes().OpenConfirm();
    flow.Frame();
    ASSERT_NE(Scenes().PauseOverlay(), nullptr);
    ASSERT_NE(Scenes().ConfirmOverlay(), nullptr);
    // A speed other than 1 is set so that the next load's reset to 1.0 can be observed.
    Scenes().SetGameSpeed(3);

    // The pause kind and confirm flag read as cleared right after Load. The overlay objects are
    // checked as gone only after the following frame.
    Load(Level2);
    EXPECT_EQ(Scenes().PauseShown(), SceneSystem::NotPaused);
    EXPECT_FALSE(Scenes().ConfirmShown());
    EXPECT_EQ(Scenes().GameSpeed(), 1.0f);
    EXPECT_FALSE(Scenes().CurrentScene()->IsComplete);
    EXPECT_TRUE(Scenes().CurrentScene()->NextScene.empty());
    flow.Frame();
    EXPECT_EQ(Scenes().PauseOverlay(), nullptr);
    EXPECT_EQ(Scenes().ConfirmOverlay(), nullptr);
    // The camera singleton now follows the new level's camera, not Level1's.
    EXPECT_EQ(Camera::GetInstance().target,
              Scenes().CurrentScene()->entities.Camera->GetComponent<Transform>());
}

TEST_F(SceneSystemTest, EndFrameClosesBeforeItOpensAndLoadsOnlyWithNoOverlayOnTop)
{
    Load(Level1);
    // Two kinds in one frame: the first overlay is never built, the second stands.
    Scenes().TogglePause(SceneSystem::MenuPause);
    // Two different kinds are toggled before any frame runs. Only the last one is built, as
    // SettingMenuScene.json.
    Scenes().TogglePause(SceneSystem::SettingsPause);
    flow.Frame();
    EXPECT_EQ(OverlayFile(), "Data/Scenes/SettingMenuScene.json");

    // A load asked for under the overlay waits for it to close.
    Scenes().RequestLoad(Level2);
    // Two full frames with the overlay up, and the requested load still has not happened.
    flow.Frame();
    flow.Frame();
    EXPECT_EQ(flow.Current(), Level1);
    // Closing the overlay and running the deferred load both happen in this one frame, and the
    // request flag is cleared afterwards.
    Scenes().TogglePause(SceneSystem::SettingsPause);
    flow.Frame();
    EXPECT_EQ(OverlayFile(), "none");
    EXPECT_EQ(flow.Current(), Level2);
    EXPECT_FALSE(Scenes().SceneChangeRequested());

    // Both channels at once: the reload happens, then the queued load replaces it.
    Scenes().RequestReload();
    Scenes().RequestLoad(MainMenu);
    TraceCapture trace;
    flow.Frame();
    EXPECT_EQ(flow.Current(), MainMenu);
    EXPECT_TRUE(trace.Contains("SCENE: [Data/Scenes/LevelScene2.json] loaded")) << trace.All();
}

TEST_F(SceneSystemTest, PauseKindsOpenSwitchAndResume)
{
    struct Case
    {
        // Kind put up before the toggle. Toggling the same kind resumes, a different kind switches
        // overlays, and NotPaused resumes or stays unpaused.
        SceneSystem::PauseKind paused;   // kind shown before the toggle
        SceneSystem::PauseKind toggle;
        SceneSystem::PauseKind kind;   // kind afterwards
        const char* overlay;
    };
    using S = SceneSystem;
    const Case cases[] = {
        {S::NotPaused, S::MenuPause, S::MenuPause, "Data/Scenes/PauseMenuScene.json"},
        {S::NotPaused, S::NoMenuPause, S::NoMenuPause, "Data/Scenes/PauseNoMenuScene.json"},
        {S::NotPaused, S::WinPause, S::WinPause, "Data/Scenes/WinScene.json"},
        {S::NotPaused, S::LosePause, S::LosePause, "Data/Scenes/LoseScene.json"},
        {S::NotPaused, S::HowToPlayPause, S::HowToPlayPause, "Data/Scenes/HowToPlayScene.json"},
        {S::NotPaused, S::CreditsPause, S::CreditsPause, "Data/Scenes/CreditsScene.json"},
        {S::SettingsPause, S::SettingsPause, S::NotPaused, "none"},
        {S::MenuPause, S::SettingsPause, S::SettingsPause, "Data/Scenes/SettingMenuScene.json"},
        {S::SettingsPause, S::MenuPause, S::MenuPause, "Data/Scenes/PauseMenuScene.json"},
        {S::NoMenuPause, S::NotPaused, S::NotPaused, "none"},
        {S::NotPaused, S::NotPaused, S::NotPaused, "none"},
    };
    for (const Case& c : cases)
    {
        // Reloading Level1 clears any pause left by the previous case, as the load-reset test
        // shows. The frame after it settles the level before the case's own toggles.
        Load(Level1);
        flow.Frame();
        if (c.paused != S::NotPaused)
        {
            Scenes().TogglePause(c.paused);
            flow.Frame();
        }
        Scenes().TogglePause(c.toggle);
        flow.Frame();
        EXPECT_EQ(Scenes().PauseShown(), c.kind) << c.paused << " then " << c.toggle;
        EXPECT_EQ(OverlayFile(), c.overlay) << c.paused << " then " << c.toggle;
    }
}

TEST_F(SceneSystemTest, APausedLevelIsDrawnButNotUpdatedAndTheOverlayRuns)
{
    // Worked count: frame 1 gives the level 1 update and 1 render.
    Load(Level1);
    FrameCounter* level = SceneFlowFixture::Marker(Scenes().CurrentScene());
    flow.Frame();
    EXPECT_EQ(level->updates, 1);
    EXPECT_EQ(level->renders, 1);

    // The pause stops level updates in the very frame it is asked for. Through frames 2 to 4 the
    // level's updates stay at 1 while its renders reach 4.
    Scenes().TogglePause(SceneSystem::MenuPause);
    flow.Frame();   // the overlay opens at the end of this frame
    // The overlay, built at the end of frame 2, runs in frames 3 and 4: 2 updates and 2 renders.
    FrameCounter* overlay = SceneFlowFixture::Marker(Scenes().PauseOverlay());
    ASSERT_NE(overlay, nullptr);
    flow.Frame();
    flow.Frame();
    EXPECT_EQ(level->updates, 1);
    EXPECT_EQ(level->renders, 4);
    EXPECT_EQ(overlay->updates, 2);
    EXPECT_EQ(overlay->renders, 2);

    // The confirm screen stands in front: level and pause screen are drawn, only it runs.
    Scenes().OpenConfirm();
    flow.Frame();
    // The confirm screen, built at the end of frame 5, updates and renders once in frame 6.
    FrameCounter* confirm = SceneFlowFixture::Marker(Scenes().ConfirmOverlay());
    ASSERT_NE(confirm, nullptr);
    flow.Frame();
    EXPECT_EQ(level->updates, 1);
    EXPECT_EQ(overlay->updates, 2);
    EXPECT_EQ(overlay->renders, 4);
    EXPECT_EQ(confirm->updates, 1);
    EXPECT_EQ(confirm->renders, 1);

    Scenes().CloseConfirm();
    flow.Frame();
    EXPECT_EQ(Scenes().ConfirmOverlay(), nullptr);
    // The toggle resumes the level at once, so frame 8 raises its updates from 1 to 2.
    Scenes().TogglePause(SceneSystem::MenuPause);   // resumed at once, the overlay goes at the end
    flow.Frame();
    EXPECT_EQ(level->updates, 2);
}

TEST_F(SceneSystemTest, EscapePausesALevelWithTheMenuOnceAndPlaysTheSound)
{
    SoundLog sounds;
    Load(Level1);
    flow.Frame();
    // Tap leaves the menu pause set and its overlay already built, with no separate Frame call.
    // The Pause sound is asked for once.
    flow.Tap(Key::Escape);
    EXPECT_EQ(Scenes().PauseShown(), SceneSystem::MenuPause);
    EXPECT_EQ(OverlayFile(), "Data/Scenes/PauseMenuScene.json");
    EXPECT_EQ(sounds.names, std::vector<std::string>{"Pause"});

    MainScene* overlay = Scenes().PauseOverlay();
    // A second Escape with the menu up keeps the same overlay object and plays nothing more: still
    // one sound.
    flow.Tap(Key::Escape);
    EXPECT_EQ(Scenes().PauseOverlay(), overlay);
    EXPECT_EQ(Scenes().PauseShown(), SceneSystem::MenuPause);
    EXPECT_EQ(sounds.names.size(), 1u);
}

TEST_F(SceneSystemTest, EscapeInTheLevelSelectionGoesBackToTheMainMenu)
{
    // In the level loader, Escape loads the main menu instead of pausing.
    Load(Loader);
    flow.Frame();
    flow.Tap(Key::Escape);
    EXPECT_EQ(flow.Current(), MainMenu);
    EXPECT_EQ(Scenes().PauseShown(), SceneSystem::NotPaused);
}

TEST_F(SceneSystemTest, LosingFocusPausesALevelUnlessTheEditorIsUp)
{
    Load(Level1);
    flow.Frame();
    // While the editor is visible, the focus loss is held back. Two frames later the level is
    // still unpaused and the sound still counts as focused.
    SetEditorVisible(true);
    Scenes().OnWindowFocus(false);
    flow.Frame();
    flow.Frame();
    EXPECT_EQ(Scenes().PauseShown(), SceneSystem::NotPaused);
    EXPECT_TRUE(Scenes().SoundFocused()) << "a focus change waits while the editor is up";

    // Once the editor is hidden, the held focus loss applies on the next frame: menu pause, sound
    // unfocused.
    SetEditorVisible(false);
    flow.Frame();
    EXPECT_EQ(Scenes().PauseShown(), SceneSystem::MenuPause);
    EXPECT_FALSE(Scenes().SoundFocused());

    // Focus back: the sound may resume, the game stays paused.
    Scenes().OnWindowFocus(true);
    flow.Frame();
    flow.Frame();
    EXPECT_EQ(Scenes().PauseShown(), SceneSystem::MenuPause);
    EXPECT_TRUE(Scenes().SoundFocused());

    // Outside a level focus loss pauses nothing.
    Load(MainMenu);
    Scenes().OnWindowFocus(false);
    flow.Frame();
    EXPECT_EQ(Scenes().PauseShown(), SceneSystem::NotPaused);
}

TEST_F(SceneSystemTest, GameSpeedScalesTimeAndTheLevelTimerHoldsWhilePaused)
{
    Load(Level1);
    EXPECT_TRUE(Scenes().LevelTimer().running);
    EXPECT_EQ(Scenes().LevelTimer().limit, 10000);
    // Worked: speed 2 times 1/60 gives a 1/30 step. Four frames make the level time 4/30.
    Scenes().SetGameSpeed(2);
    for (int i = 0; i < 4; ++i)
        flow.Frame(1.0f / 60);
    EXPECT_FLOAT_EQ(Scenes().LevelTime(), 4.0f / 30);
    EXPECT_FLOAT_EQ(SceneFlowFixture::Marker(Scenes().CurrentScene())->lastDt, 1.0f / 30);
    // A faster game never steps further than the longest frame the window hands out, so that
    // nothing moves further in one step than it can at normal speed: the game then runs slower
    // than its speed asks on a machine that draws slowly.
    Scenes().SetGameSpeed(4);
    // Speed 4 times 1/20 would be 0.2. The step and the timer's growth equal
    // WindowSystem::FrameTimeCap instead.
    flow.Frame(1.0f / 20);
    EXPECT_FLOAT_EQ(SceneFlowFixture::Marker(Scenes().CurrentScene())->lastDt, WindowSystem::FrameTimeCap);
    EXPECT_FLOAT_EQ(Scenes().LevelTime(), 4.0f / 30 + WindowSystem::FrameTimeCap);
    Scenes().SetGameSpeed(0.5f);
    // Speed 0.5 times 0.1 gives a 0.05 step.
    flow.Frame(0.1f);
    EXPECT_FLOAT_EQ(SceneFlowFixture::Marker(Scenes().CurrentScene())->lastDt, 0.05f);
    // A round starting time makes the held and resumed values below easy to check.
    Scenes().SetLevelTimeForTest(2.0f);

    Scenes().SetGameSpeed(2);
    // The timer is marked halted by the toggle itself, before any frame. Two 0.05 frames at speed
    // 2 leave it at 2.0.
    Scenes().TogglePause(SceneSystem::MenuPause);
    EXPECT_TRUE(Scenes().LevelTimer().halted);
    flow.Frame(0.05f);
    flow.Frame(0.05f);
    EXPECT_FLOAT_EQ(Scenes().LevelTime(), 2.0f);
    Scenes().TogglePause(SceneSystem::MenuPause);
    EXPECT_FALSE(Scenes().LevelTimer().halted);
    // After resuming, 0.025 times speed 2 adds 0.05, giving 2.05. The timer follows the scaled
    // step.
    flow.Frame(0.025f);
    EXPECT_FLOAT_EQ(Scenes().LevelTime(), 2.05f);

    // The timer stops at its limit; outside a level it does not count.
    Scenes().SetLevelTimeForTest(9999.9f);
    flow.Frame(0.25f);
    EXPECT_EQ(Scenes().LevelTime(), 10000);
    EXPECT_FALSE(Scenes().LevelTimer().running);
    // Loading Level1 restarts the timer. MainMenu then keeps it running, yet a frame in the menu
    // leaves the time at 0.
    Load(Level1);
    Load(MainMenu);
    ASSERT_TRUE(Scenes().LevelTimer().running) << "a scene that is no level leaves the timer as it was";
    flow.Frame(0.25f);
    EXPECT_EQ(Scenes().LevelTime(), 0);
}

TEST_F(SceneSystemTest, AnOverlayThatFailsToLoadLeavesTheLevelRunning)
{
    // With the overlay files deleted, Escape leaves the level unpaused with its timer not halted.
    Remove("PauseMenuScene.json");
    Remove("ConfirmScene.json");
    TraceCapture trace;
    Load(Level1);
    flow.Frame();
    flow.Tap(Key::Escape);
    EXPECT_EQ(Scenes().PauseShown(), SceneSystem::NotPaused);
    EXPECT_FALSE(Scenes().LevelTimer().halted);
    EXPECT_TRUE(trace.Contains("SCENE: [Data/Scenes/PauseMenuScene.json] the pause overlay failed to load"))
        << trace.All();
    // The level keeps updating: one more update per frame from here.
    const int updates = SceneFlowFixture::Marker(Scenes().CurrentScene())->updates;
    flow.Frame();
    EXPECT_EQ(SceneFlowFixture::Marker(Scenes().CurrentScene())->updates, updates + 1);

    // In the frame the missing confirm screen is asked for, the level is drawn but not updated.
    // The next frame updates it again, so the total is updates + 2 after two frames.
    Scenes().OpenConfirm();
    flow.Frame();   // drawn only, until the confirm screen would stand
    EXPECT_FALSE(Scenes().ConfirmShown());
    flow.Frame();
    EXPECT_EQ(SceneFlowFixture::Marker(Scenes().CurrentScene())->updates, updates + 2);
}

TEST_F(SceneSystemTest, WithoutACurrentSceneEveryOperationIsHarmless)
{
    // With no current scene, each call below must leave the system with no scene and no pause.
    EXPECT_FALSE(Scenes().HasCurrentScene());
    Scenes().TogglePause(SceneSystem::MenuPause);
    EXPECT_EQ(Scenes().PauseShown(), SceneSystem::NotPaused);
    Scenes().RequestReload();
    Scenes().OpenConfirm();
    // Escape is set as held directly in the input state, without Tap, so no extra frame runs.
    InputSystem::GetInstance().state[Key::Escape] = 1;
    Scenes().OnWindowFocus(false);
    flow.Frame();
    flow.Frame();
    EXPECT_FALSE(Scenes().HasCurrentScene());

    // The confirm screen opened without one closes without one.
    Scenes().CloseConfirm();
    flow.Frame();
    EXPECT_EQ(Scenes().ConfirmOverlay(), nullptr);
}

TEST_F(SceneSystemTest, ClosingTheSettingsScreenWritesBackOnlyWhatChangedOnIt)
{
    const std::string file = flow.DataFolder() + "/Scenes/SettingMenuScene.json";
    // The first frame builds the settings screen at its end. The second frame is the screen's
    // first update.
    const auto open = [&] {
        Scenes().TogglePause(SceneSystem::SettingsPause);
        flow.Frame();
        flow.Frame();   // its first update
    };
    // The settings file is written back when the screen is closed, during this frame.
    const auto close = [&] {
        Scenes().TogglePause(SceneSystem::SettingsPause);
        flow.Frame();
    };
    Load(MainMenu);
    // Written by hand, keys in no order, with a key and a component this build does not know.
    const std::string original = R"({"Entities": [
  {"Name": "Slider", "Comment": "kept", "Components": [
      {"Type": "NoSuchComponent", "Index": 0.3},
      {"Type": "BehaviorSliderButton", "Index": 0.3, "MinIndex": 0, "ThumbName": "Knob"}]},
  {"Name": "Slider", "Components": [{"Type": "BehaviorSliderButton", "Index": 0.7}]}],
 "SceneName": "SettingMenuScene", "Unknown": [1, 2]})";
    TempFolder::WriteFile(file, original);
    // Open and close with no change: the file must stay byte for byte.
    open();
    close();
    EXPECT_EQ(TempFolder::ReadFile(file), original) << "untouched: the file stays byte for byte";

    open();
    // Both sliders share a name, so they are collected by walking the entities, and the second one
    // is changed.
    std::vector<Entity*> sliders;
    for (Entity* e : Scenes().PauseOverlay()->entities.GetEntities())
        if (e->Name == "Slider")
            sliders.push_back(e);
    ASSERT_EQ(sliders.size(), 2u);
    // 0.25 is exact in binary, so the float compares equal to the JSON value set below.
    sliders[1]->GetComponent<BehaviorSliderButton>()->Index = 0.25f;
    close();
    // Parsed comparison: only entity 1's Index differs from the original; the unknown component
    // and keys survive.
    const json written = json::parse(TempFolder::ReadFile(file));
    json expected = json::parse(original);
    expected["Entities"][1]["Components"][0]["Index"] = 0.25f;
    EXPECT_EQ(written, expected) << "only the changed value; the rest as the file had it";
    // Byte comparison with dump(4), the library's sorted-key output indented by four spaces.
    EXPECT_EQ(TempFolder::ReadFile(file), expected.dump(4)) << "keys in their sorted order";

    // A file that cannot be written is said once, and the game goes on.
    const std::string blocked = file + ".tmp" + std::to_string(::getpid());
    std::filesystem::create_directory(blocked);
    TraceCapture trace;
    // Two rounds, each changing the value, so two closes attempt a write; only one "cannot be
    // written" line is expected.
    for (float index : {0.5f, 0.75f})
    {
        open();
        Scenes().PauseOverlay()->entities.FindByName("Slider")->GetComponent<BehaviorSliderButton>()->Index =
            index;
        close();
    }
    // The blocking directory is removed before the checks, so the data folder is left as the
    // fixture made it.
    std::filesystem::remove(blocked);
    EXPECT_EQ(std::count_if(trace.lines.begin(), trace.lines.end(),
                            [](const std::string& line) {
                                return line.find("cannot be written") != std::string::npos;
                            }),
              1)
        << trace.All();
    // Neither 0.5 nor 0.75 reached the file; it still matches the last successful write.
    EXPECT_EQ(json::parse(TempFolder::ReadFile(file)), expected);
    // Even with the failed writes, closing still takes the settings screen down.
    EXPECT_EQ(Scenes().PauseShown(), SceneSystem::NotPaused);
}

TEST_F(SceneSystemTest, ASettingsValueThatComesBackToTheFilesLeavesTheFileAlone)
{
    // A button under the cursor when the screen opens is tinted at its first update and back to
    // normal when the cursor leaves: the file still holds what the screen shows.
    const std::string file = flow.DataFolder() + "/Scenes/SettingMenuScene.json";
    const std::string original = R"({"Entities": [{"Name": "Back", "Components": [
  {"Type": "Sprite", "Texture": "White", "tint": [1, 1, 1]}]}]})";
    TempFolder::WriteFile(file, original);
    Load(MainMenu);
    Scenes().TogglePause(SceneSystem::SettingsPause);
    flow.Frame();
    Entity* back = Scenes().PauseOverlay()->entities.FindByName("Back");
    ASSERT_NE(back, nullptr);
    // The tint is set after the overlay is built but before its first update, as a hovered button
    // would be.
    TintSprite(back, 0.75f, 0.75f, 0.75f);
    flow.Frame();   // its first update, hovered
    // Back to the file's own 1, 1, 1, so on close the screen holds what the file holds, and the
    // text is not rewritten.
    TintSprite(back, 1, 1, 1);
    Scenes().TogglePause(SceneSystem::SettingsPause);
    flow.Frame();
    EXPECT_EQ(TempFolder::ReadFile(file), original);
}

TEST_F(SceneSystemTest, OverlaysLeaveTheLevelsSubscriptionsInPlace)
{
    Load(Level1);
    // The level's marker serves as the subscription owner, so the check below can find this
    // subscription by owner.
    const FrameCounter* owner = SceneFlowFixture::Marker(Scenes().CurrentScene());
    MessagingSystem::GetInstance().SubscribeWithPayload(
        "Marker", [](std::string, Msg::MessagePayload*) { return true; }, owner);
    Scenes().TogglePause(SceneSystem::MenuPause);
    flow.Frame();
    // Both the pause and confirm overlays are built and standing before the subscribers are
    // inspected.
    Scenes().OpenConfirm();
    flow.Frame();
    ASSERT_NE(Scenes().ConfirmOverlay(), nullptr);
    // The level's subscription must still be present with its owner while both overlays are up.
    const auto& subscribers = MessagingSystem::GetInstance().Subscribers();
    EXPECT_TRUE(std::any_of(subscribers.begin(), subscribers.end(),
                            [&](const Subscriber& s) { return s.owner == owner; }));
}
}   // namespace
