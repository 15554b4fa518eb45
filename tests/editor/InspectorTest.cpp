// The inspector against a real scene: the selection checked before each use, the name and every
// kind of component edited with real input and carried through a save and a reload, and the
// dependencies between components kept when they are added and removed.
#include "editor/EditorPanels_Shared.h"
#include "editor/EditorState.h"
#include "engine/JsonFile.h"
#include "engine/MessagingSystem.h"
#include "game/BehaviorCountBoard.h"
#include "game/BehaviorSpawner.h"
#include "game/ColliderCircle.h"
#include "game/EntityKiller.h"
#include "game/MusicPlayer.h"
#include "game/Physics.h"
#include "game/PixelGrid.h"
#include "graphics/MeshLibrary.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/Sprite.h"
#include "graphics/TextureLibrary.h"
#include "scene/ComponentRegistry.h"
#include "scene/Entity.h"
#include "scene/SceneSystem.h"
#include "scene/Selection.h"
#include "scene/Transform.h"
#include "tests/common/TraceCapture.h"
#include "tests/editor/EditorFixture.h"
#include "ui/BehaviorJobButton.h"
#include "ui/BehaviorSceneButton.h"
#include "ui/ButtonComponent.h"

#include <filesystem>

using IdPath = std::vector<HeadlessImGui::IdPart>;

namespace
{
// Helpers that find entities by name and read a component's value back from the live entity or
// from the saved file, so a test can compare both with what it typed.
class InspectorTest : public EditorFixture
{
protected:
    // The first entity of the name, as the scene lists them.
    Entity* First(const std::string& name) const
    {
        const std::vector<Entity*> found = Named(name);
        EXPECT_FALSE(found.empty()) << name;
        // With no such entity the failure is recorded and null returned instead of indexing an
        // empty vector.
        return found.empty() ? nullptr : found[0];
    }
    // Selects by clicking the outliner row, as a user would, rather than through SelectEntity.
    bool Select(const std::string& name) { return SelectRow(First(name)); }

    // A key of the entity's first component of that type in its saved form, an element of it
    // when index is given.
    static json Saved(const json& entity, const std::string& type, const std::string& key, int index = -1)
    {
        // Components that are not objects are skipped; index -1 returns the whole value, otherwise
        // one element, so "Translation" with 0 reads its first number. at() throws when the key or
        // element is missing.
        for (const json& component : entity.at("Components"))
            if (component.is_object() && component.value("Type", "") == type)
                return index < 0 ? component.at(key) : component.at(key).at(static_cast<size_t>(index));
        // Reached only when no saved component has that type; null is returned after the failure
        // is recorded.
        ADD_FAILURE() << "no " << type << " in " << entity.dump();
        return nullptr;
    }
    static json Written(const Entity& entity)
    {
        json out;
        // WriteContent gives the live entity in its saved form without touching the file, so the
        // live value and the file's value go through the same Saved lookup.
        entity.WriteContent(out);
        return out;
    }
    static double Number(const json& value)
    {
        // A check box saves a bool, so it is read as 0 or 1 to share the numeric comparison; for
        // example Enabled turned off compares as 0.
        return value.is_boolean() ? value.get<bool>() : value.get<double>();
    }
    json FromFile(const std::string& name) const
    {
        // Reads the file that the last save wrote and returns the first entity object with the
        // name, or an empty object after a recorded failure.
        const json scene = SavedScene();
        for (const json& entity : scene.at("Entities"))
            if (entity.is_object() && entity.value("Name", "") == name)
                return entity;
        ADD_FAILURE() << name << " is not in the scene file";
        return json::object();
    }
};
}   // namespace

