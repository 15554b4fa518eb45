/*
 * Owns the current scene and up to two overlays: a pause-style screen and, above it, the confirm
 * screen. Update runs only the topmost layer and just draws the layers below it. Requests made
 * during a frame are only flagged. EndFrame carries them out in a fixed order: close the pause
 * overlay, open it, close the confirm overlay, open it, and then load scenes, but only when no
 * overlay is on top. LoadScene asks the change guard and reads the new scene beside the old one,
 * replacing the old only on success. The class also runs the level timer, the game speed and
 * focus-driven pausing.
 */
#include "scene/SceneSystem.h"

#include "audio/AudioPlayer.h"
#include "engine/DataPath.h"
#include "engine/EditorVisibility.h"
#include "engine/InputSystem.h"
#include "engine/JsonFile.h"
#include "engine/TraceSystem.h"
#include "engine/WindowSystem.h"
#include "game/BehaviorCountBoard.h"
#include "game/CheatKeys.h"
#include "graphics/Camera.h"
#include "graphics/GraphicsSystem.h"
#include "scene/Archetypes.h"
#include "scene/ComponentRegistry.h"
#include "scene/Entity.h"
#include "scene/LevelProgress.h"
#include "scene/SceneChangeGuard.h"
#include "scene/Transform.h"

#include <algorithm>
#include <cassert>

namespace
{
// Overlays are drawn over the level with a fresh depth buffer.
void ClearDepth() { GraphicsSystem::GetInstance().ClearDepth(); }

// Unloads and deletes a scene with its entities; a null pointer is left alone.
void DeleteScene(std::unique_ptr<MainScene>& scene)
{
    if (!scene)
        return;
    // Unload runs while the entities still exist, and then they are deleted before the scene
    // itself.
    scene->Unload();
    scene->entities.Clear();
    scene.reset();
}

// The scene's camera entity; one at (0, 0, 15) is added when the file has none.
Entity* EnsureCamera(Scene& scene)
{
    if (Entity* camera = scene.entities.Camera)
        return camera;
    // The name "MainCamera" makes the entity list record the new entity as its camera, and
    // AddEntity passes ownership to the scene.
    Entity* camera = new Entity();
    camera->Name = "MainCamera";
    Transform* transform = new Transform();
    transform->Translation = {0, 0, 15};
    camera->AddComponent(transform);
    scene.AddEntity(camera);
    return camera;
}

// Reads an overlay scene file; null when it fails. Traces the outcome (the loaded or failed
// text followed by the path), then says what it means for the game.
std::unique_ptr<MainScene> ReadOverlay(const std::string& path, const char* what, const char* loaded,
                                       const char* failed)
{
    auto overlay = std::make_unique<MainScene>();
    overlay->SceneFile = path;
    // An empty path, such as the file for NotPaused, fails without any attempt to read.
    if (path.empty() || !overlay->Load())
    {
        TraceMessage("%s%s", failed, path.c_str());
        Log("SCENE: [", path, "] the ", what, " failed to load; the game goes on without it");
        return nullptr;
    }
    // Overlays get a camera too, so FollowCamera can aim at them.
    EnsureCamera(*overlay);
    TraceMessage("%s%s", loaded, path.c_str());
    Log("SCENE: [", path, "] loaded as the ", what);
    return overlay;
}
}   // namespace

SceneSystem& SceneSystem::GetInstance()
{
    static SceneSystem instance;
    return instance;
}

std::string SceneSystem::PauseSceneFile(PauseKind kind)
{
    // The array is indexed by the PauseKind value, and entry 0 (NotPaused) has no file.
    static const char* const files[] = {
        "",
        "Data/Scenes/PauseMenuScene.json",
        "Data/Scenes/PauseNoMenuScene.json",
        "Data/Scenes/SettingMenuScene.json",
        "Data/Scenes/WinScene.json",
        "Data/Scenes/LoseScene.json",
        "Data/Scenes/HowToPlayScene.json",
        "Data/Scenes/CreditsScene.json",
    };
    // A kind outside the table gives an empty path.
    return kind >= 0 && kind < static_cast<int>(std::size(files)) ? files[kind] : "";
}

bool SceneSystem::Init()
{
    // Volume and level progress are loaded before any scene, so the first scene starts with them
    // in place.
    LoadAudioVolume();
    LoadLevelCompleted();
    ScanSceneFiles();
    if (sceneFiles.empty())
    {
        Log("SCENE: [Data/Scenes] holds no scene file; nothing to show");
        // Init still succeeds: the game runs with no scene.
        return true;
    }
    LoadFirstScene();
    return true;
}

