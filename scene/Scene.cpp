/*
 * Implements a scene: an EntityList together with EntityNames, which records each entity's name as
 * it was when the entity was added. Every add and removal updates both. Write turns the live
 * entities and the scene keys into JSON. Read validates a document first and only then replaces
 * every entity. LoadFromFile resolves the path, reads and checks the file, and runs Read while a
 * ReadingFile names that path for the logs. OverwriteFile writes the scene to a given path and
 * reports whether it succeeded.
 */
#include "scene/Scene.h"

#include "engine/DataPath.h"
#include "engine/JsonFile.h"
#include "engine/TraceSystem.h"
#include "scene/Entity.h"
#include "scene/ReadingFile.h"

#include <algorithm>

namespace
{
// What makes a document a scene file at all; anything less is refused whole, before the scene
// is touched.
bool IsSceneDocument(const json& document, const std::string& file)
{
    if (!document.is_object())
    {
        Log("SCENE: [", file, "] not a JSON object");
        return false;
    }
    // A missing "Entities" key is allowed, but one present with any type other than an array
    // refuses the whole document.
    if (const auto list = document.find("Entities"); list != document.end() && !list->is_array())
    {
        Log("SCENE: [", file, "] \"Entities\" is not an array");
        return false;
    }
    return true;
}
}   // namespace

std::string Scene::ScenePath(const std::string& name)
{
    // Any spelling of the data folder counts ("./data/Scenes/" too): compare where they lead.
    const size_t slash = name.find_last_of("/\\");
    // A name without a separator always gets the prefix: "MyLevel.json" becomes
    // "Data/Scenes/MyLevel.json".
    const bool inScenes = slash != std::string::npos && SamePath(name.substr(0, slash + 1), "Data/Scenes/");
    return inScenes ? name : "Data/Scenes/" + name;
}

void Scene::AddEntity(Entity* entity)
{
    if (!entity)
        return;
    entities.Add(entity);
    // The name is recorded as it was when added, and duplicate names are kept.
    EntityNames.push_back(entity->Name);
}

void Scene::RemoveEntity(const std::string& name)
{
    if (name.empty())
        return;
    // Both the entity and the name entry are taken by first match. If an entity was renamed after
    // it was added, the two lists can stop matching.
    entities.RemoveByName(name);
    for (auto it = EntityNames.begin(); it != EntityNames.end(); ++it)
        if (*it == name)
        {
            EntityNames.erase(it);
            break;
        }
}

bool Scene::DeleteEntity(const Entity* entity)
{
    // Membership is checked before the pointer is used, so a pointer not in this scene is never
    // dereferenced.
    if (!entities.Contains(entity))
        return false;
    // The name is copied because Remove deletes the entity.
    const std::string name = entity->Name;
    entities.Remove(entity);
    if (const auto listed = std::find(EntityNames.begin(), EntityNames.end(), name);
        listed != EntityNames.end())
        EntityNames.erase(listed);
    return true;
}

void Scene::Write(json& out) const
{
    out["SceneFile"] = SceneFile;
    out["SceneName"] = FileStem(SceneFile);
    json list = json::array();
    // The loop runs over a copy of the list returned by GetEntities.
    for (const Entity* e : entities.GetEntities())
    {
        // Null entries and entities flagged as destroyed are not written.
        if (!e || e->IsDestroyed)
            continue;
        json value;   // a spawned entity writes nothing: it stays null
        e->Write(value);
        list.push_back(std::move(value));
    }
    out["Entities"] = std::move(list);
    if (!NextScene.empty())
        out["NextScene"] = NextScene;
    if (!WinScene.empty())
        out["WinScene"] = WinScene;
    if (!LoseScene.empty())
        out["LoseScene"] = LoseScene;
    // The key is written back only when it was read, so a file without it stays without it.
    if (NameWasRead)
        out["Name_Syntactical_Sugar"] = Name;
}