TEST_F(InspectorTest, NoSelectionOrAnEntityOutsideTheCurrentSceneShowsNothingToEdit)
{
    // Nothing is selected after the fixture's load, so the inspector draws no Name field.
    EXPECT_FALSE(ui.ItemRect(Inspector(), {"Name"}));
    ASSERT_TRUE(Select("Walker"));
    EXPECT_TRUE(ui.ItemRect(Inspector(), {"Name"}));

    // Declared here so the lambdas can capture it by reference; each case assigns it again after
    // its reload.
    Entity* walker = First("Walker");
    struct Case
    {
        const char* how;
        std::function<void()> kill;
    } cases[] = {
        {"marked destroyed, not deleted yet", [&] { walker->IsDestroyed = true; }},
        {"deleted in the entity list's update", [&] { walker->IsDestroyed = true, flow.Frame(); }},
        {"killed by its entity killer",
         [&] {
             // Two 0.02 s frames against a 0.01 s timer give the killer time to run out and its
             // removal time to happen.
             auto* killer = new EntityKiller();
             killer->Timer = 0.01f;
             walker->AddAndPostCreate(killer);
             flow.Frame(0.02f), flow.Frame(0.02f);
         }},
        {"the scene replaced", [&] { ASSERT_TRUE(SceneSystem::GetInstance().LoadScene(ScenePath)); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.how);
        // Each case starts from a freshly loaded scene, since the case before it destroyed its
        // Walker.
        ASSERT_TRUE(SceneSystem::GetInstance().LoadScene(ScenePath));
        Frames();
        walker = First("Walker");
        ASSERT_TRUE(SelectRow(walker));
        c.kill();
        Frames();   // the panels look at the selection before they use it
        // A selection that no longer points at a live entity is dropped by the frame itself, with
        // no call from the test.
        EXPECT_EQ(SelectedEntity(), nullptr);
        EXPECT_FALSE(ui.ItemRect(Inspector(), {"Name"}));
    }

    // A selection that points into another scene (an overlay's entity) is no selection here.
    Entity stranger;
    // An entity on the stack that is never added to the scene; the frame has to drop it as it
    // drops a dead one.
    stranger.Name = "Stranger";
    SelectEntity(&stranger);
    Frames();
    EXPECT_EQ(SelectedEntity(), nullptr);
}

TEST_F(InspectorTest, TheNameIsEditedInPlaceAndNoSecondCameraCanBeMadeByRenaming)
{
    ASSERT_TRUE(Select("Walker"));
    Entity* walker = First("Walker");
    // The click gives the Name field keyboard focus, and SelectAll lets the typed text replace the
    // old name.
    ASSERT_TRUE(ui.ClickItem(Inspector(), {"Name"}));
    ui.SelectAll();
    ui.Type("Runner");
    // The name takes the text as it is typed, without waiting for Enter.
    EXPECT_EQ(walker->Name, "Runner");
    EXPECT_TRUE(HasUnsavedChanges);
    ui.SelectAll();
    ui.Type("MainCamera");
    // Typing the camera's name is refused: the entity falls back to "unnamed" rather than becoming
    // a second MainCamera.
    EXPECT_EQ(walker->Name, "unnamed");

    ASSERT_TRUE(Select("MainCamera"));
    EXPECT_FALSE(ui.ItemRect(Inspector(), {"Name"})) << "the camera's name cannot be edited";
}

TEST_F(InspectorTest, EveryKindOfFieldIsEditedLiveAndCarriedThroughSaveAndReload)
{
    enum class Input
    {
        Drag,    // Control+click turns it into a text field
        Field,   // a text or number field: click and type
        Click,   // a check box
    };
    struct Case
    {
        const char* entity;
        // Headers start closed, so each one listed is opened before the field is looked up.
        std::vector<IdPath> open;   // headers to open first
        // The widget's ID path inside the inspector; for example {"##Translation", 0, ""} is the
        // first number of a vector.
        IdPath field;
        Input input;
        std::string typed;
        const char* type;   // where the value is saved
        const char* key;
        // Element of the saved array, or -1 for a single value.
        int index;
        // The value read back, not always the typed one: the spawner's typed 300 comes back as
        // 255, and the board's typed 0 comes back as 1.
        double expected;
    };
    // The cases cover vectors by element, a colour by its ##Y channel, single drags, text fields
    // of behaviours and a check box.
    const Case cases[] = {
        {"Walker",
         {{"Transform"}},
         {"##Translation", 0, ""},
         Input::Drag,
         "12.5",
         "Transform",
         "Translation",
         0,
         12.5},
        {"Walker", {{"Transform"}}, {"##Rotation", 2, ""}, Input::Drag, "90", "Transform", "Rotation", 2, 90},
        {"Walker", {{"Transform"}}, {"##Scale", 1, ""}, Input::Drag, "3", "Transform", "Scale", 1, 3},
        {"Crate", {{"Sprite"}}, {"tint", "tint", "##Y"}, Input::Drag, "0.25", "Sprite", "tint", 1, 0.25},
        {"Walker",
         {{"Physics"}},
         {"##Max Velocity", 0, ""},
         Input::Drag,
         "2.5",
         "Physics",
         "MaxVelocity",
         0,
         2.5},
        {"Walker",
         {{"Physics"}},
         {"##Acceleration", 0, ""},
         Input::Drag,
         "-3",
         "Physics",
         "Acceleration",
         0,
         -3},
        {"Walker", {{"Physics"}}, {"##Gravity"}, Input::Drag, "3.5", "Physics", "Gravity", -1, 3.5},
        {"Walker", {{"Physics"}}, {"##Mass"}, Input::Drag, "4", "Physics", "Mass", -1, 4},
        {"Walker",
         {{0, "Animation##other"}},
         {0, "FrameDuration", "FrameDuration"},
         Input::Drag,
         "0.2",
         "Animation",
         "FrameDuration",
         -1,
         0.2},
        {"Ball",
         {{"Collider Circle"}},
         {"Radius"},
         Input::Drag,
         "1.75",
         "ColliderCircle",
         "Radius",
         -1,
         1.75},
        {"Terrain", {{"Pixel Grid"}}, {"##Origin", 1, ""}, Input::Drag, "-20", "PixelGrid", "Origin", 1, -20},
        {"Terrain", {{"Pixel Grid"}}, {"##CellSize"}, Input::Drag, "12", "PixelGrid", "CellSize", -1, 12},
        {"Spawner",
         {{"Behaviors"}},
         {"###SpawnMax", ""},
         Input::Field,
         "300",
         "BehaviorSpawner",
         "MonkeySpawnCountMax",
         -1,
         255},
        {"Spawner",
         {{"Behaviors"}},
         {"SpawnDuration", "SpawnDuration"},
         Input::Drag,
         "1.5",
         "BehaviorSpawner",
         "SpawnDuration",
         -1,
         1.5},
        {"Board",
         {{"Behaviors"}},
         {"Dead Bots", ""},
         Input::Field,
         "0",
         "BehaviorCountBoard",
         "DeadMax",
         -1,
         1},
        {"Board",
         {{"Behaviors"}},
         {"Bots to finish line", ""},
         Input::Field,
         "7",
         "BehaviorCountBoard",
         "ExitMax",
         -1,
         7},
        {"Music", {{"Behaviors"}}, {"Volume", ""}, Input::Field, "0.5", "MusicPlayer", "Volume", -1, 0.5},
        {"Switch", {{"Behaviors"}}, {"Enabled", "Enabled"}, Input::Click, "", "Button", "Enabled", -1, 0},
        {"Bot",
         {{0, "BehaviorMonkey##other"}},
         {0, "FallDeathThreshold", "FallDeathThreshold"},
         Input::Drag,
         "6",
         "BehaviorMonkey",
         "FallDeathThreshold",
         -1,
         6},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.entity) + " " + c.type + " " + c.key);
        // Reloaded for each case so the selection and the open headers start fresh; the file
        // itself keeps what earlier cases saved.
        ASSERT_TRUE(SceneSystem::GetInstance().LoadScene(ScenePath));
        // Cleared so the check after the edit sees this case's change alone.
        HasUnsavedChanges = false;
        Frames();
        ASSERT_TRUE(Select(c.entity));
        for (const IdPath& header : c.open)
            ASSERT_TRUE(OpenHeader(header));
        switch (c.input)
        {
        case Input::Drag:
            ASSERT_TRUE(ui.EnterValue(Inspector(), c.field, c.typed.c_str()));
            break;
        case Input::Field:
            ASSERT_TRUE(ui.EnterText(Inspector(), c.field, c.typed.c_str()));
            break;
        case Input::Click:
            ASSERT_TRUE(ui.ClickItem(Inspector(), c.field));
            break;
        }
        EXPECT_TRUE(HasUnsavedChanges);
        // Written reads the live component, so this shows the edit took effect before any save.
        EXPECT_NEAR(Number(Saved(Written(*First(c.entity)), c.type, c.key, c.index)), c.expected, 1e-5)
            << "the live component has the value at once";

        // After the save and reload the value is checked twice: in the file's entity and in the
        // newly loaded scene's entity.
        SaveAndReload();
        EXPECT_NEAR(Number(Saved(FromFile(c.entity), c.type, c.key, c.index)), c.expected, 1e-5)
            << "in the file";
        EXPECT_NEAR(Number(Saved(Written(*First(c.entity)), c.type, c.key, c.index)), c.expected, 1e-5)
            << "after the reload";
    }
}

