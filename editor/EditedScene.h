#pragma once
// The scene as it was read from its file, with the editor's edits carried into it as they are
// made: what a save writes. What the game itself changes in the running scene (bots it spawned,
// counters, texts, entities it destroyed or added) never reaches it, so a level saved after
// play is the level as read plus the edits. An edit is told as the saved form of the entity
// before it; what differs between that and the form after it is carried over key by key.
#include "scene/Component.h"

#include <vector>

class Entity;
class Scene;

class EditedScene
{
public:
    // Starts over from the scene as read, before its first update.
    void Take(const Scene& scene);
    void Clear();
    // Taken from that very scene (compared by address, never followed).
    bool IsOf(const Scene& scene) const { return source == &scene; }

    // The entity's saved form, as Edited needs it from before an edit; null for a spawned one.
    static json SavedForm(const Entity& entity);
    // The entity was edited; `before` is its saved form from before. An entity that was not
    // read from the file (the game made it) joins the scene with its form after the edit.
    void Edited(const Entity& entity, const json& before);
    // An entity the editor added; a copy starts from the kept form of the one copied.
    void Added(const Entity& entity, const Entity* copyOf = nullptr);
    void Deleted(const Entity& entity);

    // The scene file to write: the scene as read with the edits, under the scene's file name now.
    json Document(const Scene& scene) const;

private:
    struct Row
    {
        const Entity* entity;   // for comparing addresses only: the game may have deleted it
        json form;
    };
    Row* Find(const Entity& entity);

    const Scene* source = nullptr;
    json document;           // the scene's own keys, "Entities" aside
    std::vector<Row> rows;   // "Entities", in order
};
