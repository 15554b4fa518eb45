/*
 * Runs the real scene and game systems on a private copy of a data folder, without a window, so
 * tests can follow the flow between scenes. The constructor copies either the game's Data folder
 * or a named test folder into the fixture's folder, points the data root there, resets shared
 * state and records window messages. The destructor resets state again, closes the log only if it
 * opened it, zeroes the window size and restores the old data root. Frame advances the messaging,
 * scene and game systems in the engine's order. Tap and Click drive input through Frame, and Find
 * looks in the overlays before the level.
 */
#include "tests/common/SceneFlowFixture.h"

#include "engine/DataPath.h"
#include "engine/InputSystem.h"
#include "engine/MessagingSystem.h"
#include "engine/TraceSystem.h"
#include "engine/WindowSystem.h"
#include "scene/ComponentRegistry.h"
#include "scene/Entity.h"
#include "scene/GameSystem.h"
#include "scene/SceneSystem.h"
#include "tests/common/ProgramState.h"
#include "ui/ButtonComponent.h"

#include <algorithm>
#include <filesystem>

// oldRoot is read before SetDataRoot changes it, so the destructor can put it back.
SceneFlowFixture::SceneFlowFixture(const std::string& fixture)
    : oldRoot(DataRoot()), xdg("XDG_DATA_HOME", home.Path().c_str())
{
    const std::string source = fixture == GameData
                                   ? std::string(ZOVERAV_SOURCE_DIR) + "/Data"
                                   : std::string(ZOVERAV_SOURCE_DIR) + "/tests/data/" + fixture;
    std::filesystem::copy(source, data.Path() / "Data", std::filesystem::copy_options::recursive);
    SetDataRoot(DataFolder());
    ComponentRegistry::Register("FrameCounter", [] { return new FrameCounter(); });
    ResetProgramState();
    // The log of the fixture's run goes to its own per-user folder rather than piling up unwritten.
    TraceSystem& trace = TraceSystem::GetInstance();
    // openedLog is true only when this fixture opened the log, so the destructor never closes one
    // opened elsewhere.
    openedLog = !trace.IsOpen() && trace.Init();
    // The handler records each window command and returns true through the comma operator.
    MessagingSystem::GetInstance().Subscribe(
        MessageType::Window, "SceneFlowFixture",
        [this](std::string text) { return windowCommands.push_back(text), true; }, this);
    WindowSystem& windows = WindowSystem::GetInstance();
    windows.width = 1600;
    windows.height = 900;
}

SceneFlowFixture::~SceneFlowFixture()
{
    ResetProgramState();
    if (openedLog)
        TraceSystem::GetInstance().Close();
    WindowSystem::GetInstance().width = WindowSystem::GetInstance().height = 0;
    SetDataRoot(oldRoot);
}

std::string SceneFlowFixture::SettingsFolder() const { return (home.Path() / "Vostrel/Zoverav").string(); }

void SceneFlowFixture::Frame(float dt)
{
    // Messaging wraps the whole frame: it begins before and ends after every scene and game step.
    MessagingSystem::GetInstance().BeginFrame();
    SceneSystem::GetInstance().BeginFrame();
    GameSystem::GetInstance().Update(dt);
    SceneSystem::GetInstance().Update(dt);
    SceneSystem::GetInstance().EndFrame();
    MessagingSystem::GetInstance().EndFrame();
}

void SceneFlowFixture::Tap(int code, int frames)
{
    InputSystem& input = InputSystem::GetInstance();
    // The state is 1 on the first frame, 2 on each later one, then 0 for a final frame. For
    // example, frames = 3 gives 1, 2, 2, 0 over four frames.
    input.state[code] = 1;
    Frame();
    for (int i = 1; i < frames; ++i)
    {
        input.state[code] = 2;
        Frame();
    }
    input.state[code] = 0;
    Frame();
}

void SceneFlowFixture::Cursor(double x, double y)
{
    InputSystem::GetInstance().cursorX = x;
    InputSystem::GetInstance().cursorY = y;
}

bool SceneFlowFixture::Click(const std::string& name)
{
    Entity* entity = Find(name);
    ButtonComponent* button = entity ? entity->GetComponent<ButtonComponent>() : nullptr;
    // Returns false, running no frame, when the entity is missing or has no ButtonComponent.
    if (!button)
        return false;
    button->NotifyState(ButtonComponent::Released);
    // Pause buttons act in the next update; a scene they complete loads in the frame after.
    Frame();
    Frame();
    return true;
}

std::string SceneFlowFixture::Current() const
{
    const MainScene* scene = SceneSystem::GetInstance().CurrentScene();
    // Returns "none" when no scene is current.
    return scene ? scene->SceneFile : "none";
}

Entity* SceneFlowFixture::Find(const std::string& name) const
{
    const SceneSystem& scenes = SceneSystem::GetInstance();
    // Overlays are searched before the level, so a name found in the confirm or pause overlay
    // hides the same name in the current scene.
    for (const MainScene* scene : {scenes.ConfirmOverlay(), scenes.PauseOverlay(), scenes.CurrentScene()})
        if (scene)
            if (Entity* entity = scene->entities.FindByName(name))
                return entity;
    return nullptr;
}

FrameCounter* SceneFlowFixture::Marker(const MainScene* scene)
{
    const Entity* marker = scene ? scene->entities.FindByName("Marker") : nullptr;
    return marker ? marker->GetComponent<FrameCounter>() : nullptr;
}
