/*
 * Tests the speed-button component through a level fixture. Buttons are built from JSON settings
 * and pressed either by telling their button component or by holding a key. Each frame then reads
 * the scene system's game speed and the red channel of each button's tint. A press switches the
 * game between the button's speed and 1, and a red of 0.75 marks the button whose speed was on the
 * frame before. The last test reads, writes and clones the component directly, with no level.
 */
#include "ui/BehaviorChangeSpeedButton.h"

#include "engine/InputSystem.h"
#include "scene/Entity.h"
#include "scene/SceneSystem.h"
#include "tests/common/LevelFixture.h"
#include "tests/common/TraceCapture.h"
#include "tests/ui/ButtonTestKit.h"

#include <gtest/gtest.h>

namespace
{
using namespace ButtonTestKit;

// Settings may carry other keys, but CurrentSpeedState is always overwritten with the speed given.
Entity* SpeedButton(LevelFixture& level, float speed, json settings = json::object())
{
    settings["CurrentSpeedState"] = speed;
    return level.Add(ButtonEntity("SpeedButton", "BehaviorChangeSpeedButton", std::move(settings)));
}

float GameSpeed() { return SceneSystem::GetInstance().GameSpeed(); }

// The mouse goes down on the button: the component reports the press once.
void PressDown(Entity* e) { e->GetComponent<ButtonComponent>()->NotifyState(ButtonComponent::Pressed); }
}   // namespace

// Each case builds its own level, so the speed and tints of one case cannot leak into the next.
TEST(ChangeSpeedButton, APressSwitchesBetweenItsSpeedAndNormalAndTheTintShowsWhichIsOn)
{
    // Each press lands on the first button named; after each frame the speed and the shade of
    // every button are as listed.
    struct Step
    {
        // -1 means no press in this step.
        int pressed;   // index of the button pressed before the frame
        float speed;
        // Expected red of each button, in the order of the buttons vector.
        std::vector<float> shades;
    };
    struct Case
    {
        const char* what;
        std::vector<float> buttons;
        std::vector<Step> steps;
    };
    // In the first case a press turns 1 into 2, and a press on the same button turns it back to 1.
    // The shade trails the speed by a frame: 2 shows 1 then 0.75, and the return to 1 shows 0.75
    // then 1. In the second, pressing the button at 4 while 2 is on gives 4, and pressing it again
    // gives 1, not 2. A button at 1 stays shaded, since its speed is the normal one.
    const Case cases[] = {
        {"one button at 2",
         {2},
         {{-1, 1, {1}}, {0, 2, {1}}, {-1, 2, {0.75f}}, {0, 1, {0.75f}}, {-1, 1, {1}}}},
        {"2 on, then 4 pressed",
         {2, 4},
         {{0, 2, {1, 1}}, {1, 4, {0.75f, 1}}, {-1, 4, {1, 0.75f}}, {1, 1, {1, 0.75f}}, {-1, 1, {1, 1}}}},
        {"the normal-speed button", {1}, {{-1, 1, {0.75f}}, {0, 1, {0.75f}}, {-1, 1, {0.75f}}}},
    };
    for (const Case& c : cases)
    {
        LevelFixture level;
        std::vector<Entity*> buttons;
        for (float speed : c.buttons)
            buttons.push_back(SpeedButton(level, speed));
        for (size_t step = 0; step < c.steps.size(); ++step)
        {
            const Step& s = c.steps[step];
            // A negative index skips the press, so that step only lets the tint catch up.
            if (s.pressed >= 0)
                PressDown(buttons[s.pressed]);
            level.Frame();
            EXPECT_EQ(GameSpeed(), s.speed) << c.what << ", step " << step;
            for (size_t b = 0; b < buttons.size(); ++b)
                EXPECT_FLOAT_EQ(Red(buttons[b]), s.shades[b])
                    << c.what << ", step " << step << ", button " << b;
        }
    }
}

TEST(ChangeSpeedButton, ThePressGivesNoPressedTintNoSoundAndTheTintIgnoresEnabled)
{
    LevelFixture level;
    // Disabled and perpetual, to show that neither stops the speed change or its tint.
    Entity* button = SpeedButton(level, 2, {{"Enabled", false}, {"Perpetual", true}});
    PressDown(button);
    EXPECT_FLOAT_EQ(Red(button), 1.0f) << "no pressed tint";
    EXPECT_EQ(level.SoundsNamed("Select"), 0u);
    // The first frame applies the speed and the second shows its tint, as in the table above.
    level.Frame();
    level.Frame();
    EXPECT_EQ(GameSpeed(), 2.0f);
    EXPECT_FLOAT_EQ(Red(button), 0.75f) << "shown though disabled";
    button->GetComponent<ButtonComponent>()->NotifyState(ButtonComponent::Hover);
    level.Frame();
    EXPECT_FLOAT_EQ(Red(button), 0.75f) << "the speed tint wins over hover";

    // Without a sprite the speed still changes.
    Entity* bare =
        level.Add({{"Name", "SpeedButton"},
                   {"Components", {{{"Type", "BehaviorChangeSpeedButton"}, {"CurrentSpeedState", 4}}}}});
    // The press alone does nothing until a frame runs.
    PressDown(bare);
    level.Frame();
    EXPECT_EQ(GameSpeed(), 4.0f);
}

