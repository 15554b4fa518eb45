// The outliner against a real scene: rows select, add, duplicate and delete entities by
// identity; archetypes are listed, placed and saved; the selection never outlives its entity.
#include "editor/EditorPanels_Shared.h"
#include "editor/EditorState.h"
#include "engine/JsonFile.h"
#include "graphics/Sprite.h"
#include "scene/Archetypes.h"
#include "scene/Entity.h"
#include "scene/EntityList.h"
#include "scene/SceneSystem.h"
#include "scene/Selection.h"
#include "tests/editor/EditorFixture.h"
#include "ui/ButtonComponent.h"
#include "ui/HoverResponse.h"

#include <algorithm>
#include <filesystem>

using OutlinerTest = EditorFixture;

// The two crates share a name, so only selecting by entity identity can pass both checks.
TEST_F(OutlinerTest, AClickOnARowSelectsThatVeryEntity)
{
    const std::vector<Entity*> crates = Named("Crate");
    ASSERT_EQ(crates.size(), 2u);
    // The second crate is selected first; a lookup by name would find the first one instead and
    // fail here.
    ASSERT_TRUE(SelectRow(crates[1]));
    EXPECT_EQ(SelectedEntity(), crates[1]);
    ASSERT_TRUE(SelectRow(crates[0]));
    EXPECT_EQ(SelectedEntity(), crates[0]);
    EXPECT_FALSE(HasUnsavedChanges);
}

// Two clicks must give two separate "unnamed" entities, and the one added last is the one
// selected.
TEST_F(OutlinerTest, AddEntityPlacesAnEmptyUnnamedEntityEachTimeAndSelectsIt)
{
    const size_t before = Entities().size();
    ASSERT_TRUE(ui.ClickItem(Outliner(), {"+ Add Entity"}));
    ASSERT_TRUE(ui.ClickItem(Outliner(), {"+ Add Entity"}));
    const std::vector<Entity*> added = Named("unnamed");
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(Entities().size(), before + 2);
    EXPECT_EQ(SelectedEntity(), added[1]);
    EXPECT_TRUE(added[1]->components.empty());
    EXPECT_FALSE(added[1]->IsDestroyed);
    EXPECT_TRUE(HasUnsavedChanges);
}

TEST_F(OutlinerTest, DuplicateNamesTheCopyAfterItsSourceAndNeverCopiesTheCamera)
{
    Entity* crate = Named("Crate")[0];
    // The copy takes its source's name with "_copy" appended.
    ASSERT_TRUE(ChooseFromRowMenu(crate, "Duplicate"));
    ASSERT_EQ(Named("Crate_copy").size(), 1u);
    Entity* copy = Named("Crate_copy")[0];
    EXPECT_EQ(SelectedEntity(), copy);
    EXPECT_TRUE(HasUnsavedChanges);
    ASSERT_EQ(copy->components.size(), crate->components.size());
    // Every copied component points at the copy as its parent, not at the source.
    for (const Component* c : copy->components)
        EXPECT_EQ(c->Parent, copy);

    Frames();   // the copy has a row from the next frame on
    ASSERT_TRUE(ChooseFromRowMenu(copy, "Duplicate"));
    // A copy of a copy appends the suffix again.
    EXPECT_EQ(Named("Crate_copy_copy").size(), 1u);

    // The entity with an empty name gives a copy named "Entity_copy".
    ASSERT_TRUE(ChooseFromRowMenu(Named("")[0], "Duplicate"));
    EXPECT_EQ(Named("Entity_copy").size(), 1u);

    const size_t before = Entities().size();
    Entity* camera = Named("MainCamera")[0];
    // These results are not asserted, because the camera may refuse either action; only the
    // unchanged entity count is checked.
    ChooseFromRowMenu(camera, "Duplicate");
    ChooseFromRowMenu(camera, "Delete");
    EXPECT_EQ(Entities().size(), before) << "the camera can be neither duplicated nor deleted";
    ASSERT_TRUE(SelectRow(camera));
    EXPECT_EQ(SelectedEntity(), camera) << "but it can be selected";
}

