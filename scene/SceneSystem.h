#pragma once
// Owns the current scene and the two overlays that can stand in front of it: a pause overlay
// (pause menu, settings, win, lose, how-to-play or credits screen) and a confirm overlay. It
// drives the frame of whichever scene is on top: with an overlay up the level is drawn but not
// updated. It pauses a level on Escape or when the window loses focus, scales game time by the
// game speed, runs the level timer, and carries out requested scene changes at the end of the
// frame, closing before opening, and only once no overlay is on top.
//
// Promises:
//  - a scene file that fails to load leaves the current scene in place (LoadScene gives false);
//  - an overlay that fails to load is reported and its pause or confirm state reset, so the level
//    is never frozen behind nothing;
//  - no operation needs a current scene: without one, nothing is updated or drawn;
//  - the settings files are written whole or not at all; a damaged one is kept aside as a backup.
#include "engine/BaseSystem.h"
#include "scene/Scene.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class SceneChangeGuard;

class SceneSystem : public BaseSystem
{
public:
    // Pause kinds of TogglePause; each opens its own overlay scene.
    enum PauseKind
    {
        NotPaused = 0,
        MenuPause = 1,        // "Data/Scenes/PauseMenuScene.json"
        NoMenuPause = 2,      // "Data/Scenes/PauseNoMenuScene.json"
        SettingsPause = 3,    // "Data/Scenes/SettingMenuScene.json"
        WinPause = 4,         // "Data/Scenes/WinScene.json"
        LosePause = 5,        // "Data/Scenes/LoseScene.json"
        HowToPlayPause = 6,   // "Data/Scenes/HowToPlayScene.json"
        CreditsPause = 7      // "Data/Scenes/CreditsScene.json"
    };
    static constexpr const char* SplashScene = "Data/Scenes/SplashScreen.json";
    static constexpr const char* MainMenuScene = "Data/Scenes/MainMenuScene.json";
    static constexpr const char* ConfirmScene = "Data/Scenes/ConfirmScene.json";
    static constexpr const char* SettingsScene = "Data/Scenes/SettingMenuScene.json";

    static SceneSystem& GetInstance();

    // Loads the settings files, lists the scene files and loads the splash scene; when it is
    // missing or does not load, the main menu, else the first scene in name order that loads
    // and is no overlay, each fallback said in the log.
    bool Init() override;
    void BeginFrame() override;
    void Update(float dt) override;
    void EndFrame() override;
    void Shutdown() override;   // deletes every scene and returns to the starting state

    // Changing scene. LoadScene replaces the current scene at once, so it is for callers outside
    // the entity update (the game system, the editor's menus). Inside it (a behaviour, a button)
    // ask with a request: EndFrame carries the requests out, the reload first, once no overlay
    // stands on top. Every method that changes the scene at once (LoadScene, CreateNewScene,
    // RenameScene, Shutdown) asserts that no entity update is running; the requests, the pause
    // and confirm toggles and SetGameSpeed take effect after it.
    // False (current scene kept) when the file fails to load or the guard holds the change back.
    bool LoadScene(const std::string& path);
    void RequestReload();                        // the scene loaded last, read again; none without a scene
    void RequestLoad(const std::string& path);   // that scene, after any reload; a later request replaces it
    bool SceneChangeRequested() const { return loadRequested || queuedLoadRequested; }
    bool ReloadRequested() const { return loadRequested; }
    // The path the current scene was loaded from (its new one after a rename): what a reload reads.
    const std::string& LoadedScenePath() const { return pendingScenePath; }
    // Asked before every scene change and told of every new current scene (of the current one at
    // once); null for none. Not owned: it outlives its installation.
    void SetChangeGuard(SceneChangeGuard* guard);

    // Pauses with that kind's overlay, switches to it from another kind, or resumes when the
    // kind is the one already shown or 0. Takes effect at the end of the frame.
    void TogglePause(PauseKind kind);
    PauseKind PauseShown() const { return pauseKind; }   // shown, or opening at the end of the frame
    // The confirm screen over whatever is shown, opened or closed at the end of the frame.
    void OpenConfirm();
    void CloseConfirm();
    bool ConfirmShown() const { return confirmActive; }   // open, or opening at the end of the frame

    // The factor on the frame time of the scene update, from the next update on; every scene load
    // puts 1 back.
    void SetGameSpeed(float speed);
    float GameSpeed() const { return gameSpeed; }
    // Seconds of game time in this level, the paused time left out.
    float LevelTime() const { return levelTimer; }
    // The level timer as it stands: it runs from a level's load until it reaches its limit, and
    // is halted while the level is paused.
    struct LevelClock
    {
        float time, limit;
        bool running, halted;
    };
    LevelClock LevelTimer() const
    {
        return {levelTimer, levelTimerLimit, levelTimerRunning, levelTimerHalted};
    }

    static std::string PauseSceneFile(PauseKind kind);     // empty for a kind without overlay
    static bool IsOverlayScene(const std::string& path);   // a pause kind's scene or the confirm scene

    bool HasCurrentScene() const { return currentScene != nullptr; }
    MainScene* CurrentScene() const { return currentScene.get(); }
    MainScene* PauseOverlay() const { return pauseOverlay.get(); }
    MainScene* ConfirmOverlay() const { return confirmOverlay.get(); }
    // The scene whose list holds the entity: the current scene or an overlay; null for none.
    MainScene* SceneOf(const Entity* entity) const;
    // The scene being shown: the pause overlay while paused, else the current scene.
    MainScene* ShownScene() const;

