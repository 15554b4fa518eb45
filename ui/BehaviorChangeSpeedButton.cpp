/*
 * A button that switches the game speed between its own CurrentSpeedState and normal speed 1.
 * Every update it darkens its parent to ActiveShade while the scene system runs at exactly its
 * speed, and otherwise keeps it at full shade. A hotkey press sets TogglePending, which the same
 * update then consumes. Read accepts only a positive speed that fits in a float.
 */
#include "ui/BehaviorChangeSpeedButton.h"

#include "engine/InputSystem.h"
#include "engine/TraceSystem.h"
#include "scene/SceneSystem.h"

#include <cmath>

void BehaviorChangeSpeedButton::Write(json& out) const
{
    Button::Write(out);
    out["Type"] = "BehaviorChangeSpeedButton";
    out["CurrentSpeedState"] = CurrentSpeedState;
    if (Hotkey != NoHotkey)
        out["Hotkey"] = Hotkey;
}

void BehaviorChangeSpeedButton::Read(const json& in)
{
    Button::Read(in);
    // Starts from the current speed, so a key that is absent leaves the speed as it was and passes
    // the check below.
    double speed = CurrentSpeedState;
    ReadKey(in, "CurrentSpeedState", speed);
    // A speed of 0 or below stops the game for good once chosen, and one too large for a float
    // sends every bot to infinity.
    if (const std::optional<float> fits = NumberAs<float>(json(speed)); fits && speed > 0)
        CurrentSpeedState = *fits;
    else
        Log("COMPONENT: [BehaviorChangeSpeedButton] \"CurrentSpeedState\" is ",
            JsonSummary(in.at("CurrentSpeedState")), ", not a positive speed; kept ", CurrentSpeedState);
    ReadKeyHotkey(in, "BehaviorChangeSpeedButton", Hotkey, NoHotkey);
}

void BehaviorChangeSpeedButton::OnUpdate(float)
{
    SceneSystem& scenes = SceneSystem::GetInstance();
    // Exact float equality: with a 2.0 button and the game at 2.0 the button counts as active, and
    // a press returns the game to 1.0.
    const bool active = scenes.GameSpeed() == CurrentSpeedState;
    const float shade = active ? ActiveShade : 1.0f;
    TintSprite(Parent, shade, shade, shade);
    if (InputSystem::GetInstance().GetState(Hotkey) == 1)
        TogglePending = true;
    if (!TogglePending)
        return;
    // With two speed buttons, pressing a 4.0 button while 2.0 runs switches straight to 4.0,
    // because only the pressed button's own speed counts as active.
    scenes.SetGameSpeed(active ? 1.0f : CurrentSpeedState);
    TogglePending = false;
}
