// The inspector's behaviour section: an entity has at most one behaviour kind (a spawner, a
// count board, a music player or a button), shown selected in a list; choosing another kind
// replaces it, and each kind's values are edited below its entry.
#include "audio/AudioRegistry.h"
#include "editor/EditorPanels_Shared.h"
#include "editor/EditorState.h"
#include "game/BehaviorCountBoard.h"
#include "game/BehaviorSpawner.h"
#include "game/MusicPlayer.h"
#include "scene/Entity.h"
#include "scene/Selection.h"
#include "ui/BehaviorDestructButton.h"
#include "ui/BehaviorJobButton.h"
#include "ui/BehaviorSceneButton.h"

#include <algorithm>
#include <imgui.h>
#include <string>

namespace
{
// Values 0 to 3 are the kind numbers RemoveBehaviorsOfKind switches on, so each must keep its
// number; NoKind falls to that switch's default and removes nothing.
enum Kind
{
    NoKind = -1,
    SpawnerKind = 0,
    CountBoardKind = 1,
    MusicKind = 2,
    ButtonKind = 3,
};

// What KindOfEntity found: the kind, a button's sub-kind compared against the ButtonKinds entries'
// sub, and the component itself, which the section edits and the inspector keeps out of its list
// of other components.
struct KindOf
{
    int kind = NoKind;
    int buttonKind = 0;   // for ButtonKind: see ButtonKinds
    Component* component = nullptr;
};

// The first test that holds decides. A job button's sub-kind follows the entity's name, not
// the button's job.
KindOf KindOfEntity(const Entity& entity)
{
    // Tested in this order, so an entity holding both a spawner and a button reads as a spawner,
    // and only the spawner is replaced or removed.
    if (auto* spawner = entity.GetComponent<BehaviorSpawner>())
        return {SpawnerKind, 0, spawner};
    if (auto* board = entity.GetComponent<BehaviorCountBoard>())
        return {CountBoardKind, 0, board};
    if (auto* music = entity.GetComponent<MusicPlayer>())
        return {MusicKind, 0, music};
    if (auto* job = entity.GetComponent<BehaviorJobButton>())
    {
        const std::string& name = entity.Name;
        // An entity named "MonkeyDigButton" gives 5, which shows "Dig Button" selected; any other
        // name gives 0, which no ButtonKinds entry carries, so no button entry is shown selected.
        const int sub = name == "MonkeyBlockerButton"  ? 1
                        : name == "MonkeyLadderButton" ? 4
                        : name == "MonkeyDigButton"    ? 5
                        : name == "MonkeyBridgeButton" ? 6
                                                       : 0;
        return {ButtonKind, sub, job};
    }
    if (auto* scene = entity.GetComponent<BehaviorSceneButton>())
        return {ButtonKind, 2, scene};
    if (auto* destruct = entity.GetComponent<BehaviorDestructButton>())
        return {ButtonKind, 3, destruct};
    // A plain Button also reads as sub-kind 0.
    if (auto* button = entity.GetComponent<Button>())
        return {ButtonKind, 0, button};
    // Nothing matched: kind NoKind, sub-kind 0 and a null component.
    return {};
}

// One selectable button sub-kind: its label, the sub-kind number KindOfEntity gives for it, the
// factory for the new component and an optional tooltip.
struct ButtonKindEntry
{
    const char* label;
    int sub;
    Component* (*make)();
    const char* tooltip;
};
Component* MakeJobButton() { return new BehaviorJobButton(); }
// Four entries make the same BehaviorJobButton and differ only in the sub-kind they are shown
// selected for.
const ButtonKindEntry ButtonKinds[] = {
    {"Blocker Button", 1, MakeJobButton, "Button that sets monkey blocking job"},
    {"Scene Button", 2, [] { return static_cast<Component*>(new BehaviorSceneButton()); },
     "Button that loads or reloads scenes"},
    {"Self Destruct Button", 3, [] { return static_cast<Component*>(new BehaviorDestructButton()); },
     nullptr},
    {"Ladder Button", 4, MakeJobButton, nullptr},
    {"Dig Button", 5, MakeJobButton, nullptr},
    {"Bridge Button", 6, MakeJobButton, nullptr},
};

// The entity's behaviour of the current kind goes, and the new component takes its place.
void Replace(Entity& entity, int currentKind, Component* made)
{
    // Removal goes through the selection, so the entity passed must be the selected one; with
    // NoKind nothing is removed.
    RemoveBehaviorsOfKind(currentKind);
    // AddComponentInPlay also marks the scene unsaved, so callers of Replace set nothing.
    AddComponentInPlay(entity, made);
}

void DrawSpawner(BehaviorSpawner& spawner)
{
    ImGui::Text("Total Monkeys Currently Spawned: %i", spawner.SpawnCount);
    int most = spawner.MonkeySpawnCountMax;
    // The label shows the stored maximum; the id after "###" keeps the field while it changes.
    const std::string label = "Maximum Spawnable Monkeys: " + std::to_string(most) + "###SpawnMax";
    // Step 1 per click and 100 for the fast step; the typed value reaches the spawner only through
    // the clamp below.
    if (ImGui::InputInt(label.c_str(), &most, 1, 100, ImGuiInputTextFlags_None))
    {
        // Typing 300 stores 255 and typing 0 stores 1.
        most = std::clamp(most, 1, 255);
        // A clamp that lands on the stored value, as 300 when 255 is already stored, changes
        // nothing and leaves the scene saved.
        if (most != spawner.MonkeySpawnCountMax)
        {
            spawner.MonkeySpawnCountMax = most;
            HasUnsavedChanges = true;
        }
    }
    // The listed names are the two fields this section already shows above.
    DrawSavedFields(spawner, {"SpawnCount", "MonkeySpawnCountMax"});
    ImGui::Separator();
}

void DrawCountBoard()
{
    // Both limits are static, so editing them here changes the win and loss limits of every count
    // board at once.
    int dead = BehaviorCountBoard::DeadMax, exits = BehaviorCountBoard::ExitMax;
    SeparatorText("Loss Condition: ");
    bool changed = ImGui::InputInt("Dead Bots", &dead, 1, 5);
    SeparatorText("Win Condition: ");
    changed |= ImGui::InputInt("Bots to finish line", &exits, 1, 5);
    // A change to either field writes both, each clamped to 1..255.
    if (changed)
    {
        // Shared by every count board.
        BehaviorCountBoard::DeadMax = std::clamp(dead, 1, 255);
        BehaviorCountBoard::ExitMax = std::clamp(exits, 1, 255);
        HasUnsavedChanges = true;
    }
    ImGui::Separator();
}

void DrawMusicPlayer()
{
    MusicPlayer* player = FindSelectedMusicPlayer();
    // SelectedSongIndex indexes this whole registry, not only its music entries.
    const std::vector<SoundEntry>& sounds = AudioRegistry::GetInstance();
    // The index follows the player's song: another entity's player shows its own.
    const bool stale = SelectedSongIndex < 0 || SelectedSongIndex >= static_cast<int>(sounds.size()) ||
                       (player && sounds[static_cast<size_t>(SelectedSongIndex)].Name != player->SongName);
    // The stale test stops at the range checks before indexing sounds. A stale index is searched
    // again by name; a player with an empty song name keeps it, and a name found nowhere leaves
    // -1, so no song shows selected.
    if (player && stale && !player->SongName.empty())
    {
        SelectedSongIndex = -1;
        for (size_t i = 0; i < sounds.size() && SelectedSongIndex < 0; ++i)
            if (sounds[i].Name == player->SongName)
                SelectedSongIndex = static_cast<int>(i);
    }
    ImGui::Indent();
    for (size_t i = 0; i < sounds.size(); ++i)
    {
        // Only music-bus sounds are listed, but each keeps its registry index, which is both its
        // ImGui ID and the value stored in SelectedSongIndex.
        if (sounds[i].Bus != SoundBus::Music)
            continue;
        ImGui::PushID(static_cast<int>(i));
        SeparatorText("Song: ");
        if (ImGui::Selectable(sounds[i].Name.c_str(), static_cast<int>(i) == SelectedSongIndex))
        {
            SelectedSongIndex = static_cast<int>(i);
            // Without a player on the selection a click only moves the highlight.
            if (player)
            {
                // The song playing goes on; the player starts this one when it next starts.
                player->SongName = sounds[i].Name;
                HasUnsavedChanges = true;
            }
        }
        ImGui::PopID();
    }
    SeparatorText("Volume: ");
    // With no player the field shows 0 and an edit is dropped; the field is still drawn because
    // InputFloat is tested before player.
    float volume = player ? player->Volume : 0.0f;
    if (ImGui::InputFloat("Volume", &volume, 0.01f, 0.0f, "%.3f") && player)
    {
        player->Volume = volume;
        HasUnsavedChanges = true;
    }
    ImGui::Unindent();
}

void DrawButtonKinds(Entity& entity, const KindOf& current)
{
    ImGui::Indent();
    // At most one replacement per frame: after the first, current no longer describes the entity.
    bool replaced = false;
    for (const ButtonKindEntry& entry : ButtonKinds)
    {
        // Clicking the entry already shown selected does nothing.
        if (ImGui::Selectable(entry.label, current.buttonKind == entry.sub) &&
            current.buttonKind != entry.sub && !replaced)
        {
            // The four button removals of the kind, whichever of them finds something.
            Replace(entity, ButtonKind, entry.make());
            replaced = true;
        }
        if (entry.tooltip)
            ItemTooltip(entry.tooltip);
    }
    // After a replacement current.component has been removed and deleted, so its fields are drawn
    // only when nothing was replaced.
    if (!replaced)
        DrawSavedFields(*current.component);
    ImGui::Unindent();
}
}   // namespace

