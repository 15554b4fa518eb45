/*
 * Keeps a cache of archetype entities read from JSON files in the entities folder. Cache() creates
 * the global list on first need. LoadAllArchetypes reads every file not yet cached, in sorted
 * order, validates it and stores an entity that has not been post-created. FactoryBuild finds or
 * loads one archetype by name and fills a target with clones of its components, then post-creates
 * them. SaveArchetype writes the selected entity as a file and swaps the cached copy. folderListed
 * records whether the folder scan has run since the last ClearArchetypeCache, so ListAllArchetypes
 * scans only once per clear.
 */
#include "scene/Archetypes.h"

#include "engine/DataPath.h"
#include "engine/JsonFile.h"
#include "engine/TraceSystem.h"
#include "scene/Entity.h"
#include "scene/EntityList.h"
#include "scene/ReadingFile.h"
#include "scene/Selection.h"

#include <algorithm>
#include <cassert>
#include <filesystem>

// It is global so other code can clear it. Here it is created lazily by Cache and only ever
// cleared, never replaced.
EntityList* ArchetypeCache = nullptr;

namespace
{
const std::string Folder = "Data/Entities/";
// The folder was read whole since the cache was last cleared.
bool folderListed = false;

EntityList& Cache()
{
    if (!ArchetypeCache)
        ArchetypeCache = new EntityList();
    return *ArchetypeCache;
}

// The "Name" text of a document; empty when there is none.
std::string NameOf(const json& doc)
{
    // find is only called on an object; for anything else doc.end() stands in, so the next check
    // fails. A missing key, a non-text value and an empty text all give "".
    const auto name = doc.is_object() ? doc.find("Name") : doc.end();
    return name != doc.end() && name->is_string() ? name->get<std::string>() : std::string();
}
}   // namespace

bool ValidateEntityFile(const std::string& file, const json& doc)
{
    const std::string name = NameOf(doc);
    // The name is compared with the stem, so "Monkey.json" must contain "Name": "Monkey".
    const std::string stem = FileStem(file);
    if (name.empty())
    {
        Log("ERROR: Entity file missing 'Name' field: ", file);
        // The second message says why no name was found. A plain missing "Name" key gets only the
        // first message.
        if (!doc.is_object())
            Log("ARCHETYPE: [", file, "] not a JSON object");
        else if (doc.contains("Name"))
            Log("ARCHETYPE: [", file, "] \"Name\" is not a text, or empty");
        return false;
    }
    if (name != stem)
    {
        Log("ERROR: Entity name '", name, "' doesn't match filename '", stem, "' in: ", file);
        return false;
    }
    // A missing "Components" key only warns; the file still counts as valid.
    if (!doc.contains("Components"))
        Log("WARNING: Entity file has no Components array: ", file);
    return true;
}

std::string EntityNameFromFile(const std::string& stem, const json& doc)
{
    const std::string name = NameOf(doc);
    if (name.empty())
    {
        Log("WARNING: Using filename as entity name for: ", stem);
        return stem;
    }
    if (name != stem)
        Log("NOTE: Entity '", name, "' defined in file: ", stem);
    return name;
}

bool LoadAllArchetypes()
{
    EntityList& cache = Cache();
    // This is set before the directory check, so a missing folder is not scanned again by
    // ListAllArchetypes until the next clear.
    folderListed = true;
    Log("Loading all entity archetypes from: ", Folder);
    const std::filesystem::path folder = ResolveDataPath(Folder);
    std::error_code error;
    // The error_code overloads do not throw; on an error is_directory returns false and the error
    // is not logged.
    if (!std::filesystem::is_directory(folder, error))
    {
        Log("ERROR: Entities directory does not exist: ", Folder);
        return false;
    }
    // Sorted, so that the messages and the cache order are the same on every machine.
    std::vector<std::string> files;
    // Only files whose extension is exactly ".json" are taken. If the iterator cannot open the
    // folder, the list stays empty.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".json")
            files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());

    int loaded = 0, invalid = 0, failed = 0;
    for (const std::string& file : files)
    {
        const std::string stem = FileStem(file);
        // Files already cached are skipped silently and are not counted, so a second call over a
        // fully cached folder returns false.
        if (cache.FindByName(stem))
            continue;
        const std::string path = Folder + file;
        const ReadingFile reading(path);
        json doc;
        // Read failures are logged but counted in neither invalid nor failed.
        if (JsonFault fault; !ReadJsonFile(path, doc, &fault))
        {
            Log("Failed to read JSON file: ", path);
            Log("ARCHETYPE: [", path, "] cannot be read: ", fault.why);
            continue;
        }
        if (!ValidateEntityFile(path, doc))
        {
            Log("Skipping invalid archetype file: ", path);
            ++invalid;
            continue;
        }
        const std::string expected = EntityNameFromFile(stem, doc);
        // Skip keeps the archetype un-post-created. Only the copies that FactoryBuild makes are
        // post-created.
        Entity* entity = Entity::CreateFromJSON(doc, Entity::PostCreation::Skip);
        if (!entity)
        {
            Log("Failed to create entity from JSON: ", path);
            ++failed;
            continue;
        }
        // After validation, expected equals the document's "Name". A different entity->Name means
        // Read ended with another name, and the cache keeps the file's.
        if (entity->Name != expected)
        {
            Log("WARNING: Created entity name '", entity->Name, "' doesn't match expected '", expected,
                "'. Correcting.");
            entity->Name = expected;
        }
        cache.Add(entity);
        ++loaded;
        Log("Loaded archetype: ", expected);
    }
    Log("=== ARCHETYPE LOADING SUMMARY ===");
    Log("Successfully loaded: ", loaded, " archetypes");
    if (invalid)
        Log("Validation failed: ", invalid, " files");
    if (failed)
        Log("Creation failed: ", failed, " files");
    return loaded > 0;
}

