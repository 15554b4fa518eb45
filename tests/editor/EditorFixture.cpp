/*
 * Sets up each inspector test around the editor scene: the constructor sizes the display, gives
 * the headless context a body that draws both columns, copies the game's meshes, textures and
 * level pictures into the private data folder, then loads the scene and runs frames so the panels
 * exist before any click. Rows are addressed by the entity's index in the scene list together with
 * its name, and menus and headers are reached through the two child windows by name. SaveAndReload
 * writes the scene, clears the unsaved flag and the selection, then loads the file again.
 */
#include "tests/editor/EditorFixture.h"

#include "editor/EditorPanels.h"
#include "editor/EditorPanels_Shared.h"
#include "editor/EditorState.h"
#include "engine/JsonFile.h"
#include "scene/Entity.h"
#include "scene/EntityList.h"
#include "scene/SceneSystem.h"
#include "scene/Selection.h"
#include "tests/editor/EditorTestKit.h"

#include <algorithm>
#include <filesystem>

namespace
{
// Its height keeps items far down the inspector inside the window, where the headless clicks can
// reach them.
const ImVec2 Display{1920, 4000};
}   // namespace

// The two columns of the scene editor window, each in the child region it gets there.
void DrawEditorColumns(const char* host)
{
    ImGui::SetNextWindowPos({0, 0});
    ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
    ImGui::Begin(host, nullptr,
                 ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoSavedSettings);
    // The outliner takes 40% of the width left in the window; the inspector, sized 0, takes the
    // rest.
    ImGui::BeginChild("OutlinerPanel", ImVec2(ImGui::GetContentRegionAvail().x * 0.4f, 0), true);
    DrawOutlinerPanel();
    ImGui::EndChild();
    ImGui::SameLine();
    ImGui::BeginChild("InspectorPanel", ImVec2(0, 0), true);
    DrawInspectorPanel();
    ImGui::EndChild();
    ImGui::End();
}

EditorFixture::EditorFixture()
{
    ImGui::GetIO().DisplaySize = Display;
    ui.body = [] { DrawEditorColumns(Host); };
    namespace fs = std::filesystem;
    const fs::path game = fs::path(ZOVERAV_SOURCE_DIR) / "Data";
    const fs::path data = flow.DataFolder();
    for (const char* file :
         {"Parts/Prim_Plane.xobj", "Parts/Prim_Cube.xobj", "Textures/White.png", "Textures/Black.png",
          "Textures/Block.png", "Levels/Level1.png", "Levels/Level2.png", "Levels/debug.json"})
    {
        fs::create_directories((data / file).parent_path());
        // With default options copy_file throws when the target already exists, so a data folder
        // that already holds one of these files makes the constructor throw.
        fs::copy_file(game / file, data / file);
    }
    EXPECT_TRUE(SceneSystem::GetInstance().LoadScene(ScenePath));
    // Two frames by default, so the panels have been drawn and laid out before the first lookup.
    Frames();
}

MainScene& EditorFixture::Scene() const { return *SceneSystem::GetInstance().CurrentScene(); }

std::vector<Entity*> EditorFixture::Entities() const { return Scene().entities.GetEntities(); }

std::vector<Entity*> EditorFixture::Named(const std::string& name) const
{
    std::vector<Entity*> found;
    for (Entity* e : Entities())
        if (e->Name == name)
            found.push_back(e);
    return found;
}

void EditorFixture::SaveAndReload()
{
    ASSERT_TRUE(Scene().OverwriteFile(ScenePath));
    HasUnsavedChanges = false;
    // Clearing the selection before the load leaves no pointer into the scene that the reload
    // replaces.
    SelectEntity(nullptr);
    ASSERT_TRUE(SceneSystem::GetInstance().LoadScene(ScenePath));
    Frames();
}

json EditorFixture::SavedScene() const
{
    json document;
    EXPECT_TRUE(ReadJsonFile(ScenePath, document));
    return document;
}

std::vector<HeadlessImGui::IdPart> EditorFixture::Row(const Entity* entity) const
{
    const std::vector<Entity*> all = Entities();
    const auto at = std::find(all.begin(), all.end(), entity);
    EXPECT_NE(at, all.end()) << "no row for an entity outside the scene";
    // For example, the third entity of the list named Crate gives {2, "Crate##row"}.
    return {static_cast<int>(at - all.begin()), entity->Name + "##row"};
}

void EditorFixture::Frames(int count)
{
    for (int i = 0; i < count; ++i)
        ui.Frame();
}

bool EditorFixture::SelectRow(const Entity* entity) { return ui.ClickItem(Outliner(), Row(entity)); }

bool EditorFixture::ChooseFromRowMenu(const Entity* entity, const std::string& item)
{
    // Button 1 is the right button, which opens the row's popup; the item is then clicked in the
    // topmost popup.
    ImGuiWindow* menu = ui.ClickItem(Outliner(), Row(entity), 1) ? HeadlessImGui::TopPopup() : nullptr;
    return menu && ui.ClickItem(menu, {item});
}

bool EditorFixture::OpenHeader(const std::vector<HeadlessImGui::IdPart>& path)
{
    return ui.Open(Inspector(), path);
}