TEST_F(InspectorTest, ATransformStaysWhileOthersNeedItAndTheyWaitForOne)
{
    Entity* crate = First("Crate");
    ASSERT_TRUE(SelectRow(crate));
    ASSERT_TRUE(OpenHeader({"Transform"}));
    // The button is disabled while the sprite depends on the transform, so the click does nothing
    // and marks nothing unsaved.
    ASSERT_TRUE(ui.ClickItem(Inspector(), {"Delete##Transform"}));
    EXPECT_NE(crate->GetComponent<Transform>(), nullptr) << "a sprite needs it";
    // Hovering the disabled button shows the tooltip that gives the reason.
    ui.Hover(Inspector(), {"Delete##Transform"});
    EXPECT_TRUE(ui.Shows("Delete dependent component first!")) << "over the greyed-out button";
    EXPECT_FALSE(HasUnsavedChanges);

    ASSERT_TRUE(OpenHeader({"Sprite"}));
    ASSERT_TRUE(ui.ClickItem(Inspector(), {"Delete##Sprite"}));
    EXPECT_EQ(crate->GetComponent<Sprite>(), nullptr);
    EXPECT_TRUE(HasUnsavedChanges);
    // With the sprite gone the transform has no dependent left and can be deleted, leaving the
    // crate empty.
    ASSERT_TRUE(ui.ClickItem(Inspector(), {"Delete##Transform"}));
    EXPECT_TRUE(crate->components.empty());

    // Without a Transform nothing that needs one can be added; the terrain does not need one.
    ASSERT_TRUE(ui.ClickItem(Inspector(), {"Add Sprite"}));
    // These add buttons are still drawn and can be clicked, but none of them adds anything while
    // there is no transform.
    ASSERT_TRUE(ui.ClickItem(Inspector(), {"Add Physics"}));
    ASSERT_TRUE(ui.ClickItem(Inspector(), {"Add Collider"}));
    EXPECT_TRUE(crate->components.empty());
    ASSERT_TRUE(ui.ClickItem(Inspector(), {"Add Pixel Grid"}));
    EXPECT_TRUE(crate->components.empty()) << "the scene has its terrain already";

    ASSERT_TRUE(ui.ClickItem(Inspector(), {"Add Transform"}));
    ASSERT_TRUE(ui.ClickItem(Inspector(), {"Add Sprite"}));
    ASSERT_TRUE(ui.ClickItem(Inspector(), {"Add Physics"}));
    // The collider choices sit under their own header, which must be opened first.
    ASSERT_TRUE(OpenHeader({"Add Collider"}));
    ASSERT_TRUE(ui.ClickItem(Inspector(), {"Add Collider Circle"}));
    std::vector<int32_t> types;
    for (const Component* c : crate->components)
        types.push_back(c->TypeId);
    // The order here runs opposite to the order of the clicks: the collider, added last, stands
    // first.
    EXPECT_EQ(types, (std::vector<int32_t>{ComponentType::Collider, ComponentType::Physics,
                                           ComponentType::Sprite, ComponentType::Transform}))
        << "added components stand where reading would have put them";
    const Sprite* sprite = crate->GetComponent<Sprite>();
    // A sprite added from the inspector starts with the plane mesh and the white texture.
    EXPECT_EQ(MeshLibrary::GetInstance().GetName(sprite->request->mesh), "Prim_Plane");
    EXPECT_EQ(TextureLibrary::GetInstance().GetName(sprite->request->texture), "White");

    // Deleting the terrain entity through its row menu leaves the scene without a pixel grid.
    ASSERT_TRUE(ChooseFromRowMenu(First("Terrain"), "Delete"));
    ASSERT_TRUE(SelectRow(crate));
    ASSERT_TRUE(ui.ClickItem(Inspector(), {"Add Pixel Grid"}));
    EXPECT_NE(crate->GetComponent<PixelGrid>(), nullptr) << "the only terrain of the scene now";
}

