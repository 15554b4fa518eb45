// The inspector: the selected entity's name and its components, edited in place in the running
// scene, with the dependencies between them kept (a Transform stays while a Sprite, Physics or
// Collider needs it; one Pixel Grid per scene). Components without a section of their own are
// edited through their saved form; the behaviour section comes last.
#include "editor/EditorPanels.h"
#include "editor/EditorPanels_Shared.h"
#include "editor/EditorState.h"
#include "engine/TraceSystem.h"
#include "game/Collider.h"
#include "game/ColliderCircle.h"
#include "game/ColliderLine.h"
#include "game/Physics.h"
#include "game/PixelGrid.h"
#include "graphics/Image.h"
#include "graphics/MeshLibrary.h"
#include "graphics/ShaderLibrary.h"
#include "graphics/Sprite.h"
#include "graphics/TextureLibrary.h"
#include "scene/Entity.h"
#include "scene/SceneSystem.h"
#include "scene/Selection.h"
#include "scene/Transform.h"

#include <algorithm>
#include <cstring>
#include <imgui.h>
#include <string>
#include <vector>

namespace
{
// Why the last choice of a chooser was refused, shown under it until a choice is taken.
struct Refusal
{
    // The header text of the chooser that refused; only that chooser shows the reason.
    std::string chooser;
    // The reason shown; empty shows nothing.
    std::string why;
};
// One refusal at a time: a newer refusal from any chooser replaces it, and a successful mesh,
// texture or source choice clears it.
Refusal LastRefusal;

// Logs the reason and keeps it for ShowRefusal; callers return right after, so the component keeps
// its old value.
void Refuse(const char* chooser, std::string why)
{
    Log("EDITOR: ", why);
    LastRefusal = {chooser, std::move(why)};
}

void ShowRefusal(const char* chooser)
{
    // Matched by text, so the header given to Chooser and the name given to Refuse must be the
    // same string.
    if (LastRefusal.chooser == chooser && !LastRefusal.why.empty())
        ProblemText(LastRefusal.why);
}

// A list of names, the current one shown selected; gives the chosen name, or empty.
std::string Chooser(const char* header, const std::vector<std::string>& names, const std::string& current)
{
    // Stays empty while the header is closed or nothing is clicked, which callers take as no
    // choice.
    std::string chosen;
    if (!ImGui::CollapsingHeader(header, ImGuiTreeNodeFlags_DefaultOpen))
        return chosen;
    // Scoped by header, so the same name listed in two choosers is two distinct items.
    ImGui::PushID(header);
    // Clicking the name already selected also returns it, so an unchanged choice is taken again.
    for (const std::string& name : names)
        if (ImGui::Selectable(name.c_str(), name == current))
            chosen = name;
    // Drawn inside the open header, so a refusal is visible only while its chooser is open.
    ShowRefusal(header);
    ImGui::PopID();
    return chosen;
}

bool DragVector(const char* label, const char* id, Vec3& v, float min, float max)
{
    SeparatorText(label);
    // One unit per pixel dragged, held to min..max while dragging, one decimal shown; true on any
    // change.
    return ImGui::DragFloat3(id, &v.x, 1.0f, min, max, "%.1f");
}

void DrawName(Entity& entity)
{
    if (entity.Name == "MainCamera")
        return;   // the scene finds its camera by this name
    // Static, so it outlives the frame; it is refilled from the name each frame, which makes
    // another selection show its own name.
    static char buffer[256];
    const size_t length = entity.Name.size();
    // A name of 1 to 254 characters is copied with its terminator, 255 bytes at most into 256; an
    // empty name, or one of 255 characters or more, shows an empty field.
    if (length >= 1 && length <= 254)
        std::memcpy(buffer, entity.Name.c_str(), length + 1);
    else
        buffer[0] = '\0';
    // True on each keystroke, so the name is written as it is typed.
    if (ImGui::InputText("Name", buffer, sizeof buffer))
    {
        // No second camera can be made by renaming.
        entity.Name = std::strcmp(buffer, "MainCamera") == 0 ? "unnamed" : buffer;
        HasUnsavedChanges = true;
    }
    ImGui::Separator();
}

// A button that deletes the component from the entity; true when it was pressed.
bool DeleteButton(Entity& entity, Component* component, const char* label)
{
    // After a true return the component is deleted and the caller must not touch it again.
    if (!ImGui::Button(label))
        return false;
    RemoveComponent(entity, component);
    HasUnsavedChanges = true;
    return true;
}

void DrawTransform(Entity& entity)
{
    Transform* transform = entity.GetComponent<Transform>();
    // Without a Transform only the Add button shows; the new one gets its header from the next
    // frame.
    if (!transform)
    {
        if (ImGui::Button("Add Transform"))
            AddComponentInPlay(entity, new Transform());
        return;
    }
    if (!ImGui::CollapsingHeader("Transform"))
        return;
    // Edited as copies so the component, its Dirty flag and the unsaved mark change only when a
    // drag changed something.
    Vec3 translation = transform->Translation, rotation = transform->Rotation, scale = transform->Scale;
    bool changed = DragVector("Translation", "##Translation", translation, -1000, 1000);
    changed |= DragVector("Rotation", "##Rotation", rotation, -360, 360);
    changed |= DragVector("Scale", "##Scale", scale, 0.01f, 100);
    if (changed)
    {
        transform->Translation = translation;
        transform->Rotation = rotation;
        transform->Scale = scale;
        transform->Dirty = true;
        HasUnsavedChanges = true;
    }
    ImGui::Separator();
    // Any Sprite, Physics or Collider on the entity keeps the delete button disabled.
    const bool needed =
        entity.GetComponent<Sprite>() || entity.GetComponent<Physics>() || entity.GetComponent<Collider>();
    ImGui::BeginDisabled(needed);
    DeleteButton(entity, transform, "Delete##Transform");
    ImGui::EndDisabled();
    if (needed)
        ItemTooltip("Delete dependent component first!", true);
    ImGui::Separator();
}

void ChooseMesh(Graphics::DrawRequest& request)
{
    MeshLibrary& meshes = MeshLibrary::GetInstance();
    // Mesh names are the sorted stems of .xobj files under Data/Parts/; the current mesh is
    // matched by its library name.
    const std::string chosen =
        Chooser("Choose Mesh", ListDataFiles("Data/Parts/", ".xobj"), meshes.GetName(request.mesh));
    if (chosen.empty())
        return;
    // A negative index means the mesh did not load; the refusal returns before request.mesh is
    // touched.
    const int index = meshes.FindOrLoad(chosen);
    if (index < 0)
        return Refuse("Choose Mesh", "Mesh \"" + chosen + "\" did not load; the sprite keeps its mesh");
    request.mesh = index;
    // Success clears whatever refusal is shown, from this chooser or another.
    LastRefusal = {};
    HasUnsavedChanges = true;
}

void ChooseTexture(Graphics::DrawRequest& request)
{
    TextureLibrary& textures = TextureLibrary::GetInstance();
    const std::string chosen =
        Chooser("Choose Texture", ListDataFiles("Data/Textures", ".png"), textures.GetName(request.texture));
    if (chosen.empty())
        return;
    const int index = textures.FindOrLoad(chosen);
    // A fallback texture counts as a failed load too, so this chooser never gives the sprite the
    // fallback.
    if (index < 0 || textures.IsFallback(index))
    {
        // Read only to get its reason text for the message.
        const Image picture("Textures/", chosen + ".png");
        return Refuse("Choose Texture", "Texture \"" + chosen + "\" did not load (" + picture.Reason() +
                                            "); the sprite keeps its texture");
    }
    request.texture = index;
    LastRefusal = {};
    HasUnsavedChanges = true;
}

void ChooseShader(Graphics::DrawRequest& request)
{
    ShaderLibrary& shaders = ShaderLibrary::GetInstance();
    std::vector<std::string> names = ListDataFiles("Data/shaders", ".vert");
    std::erase(names, "Line");   // debug lines only
    const std::string chosen = Chooser("Choose Shader", names, shaders.GetName(request.shader));
    if (chosen.empty())
        return;
    request.shader = shaders.FindOrLoad(chosen);
    HasUnsavedChanges = true;
}

// A component that needs a Transform, greyed out while the entity has none: its "Add" button
// while the entity lacks it, else its header, which open shows `fields` and a delete button.
template <typename T, typename Make, typename Fields>
void DrawNeedingTransform(Entity& entity, bool hasTransform, std::vector<const Component*>& covered,
                          const char* name, Make make, Fields fields)
{
    // GetComponent<T> gives one component, so at most one of each type is drawn here.
    T* component = entity.GetComponent<T>();
    // The disabled scope covers both the Add button and an existing component's header, fields and
    // delete button.
    ImGui::BeginDisabled(!hasTransform);
    // An existing component goes into covered before its header is tested, so a closed header
    // still keeps it out of DrawOtherComponents.
    if (!component)
    {
        if (ImGui::Button((std::string("Add ") + name).c_str()))
            AddComponentInPlay(entity, make());
        if (!hasTransform)
            ItemTooltip("Please add a transform!", true);
    }
    else if (covered.push_back(component), ImGui::CollapsingHeader(name))
    {
        fields(*component);
        ImGui::Separator();
        // The part after "##" gives each delete button its own ID while all of them read "Delete".
        DeleteButton(entity, component, (std::string("Delete##") + name).c_str());
        ImGui::Separator();
    }
    ImGui::EndDisabled();
}

void DrawSpriteFields(Sprite& sprite)
{
    // The sprite holds its draw request by pointer, so the choosers change that request directly.
    ChooseMesh(*sprite.request);
    ChooseTexture(*sprite.request);
    ChooseShader(*sprite.request);
    // The three listed names are the fields the choosers above edit.
    DrawSavedFields(sprite, {"Mesh", "Texture", "Shader"});
}

void DrawPhysicsFields(Physics& physics)
{
    // As with the transform: copies, written back together only when something changed.
    Vec3 acceleration = physics.Acceleration, velocity = physics.Velocity;
    Vec3 spin = physics.RotationalVelocity, limit = physics.MaxVelocity;
    float mass = physics.Mass, gravity = physics.Gravity;
    bool changed = DragVector("Acceleration", "##Acceleration", acceleration, -5, 5);
    changed |= DragVector("Velocity", "##Velocity", velocity, -10, 10);
    changed |= DragVector("Rotational Velocity", "##Rotational Velocity", spin, -10, 10);
    // The walking speed of a bot is its limit along x.
    changed |= DragVector("Max Velocity", "##Max Velocity", limit, 0, 50);
    SeparatorText("Mass");
    changed |= ImGui::SliderFloat("##Mass", &mass, 1, 10, "%.1f");
    SeparatorText("Gravity");
    changed |= ImGui::SliderFloat("##Gravity", &gravity, 0, 20, "%.2f");
    if (changed)
    {
        physics.Acceleration = acceleration;
        physics.Velocity = velocity;
        physics.RotationalVelocity = spin;
        physics.MaxVelocity = limit;
        physics.Mass = mass;
        physics.Gravity = gravity;
        HasUnsavedChanges = true;
    }
}

// False when the collider was deleted: the panel ends for this frame.
bool DrawCollider(Entity& entity, bool hasTransform, std::vector<const Component*>& covered)
{
    // Any Collider subtype; the header shown depends on whether it is a circle or a line.
    Collider* collider = entity.GetComponent<Collider>();
    ImGui::BeginDisabled(!hasTransform);
    bool deleted = false;
    if (collider)
    {
        // Covered before any header test, so a collider of another type still stays out of the
        // other-components list.
        covered.push_back(collider);
        // Set inside the conditions below, true only for a circle or line whose header is open;
        // another collider type gets only the checkbox.
        bool open = false;
        if (auto* circle = dynamic_cast<ColliderCircle*>(collider);
            circle && (open = ImGui::CollapsingHeader("Collider Circle")))
        {
            // The radius is written directly; only the unsaved mark waits on the change.
            if (ImGui::DragFloat("Radius", &circle->Radius, 0.05f, 0, 10, "%.3f"))
                HasUnsavedChanges = true;
            ImGui::Separator();
            ImGui::Text("Collision (debug): %d", circle->Collision);
            ImGui::Separator();
        }
        else if (dynamic_cast<ColliderLine*>(collider) && (open = ImGui::CollapsingHeader("Collider Line")))
        {
        }
        if (open)
        {
            DrawSavedFields(*collider, {"Radius", "PixelGridCollider", "ColliderType", "Collision"});
            if (ImGui::Button("Delete##Collider"))
            {
                // Removes the selection's collider, which is this entity's, since the inspector
                // draws the checked selection.
                RemoveSelectedCollider();
                HasUnsavedChanges = true;
                deleted = true;
            }
            ImGui::Separator();
        }
        // Skipped after a delete because the collider has then been freed.
        if (!deleted && ImGui::Checkbox("Pixel Grid Collider", &collider->PixelGridCollider))
            HasUnsavedChanges = true;
    }
    else if (ImGui::CollapsingHeader("Add Collider"))
    {
        // Offered only while the entity has no collider, so through this panel an entity holds one
        // at most.
        if (ImGui::Button("Add Collider Circle"))
            AddComponentInPlay(entity, new ColliderCircle());
        if (ImGui::Button("Add Collider Line"))
            AddComponentInPlay(entity, new ColliderLine());
        ImGui::Separator();
    }
    // Reached on every path, so the disabled scope is closed whether or not the collider was
    // deleted.
    ImGui::EndDisabled();
    return !deleted;
}

void ChooseSource(PixelGrid& grid)
{
    // Source names are the sorted stems of .png files under Data/Levels.
    const std::string chosen =
        Chooser("Choose Source Image", ListDataFiles("Data/Levels", ".png"), grid.Source);
    if (chosen.empty())
        return;
    // The grid is rebuilt from it when the scene is next loaded: a picture that cannot be
    // read then would leave the level without terrain.
    const Image picture("Levels/", chosen + ".png");
    // The picture is read now only to test that it loads.
    if (!picture.IsLoaded())
        return Refuse("Choose Source Image", "Picture \"Levels/" + chosen + ".png\" did not load (" +
                                                 picture.Reason() + "); the source stays \"" + grid.Source +
                                                 "\"");
    // Only the name is stored here.
    grid.Source = chosen;
    LastRefusal = {};
    HasUnsavedChanges = true;
}

// False when the panel ends here for this frame.
bool DrawPixelGrid(Entity& entity, std::vector<const Component*>& covered)
{
    PixelGrid* grid = entity.GetComponent<PixelGrid>();
    if (grid)
    {
        covered.push_back(grid);
        // A closed header counts as drawn: the panel goes on.
        if (!ImGui::CollapsingHeader("Pixel Grid"))
            return true;
        ChooseSource(*grid);
        Vec2 origin = grid->Origin;
        // The slider works in whole units from 1 to 25, so the stored size is truncated to show it
        // and written back as a whole number when anything here changes.
        int cellSize = static_cast<int>(grid->CellSize);
        SeparatorText("Origin of Bottom Left Cell in World Coords");
        bool changed = ImGui::DragFloat2("##Origin", &origin.x, 0.5f, -500, 500, "%.1f");
        SeparatorText("World Units Per Cell");
        changed |= ImGui::SliderInt("##CellSize", &cellSize, 1, 25, "%d");
        if (changed)
        {
            grid->Origin = origin;
            grid->CellSize = static_cast<float>(cellSize);
            HasUnsavedChanges = true;
        }
        ImGui::Separator();
        // A deleted grid ends the panel for this frame.
        return !DeleteButton(entity, grid, "Delete##PixelGrid");
    }
    const MainScene* scene = SceneSystem::GetInstance().CurrentScene();
    // With no scene nothing can be added and the rest of the panel is skipped.
    if (!scene)
        return false;
    const std::vector<Entity*> entities = scene->entities.GetEntities();
    // This entity has no grid on this path, so any grid found belongs to another entity; null
    // entries are passed over.
    const bool taken = std::any_of(entities.begin(), entities.end(),
                                   [](const Entity* e) { return e && e->GetComponent<PixelGrid>(); });
    ImGui::BeginDisabled(taken);
    if (ImGui::Button("Add Pixel Grid"))
        AddComponentInPlay(entity, new PixelGrid());
    ImGui::EndDisabled();
    // The tooltip names whichever of the two reasons applies.
    ItemTooltip(taken ? "Only one entity in a scene can have Pixel Grid component"
                      : "Component required for terrain!",
                true);
    return true;
}

// Every component no section above shows and the behaviour section does not take, under its
// type name, edited through its saved form.
void DrawOtherComponents(Entity& entity, const std::vector<const Component*>& covered)
{
    // Loops over a copy of the pointer list, so a change to entity.components during the loop does
    // not shift it.
    const std::vector<Component*> components = entity.components;
    for (size_t i = 0; i < components.size(); ++i)
    {
        Component* component = components[i];
        // Null entries, covered components and transforms, which have their own section, are
        // skipped.
        if (!component || std::find(covered.begin(), covered.end(), component) != covered.end() ||
            dynamic_cast<Transform*>(component))
            continue;
        json saved;
        component->Write(saved);
        // The header is the saved form's "Type"; a form that is not an object, or has no Type,
        // reads "Component".
        const std::string type =
            saved.is_object() ? saved.value("Type", std::string("Component")) : "Component";
        // IDs by position, since two components can share a type name.
        ImGui::PushID(static_cast<int>(i));
        // The "##other" suffix keeps these headers' IDs apart from a section above with the same
        // label.
        if (ImGui::CollapsingHeader((type + "##other").c_str()))
            DrawSavedFields(*component);
        ImGui::PopID();
    }
}

void DrawInspectorFields(Entity* entity)
{
    DrawName(*entity);
    DrawTransform(*entity);
    // Read after DrawTransform, so a Transform added or deleted this frame counts at once.
    const bool hasTransform = entity->GetComponent<Transform>() != nullptr;
    // Seeded with the behaviour section's component, possibly null, which DrawOtherComponents
    // skips anyway.
    std::vector<const Component*> covered{BehaviorSectionComponent(*entity)};
    DrawNeedingTransform<Sprite>(
        *entity, hasTransform, covered, "Sprite", [] { return new Sprite("Prim_Plane", "base", "White"); },
        DrawSpriteFields);
    // A new Physics has every vector 0, Mass 1 and Gravity 0.
    DrawNeedingTransform<Physics>(
        *entity, hasTransform, covered, "Physics", [] { return new Physics(); }, DrawPhysicsFields);
    // A false from either ends the panel here: a deleted collider or grid, or no scene, skips the
    // other components and the behaviour section.
    if (!DrawCollider(*entity, hasTransform, covered) || !DrawPixelGrid(*entity, covered))
        return;
    DrawOtherComponents(*entity, covered);
    // Last, and its component is already covered, so the behaviour component is never drawn twice.
    DrawBehaviorSection();
}
}   // namespace

void DrawInspectorPanel()
{
    Entity* entity = CheckedSelection();
    if (!entity)
    {
        ImGui::TextDisabled("Select an entity.");
        return;
    }
    // Nothing but the panel runs between the two forms: what differs is the panel's edit.
    const json before = EditedScene::SavedForm(*entity);
    DrawInspectorFields(entity);
    // Recorded only when the edited-scene record belongs to the current scene and the entity is
    // still in it.
    EditedEntity(*entity, before);
}
