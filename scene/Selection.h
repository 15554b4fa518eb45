#pragma once
// The entity the editor has selected: shown in the inspector and saved by SaveArchetype. The
// editor selects; an entity that is deleted clears the selection itself. The selection stands
// only while the current scene holds that very entity (compared by address, never followed
// before it is found) and the entity is not marked destroyed. Entities die in the list's update,
// through a killer, a scene change, a cheat key or an overlay; whoever uses the selection checks
// it first. Not owned; nothing is selected at start.
class Entity;

void SelectEntity(Entity* entity);   // null selects nothing
// The entity as it was selected, for comparing addresses only: it may be gone.
Entity* SelectedEntity();
// The selection when it still stands, else null, with the selection cleared.
Entity* CheckedSelection();