TEST_F(InspectorTest, ABehaviourKindIsReplacedWholeAndNoneTakesItAway)
{
    MessagingSystem& messages = MessagingSystem::GetInstance();
    // Counts the owner's subscriptions whose lifetime is not 0.
    const auto subscribed = [&](const void* owner) {
        return std::count_if(messages.Subscribers().begin(), messages.Subscribers().end(),
                             [&](const Subscriber& s) { return s.owner == owner && s.lifetime != 0; });
    };

    // A spawner and a count board: shown as a spawner; the count board replaces the spawner.
    Entity* spawner = First("Spawner");
    // A second behaviour on the spawner, so the section has to pick one of the two to show.
    spawner->AddAndPostCreate(new BehaviorCountBoard());
    ASSERT_TRUE(SelectRow(spawner));
    ASSERT_TRUE(OpenHeader({"Behaviors"}));
    EXPECT_TRUE(ui.ItemRect(Inspector(), {"###SpawnMax", ""}));
    // Choosing the count board kind removes the spawner and adds a count board beside the one
    // added above.
    ASSERT_TRUE(ui.ClickItem(Inspector(), {"Behavior Count Board"}));
    EXPECT_EQ(spawner->GetComponent<BehaviorSpawner>(), nullptr);
    EXPECT_EQ(spawner->components.size(), 2u) << "two count boards";
    EXPECT_TRUE(ui.ItemRect(Inspector(), {"Dead Bots", ""}));

    // "None" on an entity without a behaviour changes nothing.
    HasUnsavedChanges = false;
    ASSERT_TRUE(SelectRow(First("Walker")));
    // Walker has three components and no behaviour, so choosing None must neither remove one nor
    // mark the scene changed.
    ASSERT_TRUE(ui.ClickItem(Inspector(), {"None"}));
    EXPECT_EQ(First("Walker")->components.size(), 3u);
    EXPECT_FALSE(HasUnsavedChanges);

    // A button becomes a job button: the old one leaves no callback behind, the new one listens.
    Entity* button = First("Switch");
    ASSERT_TRUE(SelectRow(button));
    auto* clicks = button->GetComponent<ButtonComponent>();
    // One callback before the swap, the old behaviour's.
    ASSERT_EQ(clicks->Callbacks.size(), 1u);
    ASSERT_TRUE(ui.ClickItem(Inspector(), {"Blocker Button"}));
    auto* job = button->GetComponent<BehaviorJobButton>();
    ASSERT_NE(job, nullptr);
    // Still one after the swap: the old behaviour's callback went as the new one's came.
    ASSERT_EQ(clicks->Callbacks.size(), 1u);
    EXPECT_EQ(clicks->Callbacks[0].owner, job);
    EXPECT_EQ(subscribed(job), 1) << "the job button hears other buttons' clicks at once";
    EXPECT_TRUE(HasUnsavedChanges);

    // The sub-kind follows the entity's name, not the job: a ladder button stays one.
    button->Name = "MonkeyLadderButton";
    // A frame lets the inspector draw under the new name before the next choice.
    Frames();
    ASSERT_TRUE(ui.ClickItem(Inspector(), {"Dig Button"}));
    auto* dig = button->GetComponent<BehaviorJobButton>();
    ASSERT_NE(dig, nullptr);
    EXPECT_NE(dig, job) << "a new job button took the old one's place";
    EXPECT_EQ(subscribed(job), 0) << "the old job button's subscription went with it";
    EXPECT_EQ(button->Name, "MonkeyLadderButton");
    EXPECT_EQ(clicks->Callbacks.size(), 1u);

    // "None" takes the button away; its component stays, with nothing left to call.
    ASSERT_TRUE(ui.ClickItem(Inspector(), {"None"}));
    EXPECT_EQ(button->GetComponent<Button>(), nullptr);
    EXPECT_TRUE(clicks->Callbacks.empty());
    EXPECT_EQ(subscribed(dig), 0);
    clicks->NotifyState(ButtonComponent::Pressed);   // reaches nothing that is gone

    // The four button removals of a kind: a scene button alone goes with the first of them.
    Entity* scene = First("Walker");
    scene->AddAndPostCreate(new BehaviorSceneButton());
    SelectEntity(scene);
    // Called directly, with the entity selected through SelectEntity, rather than through a click
    // in the inspector.
    RemoveBehaviorsOfKind(3);
    EXPECT_EQ(scene->GetComponent<Button>(), nullptr);

    ASSERT_TRUE(SelectRow(scene));
    // Set beforehand to show that adding a music player through the inspector resets it to -1.
    SelectedSongIndex = 3;
    ASSERT_TRUE(ui.ClickItem(Inspector(), {"Behavior Music Player"}));
    EXPECT_NE(scene->GetComponent<MusicPlayer>(), nullptr);
    EXPECT_EQ(SelectedSongIndex, -1);
}

