// The outliner: adding an empty entity, the archetypes (placed in the scene, or made from the
// selection), and the current scene's entities, selected by a click and duplicated or deleted
// from their context menu. Rows stand for entities by identity, never by name.
#include "editor/EditorPanels.h"
#include "editor/EditorPanels_Shared.h"
#include "editor/EditorState.h"
#include "engine/TraceSystem.h"
#include "scene/Archetypes.h"
#include "scene/Entity.h"
#include "scene/EntityList.h"
#include "scene/SceneSystem.h"
#include "scene/Selection.h"

#include <algorithm>
#include <imgui.h>
#include <string>
#include <vector>

namespace
{
const ImVec4 Green{0.6f, 1.0f, 0.6f, 1.0f};
const ImVec4 Lilac{0.8f, 0.8f, 1.0f, 1.0f};

bool IsPlaceholderName(const std::string& name)
{
    return name.empty() || name == "unnamed" || name == "UnnamedEntity" || name == "default";
}

void Gap()
{
    ImGui::Spacing();
    ImGui::Separator();
    ImGui::Spacing();
}

// Draws one button per distinct archetype name, and a click spawns that archetype into the scene.
// Names that repeat are drawn once, then counted in the tooltip and in the footer.
void DrawArchetypeList()
{
    // A scene change emptied the cache, or left in it only what the level built.
    ListAllArchetypes();
    // With no cache the list is empty, which leads to the "Load Archetypes" button rather than a
    // null dereference.
    const std::vector<Entity*> cached =
        ArchetypeCache ? ArchetypeCache->GetEntities() : std::vector<Entity*>{};
    if (cached.empty())
    {
        ImGui::TextDisabled("No archetypes found in Data/Entities/");
        if (ImGui::Button("Load Archetypes", ImVec2(-1, 0)))
            LoadAllArchetypes();
        return;
    }
    // Holds the names already drawn, searched linearly, so the walk costs the square of the cache
    // size in the worst case.
    std::vector<std::string> shown;
    for (size_t i = 0; i < cached.size(); ++i)
    {
        const Entity* archetype = cached[i];
        if (!archetype || std::find(shown.begin(), shown.end(), archetype->Name) != shown.end())
            continue;   // the first archetype of a name wins
        shown.push_back(archetype->Name);
        // The ID is the index into cached, so each button's ID differs from the others whatever
        // its label.
        ImGui::PushID(static_cast<int>(i));
        if (ImGui::Button(("+ " + archetype->Name).c_str(), ImVec2(-1, 0)))
            SpawnArchetype(*archetype);
        if (ImGui::IsItemHovered())
        {
            // Counts every cached entry with this name, the one drawn included; three files named
            // "Crate" give 3 and show the warning.
            const auto sameName = std::count_if(cached.begin(), cached.end(), [&](const Entity* e) {
                return e && e->Name == archetype->Name;
            });
            ImGui::BeginTooltip();
            ImGui::Text("Archetype: %s", archetype->Name.c_str());
            if (sameName > 1)
                ImGui::TextColored({1.0f, 0.5f, 0.5f, 1.0f}, "Multiple files use this name (%d files)",
                                   static_cast<int>(sameName));
            ImGui::TextUnformatted("Click to instantiate in scene");
            ImGui::EndTooltip();
        }
        ImGui::PopID();
    }
    ImGui::Spacing();
    ImGui::TextDisabled("Total: %d unique archetypes", static_cast<int>(shown.size()));
    // The difference counts the entries not drawn; with 5 cached and 3 shown it reads "2 duplicate
    // names found".
    if (shown.size() < cached.size())
    {
        ImGui::TextColored({1.0f, 0.5f, 0.0f, 1.0f}, "%d duplicate names found",
                           static_cast<int>(cached.size() - shown.size()));
        ItemTooltip("Multiple JSON files have entities with the same Name field");
    }
}

// Only drawn while something is selected; ArchetypeNameBuffer is shared editor state, so its text
// survives between frames.
void DrawSaveAsArchetype(const Entity& selected)
{
    Gap();
    ImGui::TextColored(Lilac, "Save Selection as Archetype");
    ImGui::InputText("##ArchetypeName", ArchetypeNameBuffer, sizeof ArchetypeNameBuffer);
    ImGui::SameLine();
    // The button is greyed while the name is empty, so a click always comes with some text.
    ImGui::BeginDisabled(ArchetypeNameBuffer[0] == '\0');
    if (ImGui::Button("Save##Archetype"))
    {
        if (ArchetypeNameBuffer[0] == '\0')
            TraceMessage("Please enter a name for the archetype");
        else if (SaveArchetype(ArchetypeNameBuffer))
        {
            // The name is cleared and the archetypes are reread, so the new archetype joins the
            // list on the next frame.
            ArchetypeNameBuffer[0] = '\0';
            LoadAllArchetypes();
        }
        else
            ImGui::OpenPopup("SaveArchetypeError");
    }
    ImGui::EndDisabled();
    if (ImGui::BeginPopup("SaveArchetypeError"))
    {
        ImGui::TextColored({1.0f, 0.4f, 0.4f, 1.0f}, "Failed to save archetype!");
        ImGui::TextUnformatted("Check the console for details.");
        if (ImGui::Button("OK"))
            ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
    }
    // Placeholder names are not offered, so an entity just added as "unnamed" gives no suggestion.
    if (!IsPlaceholderName(selected.Name))
    {
        ImGui::TextDisabled("Suggestion: %s", selected.Name.c_str());
        if (ImGui::SmallButton("Use Current Name"))
            CopyToBuffer(ArchetypeNameBuffer, sizeof ArchetypeNameBuffer, selected.Name);
    }
}

// Draws one selectable row per entity of the scene, with its context menu.
void DrawEntityRows(MainScene& scene)
{
    const std::vector<Entity*> rows = scene.entities.GetEntities();
    for (size_t i = 0; i < rows.size(); ++i)
    {
        Entity* entity = rows[i];
        // A row deleted from an earlier row's menu in this walk is gone: never follow it.
        if (!entity || !scene.entities.Contains(entity))
            continue;
        ImGui::PushID(static_cast<int>(i));
        // The "##row" suffix keeps only the name visible; with PushID(i), two entities of the same
        // name still get distinct IDs. The highlight compares pointers, so only this exact entity
        // lights up.
        if (ImGui::Selectable((entity->Name + "##row").c_str(), entity == SelectedEntity()))
            SelectEntity(entity);
        if (ImGui::BeginPopupContextItem())
        {
            // An entity named "MainCamera" keeps its menu items, but greyed and inert.
            const bool editable = entity->Name != "MainCamera";
            if (ImGui::MenuItem("Duplicate", nullptr, false, editable))
                DuplicateEntity(*entity);
            if (ImGui::MenuItem("Delete", nullptr, false, editable))
                DeleteEntityFromScene(entity);
            ImGui::EndPopup();
        }
        ImGui::PopID();
    }
}
}   // namespace