TEST(ChangeSpeedButton, ItsHotkeyActsAsAPressOnTheFrameItGoesDown)
{
    constexpr int KeyF = 70;
    LevelFixture level;
    // Holding the key counts as a press on its first frame only.
    Entity* button = SpeedButton(level, 2, {{"Hotkey", KeyF}});
    level.Hold(KeyF);
    level.Frame();
    EXPECT_EQ(GameSpeed(), 2.0f);
    level.Frame();
    EXPECT_EQ(GameSpeed(), 2.0f) << "a held key is not pressed again";
    // A release followed by a tap gives a fresh key-down, which switches the speed back to 1.
    level.Release(KeyF);
    level.Tap(KeyF);
    level.Frame();
    EXPECT_EQ(GameSpeed(), 1.0f);
    EXPECT_FLOAT_EQ(Red(button), 0.75f) << "the tint of the frame follows at the next";

    // Neither none, nor the left mouse button, nor a code the input does not have.
    button->IsDestroyed = true;
    // The first button is marked destroyed above, so its key F cannot answer when every input
    // state is set to down below.
    InputSystem& input = InputSystem::GetInstance();
    // These are no hotkey at all, a hotkey of 0, and a code beyond the input's table.
    for (const json& settings : {json::object(), json{{"Hotkey", 0}}, json{{"Hotkey", 100000}}})
    {
        TraceCapture trace;
        Entity* quiet = SpeedButton(level, 4, settings);
        // Every input state is set to down for a single direct update, then cleared. A speed still
        // at 1 means none of these settings took any key as its hotkey.
        std::fill(std::begin(input.state), std::end(input.state), 1);
        level.Scene().entities.Update(1.0f / 60);
        std::fill(std::begin(input.state), std::end(input.state), 0);
        EXPECT_EQ(GameSpeed(), 1.0f) << settings.dump();
        // Each quiet button is removed by a frame before the next one is added.
        quiet->IsDestroyed = true;
        level.Frame();
    }
}

TEST(ChangeSpeedButton, SavesItsSpeedAndRefusesSpeedsThatStopOrBreakTheGame)
{
    BehaviorChangeSpeedButton button;
    // A default-built component starts at normal speed.
    EXPECT_EQ(button.CurrentSpeedState, 1.0f);
    button.Read({{"CurrentSpeedState", 4}, {"Perpetual", true}});
    EXPECT_EQ(button.CurrentSpeedState, 4.0f);
    button.Read({{"Enabled", false}});
    EXPECT_EQ(button.CurrentSpeedState, 4.0f) << "absent: kept";
    json written;
    button.Write(written);
    EXPECT_EQ(written["Type"], "BehaviorChangeSpeedButton");
    EXPECT_EQ(written["CurrentSpeedState"], 4.0f);
    EXPECT_EQ(written["Perpetual"], true);
    EXPECT_EQ(written["Enabled"], false);
    // TogglePending is not among the written keys, and no Hotkey is written while none is set.
    EXPECT_FALSE(written.contains("TogglePending"));
    EXPECT_FALSE(written.contains("Hotkey")) << "none";
    button.Read({{"Hotkey", 71}});
    EXPECT_EQ(button.Hotkey, 71);

    // Zero, a negative speed and a value too large for a float are each refused. The old speed of
    // 4 is kept and a trace names the field.
    for (const json& speed : {json(0), json(-2.5), json(1e39)})
    {
        TraceCapture trace;
        button.Read({{"CurrentSpeedState", speed}});
        EXPECT_EQ(button.CurrentSpeedState, 4.0f) << speed.dump();
        EXPECT_TRUE(trace.Contains("CurrentSpeedState")) << speed.dump() << trace.All();
    }
    // A value of the wrong type throws rather than being refused with a trace.
    EXPECT_THROW(button.Read({{"CurrentSpeedState", "fast"}}), DataError);

    // The clone carries the pending toggle, the disabled state and the hotkey read above.
    button.TogglePending = true;
    std::unique_ptr<Component> copy(button.Clone());
    const auto& clone = dynamic_cast<const BehaviorChangeSpeedButton&>(*copy);
    EXPECT_EQ(clone.CurrentSpeedState, 4.0f);
    EXPECT_TRUE(clone.TogglePending);
    EXPECT_FALSE(clone.Enabled);
    EXPECT_EQ(clone.Hotkey, 71);
}
