/*
 * Plays a timed splash sequence as a phase machine. OnInit finds the five entities by name and
 * stops them. Each OnUpdate first checks for skip input and then advances Phase. In order, the
 * maker logo holds, both logos scroll, and the sound logo holds at the centre and scrolls on. Then
 * the title and presents text scroll in and hold, the title gives way to the game logo, and a
 * countdown requests the main menu once. Entities move either through Physics velocity or by
 * direct Transform placement. Read and OnInit both reset the phase state.
 */
#include "ui/BehaviorSplashScreen.h"

#include "engine/InputSystem.h"
#include "engine/TraceSystem.h"
#include "game/Physics.h"
#include "scene/Entity.h"
#include "scene/SceneSystem.h"
#include "scene/Transform.h"

#include <algorithm>

namespace
{
void SetVelocity(Entity* entity, const Vec3& velocity)
{
    if (Physics* physics = entity ? entity->GetComponent<Physics>() : nullptr)
        physics->Velocity = velocity;
}

void Stop(Entity* entity) { SetVelocity(entity, {0, 0, 0}); }

Transform* TransformOf(Entity* entity) { return entity ? entity->GetComponent<Transform>() : nullptr; }

void Place(Entity* entity, const Vec3& at)
{
    if (Transform* transform = TransformOf(entity))
    {
        transform->Translation = at;
        transform->Dirty = true;
    }
}

void SetHeight(Entity* entity, float y)
{
    // Only the height changes; x and z are kept.
    if (Transform* transform = TransformOf(entity))
        Place(entity, {transform->Translation.x, y, transform->Translation.z});
}

bool StandsStill(Entity* entity)
{
    const Physics* physics = entity ? entity->GetComponent<Physics>() : nullptr;
    // Only the vertical velocity is checked. An entity without Physics never counts as still, so
    // the caller never scrolls it.
    return physics && physics->Velocity.y == 0;
}
}   // namespace

void BehaviorSplashScreen::Write(json& out) const
{
    out["Type"] = "BehaviorSplashScreen";
    out["VostrelDisplayDuration"] = VostrelDisplayDuration;
    out["FMODDisplayDuration"] = FMODDisplayDuration;
    out["TitleScrollSpeed"] = TitleScrollSpeed;
    out["GameLogoDisplayDuration"] = GameLogoDisplayDuration;
}

void BehaviorSplashScreen::Read(const json& in)
{
    ReadKey(in, "VostrelDisplayDuration", VostrelDisplayDuration);
    ReadKey(in, "FMODDisplayDuration", FMODDisplayDuration);
    ReadKey(in, "TitleScrollSpeed", TitleScrollSpeed);
    ReadKey(in, "GameLogoDisplayDuration", GameLogoDisplayDuration);
    // Both logo durations are raised to at least MinimumDisplay; TitleScrollSpeed and
    // GameLogoDisplayDuration are used as read.
    VostrelDisplayDuration = std::max(VostrelDisplayDuration, MinimumDisplay);
    FMODDisplayDuration = std::max(FMODDisplayDuration, MinimumDisplay);
    Phase = SplashPhase::MakerLogo;
    PhaseTime = 0;
    Skipped = false;
    Countdown = 0;
    Done = false;
}

void BehaviorSplashScreen::OnInit()
{
    Phase = SplashPhase::MakerLogo;
    PhaseTime = 0;
    Countdown = 0;
    Done = false;
    Skipped = false;
    // Only names that are found set their pointer; a name that is absent leaves its field as it
    // was.
    if (Scene* scene = SceneSystem::GetInstance().CurrentScene())
        for (Entity* entity : scene->entities.GetEntities())
        {
            if (!entity)
                continue;
            for (auto [name, field] : {std::pair{"FMODLogo", &FMODLogo},
                                       {"VostrelLogo", &VostrelLogo},
                                       {"GameTitle", &GameTitle},
                                       {"PresentsText", &PresentsText},
                                       {"GameLogo", &GameLogo}})
                if (entity->Name == name)
                    *field = entity;
        }
    // Everything stands still until its phase sets it moving.
    StopAll();
}

