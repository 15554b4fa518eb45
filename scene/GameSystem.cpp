/*
 * Watches the current scene once per update and logs its completion flag and next scene only when
 * either one changes. When the scene reports that it is complete, ProgressToNextScene loads its
 * NextScene through SceneSystem. When there is no next scene, or it fails to load, both fields are
 * cleared so the request is not repeated.
 */
#include "scene/GameSystem.h"

#include "engine/TraceSystem.h"
#include "scene/SceneSystem.h"

GameSystem& GameSystem::GetInstance()
{
    static GameSystem instance;
    return instance;
}

bool GameSystem::Init()
{
    Log("Game System: Ready");
    return true;
}

void GameSystem::Shutdown()
{
    Log("Game System: Shutting down");
    lastCompleted = false;
    lastNextScene.clear();
}

void GameSystem::Update(float)
{
    Scene* scene = SceneSystem::GetInstance().CurrentScene();
    if (!scene)
        return;
    const bool completed = scene->IsComplete;
    // Comparing with the last values seen keeps the log to one line per change instead of one per
    // frame.
    if (completed != lastCompleted || scene->NextScene != lastNextScene)
    {
        Log("GameSystem Update - Scene complete: ", completed ? "YES" : "NO",
            ", NextScene: ", scene->NextScene);
        lastCompleted = completed;
        lastNextScene = scene->NextScene;
    }
    if (completed)
    {
        Log("GameSystem: Detected scene completion, progressing to next scene");
        ProgressToNextScene();
    }
}

void GameSystem::ProgressToNextScene()
{
    SceneSystem& scenes = SceneSystem::GetInstance();
    Scene* scene = scenes.CurrentScene();
    if (!scene)
    {
        Log("Game System: No active scene");
        return;
    }
    // A copy is taken because LoadScene deletes the current scene, and NextScene is stored inside
    // it.
    const std::string next = scene->NextScene;
    if (next.empty())
        Log("Game System: No next scene specified - staying in current scene");
    else
    {
        Log("Game System: Progressing to next scene: ", next);
        // On success the old scene is already deleted, so the code returns without touching it.
        if (scenes.LoadScene(next))
            return;
    }
    // The scene stays (its next one failed to load, or waits behind the editor's question);
    // asking again every frame would only repeat that.
    scene->IsComplete = false;
    scene->NextScene.clear();
}