void ListAllArchetypes()
{
    // A missing folder is reported once, not at every frame that shows the list.
    if (!folderListed)
        LoadAllArchetypes();
}

void ClearArchetypeCache()
{
    if (ArchetypeCache)
        ArchetypeCache->Clear();
    // Resetting the flag lets the next ListAllArchetypes scan the folder again.
    folderListed = false;
}

bool FactoryBuild(Entity& target, const std::string& name)
{
    EntityList& cache = Cache();
    const Entity* source = cache.FindByName(name);
    // The pointers are compared; a null source passes the assert.
    assert(&target != source && "FactoryBuild fills a new entity, never a cached archetype");
    if (!source)
    {
        const std::string path = Folder + name + ".json";
        const ReadingFile reading(path);
        json doc;
        JsonFault fault;
        if (!ReadJsonFile(path, doc, &fault))
        {
            // The first line is the engine's own text; the second says which file and why.
            Log("JSON load failed, falling back to ConfigSystem for: ", name);
            Log("ARCHETYPE: [", path, "] cannot be read: ", fault.why);
        }
        // The name must be the file's own: "../Entities/Monkey" would fill the cache with a
        // "Monkey" that no later build by that name finds.
        else if (!ValidateEntityFile(path, doc) || NameOf(doc) != name)
            Log("Archetype validation failed for: ", name);
        else if (Entity* made = Entity::CreateFromJSON(doc, Entity::PostCreation::Skip))
        {
            cache.Add(made);
            Log("Loaded archetype via JSON: ", name);
            source = made;
        }
        else
            Log("Failed to create entity from JSON: ", name);
        // source is still null after every failure branch. Nothing below has run, so target is
        // unchanged.
        if (!source)
        {
            Log("FactoryBuild failed: entity not found - ", name);
            return false;
        }
    }
    // The copy is cloned straight from the archetype, which is never handed out or changed.
    target.DeleteComponents();
    target.Name = source->Name;
    target.IsDestroyed = source->IsDestroyed;
    for (const Component* c : source->components)
        if (c)
            target.AddComponent(c->Clone());
    target.PostCreateComponents();
    return true;
}

bool SaveArchetype(const std::string& name)
{
    EntityList& cache = Cache();
    const Entity* selected = CheckedSelection();
    // With no checked selection, neither the file nor the cache is touched.
    if (!selected)
    {
        Log("ARCHETYPE: [", name, "] no entity is selected in the current scene; nothing saved");
        return false;
    }
    // The name becomes a file name in the archetype folder and nowhere else.
    if (std::string why; !IsPlainFileName(name, &why))
    {
        Log("Validation failed - cannot save archetype: ", name);
        Log("ARCHETYPE: [", name, "] ", why);
        return false;
    }
    // The whole entity is saved, also one made at run time (a spawned bot, say).
    json doc;
    selected->WriteContent(doc);
    // "Name" is overwritten after WriteContent so it matches the file name, which
    // ValidateEntityFile then requires.
    doc["Name"] = name;
    const std::string path = Folder + name + ".json";
    if (!ValidateEntityFile(path, doc))
    {
        Log("Validation failed - cannot save archetype: ", name);
        return false;
    }
    if (!WriteJsonFile(path, doc))
    {
        Log("Failed to save archetype file: ", path);
        return false;
    }
    Log("Successfully saved archetype: ", name);
    const ReadingFile reading(path);
    // The entity is built from the in-memory doc, not re-read from the file. If creation fails,
    // the cache keeps the old version while the file already holds the new one.
    if (Entity* made = Entity::CreateFromJSON(doc, Entity::PostCreation::Skip))
    {
        // The old entry is removed only after the new entity exists, so a failed creation never
        // leaves the name uncached.
        cache.RemoveByName(name);
        cache.Add(made);
        Log("Reloaded archetype in cache: ", name);
    }
    return true;
}
