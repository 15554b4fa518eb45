// The scene editor window: saving to the file the scene was read from, renaming its file safely,
// the "Unsaved Changes" modal before anything that would replace an edited scene, and a window
// that stays usable without any scene.
#include "editor/EditorState.h"
#include "editor/EditorWindows.h"
#include "engine/EditorVisibility.h"
#include "engine/WindowSystem.h"
#include "scene/Entity.h"
#include "scene/SceneSystem.h"
#include "tests/editor/EditorTestKit.h"

#include <filesystem>
#include <functional>
#include <imgui_internal.h>
#include <nlohmann/json.hpp>
#include <set>

namespace fs = std::filesystem;
using nlohmann::json;

namespace
{
// The popup title, used both to check whether the rename popup is open and to press its buttons,
// so it has to match the title the editor gives that popup.
constexpr const char* RenamePopup = "Rename Scene File";

SceneSystem& Scenes() { return SceneSystem::GetInstance(); }

// True when the current scene has an entity of that name; false when there is no current scene,
// and null entries are skipped, so it can be asked right after a command that may have left no
// scene.
bool SceneHolds(const std::string& entity)
{
    const MainScene* scene = Scenes().CurrentScene();
    if (!scene)
        return false;
    for (const Entity* e : scene->entities.GetEntities())
        if (e && e->Name == entity)
            return true;
    return false;
}

// The entity names a scene file holds.
std::set<std::string> NamesInFile(const std::string& file)
{
    std::set<std::string> names;
    // A file that is not JSON, or has no "Entities", throws out of parse or at() and fails the
    // test; entries that are not objects are skipped, and an object without "Name" adds an empty
    // name.
    const json document = json::parse(TempFolder::ReadFile(file));
    for (const json& entity : document.at("Entities"))
        if (entity.is_object())
            names.insert(entity.value("Name", ""));
    return names;
}

class SceneEditorTest : public EditorTest
{
protected:
    // Set before every test body, so each frame the tests run draws the Scene Editor window they
    // press buttons in.
    SceneEditorTest()
    {
        ShowSceneEditor = true;
        SetEditorVisible(true);
    }