TEST_F(OutlinerTest, DeleteRemovesTheRowThatWasClickedWhateverItsName)
{
    const std::vector<Entity*> crates = Named("Crate");
    ASSERT_TRUE(SelectRow(crates[1]));
    // The row menu acts on the entity of the clicked row, so the second crate goes even though the
    // first has the same name.
    ASSERT_TRUE(ChooseFromRowMenu(crates[1], "Delete"));
    EXPECT_EQ(Named("Crate"), std::vector<Entity*>{crates[0]}) << "the second crate went, not the first";
    EXPECT_EQ(SelectedEntity(), nullptr);
    EXPECT_TRUE(HasUnsavedChanges);
    // The scene's name list loses exactly one "Crate" entry, not every entry with that name.
    EXPECT_EQ(std::count(Scene().EntityNames.begin(), Scene().EntityNames.end(), "Crate"), 1);

    Frames();
    Entity* nameless = Named("")[0];
    // The flag is cleared so that only the nameless delete can set it again.
    HasUnsavedChanges = false;
    ASSERT_TRUE(ChooseFromRowMenu(nameless, "Delete"));
    EXPECT_TRUE(Named("").empty()) << "an entity without a name can be deleted too";
    EXPECT_TRUE(HasUnsavedChanges);

    Frames();
    // After the save and reload the deleted entities are gone from the file and the rest keep
    // their order.
    SaveAndReload();
    std::vector<std::string> names;
    for (const Entity* e : Entities())
        names.push_back(e->Name);
    EXPECT_EQ(names, (std::vector<std::string>{"MainCamera", "Crate", "Walker", "Ball", "Terrain", "Spawner",
                                               "Board", "Music", "Switch", "Bot"}));
}

TEST_F(OutlinerTest, ArchetypesAreListedOncePerNamePlacedInTheSceneAndSavedFromTheSelection)
{
    // Archetype buttons carry their cache index in the id: Knob is at 0 and Lamp at 1.
    ASSERT_TRUE(ui.ItemRect(Outliner(), {1, "+ Lamp"}));
    ASSERT_TRUE(ui.ClickItem(Outliner(), {0, "+ Knob"}));
    ASSERT_EQ(Named("Knob").size(), 1u);
    Entity* knob = Named("Knob")[0];
    EXPECT_EQ(SelectedEntity(), knob);
    EXPECT_TRUE(HasUnsavedChanges);
    // A placed archetype is not marked as spawned, so it is saved with the scene.
    EXPECT_FALSE(knob->IsSpawned) << "placed by hand: saved with the scene";

    // A second archetype of a known name gets no button of its own.
    Entity* twin = new Entity();
    twin->Name = "Lamp";
    ArchetypeCache->Add(twin);
    Frames();
    // The twin sits at cache index 2, but only the first Lamp gets a button.
    EXPECT_FALSE(ui.ItemRect(Outliner(), {2, "+ Lamp"}));

    // The selection saved as an archetype is listed from then on and its file written.
    ASSERT_TRUE(SelectRow(Named("Walker")[0]));
    // "Use Current Name" copies the selected entity's name into the name buffer.
    ASSERT_TRUE(ui.ClickItem(Outliner(), {"Use Current Name"}));
    EXPECT_STREQ(ArchetypeNameBuffer, "Walker");
    ASSERT_TRUE(ui.ClickItem(Outliner(), {"Save##Archetype"}));
    // A successful save empties the name buffer.
    EXPECT_STREQ(ArchetypeNameBuffer, "");
    json saved;
    ASSERT_TRUE(ReadJsonFile("Data/Entities/Walker.json", saved));
    EXPECT_EQ(saved.at("Name"), "Walker");
    EXPECT_EQ(saved.at("Components").size(), 3u);
    EXPECT_NE(ArchetypeCache->FindByName("Walker"), nullptr);
    Frames();
    // Walker's button id uses its position in the cache, which is found here by pointer.
    const std::vector<Entity*> cached = ArchetypeCache->GetEntities();
    const auto walker = std::find(cached.begin(), cached.end(), ArchetypeCache->FindByName("Walker"));
    EXPECT_TRUE(ui.ItemRect(Outliner(), {static_cast<int>(walker - cached.begin()), "+ Walker"}));
}

TEST_F(OutlinerTest, TheArchetypeListFillsAgainAfterEverySceneChange)
{
    // The list must show both buttons and the unique count, and never the empty-folder message.
    const auto listsBoth = [this] {
        return ui.Shows("+ Knob") && ui.Shows("+ Lamp") && ui.Shows("Total: 2 unique archetypes") &&
               !ui.Shows("No archetypes found in Data/Entities/");
    };
    EXPECT_TRUE(listsBoth()) << ui.Shown();

    // A scene change empties the cache; the next scene lists them again.
    ASSERT_TRUE(SceneSystem::GetInstance().LoadScene(ScenePath));
    Frames();
    EXPECT_TRUE(listsBoth()) << ui.Shown();

    // A level that builds one archetype before the list is next shown leaves the others to it.
    ASSERT_TRUE(SceneSystem::GetInstance().LoadScene(ScenePath));
    // Building a Lamp through the factory before the list is drawn must not leave Lamp as the only
    // listed archetype.
    Entity built;
    ASSERT_TRUE(FactoryBuild(built, "Lamp"));
    Frames();
    EXPECT_TRUE(listsBoth()) << ui.Shown();
}

