// Pause buttons act by their entity's name, one update after the click; the how-to-play arrows
// and actions keep their tints. One test clicks the level's pause button with the real cursor.
#include "ui/BehaviorPauseButton.h"

#include "audio/AudioPlayer.h"
#include "engine/InputSystem.h"
#include "engine/MessagingSystem.h"
#include "graphics/Sprite.h"
#include "scene/Entity.h"
#include "scene/LevelProgress.h"
#include "scene/SceneSystem.h"
#include "scene/Transform.h"
#include "tests/audio/OfflineAudioTest.h"
#include "tests/common/SceneFlowFixture.h"
#include "tests/common/TraceCapture.h"
#include "ui/BehaviorHowToPlayDisplayer.h"

#include <functional>
#include <gtest/gtest.h>

namespace
{
using Pages = BehaviorHowToPlayDisplayer;
SceneSystem& Scenes() { return SceneSystem::GetInstance(); }

// Each test gets the scene flow's window commands and an offline audio system, so the settings
// buttons have volume groups to set.
class BehaviorPauseButtonTest : public testing::Test
{
protected:
    // A button of that name in the top scene, with a sprite to tint.
    BehaviorPauseButton* Add(const std::string& name)
    {
        Entity* entity = new Entity();
        entity->Name = name;
        auto* button = new BehaviorPauseButton();
        entity->AddComponent(button);
        entity->AddComponent(MakeDefaultPlaneSprite());
        // PostCreate runs once both components are on the entity. The entity then joins the pause
        // overlay if one is open, else the current scene.
        button->PostCreate();
        MainScene* top = Scenes().PauseOverlay() ? Scenes().PauseOverlay() : Scenes().CurrentScene();
        top->AddEntity(entity);
        return button;
    }
    // A click, then the update that acts on it, then the end of the frame.
    void Click(BehaviorPauseButton* button)
    {
        // The release only marks the click, and the update with time acts on it. The two
        // end-of-frame calls then let scene and message changes land.
        button->OnReleased();
        button->Update(0.016f);
        Scenes().EndFrame();
        MessagingSystem::GetInstance().EndFrame();
    }
    void Paused(SceneSystem::PauseKind kind)
    {
        Scenes().TogglePause(kind);
        Scenes().EndFrame();
    }
    // The red channel of the parent's sprite tint, compared with GreyedOut, Selected or 1.
    float Grey(BehaviorPauseButton* button) { return (*SpriteTint(button->GetParent()))[0]; }