void Scene::Read(const json& in)
{
    // Logs name the file being read when one is set, and the scene's own file otherwise.
    const std::string file = ReadingFile::Current().empty() ? SceneFile : ReadingFile::Current();
    // A refused document leaves the current entities and fields untouched.
    if (!IsSceneDocument(in, file))
        return;
    // Payload subscriptions belong to the components that made them: deleting the old entities
    // ends theirs, and those of other scenes (the level under an overlay) stay.
    Log("=== SCENE DESERIALIZATION ===");
    // The old entities are deleted before any element is read, so skipped elements only make the
    // new scene smaller.
    entities.Clear();
    EntityNames.clear();
    if (const auto list = in.find("Entities"); list != in.end())
    {
        Log("Loading ", list->size(), " entities from JSON:");
        for (size_t index = 0; index < list->size(); ++index)
        {
            const json& element = list->at(index);
            if (element.is_null())
                continue;   // where a spawned entity stood when the scene was written
            if (!element.is_object() || !element.contains("Name"))
            {
                Log("SCENE: [", file, "] \"Entities\"[", index,
                    "] is not an entity object with a \"Name\"; skipped");
                continue;
            }
            if (!element.at("Name").is_string())
            {
                Log("SCENE: [", file, "] \"Entities\"[", index, "] \"Name\" is not a text; skipped");
                continue;
            }
            Log(" - ", element.at("Name").get<std::string>());
            if (const auto components = element.find("Components");
                components != element.end() && components->is_array())
                for (const json& c : *components)
                    if (c.is_object() && c.contains("Type") && c.at("Type").is_string())
                        Log("   Component: ", c.at("Type").get<std::string>());
            // A null result from CreateFromJSON adds nothing.
            if (Entity* entity = Entity::CreateFromJSON(element))
            {
                entities.Add(entity);
                EntityNames.push_back(entity->Name);
            }
        }
    }
    const std::string where = "SCENE: [" + file + "]";
    const auto text = [&](const char* key, std::string& field) {
        return ReadKeyOrKeep(in, key, field, where);
    };
    if (text("NextScene", NextScene))
        Log("Next scene set to: ", NextScene);
    text("WinScene", WinScene);
    text("LoseScene", LoseScene);
    // NameWasRead is set only when reading the key reports success, and Write uses it to decide
    // whether to write the name.
    if (text("Name_Syntactical_Sugar", Name))
        NameWasRead = true;
    Log("Total entities loaded: ", EntityNames.size());
}

bool Scene::LoadFromFile(const std::string& name)
{
    const std::string path = ScenePath(name);
    Log("Loading scene from: ", path);
    json document;
    // The document is checked here as well, so a malformed file makes the load return false. Read
    // alone would refuse it without any result.
    if (!ReadJsonFile(path, document) || !IsSceneDocument(document, path))
    {
        Log("Failed to load scene: ", name);
        return false;
    }
    if (const auto sceneName = document.find("SceneName");
        sceneName != document.end() && sceneName->is_string())
        Log("Scene name: ", sceneName->get<std::string>());
    // With no "Entities" key, Read never runs: the entities and the NextScene, WinScene and
    // LoseScene fields keep their old values, yet the load still reports success.
    if (const auto list = document.find("Entities"); list != document.end())
    {
        Log("Found ", list->size(), " entities");
        // The ReadingFile lives exactly as long as Read, so Read's log lines name this path.
        const ReadingFile reading(path);
        Read(document);
    }
    Log("Scene loaded successfully: ", name);
    return true;
}

bool Scene::OverwriteFile(const std::string& path, std::string* why)
{
    json document;
    // The document is built from the live scene each time, so destroyed entities are left out of
    // the file.
    Write(document);
    TraceMessage("Attempting to overwrite scene file: %s", path.c_str());
    const bool written = WriteJsonFile(path, document, why);
    if (written)
        TraceMessage("Scene overwritten successfully: %s", path.c_str());
    else
        TraceMessage("Failed to overwrite scene: %s", path.c_str());
    return written;
}
