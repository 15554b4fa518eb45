// Scene buttons: the next level, the end of the game after the last level, retry, a named target
// and the reload request, through the game system as in play.
#include "ui/BehaviorSceneButton.h"

#include "scene/Entity.h"
#include "scene/GameSystem.h"
#include "scene/SceneSystem.h"
#include "tests/common/SceneFlowFixture.h"

#include <gtest/gtest.h>

namespace
{
// Every test here drives this one scene system, so each LoadScene call replaces the scene that the
// later clicks and assertions read.
SceneSystem& Scenes() { return SceneSystem::GetInstance(); }

// The fixture's SceneFlowFixture member runs frames and finds entities by name, and Click builds a
// scene button as a loaded scene would hold it.
class BehaviorSceneButtonTest : public testing::Test
{
protected:
    // A click on a scene button of that name in the current scene.
    BehaviorSceneButton* Click(const std::string& name, const std::string& target = "", bool reload = false)
    {
        // The button is attached to its entity before PostCreate, and the entity is added to the
        // current scene before OnReleased, so the release acts on the scene the caller loaded.
        Entity* entity = new Entity();
        entity->Name = name;
        auto* button = new BehaviorSceneButton();
        button->TargetScene = target;
        button->ReloadCurrent = reload;
        entity->AddComponent(button);
        button->PostCreate();
        Scenes().CurrentScene()->AddEntity(entity);
        button->OnReleased();
        return button;
    }
    SceneFlowFixture flow;
};

TEST_F(BehaviorSceneButtonTest, TheNextSceneButtonChoosesTheNextLevelOrTheGameEnd)
{
    struct Case
    {
        const char* scene;
        const char* next;
    };
    // Level 2 goes to level 3 by raising the file's number; level 5 goes to the game end as the
    // last level; the menu name has no number, so NextLevelFile only appends "TheVoid.json".
    const Case cases[] = {
        {"Data/Scenes/LevelScene2.json", "Data/Scenes/LevelScene3.json"},
        {"Data/Scenes/LevelScene5.json", "Data/Scenes/GameEndScene.json"},
        {"Data/Scenes/MainMenuScene.json", "Data/Scenes/MainMenuScene.jsonTheVoid.json"},
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(Scenes().LoadScene(c.scene));
        Click("NextSceneButton");
        // The click itself loads nothing. It marks the current scene complete with NextScene set,
        // and because ReloadCurrent is false it asks for no reload.
        EXPECT_EQ(Scenes().CurrentScene()->NextScene, c.next) << c.scene;
        EXPECT_TRUE(Scenes().CurrentScene()->IsComplete) << c.scene;
        EXPECT_FALSE(Scenes().ReloadRequested());
    }
}

TEST_F(BehaviorSceneButtonTest, FromTheWinScreenTheNextLevelLoadsAndTheScreenCloses)
{
    ASSERT_TRUE(Scenes().LoadScene("Data/Scenes/LevelScene1.json"));
    Scenes().TogglePause(SceneSystem::WinPause);
    // This frame lets the WinPause toggle take effect, so the overlay exists before its button is
    // looked up.
    flow.Frame();
    ASSERT_NE(Scenes().PauseOverlay(), nullptr);
    // This button comes from the win screen rather than from Click, so the test covers the button
    // as that screen builds it.
    auto* next = flow.Find("NextSceneButton")->GetComponent<BehaviorSceneButton>();
    next->OnReleased();
    flow.Frame();
    EXPECT_EQ(flow.Current(), "Data/Scenes/LevelScene2.json");
    EXPECT_EQ(Scenes().PauseOverlay(), nullptr);
    EXPECT_EQ(Scenes().PauseShown(), SceneSystem::NotPaused);

    // With no file for the next level the level stays, playable.
    ASSERT_TRUE(Scenes().LoadScene("Data/Scenes/LevelScene2.json"));
    // Here the click's request cannot be served, and after the frame the same level is current
    // with IsComplete false, so it can still be played.
    Click("NextSceneButton");
    flow.Frame();
    EXPECT_EQ(flow.Current(), "Data/Scenes/LevelScene2.json");
    EXPECT_FALSE(Scenes().CurrentScene()->IsComplete);
}

TEST_F(BehaviorSceneButtonTest, OtherNamesRetryOrGoToTheirTarget)
{
    ASSERT_TRUE(Scenes().LoadScene("Data/Scenes/LevelScene1.json"));
    MainScene* before = Scenes().CurrentScene();
    // Marker counts a scene's updates. Old scene 50, new scene 1: the retry built a fresh scene,
    // which ran one update.
    SceneFlowFixture::Marker(before)->updates = 50;
    Click("RetryButton");
    flow.Frame();
    EXPECT_EQ(flow.Current(), "Data/Scenes/LevelScene1.json");
    EXPECT_EQ(SceneFlowFixture::Marker(Scenes().CurrentScene())->updates, 1) << "the level starts afresh";

    // A non-empty TargetScene decides the destination, whatever the button's name.
    Click("BackButton", "Data/Scenes/MainMenuScene.json");
    flow.Frame();
    EXPECT_EQ(flow.Current(), "Data/Scenes/MainMenuScene.json");

    // With ReloadCurrent set and no target, the click asks for a reload, marks the scene complete
    // and names the current file as NextScene.
    Click("RetryButton", "", true);
    EXPECT_TRUE(Scenes().ReloadRequested());
    EXPECT_TRUE(Scenes().CurrentScene()->IsComplete);
    EXPECT_EQ(Scenes().CurrentScene()->NextScene, "Data/Scenes/MainMenuScene.json");
}

TEST_F(BehaviorSceneButtonTest, ADisabledButtonStillActsAndTheSavedFormKeepsItsKeys)
{
    ASSERT_TRUE(Scenes().LoadScene("Data/Scenes/LevelScene1.json"));
    Entity* entity = new Entity();
    entity->Name = "RetryButton";
    auto* button = new BehaviorSceneButton();
    // Enabled false does not block OnReleased, as the next assertion shows.
    button->Enabled = false;
    entity->AddComponent(button);
    Scenes().CurrentScene()->AddEntity(entity);
    button->OnReleased();
    EXPECT_TRUE(Scenes().CurrentScene()->IsComplete);

    json saved;
    // An empty TargetScene is left out of the saved form, while ReloadCurrent is written even when
    // false.
    button->Write(saved);
    EXPECT_EQ(saved.at("Type"), "BehaviorSceneButton");
    EXPECT_FALSE(saved.contains("TargetScene"));
    EXPECT_EQ(saved.at("ReloadCurrent"), false);
    button->TargetScene = "Data/Scenes/MainMenuScene.json";
    button->ReloadCurrent = true;
    // Writing into the same json again overwrites the keys. Read then restores the target, the
    // flag and Enabled false.
    button->Write(saved);
    BehaviorSceneButton read;
    read.Read(saved);
    EXPECT_EQ(read.TargetScene, "Data/Scenes/MainMenuScene.json");
    EXPECT_TRUE(read.ReloadCurrent);
    EXPECT_FALSE(read.Enabled);
    // GetName differs from the saved Type "BehaviorSceneButton".
    EXPECT_EQ(read.GetName(), "SceneChangeButton");
}

// NextLevelFile raises the first number in the file name only: "Data2" is left as it is,
// Level2Part5 becomes Level3.json, and 9 becomes 10. A number too large to raise, or an empty
// path, only gets "TheVoid.json" appended.
TEST(BehaviorSceneButton, NextLevelFileRaisesTheFileNamesFirstNumber)
{
    struct Case
    {
        const char* file;
        const char* next;
    };
    const Case cases[] = {
        {"Data/Scenes/LevelScene3.json", "Data/Scenes/LevelScene4.json"},
        {"Data/Scenes/LevelScene9.json", "Data/Scenes/LevelScene10.json"},
        {"Data2/Scenes/LevelScene1.json", "Data2/Scenes/LevelScene2.json"},
        {"Data/Scenes/Level2Part5.json", "Data/Scenes/Level3.json"},
        {"Data/Scenes/MainMenuScene.json", "Data/Scenes/MainMenuScene.jsonTheVoid.json"},
        {"Data/Scenes/LevelScene99999999999.json", "Data/Scenes/LevelScene99999999999.jsonTheVoid.json"},
        {"", "TheVoid.json"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BehaviorSceneButton::NextLevelFile(c.file), c.next) << c.file;
}
}   // namespace