void BehaviorSplashScreen::OnExit()
{
    Log("BehaviorSplashScreen: Shutting down");
    Countdown = 0;
    Done = false;
}

void BehaviorSplashScreen::StopAll()
{
    for (Entity* entity : {FMODLogo, VostrelLogo, GameTitle, PresentsText, GameLogo})
        Stop(entity);
}

void BehaviorSplashScreen::Scroll(Entity* entity) { SetVelocity(entity, {0, TitleScrollSpeed, 0}); }

void BehaviorSplashScreen::Advance(SplashPhase phase)
{
    Phase = phase;
    PhaseTime = 0;
}

void BehaviorSplashScreen::RequestMainMenu()
{
    SceneSystem::GetInstance().RequestLoad(SceneSystem::MainMenuScene);
}

void BehaviorSplashScreen::OnUpdate(float dt)
{
    if (Parent && Parent->IsDestroyed)
        return;
    const InputSystem& input = InputSystem::GetInstance();
    if (!Skipped)
        for (int code : {0, 1, Key::Enter, Key::Space, Key::Escape})
            if (input.GetState(code) == 1)
            {
                Skipped = true;
                StopAll();
                RequestMainMenu();
                return;
            }

    switch (Phase)
    {
    case SplashPhase::MakerLogo:
        PhaseTime += dt;
        // For example, a 2 s duration at dt 0.016 holds for about 125 updates.
        if (PhaseTime >= VostrelDisplayDuration)
        {
            Scroll(VostrelLogo);
            Scroll(FMODLogo);
            Advance(SplashPhase::SoundCredit);
        }
        break;
    case SplashPhase::SoundCredit: {
        Transform* logo = TransformOf(FMODLogo);
        if (!logo)
            break;
        const float y = logo->Translation.y;
        // The hold begins only once the scroll carries the sound logo up to y 0. From then on it
        // is pinned at (0, 0, 4) and stopped each frame, and time counts only while it is pinned.
        // When the time is spent it scrolls on.
        if (y >= 0 && PhaseTime < FMODDisplayDuration)
        {
            Stop(FMODLogo);
            Place(FMODLogo, {0, 0, 4.0f});
            PhaseTime += dt;
            if (PhaseTime >= FMODDisplayDuration)
                Scroll(FMODLogo);
        }
        else if (y > 1.0f)
        {
            if (StandsStill(GameTitle))
                Scroll(GameTitle);
            if (StandsStill(PresentsText))
                Scroll(PresentsText);
            Advance(SplashPhase::TitleArrives);
        }
        break;
    }
    case SplashPhase::TitleArrives: {
        Transform* title = TransformOf(GameTitle);
        // This phase waits until the title rises to y 0 from below.
        if (!title || title->Translation.y < 0)
            break;
        // The title and text snap to exact heights, since a frame's step may carry them past their
        // marks.
        SetHeight(GameTitle, 0);
        SetHeight(PresentsText, -2.0f);
        StopAll();
        Advance(SplashPhase::TitleStands);
        break;
    }
    case SplashPhase::TitleStands:
        PhaseTime += dt;
        if (PhaseTime >= TitleHold)
        {
            // The title and text move down to y -12 and -14, and the game logo takes the centre at
            // z 4, like the pinned sound logo.
            Place(GameTitle, {0, -12.0f, 4.0f});
            Place(PresentsText, {-2.0f, -14.0f, 4.0f});
            Place(GameLogo, {0, 0, 4.0f});
            Advance(SplashPhase::GameLogo);
        }
        break;
    case SplashPhase::GameLogo:
        PhaseTime += dt;
        if (PhaseTime >= LogoHold)
            Advance(SplashPhase::Leave);
        break;
    case SplashPhase::Leave:
        if (Done)
            break;
        // A Countdown of 0 means it has not started. It decreases by CountdownStep per update,
        // whatever dt is, so the wait is counted in updates: with FinalDelay 1 and a step of 0.25,
        // the fourth update requests the menu.
        if (Countdown == 0)
            Countdown = FinalDelay;
        Countdown -= CountdownStep;
        if (Countdown <= 0)
        {
            // Done stops a second request; Read, OnInit and OnExit clear it.
            Done = true;
            RequestMainMenu();
        }
        break;
    }
}