void DrawOutlinerPanel()
{
    // May be null; the archetype list needs no scene, but adding entities and the entity rows do.
    MainScene* scene = SceneSystem::GetInstance().CurrentScene();

    // The tighter spacing covers only the two top buttons and is popped before the sections.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(4, 4));
    if (ImGui::Button("Reload Archetypes"))
        TraceMessage("%s", LoadAllArchetypes() ? "All archetypes reloaded from JSON files"
                                               : "Failed to reload archetypes");
    ImGui::SameLine();
    // The button is evaluated first, so it is always drawn, but it adds nothing without a scene.
    if (ImGui::Button("+ Add Entity") && scene)
    {
        Entity* entity = new Entity();
        // "unnamed" is one of the names IsPlaceholderName treats as no suggestion.
        entity->Name = "unnamed";
        AddEntityToScene(entity);
    }
    ImGui::PopStyleVar();

    Gap();
    ImGui::TextColored(Green, "Available Archetypes");
    ImGui::SameLine();
    // The reload runs only on a click, and the message is traced only when it succeeds.
    if (ImGui::SmallButton("Reload##Archetypes") && LoadAllArchetypes())
        TraceMessage("Archetypes reloaded");
    ItemTooltip("Reload all archetypes from Data/Entities/ folder");
    ImGui::Separator();
    DrawArchetypeList();

    // The save section appears only when CheckedSelection yields an entity.
    if (const Entity* selected = CheckedSelection())
        DrawSaveAsArchetype(*selected);

    Gap();
    ImGui::TextColored(Lilac, "Scene Entities");
    ImGui::Separator();
    if (scene)
        DrawEntityRows(*scene);
}
