// Scene changes that the game asks for, not the editor's menus: each waits behind the "Unsaved
// Changes" question while the scene has edits, and the unsaved flag goes with its scene.
#include "editor/EditorState.h"
#include "engine/EditorVisibility.h"
#include "engine/WindowSystem.h"
#include "scene/Entity.h"
#include "scene/LevelProgress.h"
#include "scene/SceneSystem.h"
#include "tests/editor/EditorTestKit.h"
#include "ui/ButtonComponent.h"

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace
{
SceneSystem& Scenes() { return SceneSystem::GetInstance(); }

// False when no scene is current; otherwise whether the current scene has an entity by that name,
// so a test can tell whether its added entity survived a change.
bool SceneHolds(const std::string& entity)
{
    const MainScene* scene = Scenes().CurrentScene();
    return scene && scene->entities.FindByName(entity);
}

// Counts the objects in the file's "Entities" array whose "Name" is `entity`; entries that are not
// objects count as none. `at` throws if the file has no "Entities", which fails the test rather
// than counting zero.
size_t CountInFile(const std::string& file, const std::string& entity)
{
    size_t count = 0;
    const json document = json::parse(TempFolder::ReadFile(file));
    for (const json& e : document.at("Entities"))
        count += e.is_object() && e.value("Name", "") == entity;
    return count;
}

class SceneChangeGuardTest : public EditorTest
{
protected:
    // Every test here shows the scene editor and the editor itself before anything is loaded.
    SceneChangeGuardTest()
    {
        ShowSceneEditor = true;
        SetEditorVisible(true);
    }

    // A button of the top scene clicked as its button component reports it, and the frames in
    // which the click takes effect.
    void Press(const std::string& name)
    {
        // `flow.Find` looks in the top scene, which is the overlay when one is shown. A failed
        // ASSERT_TRUE returns from Press only, so the frames after it are skipped.
        Entity* entity = flow.Find(name);
        ButtonComponent* button = entity ? entity->GetComponent<ButtonComponent>() : nullptr;
        ASSERT_TRUE(button) << "no " << name << " over " << flow.Current();
        // The click goes through the button component's own state, not through the mouse.
        button->NotifyState(ButtonComponent::Released);
        Frames(3);
    }

    // The scene loaded afresh, with that overlay over it when there is one.
    void Start(const std::string& scene, SceneSystem::PauseKind overlay)
    {
        // Cleared so that the load cannot be held by an earlier round's edits, and the flag seen
        // later comes only from this round's edit.
        HasUnsavedChanges = false;
        LoadScene(scene);
        if (overlay != SceneSystem::NotPaused)
        {
            // One frame after the toggle so that the overlay's buttons exist before Press looks
            // for them.
            Scenes().TogglePause(overlay);
            Frames();
        }
    }
};

// Every way the game changes scene, each answered in the three ways.
TEST_F(SceneChangeGuardTest, EveryChangeTheGameAsksForWaitsForTheAnswerToTheQuestion)
{
    LevelCompleted = {1, 2};
    struct Path
    {
        const char* what;
        const char* from;
        SceneSystem::PauseKind overlay;
        std::function<void()> change;
        const char* to;
    };
    // Each path gives the scene it starts from, the overlay shown over it (if any), what asks for
    // the change, and the scene expected once the change goes ahead.
    const Path paths[] = {
        {"retry on the win screen", "Data/Scenes/LevelScene1.json", SceneSystem::WinPause,
         [&] { Press("RetryButton"); }, "Data/Scenes/LevelScene1.json"},
        {"next level", "Data/Scenes/LevelScene1.json", SceneSystem::WinPause,
         [&] { Press("NextSceneButton"); }, "Data/Scenes/LevelScene2.json"},
        {"game end after the last level", "Data/Scenes/LevelScene5.json", SceneSystem::WinPause,
         [&] { Press("NextSceneButton"); }, "Data/Scenes/GameEndScene.json"},
        {"a menu's scene button", "Data/Scenes/MainMenuScene.json", SceneSystem::NotPaused,
         [&] { Press("LoadButton"); }, "Data/Scenes/LevelLoaderScene.json"},
        {"a level button", "Data/Scenes/LevelLoaderScene.json", SceneSystem::NotPaused,
         [&] { Press("LoadLevelScene2Button"); }, "Data/Scenes/LevelScene2.json"},
        {"quitting a paused level to the menu", "Data/Scenes/LevelScene1.json", SceneSystem::MenuPause,
         [&] {
             // Quitting asks its own confirmation first; only the second press makes the request
             // that the question holds.
             Press("QuitButton");
             Press("ConfirmYesButton");
         },
         "Data/Scenes/MainMenuScene.json"},
        {"a reload request", "Data/Scenes/LevelScene2.json", SceneSystem::NotPaused,
         [] { Scenes().RequestReload(); }, "Data/Scenes/LevelScene2.json"},
        {"the splash screen's request", "Data/Scenes/SplashScreen.json", SceneSystem::NotPaused,
         [] { Scenes().RequestLoad(SceneSystem::MainMenuScene); }, "Data/Scenes/MainMenuScene.json"},
    };
    // Gives each of the 24 runs (8 paths times 3 answers) its own entity name, Added1 to Added24.
    int round = 0;
    for (const Path& path : paths)
        for (const std::string answer : {"Save", "Don't Save", "Cancel"})
        {
            SCOPED_TRACE(std::string(path.what) + ", then " + answer);
            const std::string added = "Added" + std::to_string(++round);
            // The editable copy of the starting scene's file, found by name alone:
            // "Data/Scenes/LevelScene1.json" gives SceneFile("LevelScene1.json"). It is read
            // before Start so that any write can be seen.
            const std::string file = SceneFile(std::filesystem::path(path.from).filename().string());
            const std::string original = TempFolder::ReadFile(file);
            Start(path.from, path.overlay);
            EditScene(added);
            ASSERT_FALSE(EditorPaused) << "the game runs";

            // Two frames for the request to arrive; until the answer, the scene, its edit and its
            // file must all be as they were.
            path.change();
            Frames(2);
            ASSERT_TRUE(HeadlessImGui::IsShown("Unsaved Changes"));
            EXPECT_TRUE(EditorPaused) << "the game is held while the question is asked";
            EXPECT_EQ(flow.Current(), path.from) << "nothing happened yet";
            EXPECT_TRUE(SceneHolds(added));
            EXPECT_EQ(TempFolder::ReadFile(file), original);

            PressButton("Unsaved Changes", answer.c_str());
            imgui.MoveMouse(ImVec2(1900, 1070));
            Frames(2);
            EXPECT_FALSE(HeadlessImGui::IsShown("Unsaved Changes"));
            // Cancel is the only answer under which the change does not happen.
            const bool ran = answer != "Cancel";
            EXPECT_EQ(flow.Current(), ran ? path.to : path.from);
            EXPECT_EQ(CountInFile(file, added), answer == "Save" ? 1u : 0u) << "written to its own file";
            // The edit stays on Cancel, or after Save when the change reloads the same scene. For
            // "retry on the win screen, then Save", LevelScene1 is read back from the file that
            // now holds Added1.
            EXPECT_EQ(SceneHolds(added), !ran || (answer == "Save" && path.to == std::string(path.from)));
            EXPECT_EQ(HasUnsavedChanges, !ran) << "the flag stays with the edited scene only";
            // The overlay stays only when the change was cancelled and the path started with one.
            EXPECT_EQ(Scenes().PauseOverlay() != nullptr, !ran && path.overlay != SceneSystem::NotPaused);
            EXPECT_FALSE(EditorPaused) << "the game runs on after the answer, as it ran before";
        }
}

// A game paused from the menu bar before the question stays paused after it.
TEST_F(SceneChangeGuardTest, AGamePausedBeforeTheQuestionStaysPausedAfterIt)
{
    for (const char* answer : {"Save", "Don't Save", "Cancel"})
    {
        SCOPED_TRACE(answer);
        Start("Data/Scenes/LevelScene2.json", SceneSystem::NotPaused);
        EditScene("Added");
        // Paused from the menu bar. The play control is switched back at the end of each round so
        // that the next round starts with the game running.
        ChooseFromMenuBar({"||###PlayControl"});
        Frames();
        ASSERT_TRUE(EditorPaused);
        Scenes().RequestReload();
        Frames(2);
        ASSERT_TRUE(HeadlessImGui::IsShown("Unsaved Changes"));
        PressButton("Unsaved Changes", answer);
        imgui.MoveMouse(ImVec2(1900, 1070));
        Frames(2);
        EXPECT_FALSE(HeadlessImGui::IsShown("Unsaved Changes"));
        EXPECT_TRUE(EditorPaused);
        ChooseFromMenuBar({">###PlayControl"});
        Frames();
    }
}

TEST_F(SceneChangeGuardTest, TheUnsavedFlagGoesWithItsSceneAndNothingWaitsWithoutEdits)
{
    // Nothing edited: the retry happens at once, with no question.
    Start("Data/Scenes/LevelScene1.json", SceneSystem::WinPause);
    // The scene object before the retry; a different one afterwards shows the reload happened
    // without waiting.
    const MainScene* first = Scenes().CurrentScene();
    Press("RetryButton");
    EXPECT_NE(Scenes().CurrentScene(), first);
    EXPECT_FALSE(HeadlessImGui::IsShown("Unsaved Changes"));

    // Edited and retried without saving: the new scene has nothing unsaved, so quitting asks
    // nothing either.
    EditScene("Added");
    // The lose screen also has a RetryButton, so the same press now goes through the question.
    Scenes().TogglePause(SceneSystem::LosePause);
    Frames();
    Press("RetryButton");
    PressButton("Unsaved Changes", "Don't Save");
    Frames(2);
    EXPECT_FALSE(SceneHolds("Added"));
    EXPECT_FALSE(HasUnsavedChanges);
    Frames();
    EXPECT_FALSE(HeadlessImGui::Window("Scene Editor")->Flags & ImGuiWindowFlags_UnsavedDocument);
    // With nothing unsaved, a close request goes through at once: no question, and `closes` goes
    // up by one.
    const int closesBefore = closes;
    WindowSystem::GetInstance().RequestClose();   // End
    Frames(2);
    EXPECT_FALSE(HeadlessImGui::IsShown("Unsaved Changes"));
    EXPECT_EQ(closes, closesBefore + 1);
}
}   // namespace