TEST_F(OutlinerTest, AnArchetypeNameThatIsNoPlainFileNameIsRefusedBeforeAnyFileIsWritten)
{
    ASSERT_TRUE(SelectRow(Named("Walker")[0]));
    // Text typed into Dear ImGui is always valid UTF-8; SaveArchetype's own test covers the rest.
    for (const std::string name : {"../Escaped", "sub/Walker", ".."})
    {
        SCOPED_TRACE(name);
        ASSERT_TRUE(ui.ClickItem(Outliner(), {"##ArchetypeName"}));
        // Selecting all first makes the typed name replace the one left from the previous round.
        ui.SelectAll();
        ui.Type(name.c_str());
        ASSERT_EQ(std::string(ArchetypeNameBuffer), name);
        ASSERT_TRUE(ui.ClickItem(Outliner(), {"Save##Archetype"}));
        ASSERT_NE(HeadlessImGui::TopPopup(), nullptr) << "the error popup is open";
        // The error popup has to be closed, or the next round's click would not reach the
        // outliner.
        EXPECT_TRUE(ui.ClickItem(HeadlessImGui::TopPopup(), {"OK"}));
        EXPECT_EQ(HeadlessImGui::TopPopup(), nullptr);
    }
    namespace fs = std::filesystem;
    // No file was written outside Entities, no subfolder was made, and only the two original
    // archetype files remain.
    EXPECT_FALSE(fs::exists(flow.DataFolder() + "/Escaped.json"));
    EXPECT_FALSE(fs::exists(flow.DataFolder() + "/Entities/sub"));
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(flow.DataFolder() + "/Entities"))
        files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"Knob.json", "Lamp.json"}));
}

TEST_F(OutlinerTest, PlacedArchetypesAndCopiesWorkAtOnceWithoutASaveAndReload)
{
    // Reads the red channel of the sprite's tint, which a press sets to 0.5 and idle leaves at
    // 1.0.
    const auto tint = [](const Entity* e) { return e->GetComponent<Sprite>()->request->tint[0]; };
    ASSERT_TRUE(ui.ClickItem(Outliner(), {0, "+ Knob"}));
    Entity* knob = Named("Knob")[0];
    auto* clicks = knob->GetComponent<ButtonComponent>();
    ASSERT_NE(clicks, nullptr) << "the button added its component when it was post-created";
    ASSERT_EQ(clicks->Callbacks.size(), 1u);
    clicks->NotifyState(ButtonComponent::Pressed);
    EXPECT_FLOAT_EQ(tint(knob), 0.5f) << "the placed button responds";
    // Putting the knob back to idle lets the later check see that pressing the copy leaves the
    // knob at 1.0.
    clicks->NotifyState(ButtonComponent::Idle);

    Frames();
    ASSERT_TRUE(ChooseFromRowMenu(knob, "Duplicate"));
    Entity* copy = Named("Knob_copy")[0];
    auto* copyClicks = copy->GetComponent<ButtonComponent>();
    // The copy has a button component of its own rather than sharing the knob's.
    ASSERT_NE(copyClicks, clicks);
    ASSERT_EQ(copyClicks->Callbacks.size(), 1u) << "its own button's callback, on its own component";
    copyClicks->NotifyState(ButtonComponent::Pressed);
    EXPECT_FLOAT_EQ(tint(copy), 0.5f) << "the copy responds";
    EXPECT_FLOAT_EQ(tint(knob), 1.0f) << "and only the copy";
    // The button component ends the copy's component list, in the same order a read entity has.
    EXPECT_EQ(copy->components.back(), copyClicks) << "sorted as a read entity is";
}

TEST_F(OutlinerTest, DeletingAHoverChildOrItsButtonLeavesNothingToFollow)
{
    // The hover response asks for two children, both named "Glow".
    Scene().AddEntity(Entity::CreateFromJSON(json::parse(R"({"Name": "Hover", "Components": [
        {"Type": "Transform"}, {"Type": "Sprite", "Texture": "White"}, {"Type": "Button"},
        {"Type": "HoverResponse", "Children": ["Glow", "Glow"]}]})")));
    flow.Frame();   // the button builds its children
    ASSERT_EQ(Named("Glow").size(), 2u);
    Entity* button = Named("Hover")[0];
    auto* clicks = button->GetComponent<ButtonComponent>();

    Frames();
    // One child is deleted while the button still lists both.
    ASSERT_TRUE(ChooseFromRowMenu(Named("Glow")[0], "Delete"));
    ASSERT_EQ(Named("Glow").size(), 1u);
    clicks->NotifyState(ButtonComponent::Pressed);   // the button's response passes the deleted child
    // The remaining child still takes the held shade after the press.
    EXPECT_FLOAT_EQ(Named("Glow")[0]->GetComponent<Sprite>()->request->tint[0], HoverResponse::HeldShade);
    flow.Frame();

    Frames();
    ASSERT_TRUE(ChooseFromRowMenu(button, "Delete"));
    // The second child is not deleted by hand; it goes when its button is deleted and a frame
    // runs.
    flow.Frame();   // the other child leaves with its button
    EXPECT_TRUE(Named("Glow").empty());
    // One more frame runs with neither the button nor its children in the scene.
    flow.Frame();
}
