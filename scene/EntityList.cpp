/*
 * Keeps a scene's entities in a vector it owns and deletes every entity that leaves it. Add
 * appends and records the camera entity. Every removal goes through Erase or Clear, which clear
 * the camera pointer, tell a running collision pass to forget the entity through LeavePass, and
 * only then delete it. Update walks the vector by index and still copes with components that add
 * or remove entities while they update. CheckCollisions creates the collision pass on first use
 * through the installed maker and keeps it for later passes.
 */
#include "scene/EntityList.h"

#include "graphics/Camera.h"
#include "scene/Entity.h"

#include <algorithm>
#include <string>

EntityList::EntityList() = default;

EntityList::~EntityList() { Clear(); }

void EntityList::Clear()
{
    // The vector is swapped out first, so any code that looks at the list while the entities are
    // being forgotten or deleted finds it already empty.
    std::vector<Entity*> doomed;
    doomed.swap(entities);
    Camera = nullptr;
    // The pass forgets every doomed entity before any of them is deleted, so it never holds a
    // freed entity from this batch.
    for (Entity* e : doomed)
        LeavePass(e);
    for (Entity* e : doomed)
        delete e;
}

bool EntityList::Add(Entity* entity)
{
    if (!entity)
        return false;
    // The name is checked only here, so a later rename does not change the camera. With two
    // entities named "MainCamera", the one added last is the camera.
    if (entity->Name == "MainCamera")
        Camera = entity;
    entities.push_back(entity);
    return true;
}

Entity* EntityList::FindByName(const std::string& name) const
{
    for (Entity* e : entities)
        if (e && e->Name == name)
            return e;
    return nullptr;
}

bool EntityList::Remove(const Entity* entity)
{
    const auto at = std::find(entities.begin(), entities.end(), entity);
    // The search runs before the null check, so a null argument is refused even when the list
    // holds a null entry.
    if (!entity || at == entities.end())
        return false;
    Erase(static_cast<size_t>(at - entities.begin()));
    return true;
}

bool EntityList::Contains(const Entity* entity) const
{
    return entity && std::find(entities.begin(), entities.end(), entity) != entities.end();
}

void EntityList::Erase(size_t index)
{
    Entity* doomed = entities[index];
    // The entry leaves the vector before the delete, so nothing reached through the list can see
    // the freed entity.
    entities.erase(entities.begin() + static_cast<std::ptrdiff_t>(index));
    if (doomed == Camera)
        Camera = nullptr;
    LeavePass(doomed);
    delete doomed;
}

void EntityList::LeavePass(const Entity* doomed)
{
    if (collisions)
        collisions->Forget(doomed);
}

void EntityList::RemoveByName(const std::string& name)
{
    // Only the first match goes, and null entries are skipped.
    for (size_t i = 0; i < entities.size(); ++i)
        if (entities[i] && entities[i]->Name == name)
        {
            Erase(i);
            return;
        }
}

void EntityList::Update(float dt)
{
    // The camera target is set before any component updates, so components read this list's
    // camera.
    if (Camera)
        Camera::GetInstance().SetTarget(Camera);
    // The size is read again at every step: entities added during the pass update in it too.
    for (size_t i = 0; i < entities.size();)
    {
        Entity* e = entities[i];
        if (!e)
        {
            // A null entry is dropped without a delete, and i stays where it is because the next
            // entry has moved into its slot.
            entities.erase(entities.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // An entity flagged before its turn is deleted without being updated.
        if (e->IsDestroyed)
        {
            Erase(i);
            continue;
        }
        // By index: a component may add components to its own entity while it updates.
        for (size_t c = 0; c < e->components.size(); ++c)
            if (Component* component = e->components[c])
                component->Update(dt);
        // The update may have removed entities before this one: find it again by pointer. When
        // it is gone, whatever now stands at i has not been updated yet.
        if (i >= entities.size() || entities[i] != e)
        {
            const auto at = std::find(entities.begin(), entities.end(), e);
            if (at == entities.end())
                continue;
            i = static_cast<size_t>(at - entities.begin());
        }
        // An entity that flagged itself during its own update is deleted at its new index, and i
        // is not advanced.
        if (e->IsDestroyed)
        {
            Erase(i);
            continue;
        }
        ++i;
    }
}

void EntityList::Render()
{
    if (Camera)
        Camera::GetInstance().SetTarget(Camera);
    // Nothing is removed here, so an entity flagged as destroyed still draws until the next
    // Update.
    for (size_t i = 0; i < entities.size(); ++i)
        if (Entity* e = entities[i])
            for (size_t c = 0; c < e->components.size(); ++c)
                if (Component* component = e->components[c])
                    component->Render();
}

void EntityList::CheckCollisions(float dt)
{
    // The negated test also refuses NaN, which fails every comparison.
    if (!(dt > 0))
        return;
    // The maker runs only while no pass exists, so a maker that returns null is asked again on the
    // next call.
    if (!collisions && MakeCollisionPass)
        collisions = MakeCollisionPass();
    if (collisions)
        collisions->Run(entities);
}