// The inspector seeds its covered list with this, so the behaviour component is not listed again
// among the other components; null when the entity has no behaviour.
const Component* BehaviorSectionComponent(const Entity& entity) { return KindOfEntity(entity).component; }

void DrawBehaviorSection()
{
    Entity* entity = CheckedSelection();
    // Nothing is drawn without a checked selection or while the header is closed.
    if (!entity || !ImGui::CollapsingHeader("Behaviors"))
        return;
    const KindOf current = KindOfEntity(*entity);

    // "None" removes every component of the current kind, for a button all four button types.
    if (ImGui::Selectable("None", current.kind == NoKind) && current.kind != NoKind)
    {
        RemoveBehaviorsOfKind(current.kind);
        HasUnsavedChanges = true;
        // Returning at once skips drawing fields through current, whose component has just been
        // deleted.
        return;
    }

    // Each choice returns right after replacing, for the same reason; choosing the kind already
    // shown does nothing.
    if (ImGui::Selectable("Behavior Spawner", current.kind == SpawnerKind) && current.kind != SpawnerKind)
        return Replace(*entity, current.kind, new BehaviorSpawner());
    ItemTooltip("Spawns monkeys when spacebar is pressed");
    // A kind's values are drawn right under its entry, before the next kind's entry.
    if (current.kind == SpawnerKind)
        DrawSpawner(*static_cast<BehaviorSpawner*>(current.component));

    if (ImGui::Selectable("Behavior Count Board", current.kind == CountBoardKind) &&
        current.kind != CountBoardKind)
        return Replace(*entity, current.kind, new BehaviorCountBoard());
    ItemTooltip("Tracks win/lose conditions based on monkey counts");
    if (current.kind == CountBoardKind)
        DrawCountBoard();

    if (ImGui::Selectable("Behavior Music Player", current.kind == MusicKind) && current.kind != MusicKind)
    {
        // Cleared so the previous selection's song index does not carry over to the new player;
        // DrawMusicPlayer searches again only once the player has a song name.
        SelectedSongIndex = -1;
        return Replace(*entity, current.kind, new MusicPlayer());
    }
    ItemTooltip("Sets Background Music");
    if (current.kind == MusicKind)
        DrawMusicPlayer();

    // The base Button is sub-kind 0, which no ButtonKinds entry shows selected.
    if (ImGui::Selectable("Button", current.kind == ButtonKind) && current.kind != ButtonKind)
        return Replace(*entity, current.kind, new Button());
    ItemTooltip("Base button component for UI interactions");
    if (current.kind == ButtonKind)
        DrawButtonKinds(*entity, current);
}