    // The name typed into the rename popup (opened when it is not), then "Rename".
    void RenameThroughPopup(const std::string& name)
    {
        // A refused name leaves the popup open for another try, so it is opened only when it is
        // not already shown.
        if (!HeadlessImGui::IsShown(RenamePopup))
            PressButton("Scene Editor", "Rename##scene");
        // The name plus its terminating zero must fit the buffer; as an ASSERT in a helper, a
        // failure returns from this method only.
        ASSERT_LT(name.size(), sizeof RenameSceneBuffer);
        // Writes straight into the buffer the popup edits, as typing would, and terminates it by
        // hand since copy writes no zero.
        name.copy(RenameSceneBuffer, name.size());
        RenameSceneBuffer[name.size()] = '\0';
        PressButton(RenamePopup, "Rename");
        // Moves the mouse away from the button just pressed, so the following frames do not keep
        // it hovered.
        imgui.MoveMouse(ImVec2(1900, 1070));
    }
};

TEST_F(SceneEditorTest, SaveWritesTheFileTheSceneWasReadFromAndReadsBackTheSame)
{
    // Read by its short name: the loader found it in the scene folder, and the save writes there.
    LoadScene("LevelScene2.json");
    // An edit marks the scene unsaved; one frame later the window carries ImGui's unsaved-document
    // flag.
    EditScene("Added");
    Frames();
    EXPECT_TRUE(HeadlessImGui::Window("Scene Editor")->Flags & ImGuiWindowFlags_UnsavedDocument);
    // Taken before saving, to show the save leaves no extra file, a temporary one included.
    const std::vector<std::string> files = SceneFiles();

    ChooseFromSceneEditor({"File", "Save Scene"});
    EXPECT_FALSE(HasUnsavedChanges);
    EXPECT_FALSE(HeadlessImGui::Window("Scene Editor")->Flags & ImGuiWindowFlags_UnsavedDocument);
    EXPECT_EQ(SceneFiles(), files) << "no other file, no temporary file left behind";
    // The scene was read by its short name; a save to the name as written would land in the
    // working folder instead of the scene folder.
    EXPECT_FALSE(fs::exists("LevelScene2.json")) << "nothing written in the working folder";
    const std::string saved = TempFolder::ReadFile(SceneFile("LevelScene2.json"));
    EXPECT_EQ(NamesInFile(SceneFile("LevelScene2.json")),
              (std::set<std::string>{"MainCamera", "Marker", "PauseButton", "Added"}));

    // Read back and saved again, the file does not change.
    LoadScene("LevelScene2.json");
    EXPECT_TRUE(SceneHolds("Added"));
    EXPECT_TRUE(SaveActiveScene());
    EXPECT_EQ(TempFolder::ReadFile(SceneFile("LevelScene2.json")), saved);
}

TEST_F(SceneEditorTest, AFailedSaveLeavesTheFileAndTheUnsavedFlagAndSaysWhy)
{
    LoadScene("Data/Scenes/LevelScene2.json");
    EditScene("Added");
    const std::string before = TempFolder::ReadFile(SceneFile("LevelScene2.json"));
    // The scene folder taken away underneath: nothing can be written there.
    const std::string folder = flow.DataFolder() + "/Scenes";
    // The folder is taken away only around the menu choice and put back before any frame, so the
    // save alone finds it missing.
    fs::rename(folder, folder + "-away");
    ChooseFromSceneEditor({"File", "Save Scene"});
    fs::rename(folder + "-away", folder);
    // One frame lets the window draw the error the failed save left.
    Frames();
    EXPECT_TRUE(HasUnsavedChanges);
    EXPECT_EQ(TempFolder::ReadFile(SceneFile("LevelScene2.json")), before);
    EXPECT_TRUE(imgui.Shows("Not saved")) << imgui.Shown();
    // Besides "Not saved", the window shows the system's own reason for the failure.
    EXPECT_TRUE(imgui.Shows("No such file or directory")) << imgui.Shown();

    // With the folder back, the same command succeeds, clears both the flag and the error, and
    // writes the edit once.
    ChooseFromSceneEditor({"File", "Save Scene"});
    EXPECT_FALSE(HasUnsavedChanges);
    EXPECT_FALSE(imgui.Shows("Not saved"));
    EXPECT_EQ(NamesInFile(SceneFile("LevelScene2.json")).count("Added"), 1u);
}

TEST_F(SceneEditorTest, RenamingRefusesUnsafeNamesAndNeverReplacesAFile)
{
    LoadScene("Data/Scenes/LevelScene2.json");
    // Read now and compared at the end: no refused name may have replaced this file.
    const std::string level5 = TempFolder::ReadFile(SceneFile("LevelScene5.json"));
    std::vector<std::string> files = SceneFiles();
    // Follows the scene's file name through each accepted rename, so the expected list drops the
    // right name.
    std::string current = "LevelScene2.json";
    struct Case
    {
        std::string name;
        std::string renamedTo;   // empty: refused
        std::string message;     // shown in the popup when refused
    };
    // Cases run in order on one scene: refused ones leave its name, accepted ones rename the file
    // the next case starts from. "Level.JSON" becomes "Level.JSON.json", so only a lower-case
    // ".json" ending counts as the extension, while "LevelScene5" and "LevelScene5.json" both hit
    // the same existing file. The case marked as its own name repeats the previous accepted name
    // with its extension, so it changes nothing.
    const Case cases[] = {
        {"LevelScene5", "", "LevelScene5.json already exists"},
        {"LevelScene5.json", "", "LevelScene5.json already exists"},
        {"../Escaped", "", "cannot hold '/'"},
        {"Sub/Name", "", "cannot hold '/'"},
        {"Back\\slash", "", "cannot hold '/' or '\\'"},
        {"/tmp/Absolute", "", "cannot hold '/'"},
        {"", "", "Enter a name"},
        {".", "", "\".\" is not a file name"},
        {"..", "", "\"..\" is not a file name"},
        {"Bad\xff\xfe", "", "not valid UTF-8"},
        {"Cut\xc3", "", "not valid UTF-8"},
        {"Tab\there", "", "control characters"},
        {"Trailing ", "", "begin or end with a blank"},
        {"Level.JSON", "Level.JSON.json", ""},
        {"Wie\xc3\xa4n", "Wie\xc3\xa4n.json", ""},
        {"Wie\xc3\xa4n.json", "Wie\xc3\xa4n.json", ""},   // its own name: nothing to do
        {"Renamed", "Renamed.json", ""},
    };
    for (const Case& c : cases)
    {
        // All cases share one test, so each failure message names the case it came from.
        SCOPED_TRACE("name \"" + c.name + "\"");
        RenameThroughPopup(c.name);
        Frames();
        if (c.renamedTo.empty())
        {
            // A refused name keeps the popup open and leaves the folder's files as they were.
            EXPECT_TRUE(HeadlessImGui::IsShown(RenamePopup)) << "stays open for another name";
            EXPECT_TRUE(imgui.Shows(c.message)) << imgui.Shown();
            EXPECT_EQ(SceneFiles(), files);
        }
        else
        {
            EXPECT_FALSE(HeadlessImGui::IsShown(RenamePopup));
            // An accepted rename closes the popup and empties the buffer.
            EXPECT_STREQ(RenameSceneBuffer, "");
            // For the case that keeps its own name, renamedTo equals current, so erasing and
            // pushing back leaves the list as it was.
            files.erase(std::find(files.begin(), files.end(), current));
            files.push_back(c.renamedTo);
            std::sort(files.begin(), files.end());
            EXPECT_EQ(SceneFiles(), files);
            current = c.renamedTo;
            // The flow, the scene system's loaded path and its list of scene files all follow the
            // new name; a count of exactly one shows no stale or doubled entry.
            EXPECT_EQ(flow.Current(), "Data/Scenes/" + current);
            EXPECT_EQ(Scenes().LoadedScenePath(), "Data/Scenes/" + current);
            EXPECT_EQ(std::count(Scenes().SceneFiles().begin(), Scenes().SceneFiles().end(), current), 1);
        }
    }
    EXPECT_EQ(TempFolder::ReadFile(SceneFile("LevelScene5.json")), level5);
    // The names holding '/' made no file outside the scene folder, neither in the data folder nor
    // at the absolute path.
    EXPECT_FALSE(fs::exists(flow.DataFolder() + "/Escaped.json"));
    EXPECT_FALSE(fs::exists("/tmp/Absolute.json"));
    // Renamed.json holds LevelScene2's entities: the rename moved the scene's file and did not
    // write a fresh one.
    EXPECT_EQ(NamesInFile(SceneFile("Renamed.json")),
              (std::set<std::string>{"MainCamera", "Marker", "PauseButton"}));

    // A file that appears under the name between the check and the rename is not replaced.
    TempFolder::WriteFile(SceneFile("Late.json"), "{}");
    std::string why;
    // The file was written behind the editor's back, so only the rename itself can find it; it
    // refuses, gives the reason, and leaves both files in place.
    EXPECT_FALSE(Scenes().RenameScene("Late", &why));
    EXPECT_EQ(why, "Late.json already exists");
    EXPECT_EQ(TempFolder::ReadFile(SceneFile("Late.json")), "{}");
    EXPECT_TRUE(fs::exists(SceneFile("Renamed.json")));
}

// What an answer to the modal leaves behind for each command it held back.
TEST_F(SceneEditorTest, TheModalStandsBeforeEveryCommandThatWouldReplaceAnEditedScene)
{
    // Five commands times three answers make fifteen rounds, each on its own copy of LevelScene2
    // so no round sees another's files.
    const char* const commands[] = {"load", "new", "reload", "rename", "quit"};
    const char* const answers[] = {"Save", "Don't Save", "Cancel"};
    int round = 0;
    for (const char* command : commands)
        for (const char* answer : answers)
        {
            SCOPED_TRACE(std::string(command) + ", then " + answer);
            // The round number keeps each copy and each rename target unique: Edited1 for the
            // first round, Renamed10 for the tenth.
            const std::string name = "Edited" + std::to_string(++round);
            const std::string file = SceneFile(name + ".json");
            fs::copy_file(SceneFile("LevelScene2.json"), file);
            const std::string original = TempFolder::ReadFile(file);
            LoadScene("Data/Scenes/" + name + ".json");
            EditScene("Added");
            // Recorded so the quit rounds can show no close happens before the answer, and exactly
            // one after a Save or Don't Save.
            const int closesBefore = closes;

            // A std::string, so the command is compared by its text and not by pointer.
            const std::string command_ = command;
            if (command_ == "load")
                ChooseFromMenuBar({"File", "Load Scene", "LevelScene5.json"});
            else if (command_ == "new")
                ChooseFromSceneEditor({"File", "New Scene"});
            else if (command_ == "reload")
                ChooseFromMenuBar({"File", "Reload Scene"});
            else if (command_ == "rename")
                RenameThroughPopup("Renamed" + std::to_string(round));
            else
                WindowSystem::GetInstance().RequestClose();   // End, the close box, "shutdown"
            // Two frames give the held-back command time to bring up the modal.
            Frames(2);
            ASSERT_TRUE(HeadlessImGui::IsShown("Unsaved Changes"));
            const ImGuiWindow* modal = HeadlessImGui::Window("Unsaved Changes");
            // The modal's vertical centre, its top plus half its height, must lie within 2 of 540.
            EXPECT_NEAR(modal->Pos.y + modal->Size.y / 2, 540, 2) << "in the middle of the screen";
            EXPECT_TRUE(imgui.Shows("You have unsaved changes.")) << imgui.Shown();
            // While the modal waits the editor is paused and nothing has happened: same path, the
            // edit still there, the copy unchanged, no close.
            EXPECT_TRUE(EditorPaused);
            EXPECT_EQ(flow.Current(), "Data/Scenes/" + name + ".json") << "nothing happened yet";
            EXPECT_TRUE(SceneHolds("Added"));
            EXPECT_EQ(TempFolder::ReadFile(file), original);
            EXPECT_EQ(closes, closesBefore);

            PressButton("Unsaved Changes", answer);
            imgui.MoveMouse(ImVec2(1900, 1070));
            Frames(2);
            EXPECT_FALSE(HeadlessImGui::IsShown("Unsaved Changes"));
            // Whatever the answer, no command stays pending.
            EXPECT_EQ(PendingSceneAction, PendingNone);
            EXPECT_TRUE(EditorPaused) << "the editor's own commands leave the game paused";
            const std::string answer_ = answer;
            // Save and Don't Save let the command through; Cancel holds it back for good.
            const bool ran = answer_ != "Cancel";
            const std::string renamed = SceneFile("Renamed" + std::to_string(round) + ".json");
            // A rename that ran moved the file, so the edit is looked for under the new name.
            // Round 10 is rename then Save: Renamed10.json must hold "Added" once.
            const std::string written = command_ == "rename" && ran ? renamed : file;
            // Only Save writes the edit; Don't Save and Cancel leave the copy as it was.
            EXPECT_EQ(NamesInFile(written).count("Added"), answer_ == "Save" ? 1u : 0u);
            // The flag stays set only when the command was cancelled.
            EXPECT_EQ(HasUnsavedChanges, !ran);
            if (command_ == "load")
                EXPECT_EQ(flow.Current(),
                          ran ? "Data/Scenes/LevelScene5.json" : "Data/Scenes/" + name + ".json");
            else if (command_ == "new")
                EXPECT_EQ(flow.Current().find("Data/Scenes/Untitled") == 0, ran) << flow.Current();
            else if (command_ == "reload" || command_ == "rename")
            {
                EXPECT_EQ(flow.Current(), "Data/Scenes/" + fs::path(written).filename().string());
                // Reload after Save reads the saved edit back and Cancel keeps the scene in
                // memory, so only Don't Save loses "Added".
                EXPECT_EQ(SceneHolds("Added"), answer_ != "Don't Save")
                    << "edits dropped only by \"Don't Save\"";
                // The copy is gone only after a rename that ran.
                EXPECT_EQ(fs::exists(file), !ran || command_ != "rename");
            }
            else
                EXPECT_EQ(closes, closesBefore + (ran ? 1 : 0));
            // Cleared so the next round starts with no unsaved edit.
            HasUnsavedChanges = false;
        }
}

// "Don't Save" drops the edits only when the command it lets through replaces the scene: one
// that fails leaves the scene, its edits and the unsaved flag as they were, and says why.
TEST_F(SceneEditorTest, AHeldBackCommandThatFailsAfterDontSaveLeavesTheEditsUnsaved)
{
    // Where spoil moves what it takes away, and from where mend puts it back.
    const std::string away = flow.DataFolder() + "/Away.json";
    struct Case
    {
        const char* command;
        // Issues the command that the modal holds back.
        std::function<void()> hold;
        std::function<void()> spoil, mend;   // around the answer: what makes the command fail
        const char* said;
    };
    const Case cases[] = {
        {"load",
         [&] {
             ChooseFromMenuBar({"File", "Load Scene", "LevelScene5.json"});
         },
         [&] { fs::rename(SceneFile("LevelScene5.json"), away); },
         [&] { fs::rename(away, SceneFile("LevelScene5.json")); }, "Could not load"},
        {"new",
         [&] {
             ChooseFromSceneEditor({"File", "New Scene"});
         },
         [&] {
             // The scene folder is a file: no new scene file can be made in it.
             fs::rename(flow.DataFolder() + "/Scenes", away);
             // An empty file now stands where the folder was.
             TempFolder::WriteFile(flow.DataFolder() + "/Scenes", "");
         },
         [&] {
             // The file must go first: renaming a folder onto an existing file fails.
             fs::remove(flow.DataFolder() + "/Scenes");
             fs::rename(away, flow.DataFolder() + "/Scenes");
         },
         "Could not create a new scene file"},
        {"rename", [&] { RenameThroughPopup("Taken"); },
         [&] { TempFolder::WriteFile(SceneFile("Taken.json"), "{}"); },
         [&] { fs::remove(SceneFile("Taken.json")); }, "Taken.json already exists"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.command);
        // Don't Save never writes, so each case starts from the same LevelScene2 text and makes
        // the same edit.
        LoadScene("Data/Scenes/LevelScene2.json");
        EditScene("Added");
        const std::string original = TempFolder::ReadFile(SceneFile("LevelScene2.json"));
        const std::vector<std::string> files = SceneFiles();
        c.hold();
        Frames(2);
        ASSERT_TRUE(HeadlessImGui::IsShown("Unsaved Changes"));

        // The fault is made only once the modal is up, so the command is accepted when asked and
        // fails only when Don't Save lets it run; the one ASSERT comes before spoil, so mend
        // always follows it.
        c.spoil();
        PressButton("Unsaved Changes", "Don't Save");
        imgui.MoveMouse(ImVec2(1900, 1070));
        Frames(2);
        c.mend();
        EXPECT_FALSE(HeadlessImGui::IsShown("Unsaved Changes"));
        EXPECT_EQ(PendingSceneAction, PendingNone);
        // The failed command dropped nothing: the flag, the current path, the edit, the file and
        // the folder's list are as they were, and the reason is shown.
        EXPECT_TRUE(HasUnsavedChanges) << "the edits are still there and still unsaved";
        EXPECT_EQ(flow.Current(), "Data/Scenes/LevelScene2.json");
        EXPECT_TRUE(SceneHolds("Added"));
        EXPECT_EQ(TempFolder::ReadFile(SceneFile("LevelScene2.json")), original);
        EXPECT_EQ(SceneFiles(), files);
        EXPECT_TRUE(imgui.Shows(c.said)) << imgui.Shown();
        // Cleared so the next case's load starts with no unsaved edit.
        HasUnsavedChanges = false;
    }
}

TEST_F(SceneEditorTest, WithoutAnActiveSceneTheCommandsThatNeedOneAreDisabled)
{
    // The test starts with no scene loaded, which the flow reports as "none".
    ASSERT_EQ(flow.Current(), "none");
    Frames();
    EXPECT_TRUE(imgui.Shows("No active scene")) << imgui.Shown();
    EXPECT_FALSE(imgui.Shows("Active Scene:"));
    // The Rename button is not drawn at all, so no item with its ID can be found.
    EXPECT_FALSE(imgui.Locate("Scene Editor", HeadlessImGui::ItemId("Scene Editor", {"Rename##scene"})));
    const std::vector<std::string> files = SceneFiles();
    // Choosing a greyed-out item does nothing, which the unchanged file list bears out.
    ChooseFromSceneEditor({"File", "Save Scene"});   // greyed out
    ChooseFromMenuBar({"File", "Reload Scene"});     // greyed out
    ChooseFromMenuBar({"[]"});                       // pauses; there is nothing to reload
    EXPECT_TRUE(EditorPaused);
    EXPECT_EQ(SceneFiles(), files);
    // Asked directly, saving and renaming refuse too, and the rename gives its reason.
    EXPECT_FALSE(SaveActiveScene());
    std::string why;
    EXPECT_FALSE(Scenes().RenameScene("Anything", &why));
    EXPECT_EQ(why, "No active scene");

    // A new scene needs none, and becomes the active one.
    ChooseFromSceneEditor({"File", "New Scene"});
    Frames();
    EXPECT_EQ(flow.Current(), "Data/Scenes/Untitled.json");
    EXPECT_TRUE(imgui.Shows("Active Scene: Untitled.json")) << imgui.Shown();
}
}   // namespace
