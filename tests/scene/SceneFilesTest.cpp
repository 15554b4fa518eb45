// Listing, renaming and creating the scene files of the data folder.
#include "scene/SceneSystem.h"
#include "tests/common/SceneFlowFixture.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace
{
// Shorthand for the scene system singleton that every test here drives.
SceneSystem& Scenes() { return SceneSystem::GetInstance(); }

class SceneFilesTest : public testing::Test
{
protected:
    // Paths inside the Scenes folder of the data folder that the fixture sets up, which already
    // holds the level scenes.
    std::string Scene(const std::string& name) const { return flow.DataFolder() + "/Scenes/" + name; }
    SceneFlowFixture flow;
};

TEST_F(SceneFilesTest, TheListHoldsOnlyJsonFilesSortedByName)
{
    // A folder whose name ends in .json and a text file must both stay off the list; only regular
    // .json files count.
    fs::create_directory(Scene("Folder.json"));
    TempFolder::WriteFile(Scene("Notes.txt"), "");
    TempFolder::WriteFile(Scene("AAA.json"), "{}");
    Scenes().ScanSceneFiles();
    const std::vector<std::string>& files = Scenes().SceneFiles();
    EXPECT_TRUE(std::is_sorted(files.begin(), files.end()));
    EXPECT_EQ(files.front(), "AAA.json");
    EXPECT_EQ(std::count(files.begin(), files.end(), "Folder.json"), 0);
    EXPECT_EQ(std::count(files.begin(), files.end(), "Notes.txt"), 0);
    EXPECT_EQ(std::count(files.begin(), files.end(), "LevelScene1.json"), 1);
}

TEST_F(SceneFilesTest, RenamingKeepsTheFolderAddsTheExtensionAndNeverOverwrites)
{
    // Renaming needs a loaded scene, so with none it fails.
    EXPECT_FALSE(Scenes().RenameScene("Anything"));   // no current scene
    ASSERT_TRUE(Scenes().LoadScene("Data/Scenes/LevelScene2.json"));
    EXPECT_TRUE(Scenes().RenameScene("LevelScene2.json"));   // its own name: nothing to do
    EXPECT_TRUE(fs::exists(Scene("LevelScene2.json")));

    const std::string level5 = TempFolder::ReadFile(Scene("LevelScene5.json"));
    // Each is refused: an existing scene's name, a name with a folder part or that leaves the
    // folder, an empty name and "..". LevelScene5's content is then checked so nothing was
    // overwritten.
    for (const char* refused : {"LevelScene5", "../Escaped", "Sub/Name", "", ".."})
        EXPECT_FALSE(Scenes().RenameScene(refused)) << refused;
    EXPECT_EQ(TempFolder::ReadFile(Scene("LevelScene5.json")), level5);

    EXPECT_TRUE(Scenes().RenameScene("Renamed"));
    // Both the loaded path and the scene's own SceneFile follow the rename, and the listed names
    // are updated.
    EXPECT_EQ(Scenes().LoadedScenePath(), "Data/Scenes/Renamed.json");
    EXPECT_EQ(Scenes().CurrentScene()->SceneFile, "Data/Scenes/Renamed.json");
    EXPECT_TRUE(fs::exists(Scene("Renamed.json")));
    EXPECT_FALSE(fs::exists(Scene("LevelScene2.json")));
    EXPECT_EQ(std::count(Scenes().SceneFiles().begin(), Scenes().SceneFiles().end(), "Renamed.json"), 1);
}

TEST_F(SceneFilesTest, ANewSceneTakesTheFirstFreeUntitledNameAndBecomesCurrent)
{
    // With Untitled and Untitled(2) taken, the first free name is Untitled(3); the existing file
    // keeps its "{}".
    TempFolder::WriteFile(Scene("Untitled.json"), "{}");
    TempFolder::WriteFile(Scene("Untitled(2).json"), "{}");
    Scenes().CreateNewScene();
    EXPECT_EQ(flow.Current(), "Data/Scenes/Untitled(3).json");
    const json written = json::parse(TempFolder::ReadFile(Scene("Untitled(3).json")));
    EXPECT_EQ(written,
              json::parse(R"j({"SceneFile": "Data/Scenes/Untitled(3).json", "SceneName": "Untitled(3)",
                                       "Entities": []})j"));
    EXPECT_EQ(TempFolder::ReadFile(Scene("Untitled.json")), "{}");
}
}   // namespace