TEST_F(InspectorTest, ChoosersListOnlyTheirKindOfFileAndAPictureThatFailsKeepsTheOldChoice)
{
    namespace fs = std::filesystem;
    const std::string data = flow.DataFolder();
    // Files whose content does not match their extension: the choosers list by folder and
    // extension, and only loading finds them bad.
    for (const char* file : {"Textures/Notes.txt", "Textures/Upper.PNG", "Textures/Broken.png",
                             "Parts/Odd.obj", "Parts/Bad.xobj", "Levels/Broken.png", "shaders/base.vert",
                             "shaders/base.frag", "shaders/alpha.vert", "shaders/Line.vert"})
    {
        fs::create_directories(fs::path(data + "/" + file).parent_path());
        TempFolder::WriteFile(data + "/" + file, "not what its name says");
    }
    // A directory named like a picture, to show that the chooser lists files only.
    fs::create_directory(data + "/Textures/Folder.png");

    Entity* crate = First("Crate");
    ASSERT_TRUE(SelectRow(crate));
    ASSERT_TRUE(OpenHeader({"Sprite"}));
    const auto listed = [&](const char* chooser, const char* name) {
        return ui.ItemRect(Inspector(), {chooser, name}).has_value();
    };
    // Broken is listed because its content is only read when it is chosen.
    for (const char* name : {"White", "Black", "Block", "Broken"})
        EXPECT_TRUE(listed("Choose Texture", name)) << name;
    // Notes has the wrong extension, Upper has ".PNG" in capitals and Folder is a directory, so
    // none of them is listed.
    for (const char* name : {"Notes", "Upper", "Folder"})
        EXPECT_FALSE(listed("Choose Texture", name)) << name;
    EXPECT_TRUE(listed("Choose Mesh", "Prim_Cube"));
    EXPECT_TRUE(listed("Choose Mesh", "Bad"));
    EXPECT_FALSE(listed("Choose Mesh", "Odd"));
    EXPECT_TRUE(listed("Choose Shader", "alpha"));
    EXPECT_TRUE(listed("Choose Shader", "base"));
    EXPECT_FALSE(listed("Choose Shader", "Line")) << "the debug lines' shader";

    Graphics::DrawRequest& request = *crate->GetComponent<Sprite>()->request;
    TextureLibrary& textures = TextureLibrary::GetInstance();
    {
        // The captured trace lets the test read the message left by the failed load.
        TraceCapture trace;
        ASSERT_TRUE(ui.ClickItem(Inspector(), {"Choose Texture", "Broken"}));
        EXPECT_EQ(textures.GetName(request.texture), "White") << "the sprite keeps its texture";
        EXPECT_TRUE(trace.Contains("Texture \"Broken\" did not load")) << trace.All();
        EXPECT_FALSE(HasUnsavedChanges);
    }
    // A picture that loads replaces the texture and marks the scene changed.
    ASSERT_TRUE(ui.ClickItem(Inspector(), {"Choose Texture", "Block"}));
    EXPECT_EQ(textures.GetName(request.texture), "Block");
    EXPECT_TRUE(HasUnsavedChanges);

    // Bad is listed but does not load, so the mesh index must stay as it was.
    const int mesh = request.mesh;
    ASSERT_TRUE(ui.ClickItem(Inspector(), {"Choose Mesh", "Bad"}));
    EXPECT_EQ(request.mesh, mesh) << "a mesh that does not load is not taken";
    ASSERT_TRUE(ui.ClickItem(Inspector(), {"Choose Mesh", "Prim_Cube"}));
    EXPECT_EQ(MeshLibrary::GetInstance().GetName(request.mesh), "Prim_Cube");

    // The terrain's source picture: ".png" of the level folder only, and one that loads.
    PixelGrid* grid = First("Terrain")->GetComponent<PixelGrid>();
    ASSERT_TRUE(SelectRow(First("Terrain")));
    ASSERT_TRUE(OpenHeader({"Pixel Grid"}));
    EXPECT_TRUE(listed("Choose Source Image", "Level2"));
    EXPECT_FALSE(listed("Choose Source Image", "debug")) << "the palette file";
    {
        TraceCapture trace;
        ASSERT_TRUE(ui.ClickItem(Inspector(), {"Choose Source Image", "Broken"}));
        EXPECT_EQ(grid->Source, "Level1");
        EXPECT_TRUE(trace.Contains("Picture \"Levels/Broken.png\" did not load")) << trace.All();
    }
    ASSERT_TRUE(ui.ClickItem(Inspector(), {"Choose Source Image", "Level2"}));
    EXPECT_EQ(grid->Source, "Level2");

    // A folder that is missing lists nothing.
    fs::remove_all(data + "/shaders");
    // Selecting the crate again redraws its choosers from the folders as they are now.
    ASSERT_TRUE(SelectRow(crate));
    EXPECT_FALSE(listed("Choose Shader", "alpha"));
    // A folder that does not exist gives an empty list rather than an error.
    EXPECT_TRUE(ListDataFiles("Data/Nowhere", ".png").empty());
}

