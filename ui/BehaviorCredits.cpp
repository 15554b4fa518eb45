/*
 * Drives the credits entity's Physics velocity each frame. The entity rises until ReachedEnd is
 * set, then EndWait counts down. On Escape or the end of the wait it leaves once, and Leaving
 * guards against a second time.
 */
#include "ui/BehaviorCredits.h"

#include "engine/DataPath.h"
#include "engine/InputSystem.h"
#include "engine/TraceSystem.h"
#include "game/Physics.h"
#include "scene/Entity.h"
#include "scene/SceneSystem.h"
#include "scene/Transform.h"

void BehaviorCredits::OnUpdate(float dt)
{
    Transform* transform = Parent ? Parent->GetComponent<Transform>() : nullptr;
    Physics* physics = Parent ? Parent->GetComponent<Physics>() : nullptr;
    // Without both components the behaviour does nothing at all, not even the Escape exit.
    if (!transform || !physics)
        return;
    const InputSystem& input = InputSystem::GetInstance();
    if (!ReachedEnd)
    {
        if (transform->Translation.y < EndY)
            physics->Velocity = {0, input.GetState(Key::Space) == 2 ? FastSpeed : Speed, 0};
        else
        {
            ReachedEnd = true;
            Log("CREDITS: [", Parent->Name, "] reached their end");
        }
    }
    if (ReachedEnd)
    {
        EndWait -= dt;
        // The velocity is zeroed on every frame at the end, so Physics holds the credits in place
        // during the wait.
        physics->Velocity = {0, 0, 0};
    }
    if ((input.GetState(Key::Escape) == 1 || EndWait <= 0) && !Leaving)
    {
        SceneSystem& scenes = SceneSystem::GetInstance();
        // The scene under the credits overlay is sent to the main menu unless it already is the
        // main menu, which is left untouched.
        if (Scene* below = scenes.CurrentScene();
            below && !SamePath(below->SceneFile, SceneSystem::MainMenuScene))
        {
            below->NextScene = SceneSystem::MainMenuScene;
            below->IsComplete = true;
        }
        // Toggling CreditsPause closes the overlay; Leaving stops a later frame, still inside the
        // wait, from toggling it open again.
        scenes.TogglePause(SceneSystem::CreditsPause);
        Leaving = true;
    }
}

void BehaviorCredits::OnExit() { Log("BehaviorCredits: Shutting down"); }
