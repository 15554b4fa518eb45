// The scene files of "Data/Scenes": listing, renaming the current one and creating new ones.
// Scene paths stay in the data folder's own spelling ("Data/Scenes/X.json"); the files behind
// them are reached through the data root.
#include "scene/SceneSystem.h"

#include "engine/DataPath.h"
#include "engine/JsonFile.h"
#include "engine/Platform.h"
#include "engine/TraceSystem.h"
#include "scene/LevelProgress.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace
{
// The scene folder in the data folder's own spelling; it both gives new scenes their paths and,
// through ResolveDataPath, locates the folder on disk.
constexpr const char* ScenesFolder = "Data/Scenes";

bool Exists(const std::string& scenePath)
{
    std::error_code error;
    // With an error code, a path whose status cannot be read counts as not existing rather than
    // throwing.
    return fs::exists(ResolveDataPath(scenePath), error);
}
}   // namespace

void SceneSystem::ScanSceneFiles()
{
    // Cleared first, so a missing or unlistable folder leaves an empty list rather than the
    // previous scan.
    sceneFiles.clear();
    const fs::path folder = ResolveDataPath(ScenesFolder);
    std::error_code error;
    if (!fs::is_directory(folder, error))
        return;
    // The loop stops at the first listing error; the names found before it are kept, sorted and
    // reported below.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    {
        std::error_code statusError;
        // An entry whose status cannot be read tests as no regular file and is skipped; the
        // extension check is case-sensitive.
        if (it->is_regular_file(statusError) && it->path().extension() == ".json")
        {
            sceneFiles.push_back(it->path().filename().string());
            TraceLevelMessage(2, "Scene System: Found scene file %s", sceneFiles.back().c_str());
        }
    }
    if (error)
        Log("SCENE: [", ScenesFolder, "] could not be listed whole: ", error.message());
    // Directory order differs between file systems; the list must not.
    std::sort(sceneFiles.begin(), sceneFiles.end());
}

std::string SceneSystem::RenameTarget(const std::string& newName, std::string& why) const
{
    if (!currentScene || pendingScenePath.empty())
        why = "No active scene";
    else
        IsPlainFileName(newName, &why);
    // IsPlainFileName fills why only on refusal, so an empty why means the name passed.
    if (!why.empty())
        return "";
    // The folder of the file the scene was read from, however its path was spelled.
    const std::string file = Scene::ScenePath(pendingScenePath);
    // The target keeps the old file's folder. For example, ".../Scenes/A.json" renamed to "B"
    // gives ".../Scenes/B.json"; "B.JSON" gives "B.JSON.json".
    std::string target = file.substr(0, file.size() - FileNameOf(file).size()) + newName;
    if (!newName.ends_with(".json"))
        target += ".json";
    return target;
}

bool SceneSystem::CheckRename(const std::string& newName, std::string* why) const
{
    std::string reason;
    const std::string target = RenameTarget(newName, reason);
    // The scene's own file is no clash, so keeping the current name passes here, and RenameScene
    // treats it as a success.
    if (!target.empty() && !SamePath(target, Scene::ScenePath(pendingScenePath)) && Exists(target))
        reason = std::string(FileNameOf(target)) + " already exists";
    if (why)
        *why = reason;
    return reason.empty();
}

bool SceneSystem::RenameScene(const std::string& newName, std::string* why)
{
    assert(!updatingEntities &&
           "RenameScene renames the file of the scene whose entities are updating: call it "
           "outside the entity update, as the editor's menus do");
    std::string reason;
    const std::string target = RenameTarget(newName, reason);
    const std::string old = currentScene ? Scene::ScenePath(pendingScenePath) : "";
    if (!target.empty() && SamePath(target, old))
        return true;
    if (!target.empty())
    {
        // Zero means renamed; any other value is an errno code, with the scene path and file left
        // unchanged.
        const int error = Platform::RenameNoReplace(ResolveDataPath(old), ResolveDataPath(target));
        if (error == 0)
        {
            // Both paths move together so that a later reload or save reads the renamed file, and
            // the rescan shows the new name.
            pendingScenePath = target;
            currentScene->SceneFile = target;
            ScanSceneFiles();
            TraceMessage("Scene System: Renamed scene file to %s", target.c_str());
            Log("SCENE: [", old, "] renamed to ", target);
            return true;
        }
        TraceMessage("Scene System: Failed to rename scene: %s", std::strerror(error));
        // EEXIST can still come here when the target appeared after CheckRename.
        reason = error == EEXIST
                     ? std::string(FileNameOf(target)) + " already exists"
                     : "Could not rename " + std::string(FileNameOf(old)) + ": " + std::strerror(error);
    }
    Log("SCENE: [", pendingScenePath, "] not renamed to \"", newName, "\": ", reason);
    if (why)
        *why = reason;
    return false;
}

bool SceneSystem::CreateNewScene()
{
    assert(!updatingEntities &&
           "CreateNewScene replaces the scene whose entities are updating: call it outside "
           "the entity update, as the editor's menus do");
    std::error_code error;
    // A failure here is not checked; the write below then fails and returns false.
    fs::create_directories(ResolveDataPath(ScenesFolder), error);
    std::string path = std::string(ScenesFolder) + "/Untitled.json";
    // The names tried are "Untitled.json", then "Untitled(2).json", "Untitled(3).json" and so on.
    for (int n = 2; Exists(path); ++n)
        path = std::string(ScenesFolder) + "/Untitled(" + std::to_string(n) + ").json";
    const json document = {
        {"SceneFile", path}, {"SceneName", fs::path(path).stem().string()}, {"Entities", json::array()}};
    if (!WriteJsonFile(path, document))
    {
        TraceMessage("Failed to create new scene file: %s", path.c_str());
        return false;
    }
    ScanSceneFiles();
    // If this load fails, the new file stays on disk and the current scene is kept.
    return LoadScene(path);
}
