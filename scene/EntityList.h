#pragma once
// A scene's entities, owned, in insertion order (= update, draw and collision order), and the
// scene's camera entity (the last one named "MainCamera" that was added). Every entity leaving
// the list is deleted; the camera entity is forgotten whenever its entity goes.
#include <memory>
#include <string>
#include <vector>

class Entity;

class EntityList
{
public:
    EntityList();
    EntityList(const EntityList&) = delete;
    EntityList& operator=(const EntityList&) = delete;
    ~EntityList();

    void Clear();               // deletes every entity
    bool Add(Entity* entity);   // takes ownership; false for null
    Entity* FindByName(const std::string& name) const;
    bool Contains(const Entity* entity) const;
    void RemoveByName(const std::string& name);   // deletes the first entity of that name
    bool Remove(const Entity* entity);            // deletes that very entity; false when it is not listed
    std::vector<Entity*> GetEntities() const { return entities; }   // a copy, for walks that change the list
    size_t Size() const { return entities.size(); }

    void Update(float dt);   // every component of every live entity; destroyed ones are deleted
    void Render();
    // The collision pass over the list, while time runs (dt > 0); its rules head
    // game/ColliderPass.h. Nothing without MakeCollisionPass.
    void CheckCollisions(float dt);

    // What a squeezed entity does. The bot behaviour installs it: true when the entity carries
    // a bot (which starts dying unless it is busy), false for anything else.
    using SqueezeHandler = bool (*)(Entity* squeezed);
    static inline SqueezeHandler OnSqueezed = nullptr;

    // The collision pass as the list drives it, made at the list's first pass and kept for the
    // capacity of its look-ups. The colliders install its maker (game/Collider.cpp): scene/ runs
    // the pass without knowing the colliders it tests.
    class CollisionPass
    {
    public:
        virtual ~CollisionPass() = default;
        // One pass over the entities, which it reads at its start: callbacks may delete some.
        virtual void Run(const std::vector<Entity*>& entities) = 0;
        // The entity is about to be deleted: a running pass leaves it out from now on.
        virtual void Forget(const Entity* doomed) = 0;
    };
    static inline std::unique_ptr<CollisionPass> (*MakeCollisionPass)() = nullptr;

    Entity* Camera = nullptr;   // also in the list; not owned separately

private:
    void Erase(size_t index);               // deletes and erases one entry
    void LeavePass(const Entity* doomed);   // a running collision pass forgets the entity

    std::vector<Entity*> entities;
    std::unique_ptr<CollisionPass> collisions;
};