TEST_F(InspectorTest, NothingIsLeftPointingAtADeletedEntityOrARemovedComponent)
{
    // A child placed under the switch, as a composition is, and particles over the terrain.
    Entity* parent = First("Switch");
    Entity* child = new Entity();
    child->Name = "Child";
    child->IsSpawned = true;
    auto* place = new Transform();
    child->AddComponent(place);
    // The child must hold its parent before the delete, so there is a link for the delete to
    // clear.
    ASSERT_TRUE(place->SetParentEntity(parent));
    child->AddComponent(new Sprite("Prim_Plane", "base", "White"));
    Scene().AddEntity(child);

    Entity* sparks = new Entity();
    sparks->Name = "Sparks";
    sparks->AddComponent(new Transform());
    auto* emitter = new ParticleEmitter();
    emitter->TextureName = "White";
    // The rate and lifetimes keep particles alive well past the grid's removal.
    emitter->EmitRate = 100;
    emitter->EmitterLifeTime = 10;
    emitter->MaxLifeTime = 10;
    sparks->AddComponent(emitter);
    Scene().AddEntity(sparks);
    // One flow frame lets the emitter take the scene's pixel grid and emit its first particles.
    flow.Frame();
    ASSERT_EQ(emitter->Grid, First("Terrain")->GetComponent<PixelGrid>());
    ASSERT_GT(emitter->LiveCount(), 0);

    // Panel frames so the switch's row is drawn before its menu is opened.
    Frames();
    ASSERT_TRUE(ChooseFromRowMenu(parent, "Delete"));
    // The delete clears the child's link to its parent rather than leaving it pointing at the
    // freed entity.
    EXPECT_EQ(place->ParentEntity.Get(), nullptr);
    flow.Frame();   // the child updates, draws and meets the collision pass on its own

    ASSERT_TRUE(SelectRow(First("Terrain")));
    ASSERT_TRUE(OpenHeader({"Pixel Grid"}));
    ASSERT_TRUE(ui.ClickItem(Inspector(), {"Delete##PixelGrid"}));
    EXPECT_EQ(First("Terrain")->GetComponent<PixelGrid>(), nullptr);
    flow.Frame();   // the particles let go of the terrain before any of them reads it
    EXPECT_EQ(emitter->Grid, nullptr);
    // Each slot of the pool carries its own grid pointer, live or not, so every slot is checked.
    for (int i = 0; i < ParticleEmitter::PoolSize; ++i)
        ASSERT_EQ(emitter->At(i).grid, nullptr);
}