bool SceneSystem::IsOverlayScene(const std::string& path)
{
    // The loop starts at MenuPause, which skips NotPaused and its empty file.
    for (int kind = MenuPause; kind <= CreditsPause; ++kind)
        if (SamePath(path, PauseSceneFile(static_cast<PauseKind>(kind))))
            return true;
    return SamePath(path, ConfirmScene);
}

void SceneSystem::LoadFirstScene()
{
    // The splash screen, else the main menu, else any scene that loads, in name order; never an
    // overlay, which is shown over a scene (the quit confirmation would greet the player).
    std::vector<std::string> candidates = {SplashScene, MainMenuScene};
    // sceneFiles holds bare file names, hence the FileNameOf comparison. The main menu stays a
    // candidate even when missing, and a failed load simply moves on to the next candidate.
    if (std::find(sceneFiles.begin(), sceneFiles.end(), FileNameOf(SplashScene)) == sceneFiles.end())
    {
        Log("SCENE: [", SplashScene, "] is missing; the game starts on another scene");
        candidates.erase(candidates.begin());
    }
    for (const std::string& file : sceneFiles)
        if (const std::string path = "Data/Scenes/" + file;
            !IsOverlayScene(path) && !SamePath(path, SplashScene) && !SamePath(path, MainMenuScene))
            candidates.push_back(path);
    for (const std::string& path : candidates)
        if (LoadScene(path))
        {
            // A log line marks any start that is not on the splash screen.
            if (path != SplashScene)
                Log("SCENE: [", path, "] is the first scene shown, in place of the splash screen");
            return;
        }
    Log("SCENE: [Data/Scenes] holds no scene that loads; nothing to show");
}

MainScene* SceneSystem::SceneOf(const Entity* entity) const
{
    // Scenes are searched in order: current scene, pause overlay, confirm overlay. The first one
    // holding the entity is returned.
    for (MainScene* scene : {currentScene.get(), pauseOverlay.get(), confirmOverlay.get()})
        if (scene && scene->entities.Contains(entity))
            return scene;
    return nullptr;
}

MainScene* SceneSystem::ShownScene() const
{
    // The confirm overlay is not counted here.
    return pauseKind != NotPaused && pauseOverlay ? pauseOverlay.get() : currentScene.get();
}

Scene* SceneSystem::TopOverlay() const
{
    // The confirm overlay stands above the pause overlay.
    if (confirmActive && confirmOverlay)
        return confirmOverlay.get();
    if (pauseKind != NotPaused && pauseOverlay)
        return pauseOverlay.get();
    return nullptr;
}

void SceneSystem::OnWindowFocus(bool focused)
{
    // Focus changes that arrive before any scene exists are ignored.
    if (HasCurrentScene())
        windowFocused = focused;
}

void SceneSystem::BeginFrame()
{
    // Only the top layer begins a frame.
    if (Scene* top = TopOverlay())
        top->BeginFrame();
    else if (currentScene)
        currentScene->BeginFrame();
}

