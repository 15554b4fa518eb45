#include "tests/common/ProgramState.h"

#include "editor/EditorState.h"
#include "engine/InputSystem.h"
#include "engine/MessagingSystem.h"
#include "engine/WindowSystem.h"
#include "graphics/GraphicsSystem.h"
#include "scene/GameSystem.h"
#include "scene/SceneSystem.h"
#include "ui/GameStatics.h"

void ResetProgramState()
{
    SceneSystem::GetInstance().Shutdown();
    GameSystem::GetInstance().Shutdown();
    MessagingSystem::GetInstance().Clear();
    InputSystem::GetInstance().Reset();
    // The window outlives every system's Shutdown: what the commands set is put back here.
    WindowSystem& window = WindowSystem::GetInstance();
    window.closeRequested = false;
    window.forceDT = 1.0f;
    GraphicsSystem::GetInstance().DrawDebugLines();   // without a context this only empties the queue
    ResetGameStatics();
    ResetEditorState();
}