TEST_F(InspectorTest, EveryRegisteredComponentHasASectionWithAWidgetForEachOfItsValues)
{
    // Types the inspector draws under their own header; the others appear under Behaviors or under
    // a header of their own saved type.
    const std::vector<std::string> ownSections = {"Transform",      "Sprite",       "Physics",
                                                  "ColliderCircle", "ColliderLine", "PixelGrid"};
    for (const std::string& type : ComponentRegistry::Names())
    {
        SCOPED_TRACE(type);
        // A fresh probe for each type, with a transform so that components needing one can be
        // added.
        Entity* entity = new Entity();
        entity->Name = "Probe";
        entity->AddComponent(new Transform());
        Component* component = ComponentRegistry::Create(type);
        ASSERT_NE(component, nullptr);
        entity->AddAndPostCreate(component);
        Scene().AddEntity(entity);
        SelectEntity(entity);
        Frames();

        if (std::find(ownSections.begin(), ownSections.end(), type) != ownSections.end())
            EXPECT_TRUE(ui.ItemRect(Inspector(), {type == "ColliderCircle" ? "Collider Circle"
                                                  : type == "ColliderLine" ? "Collider Line"
                                                  : type == "PixelGrid"    ? "Pixel Grid"
                                                                           : type}));
        else if (BehaviorSectionComponent(*entity) == component)
            EXPECT_TRUE(OpenHeader({"Behaviors"}));
        else
        {
            const auto at = std::find(entity->components.begin(), entity->components.end(), component);
            const int index = static_cast<int>(at - entity->components.begin());
            json saved;
            component->Write(saved);
            // The header is labelled with the saved Type, or the registry name when none is saved,
            // and scoped by the component's index.
            ASSERT_TRUE(OpenHeader({index, saved.value("Type", type) + "##other"}));
            for (const auto& [key, value] : saved.items())
            {
                // Lists of names are shown but not edited, and the two state keys are skipped
                // along with Type.
                const bool names = value.is_array() && !value.empty() && value[0].is_string();
                if (key == "Type" || key == "StateCurrent" || key == "StateNext" || names)
                    continue;
                // A list of numbers is one field per number, a colour one per channel.
                IdPath field{index, key, key};
                // Up to four numbers make one field per number; for example "Cells" saved as {1,
                // 2} gives the path {index, "Cells", "Cells", 0, ""}.
                const bool numbers =
                    value.is_array() && !value.empty() && value.size() <= 4 && value[0].is_number();
                // Three numbers under tint or Color are a colour, found by its first channel, ##X.
                const bool colour = numbers && value.size() == 3 && (key == "tint" || key == "Color");
                if (colour)
                    field.push_back("##X");
                else if (numbers)
                    field.insert(field.end(), {0, ""});
                EXPECT_TRUE(ui.ItemRect(Inspector(), field)) << key << ": " << value.dump();
            }
        }
        // Each probe is removed before the next one is made, so the scene holds at most one.
        DeleteEntityFromScene(entity);
        Frames();
    }
}