    SceneFlowFixture flow;
    std::vector<std::string>& windowCommands = flow.windowCommands;
    // The four groups whose volumes the settings buttons set; no sounds.
    AudioTestKit::OfflineAudioSystem audio;
};

TEST_F(BehaviorPauseButtonTest, EveryNameHasItsAction)
{
    struct Case
    {
        const char* scene;
        SceneSystem::PauseKind pausedWith;   // pause kind open before the click
        const char* name;
        // Each check gets the case and the window commands posted by its click.
        std::function<bool(const Case&, const std::vector<std::string>&)> done;
    };
    const auto kind = [](SceneSystem::PauseKind k) {
        return [k](const Case&, const std::vector<std::string>&) { return Scenes().PauseShown() == k; };
    };
    const auto next = [](const char* scene) {
        return [scene](const Case&, const std::vector<std::string>&) {
            const MainScene* current = Scenes().CurrentScene();
            return current->IsComplete && current->NextScene == scene;
        };
    };
    const auto posted = [](const char* text) {
        return [text](const Case&, const std::vector<std::string>& commands) {
            // The click must post that one command and nothing else.
            return commands == std::vector<std::string>{text};
        };
    };
    // Every bus at half volume, the settings screen still open.
    const auto halfVolume = [kind](const Case& c, const std::vector<std::string>& commands) {
        AudioPlayer* player = AudioPlayer::GetInstance();
        for (Sound::ChannelGroup* group :
             {player->MasterGroup, player->MusicGroup, player->SfxGroup, player->UiGroup})
            if (float volume = -1; !player->GetVolume(group, volume) || volume != 0.5f)
                return false;
        return kind(SceneSystem::SettingsPause)(c, commands);
    };
    // For locked or unknown level buttons, the click must change nothing that can be seen.
    const auto nothing = [](const Case&, const std::vector<std::string>& commands) {
        return commands.empty() && !Scenes().CurrentScene()->IsComplete && !Scenes().ConfirmShown();
    };
    const char* level = "Data/Scenes/LevelScene1.json";
    const char* menu = "Data/Scenes/MainMenuScene.json";
    using S = SceneSystem;
    // Resume from settings goes back to the pause menu in a level but to no pause in the menu.
    // Confirming yes posts a shutdown in the menu but goes to the main menu from a level.
    const Case cases[] = {
        {level, S::NotPaused, "PauseButton", kind(S::NoMenuPause)},
        {level, S::NoMenuPause, "PauseButton", kind(S::NotPaused)},
        {menu, S::SettingsPause, "ResumeButton", kind(S::NotPaused)},
        {level, S::SettingsPause, "ResumeButton", kind(S::MenuPause)},
        {level, S::MenuPause, "ResumeButton", kind(S::NotPaused)},
        {menu, S::NotPaused, "SettingButton", kind(S::SettingsPause)},
        {menu, S::NotPaused, "CreditsButton", kind(S::CreditsPause)},
        {level, S::MenuPause, "HowToPlayButton", kind(S::HowToPlayPause)},
        {menu, S::NotPaused, "QuitButton",
         [](const Case&, const std::vector<std::string>&) {
             return Scenes().ConfirmShown() && Scenes().ConfirmOverlay() != nullptr;
         }},
        {menu, S::NotPaused, "ConfirmYesButton", posted("shutdown")},
        {level, S::MenuPause, "ConfirmYesButton", next("Data/Scenes/MainMenuScene.json")},
        {menu, S::NotPaused, "LoadButton", next("Data/Scenes/LevelLoaderScene.json")},
        {menu, S::NotPaused, "LoadLevelScene1Button", next("Data/Scenes/LevelScene1.json")},
        {menu, S::NotPaused, "LoadLevelScene3Button", nothing},   // locked
        {menu, S::NotPaused, "LoadLevelSceneButton", nothing},
        {menu, S::NotPaused, "LoadLevelScene1HowToPlayButton", next("Data/Scenes/LevelScene1HowToPlay.json")},
        {menu, S::NotPaused, "ScreenSizeButton", posted("fullscreen")},
        {menu, S::SettingsPause, "ResetVolumeButton", halfVolume},
    };
    // The reset-volume case needs the offline audio groups opened.
    ASSERT_TRUE(audio.opened);
    for (const Case& c : cases)
    {
        // Each case starts from a freshly loaded scene with the pause it lists.
        ASSERT_TRUE(Scenes().LoadScene(c.scene));
        Scenes().EndFrame();
        if (c.pausedWith != S::NotPaused)
            Paused(c.pausedWith);
        // Only the commands this click posts are checked.
        windowCommands.clear();
        TraceCapture trace;
        Click(Add(c.name));
        EXPECT_TRUE(c.done(c, windowCommands)) << c.name << " in " << c.scene << " paused " << c.pausedWith;
        // No listed name may fall through to the unknown-name trace.
        EXPECT_FALSE(trace.Contains("Unknown button name")) << c.name;
    }

    // The confirm screen's "No" closes it.
    Click(Add("ConfirmNoButton"));
    // The first "No" above is clicked with nothing open. The confirm screen is then opened and a
    // frame ended, so the second "No" has one to close.
    Scenes().OpenConfirm();
    Scenes().EndFrame();
    ASSERT_NE(Scenes().ConfirmOverlay(), nullptr);
    Click(Add("ConfirmNoButton"));
    EXPECT_FALSE(Scenes().ConfirmShown());
    EXPECT_EQ(Scenes().ConfirmOverlay(), nullptr);

    TraceCapture trace;
    Click(Add("Nonsense"));
    // An unknown name is traced with the component and the name.
    EXPECT_TRUE(trace.Contains("BehaviorPauseButton: Unknown button name Nonsense")) << trace.All();
}

TEST_F(BehaviorPauseButtonTest, AnUnlockedLevelButtonLeadsToItsLevel)
{
    ASSERT_TRUE(Scenes().LoadScene("Data/Scenes/LevelLoaderScene.json"));
    BehaviorPauseButton* button = Add("LoadLevelScene2Button");
    // Level 2 is locked before LevelCompleted holds {1, 2}, so this first click does nothing.
    Click(button);
    EXPECT_FALSE(Scenes().CurrentScene()->IsComplete);
    LevelCompleted = {1, 2};
    // The same button, clicked again once unlocked, completes the scene, and the next frame moves
    // to the level.
    Click(button);
    flow.Frame();
    EXPECT_EQ(flow.Current(), "Data/Scenes/LevelScene2.json");
}

TEST_F(BehaviorPauseButtonTest, AClickWaitsForAnUpdateWithTimeRunning)
{
    ASSERT_TRUE(Scenes().LoadScene("Data/Scenes/LevelScene1.json"));
    BehaviorPauseButton* button = Add("PauseButton");
    button->OnReleased();
    // With a frame time of 0 the click stays pending and nothing changes.
    button->Update(0);
    EXPECT_TRUE(button->Clicked);
    EXPECT_EQ(Scenes().PauseShown(), SceneSystem::NotPaused);
    button->Update(0.016f);
    EXPECT_FALSE(button->Clicked);
    EXPECT_EQ(Scenes().PauseShown(), SceneSystem::NoMenuPause);
}

TEST_F(BehaviorPauseButtonTest, HowToPlayArrowsTurnPagesAndGreyAtTheEnds)
{
    ASSERT_TRUE(Scenes().LoadScene("Data/Scenes/MainMenuScene.json"));
    BehaviorPauseButton* left = Add("HowToPlayLeftButton");
    BehaviorPauseButton* right = Add("HowToPlayRightButton");
    BehaviorPauseButton* dig = Add("HowToPlayDigButton");
    BehaviorPauseButton* block = Add("HowToPlayBlockButton");
    Pages::SetCurrentAction("HowToPlayDig");
    Pages::PageCount = 3;

    // On the first page the left arrow is grey and a click on it is dropped: it does not turn
    // the page back later, once there is a page to go to.
    Click(left);
    EXPECT_FLOAT_EQ(Grey(left), BehaviorPauseButton::GreyedOut);
    EXPECT_FALSE(left->Clicked);
    EXPECT_EQ(Pages::CurrentPage, 0u);
    // Moving to page 2 and clearing Changed lets the next update show that the click dropped
    // earlier does not turn the page back.
    Pages::CurrentPage = 2;
    Pages::Changed = false;
    left->Update(0.016f);
    EXPECT_EQ(Pages::CurrentPage, 2u);
    EXPECT_FALSE(Pages::Changed);
    Click(left);
    EXPECT_EQ(Pages::CurrentPage, 1u);
    EXPECT_TRUE(Pages::Changed);

    // From page 1 the right arrow goes to page 2, the last of 3. The next update greys it and
    // unlights it.
    Click(right);
    EXPECT_EQ(Pages::CurrentPage, 2u);
    right->Update(0.016f);
    EXPECT_FLOAT_EQ(Grey(right), BehaviorPauseButton::GreyedOut);
    EXPECT_FALSE(right->ArrowLit);
    Click(right);
    EXPECT_EQ(Pages::CurrentPage, 2u);
    EXPECT_FALSE(right->Clicked) << "dropped on the last page too";
    // Page 2 has a page before it, so the left arrow is no longer grey.
    left->Update(0.016f);
    EXPECT_FLOAT_EQ(Grey(left), 1.0f);

    // The action buttons show which action's pages are up; a click picks another.
    dig->Update(0.016f);
    block->Update(0.016f);
    EXPECT_FLOAT_EQ(Grey(dig), BehaviorPauseButton::Selected);
    EXPECT_FLOAT_EQ(Grey(block), 1.0f);
    // Choosing another action also starts its pages from the first.
    Click(block);
    EXPECT_EQ(Pages::CurrentAction, "HowToPlayBlock");
    EXPECT_EQ(Pages::CurrentPage, 0u);
    dig->Update(0.016f);
    block->Update(0.016f);
    EXPECT_FLOAT_EQ(Grey(dig), 1.0f);
    EXPECT_FLOAT_EQ(Grey(block), BehaviorPauseButton::Selected);
}

TEST_F(BehaviorPauseButtonTest, TheLevelsPauseButtonClickedWithTheCursorOpensThePauseScreen)
{
    ASSERT_TRUE(Scenes().LoadScene("Data/Scenes/LevelScene1.json"));
    // The button's quad is centred at (5, 3) and 2 x 1 wide: through the camera at (0, 0, 15) in a
    // 1600 x 900 window its centre lies at window fractions (0.7263, 0.2586).
    flow.Cursor(0.7263, 0.2586);
    flow.Frame();
    flow.Tap(0, 2);
    // The tap is acted on during this frame, so the no-menu pause overlay is already open.
    flow.Frame();
    EXPECT_EQ(Scenes().PauseShown(), SceneSystem::NoMenuPause);
    ASSERT_NE(Scenes().PauseOverlay(), nullptr);
    EXPECT_EQ(Scenes().PauseOverlay()->SceneFile, "Data/Scenes/PauseNoMenuScene.json");

    // The screen's own pause button, in the same place, resumes.
    flow.Tap(0, 2);
    // The button in the overlay sits where the level's was, so the same tap reaches it and closes
    // the pause.
    flow.Frame();
    EXPECT_EQ(Scenes().PauseShown(), SceneSystem::NotPaused);
    EXPECT_EQ(Scenes().PauseOverlay(), nullptr);
}
}   // namespace