void SceneSystem::Update(float dt)
{
    // A faster game never takes a longer step than the longest frame (unless the frame itself
    // was longer): bots fall through the ground and land through each other in longer steps.
    float scaledDt = dt * gameSpeed;
    if (gameSpeed > 1)
        scaledDt = std::min(scaledDt, std::max(dt, WindowSystem::FrameTimeCap));
    if (!currentScene)
        return;
    const bool editorActive = IsEditorVisible();

    // Sound follows the focus at once; while the editor is up the change waits.
    if (windowFocused != lastWindowFocused && !editorActive)
    {
        AudioPlayer* player = AudioPlayer::GetInstance();
        if (player && player->MasterGroup)
            player->SetPaused(player->MasterGroup, !windowFocused);
        // The focus is marked as handled only once the sound has followed it, so a change made
        // while the editor is up takes effect when the editor closes.
        lastWindowFocused = windowFocused;
    }

    const bool escape = InputSystem::GetInstance().GetState(Key::Escape) == 1;
    // In the level loader, escape marks the scene complete with the main menu as its next scene.
    // GameSystem picks this up and loads it.
    if (escape && IsLevelLoaderScene(currentScene->SceneFile))
    {
        currentScene->NextScene = MainMenuScene;
        currentScene->IsComplete = true;
    }

    if (IsLevelScene(currentScene->SceneFile))
    {
        if (levelTimerRunning && !levelTimerHalted)
        {
            // A negative step never runs the timer backwards.
            levelTimer += std::max(scaledDt, 0.0f);
            if (levelTimer >= levelTimerLimit)
            {
                // The timer stops exactly at its limit.
                levelTimer = levelTimerLimit;
                levelTimerRunning = false;
            }
        }
        // Losing focus pauses the game only while the editor is hidden, and only when nothing is
        // paused yet.
        if ((escape || (!windowFocused && !editorActive)) && pauseKind == NotPaused)
        {
            AudioPlayer::GetInstance()->PlaySound("Pause", false, 0.75f);
            // When the current scene is the pause menu file itself, only the sound plays.
            if (!SamePath(currentScene->SceneFile, PauseSceneFile(MenuPause)))
            {
                if (levelTimerRunning && !levelTimerHalted)
                    levelTimerHalted = true;
                pauseKind = MenuPause;
                openPauseRequested = true;
                // The close request is raised as well, so EndFrame runs ClosePauseOverlay before
                // it opens the new overlay.
                closePauseRequested = true;
            }
            TraceMessage("Scene System: Game %s", pauseKind != NotPaused ? "Paused" : "Resumed");
            // The frame ends here without any update or render. The overlay appears in EndFrame.
            return;
        }
    }

    EntityList& level = currentScene->entities;
    if (confirmActive)
    {
        // Under the confirm screen the level and the pause overlay are drawn but not updated.
        level.Render();
        // The pause overlay stands in front of the level here too, as it did before the confirm
        // screen opened over it.
        if (pauseOverlay)
        {
            ClearDepth();
            pauseOverlay->entities.Render();
        }
        // Until EndFrame loads the confirm overlay, only the layers below it are drawn.
        if (!confirmOverlay)
            return;
        confirmOverlay->Update(scaledDt);
        ClearDepth();
        confirmOverlay->entities.Update(scaledDt);
        confirmOverlay->entities.Render();
    }
    else if (pauseKind != NotPaused)
    {
        level.Render();
        ClearDepth();
        if (!pauseOverlay)
            return;
        pauseOverlay->Update(scaledDt);
        pauseOverlay->entities.Update(scaledDt);
        // The snapshot is taken after the overlay's first update, exactly once per opening.
        if (settingsAsReadDue)
        {
            settingsAsReadDue = false;
            settingsAsRead = json::object();
            pauseOverlay->Write(settingsAsRead);
        }
        pauseOverlay->entities.Render();
    }
    else
    {
        currentScene->Update(scaledDt);
        // The flag lets the asserts in LoadScene, Shutdown and UseSceneForTest catch calls made
        // from inside an entity update.
        updatingEntities = true;
        level.Update(scaledDt);
        updatingEntities = false;
        Camera::GetInstance().Update();
        level.Render();
        // Collisions are tested after the render, on the positions this frame has just drawn.
        level.CheckCollisions(scaledDt);
        CheatKeys::Update();
    }
}

void SceneSystem::EndFrame()
{
    if (closePauseRequested)
    {
        closePauseRequested = false;
        ClosePauseOverlay();
    }
    if (openPauseRequested)
    {
        openPauseRequested = false;
        LoadOverlayScene();
    }
    if (closeConfirmRequested)
    {
        closeConfirmRequested = false;
        DeleteScene(confirmOverlay);
    }
    if (openConfirmRequested)
    {
        openConfirmRequested = false;
        LoadConfirmScene();
    }

    // A scene change requested meanwhile waits until no overlay stands on top.
    if (Scene* top = TopOverlay())
    {
        top->EndFrame();
        return;
    }
    if (!currentScene)
        return;
    currentScene->EndFrame();
    if (loadRequested)
    {
        loadRequested = false;
        // The path is copied because LoadScene reassigns pendingScenePath.
        const std::string path = pendingScenePath;
        LoadScene(path);
    }
    if (queuedLoadRequested)
    {
        queuedLoadRequested = false;
        std::string path;
        // The swap empties the queue before the load, so a RequestLoad made during the load
        // survives for the next frame.
        path.swap(queuedScenePath);
        // When a reload and a queued load fall in the same frame, the queued scene is loaded last
        // and stays.
        LoadScene(path);
    }
}

