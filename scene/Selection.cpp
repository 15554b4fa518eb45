/*
 * Keeps one unowned entity address at file scope; CheckedSelection drops it once the current scene
 * no longer vouches for it.
 */
#include "scene/Selection.h"

#include "scene/Entity.h"
#include "scene/SceneSystem.h"

namespace
{
Entity* selected = nullptr;
}   // namespace

void SelectEntity(Entity* entity) { selected = entity; }

Entity* SelectedEntity() { return selected; }

Entity* CheckedSelection()
{
    const MainScene* scene = SceneSystem::GetInstance().CurrentScene();
    // The address is matched against the scene's list before IsDestroyed is read, so a freed
    // entity is never dereferenced.
    if (!scene || !scene->entities.Contains(selected) || selected->IsDestroyed)
        selected = nullptr;
    return selected;
}