    // Scene files of "Data/Scenes", sorted by name.
    void ScanSceneFiles();
    const std::vector<std::string>& SceneFiles() const { return sceneFiles; }   // as the last scan found them
    // Whether the current scene's file can take that name: a plain file name in valid UTF-8
    // (no '/' or '\\', not "." or "..", no control character, no blank at either end), ".json"
    // appended unless it ends so exactly, naming no other existing file. False with the reason
    // in `why`.
    bool CheckRename(const std::string& newName, std::string* why = nullptr) const;
    // Renames the current scene's file within its folder as CheckRename allows; the file system
    // itself refuses an existing target, so no file is ever replaced. Its own name is a success
    // that touches nothing. False with the reason in `why`, the scene and its file unchanged.
    bool RenameScene(const std::string& newName, std::string* why = nullptr);
    // Writes an empty "Untitled.json" (or the first free "Untitled(n).json") and loads it; false
    // when it could not be written or read back.
    bool CreateNewScene();

    // The settings files in the per-user folder.
    static std::string SettingsFolder();
    void LoadAudioVolume();
    void SaveAudioVolume();
    void LoadLevelCompleted();
    void SaveLevelCompleted();
    void SaveSettings();   // the volumes, then the completed levels
    // The bus volumes the volume file gave (master, music, effects, interface), kept for saving
    // when a bus cannot say its own.
    const std::array<std::optional<float>, 4>& LoadedVolumes() const { return loadedVolumes; }

    // The window gained or lost focus; ignored without a current scene.
    void OnWindowFocus(bool focused);
    // The focus the sound last followed (paused without it); a change waits while the editor is up.
    bool SoundFocused() const { return lastWindowFocused; }

    // For tests, which build what no game path makes: the game changes scene with LoadScene or a
    // request and never calls these. A scene built in memory stands as the current scene or the
    // pause overlay as it is, with none of LoadScene's resets; null deletes the one standing.
    void UseSceneForTest(std::unique_ptr<MainScene> scene);
    void UsePauseOverlayForTest(std::unique_ptr<MainScene> overlay);   // the pause kind stays as it is
    void SetLevelTimeForTest(float seconds);
    // As if read from the volume file.
    void SetLoadedVolumesForTest(const std::array<std::optional<float>, 4>& volumes);

    static bool IsLevelScene(const std::string& path) { return path.find("LevelScene") != std::string::npos; }
    static bool IsLevelLoaderScene(const std::string& path)
    {
        return path.find("LevelLoaderScene") != std::string::npos;
    }

    // What the load of a settings file found that its saves must respect: a file that could not
    // be read is not written this run; one with values that were not taken as they stand is
    // copied to a backup before it is first written over.
    struct SettingsFile
    {
        bool leftAlone = false;
        bool backupDue = false;
    };

private:
    SceneSystem() : BaseSystem("Scene System") {}

    // Run by EndFrame: the requests carried out.
    void LoadOverlayScene();
    void ClosePauseOverlay();
    void LoadConfirmScene();
    void LoadFirstScene();   // at Init: see there

    Scene* TopOverlay() const;
    // The path the current scene's file takes under a new name; empty with the reason when the
    // name is refused.
    std::string RenameTarget(const std::string& newName, std::string& why) const;
    void FollowCamera(Scene& scene);
    // Writes the changes made on the settings screen since its first update into its file,
    // keeping the rest of the file as it stands; an untouched screen leaves the file as it is,
    // byte for byte.
    void WriteBackSettingsScreen(Scene& overlay);

    std::unique_ptr<MainScene> currentScene;
    std::unique_ptr<MainScene> pauseOverlay;
    std::string pendingScenePath;   // the scene loaded last; a reload reads it again
    std::vector<std::string> sceneFiles;
    std::unique_ptr<MainScene> confirmOverlay;
    bool loadRequested = false;        // by RequestReload
    PauseKind pauseKind = NotPaused;   // shown, or opening at the end of the frame
    bool openPauseRequested = false;
    bool closePauseRequested = false;
    bool confirmActive = false;   // shown, or opening at the end of the frame
    bool openConfirmRequested = false;
    bool closeConfirmRequested = false;
    float levelTimer = 0;
    float levelTimerLimit = 0;
    bool levelTimerRunning = false;
    bool levelTimerHalted = false;
    bool windowFocused = true;          // set by OnWindowFocus
    bool lastWindowFocused = true;      // the focus the sound last followed
    bool queuedLoadRequested = false;   // by RequestLoad, carried out after a reload
    std::string queuedScenePath;
    float gameSpeed = 1.0f;

    // Volumes read from the volume file, kept for saving when a group's volume cannot be read.
    std::array<std::optional<float>, 4> loadedVolumes;
    SettingsFile volumeFile, levelFile;

    bool updatingEntities = false;   // the current scene's entities are in their update pass
    SceneChangeGuard* changeGuard = nullptr;
    json settingsAsRead;                   // the settings screen as written after its first update
    bool settingsAsReadDue = false;        // the settings screen is open and not updated yet
    bool settingsUnwritableSaid = false;   // the settings screen's file could not be written, said once
};