void SceneSystem::Shutdown()
{
    assert(!updatingEntities && "Shutdown deletes the scene whose entities are updating: post the window's "
                                "\"shutdown\" message instead");
    // The overlays are deleted from the top down, before the level under them.
    DeleteScene(confirmOverlay);
    DeleteScene(pauseOverlay);
    DeleteScene(currentScene);
    ClearArchetypeCache();
    Camera::GetInstance().SetTarget(nullptr);
    // The singleton outlives the run; every field returns to its starting value.
    pendingScenePath.clear();
    sceneFiles.clear();
    loadRequested = openPauseRequested = closePauseRequested = false;
    confirmActive = openConfirmRequested = closeConfirmRequested = false;
    pauseKind = NotPaused;
    levelTimer = levelTimerLimit = 0;
    levelTimerRunning = levelTimerHalted = false;
    windowFocused = lastWindowFocused = true;
    queuedLoadRequested = false;
    queuedScenePath.clear();
    gameSpeed = 1.0f;
    loadedVolumes = {};
    volumeFile = levelFile = {};
}

bool SceneSystem::LoadScene(const std::string& path)
{
    assert(
        !updatingEntities &&
        "LoadScene deletes the scene whose entities are updating: use RequestLoad or RequestReload instead");
    TraceMessage("Scene System: Attempting to load scene from %s", path.c_str());
    // The guard is asked before any file is read, and a change it holds back returns false.
    if (changeGuard && !changeGuard->AllowSceneChange(path))
    {
        Log("SCENE: [", path, "] held back before loading; the current scene stays for now");
        return false;
    }
    // The new scene is read beside the old one, so a file that fails leaves the game as it was.
    auto next = std::make_unique<MainScene>();
    next->SceneFile = path;
    if (!next->Load())
    {
        TraceMessage("Scene System: Failed to load scene file %s", path.c_str());
        Log("SCENE: [", path, "] failed to load; ",
            currentScene ? "the current scene stays" : "there is no scene to show");
        return false;
    }

    // Open overlays are only flagged to close, and EndFrame deletes them.
    if (confirmActive)
    {
        closeConfirmRequested = true;
        confirmActive = false;
    }
    if (pauseKind != NotPaused)
    {
        closePauseRequested = true;
        pauseKind = NotPaused;
    }
    gameSpeed = 1.0f;

    if (currentScene)
    {
        currentScene->Unload();
        // The camera target is dropped before the old entities are deleted, so it never points at
        // a freed entity.
        Camera::GetInstance().SetTarget(nullptr);
        currentScene->entities.Clear();
        currentScene.reset();
        ClearArchetypeCache();
    }
    if (IsLevelScene(path))
    {
        // A level scene restarts the timer from zero, running and not halted.
        levelTimer = 0;
        levelTimerLimit = 10000;
        levelTimerRunning = true;
        levelTimerHalted = false;
    }
    currentScene = std::move(next);
    // The path is kept for RequestReload.
    pendingScenePath = path;
    // The guard sees the new scene before its first update.
    if (changeGuard)
        changeGuard->SceneBecameCurrent(*currentScene);
    // The new scene starts incomplete and with no next scene, whatever its file held.
    currentScene->IsComplete = false;
    currentScene->NextScene.clear();
    Log("SceneSystem: Reset completion and next scene state");
    if (IsLevelScene(path))
    {
        BehaviorCountBoard::DeadCount = 0;
        BehaviorCountBoard::ExitedCount = 0;
        Log("SceneSystem: Reset game counters for MainScene");
    }
    // The camera follows the new scene, which gets a default camera if its file has none.
    FollowCamera(*currentScene);
    TraceMessage("Scene System: Successfully loaded scene %s", path.c_str());
    Log("SCENE: [", path, "] loaded");
    return true;
}

void SceneSystem::FollowCamera(Scene& scene)
{
    Camera& camera = Camera::GetInstance();
    camera.SetTarget(EnsureCamera(scene));
    // Updating at once lets the first frame render from the new camera.
    camera.Update();
}

void SceneSystem::SetChangeGuard(SceneChangeGuard* guard)
{
    changeGuard = guard;
    // A guard set while a scene is current hears about that scene at once.
    if (changeGuard && currentScene)
        changeGuard->SceneBecameCurrent(*currentScene);
}

void SceneSystem::RequestReload()
{
    // Without a current scene, the reload request is ignored.
    if (currentScene)
        loadRequested = true;
}

