// Saving a level that has been played: the file gets the level as it was read plus the edits,
// never what the game changed while it ran (the opened hatch, the bots, the counter's text).
#include "editor/EditorPanels_Shared.h"
#include "editor/EditorState.h"
#include "editor/EditorWindows.h"
#include "engine/EditorVisibility.h"
#include "game/BehaviorSpawner.h"
#include "scene/Entity.h"
#include "scene/SceneSystem.h"
#include "scene/Selection.h"
#include "tests/editor/EditorTestKit.h"

#include <GLFW/glfw3.h>
#include <algorithm>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace
{
constexpr const char* Level = "Data/Scenes/LevelScene1.json";

class SaveAfterPlayTest : public EditorTest
{
protected:
    SaveAfterPlayTest() : EditorTest(SceneFlowFixture::GameData)
    {
        ShowSceneEditor = true;
        SetEditorVisible(true);
    }

    std::string LevelFile() const { return SceneFile("LevelScene1.json"); }
    Entity* Find(const std::string& name) const
    {
        return SceneSystem::GetInstance().CurrentScene()->entities.FindByName(name);
    }
    BehaviorSpawner& Spawner() const
    {
        Entity* spawner = Find("Spawner");
        EXPECT_TRUE(spawner && spawner->GetComponent<BehaviorSpawner>());
        return *spawner->GetComponent<BehaviorSpawner>();
    }
    // Space opens the hatch; then the level runs for that many frames.
    void Play(int frames)
    {
        imgui.Key(GLFW_KEY_SPACE, true);
        Frames(2);
        imgui.Key(GLFW_KEY_SPACE, false);
        Frames(frames);
    }
};

TEST_F(SaveAfterPlayTest, ASaveAfterPlayIsTheSaveRightAfterLoadAndReloadsAsTheLevelWasRead)
{
    LoadScene(Level);
    ASSERT_TRUE(SaveActiveScene());
    const std::string afterLoad = TempFolder::ReadFile(LevelFile());

    Play(300);
    ASSERT_GT(Spawner().SpawnCount, 0) << "the level ran: bots came out of the hatch";
    ASSERT_TRUE(SaveActiveScene());
    EXPECT_EQ(TempFolder::ReadFile(LevelFile()), afterLoad);

    // Read back, the hatch stays shut until Space is pressed.
    LoadScene(Level);
    Frames(300);
    EXPECT_EQ(Spawner().SpawnCount, 0);
    EXPECT_FALSE(Find("Monkey"));
}

TEST_F(SaveAfterPlayTest, EditsMadeWhileTheLevelRunsAreSavedAndNothingElse)
{
    LoadScene(Level);
    ASSERT_TRUE(SaveActiveScene());
    json expected = json::parse(TempFolder::ReadFile(LevelFile()));
    Play(300);

    // Renamed through the inspector: the counter's text, which the game rewrites every frame.
    SelectEntity(Find("SpawnerText"));
    ASSERT_TRUE(
        imgui.EnterText(HeadlessImGui::ChildWindow("Scene Editor", "InspectorPanel"), {"Name"}, "Counter"));
    Frames();
    ASSERT_TRUE(Find("Counter"));
    // A copy of the opened spawner is saved as the spawner was read; a deleted hint is gone.
    DuplicateEntity(*Find("Spawner"));
    DeleteEntityFromScene(Find("HintText"));
    ASSERT_TRUE(HasUnsavedChanges);
    Frames(60);
    ASSERT_TRUE(SaveActiveScene());

    json& entities = expected.at("Entities");
    json spawnerCopy;
    for (json& entity : entities)
    {
        if (entity.value("Name", "") == "SpawnerText")
            entity["Name"] = "Counter";
        if (entity.value("Name", "") == "Spawner")
            spawnerCopy = entity;
    }
    entities.erase(std::find_if(entities.begin(), entities.end(),
                                [](const json& entity) { return entity.value("Name", "") == "HintText"; }));
    spawnerCopy["Name"] = "Spawner_copy";
    entities.push_back(spawnerCopy);
    const json saved = json::parse(TempFolder::ReadFile(LevelFile()));
    EXPECT_EQ(saved, expected) << "differences: " << json::diff(expected, saved).dump(1);
}
}   // namespace
