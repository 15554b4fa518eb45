// The game's own menu scenes: every road between them that a player can click, walked with the
// buttons of the real scene files.
#include "engine/InputSystem.h"
#include "engine/MessagingSystem.h"
#include "scene/LevelProgress.h"
#include "scene/SceneSystem.h"
#include "tests/common/SceneFlowFixture.h"

#include <gtest/gtest.h>

namespace
{
SceneSystem& Scenes() { return SceneSystem::GetInstance(); }

// Names the overlay a player sees: the confirm overlay's scene file while ConfirmShown reports it
// as shown, else the pause overlay's file, else "none". Step compares its overlay argument against
// this string.
std::string Overlay()
{
    const SceneSystem& scenes = Scenes();
    // A confirm overlay that exists but is not shown does not count, so the pause overlay's file
    // is returned in that case.
    if (scenes.ConfirmShown() && scenes.ConfirmOverlay())
        return scenes.ConfirmOverlay()->SceneFile;
    return scenes.PauseOverlay() ? scenes.PauseOverlay()->SceneFile : "none";
}

class MenuFlowDataTest : public testing::Test
{
protected:
    // Clicks the named button and expects the scene and overlay reached.
    void Step(const std::string& button, const std::string& scene, const std::string& overlay)
    {
        // A fatal assertion inside a helper leaves only Step, not the test, so the steps after a
        // missing button still run. The message names the scene and overlay where the button was
        // looked for.
        ASSERT_TRUE(flow.Click(button)) << "no " << button << " in " << flow.Current() << " / " << Overlay();
        EXPECT_EQ(flow.Current(), scene) << "after " << button;
        EXPECT_EQ(Overlay(), overlay) << "after " << button;
    }

    SceneFlowFixture flow{SceneFlowFixture::GameData};
    // Commands meant for the window are collected here rather than carried out, which lets the
    // quit path be checked without closing anything.
    std::vector<std::string>& windowCommands = flow.windowCommands;
};

const std::string Menu = "Data/Scenes/MainMenuScene.json";
const std::string Level1 = "Data/Scenes/LevelScene1.json";
const std::string Pause = "Data/Scenes/PauseMenuScene.json";
const std::string Confirm = "Data/Scenes/ConfirmScene.json";

TEST_F(MenuFlowDataTest, TheSplashLeadsToTheMainMenuWhenSkipped)
{
    // Init starts on the splash screen. The test then runs one frame of it before Space is tapped.
    Scenes().Init();
    EXPECT_EQ(flow.Current(), "Data/Scenes/SplashScreen.json");
    flow.Frame();
    flow.Tap(Key::Space);
    EXPECT_EQ(flow.Current(), Menu);
}

TEST_F(MenuFlowDataTest, FromTheMainMenuIntoALevelThroughItsOverlaysAndOut)
{
    ASSERT_TRUE(Scenes().LoadScene(Menu));
    flow.Frame();
    Step("LoadLevelScene1Button", Level1, "none");
    // Escape over a level opens the pause overlay. Its sub-screens (settings, how-to-play,
    // confirm) lead back to it, not to "none".
    flow.Tap(Key::Escape);
    EXPECT_EQ(Overlay(), Pause);
    Step("ResumeButton", Level1, "none");
    // PauseButton opens a different overlay from the Escape pause, and a second click on it closes
    // that overlay again.
    Step("PauseButton", Level1, "Data/Scenes/PauseNoMenuScene.json");
    Step("PauseButton", Level1, "none");

    flow.Tap(Key::Escape);
    Step("SettingButton", Level1, "Data/Scenes/SettingMenuScene.json");
    Step("ResumeButton", Level1, Pause);
    Step("HowToPlayButton", Level1, "Data/Scenes/HowToPlayScene.json");
    Step("ResumeButton", Level1, Pause);
    Step("QuitButton", Level1, Confirm);
    Step("ConfirmNoButton", Level1, Pause);
    // Restart keeps the same level scene and clears the overlay.
    Step("RestartButton", Level1, "none");
    flow.Tap(Key::Escape);
    Step("QuitButton", Level1, Confirm);
    // Confirming the quit from a level's pause leads to the main menu with no overlay left.
    Step("ConfirmYesButton", Menu, "none");

    Step("LoadButton", "Data/Scenes/LevelLoaderScene.json", "none");
    // The click is found, but level 2 is locked, so the level selection stays current.
    Step("LoadLevelScene2Button", "Data/Scenes/LevelLoaderScene.json", "none");   // locked
    Step("BackButton", Menu, "none");
    Step("SettingButton", Menu, "Data/Scenes/SettingMenuScene.json");
    Step("ResumeButton", Menu, "none");
    Step("CreditsButton", Menu, "Data/Scenes/CreditsScene.json");
    Step("ResumeButton", Menu, "none");
    Step("HowToPlayButton", Menu, "Data/Scenes/HowToPlayScene.json");
    Step("ResumeButton", Menu, "none");
    // Nothing has asked the window for anything before the main menu's own quit.
    EXPECT_TRUE(windowCommands.empty());
    Step("QuitButton", Menu, Confirm);
    // Confirming the quit on the main menu changes neither the scene nor the overlay. Its only
    // effect is the single "shutdown" command checked next.
    Step("ConfirmYesButton", Menu, Confirm);
    EXPECT_EQ(windowCommands, std::vector<std::string>{"shutdown"});
}

TEST_F(MenuFlowDataTest, WinningAndLosingLeadOnThroughEveryLevelToTheEnd)
{
    ASSERT_TRUE(Scenes().LoadScene(Level1));
    flow.Frame();
    // The lose overlay is raised directly, and it shows only after the next frame.
    Scenes().TogglePause(SceneSystem::LosePause);
    flow.Frame();
    EXPECT_EQ(Overlay(), "Data/Scenes/LoseScene.json");
    Step("RetryButton", Level1, "none");

    // Each pass wins the current level and follows NextSceneButton. For example, level 3 leads to
    // LevelScene4.json, while level 5 leads to GameEndScene.json.
    for (int level = 1; level <= 5; ++level)
    {
        EXPECT_EQ(flow.Current(), "Data/Scenes/LevelScene" + std::to_string(level) + ".json");
        // After UnlockNextLevel, one frame is enough for the win overlay to appear.
        UnlockNextLevel();
        flow.Frame();
        EXPECT_EQ(Overlay(), "Data/Scenes/WinScene.json");
        const std::string next = level < 5 ? "Data/Scenes/LevelScene" + std::to_string(level + 1) + ".json"
                                           : "Data/Scenes/GameEndScene.json";
        Step("NextSceneButton", next, "none");
    }
    // After five wins, the list holds each level once and in order, with no 6 added after the last
    // level.
    EXPECT_EQ(LevelCompleted, (std::vector<int>{1, 2, 3, 4, 5})) << "the last level unlocks nothing";
    EXPECT_TRUE(IsLevelCompleted(5)) << "but it shows as won";
    Step("BackButton", Menu, "none");

    // Every level is now open from the level selection.
    Step("LoadButton", "Data/Scenes/LevelLoaderScene.json", "none");
    // Level 4 now loads from the selection instead of being refused the way level 2 was earlier.
    Step("LoadLevelScene4Button", "Data/Scenes/LevelScene4.json", "none");
}
}   // namespace