void SceneSystem::RequestLoad(const std::string& path)
{
    // A later request in the same frame replaces an earlier one.
    queuedScenePath = path;
    queuedLoadRequested = true;
}

void SceneSystem::OpenConfirm()
{
    // Update takes the confirm branch straight away, while the overlay itself loads in EndFrame.
    confirmActive = true;
    openConfirmRequested = true;
}

void SceneSystem::CloseConfirm()
{
    confirmActive = false;
    closeConfirmRequested = true;
}

void SceneSystem::SetGameSpeed(float speed)
{
    assert(speed > 0 && "the game speed must be positive: a speed of 0 stops the game for good");
    gameSpeed = speed;
}

void SceneSystem::UseSceneForTest(std::unique_ptr<MainScene> scene)
{
    assert(!updatingEntities &&
           "UseSceneForTest deletes the scene whose entities are updating: call it between frames");
    // The old scene is deleted by the unique_ptr without an Unload call.
    currentScene = std::move(scene);
}

void SceneSystem::UsePauseOverlayForTest(std::unique_ptr<MainScene> overlay)
{
    pauseOverlay = std::move(overlay);
}

void SceneSystem::SetLevelTimeForTest(float seconds) { levelTimer = seconds; }

void SceneSystem::SetLoadedVolumesForTest(const std::array<std::optional<float>, 4>& volumes)
{
    loadedVolumes = volumes;
}

void SceneSystem::TogglePause(PauseKind kind)
{
    assert(kind >= NotPaused && kind <= CreditsPause && "TogglePause takes a pause kind from 0 to 7");
    // Nothing to pause without a scene, and the pause menu itself is never paused over.
    if (!currentScene || SamePath(currentScene->SceneFile, PauseSceneFile(MenuPause)))
        return;
    // Pausing from the unpaused state halts a running timer.
    if (kind != NotPaused && pauseKind == NotPaused && levelTimerRunning && !levelTimerHalted)
        levelTimerHalted = true;
    const PauseKind previous = pauseKind;
    // Examples: unpaused plus WinPause gives WinPause and requests an opening. WinPause plus
    // WinPause gives NotPaused and resumes the timer. One kind over another switches to the new
    // kind.
    pauseKind = kind == previous ? NotPaused : kind;
    if (kind != NotPaused && kind != previous)
        openPauseRequested = true;
    else if (levelTimerHalted && levelTimerRunning)
        levelTimerHalted = false;
    // A close is always requested, so a switch closes the old overlay before EndFrame opens the
    // new one.
    closePauseRequested = true;
}

void SceneSystem::LoadOverlayScene()
{
    settingsAsReadDue = false;
    DeleteScene(pauseOverlay);
    if (pauseKind == NotPaused)
        return;   // resumed in the same frame
    pauseOverlay =
        ReadOverlay(PauseSceneFile(pauseKind), "pause overlay",
                    "Scene System: Pause scene loaded: ", "Scene System: pause scene fail loading from ");
    if (!pauseOverlay)
    {
        // A pause screen that fails to load unpauses the game and restarts a halted timer.
        pauseKind = NotPaused;
        if (levelTimerHalted && levelTimerRunning)
            levelTimerHalted = false;
        return;
    }
    // The screen's state is taken once its first update has put what follows the game (thumbs,
    // texts) in place: what differs from it when the screen closes is what the player changed.
    settingsAsReadDue = SamePath(pauseOverlay->SceneFile, SettingsScene);
}

void SceneSystem::ClosePauseOverlay()
{
    if (!pauseOverlay)
        return;
    // The settings screen writes its values back before its entities are deleted.
    if (SamePath(pauseOverlay->SceneFile, SettingsScene))
        WriteBackSettingsScreen(*pauseOverlay);
    Log("SCENE: [", pauseOverlay->SceneFile, "] closed");
    DeleteScene(pauseOverlay);
    // The camera returns to the level's camera entity.
    if (currentScene)
        FollowCamera(*currentScene);
}

void SceneSystem::LoadConfirmScene()
{
    DeleteScene(confirmOverlay);
    // A confirm closed in the same frame it was opened loads nothing.
    if (!confirmActive)
        return;
    confirmOverlay =
        ReadOverlay(ConfirmScene, "confirm overlay",
                    "Scene System: Confirm scene loaded: ", "Scene System: confirm scene fail loading from ");
    // A confirm screen that fails to load drops the confirm state, so Update goes back to the
    // lower layers.
    if (!confirmOverlay)
        confirmActive = false;
}
