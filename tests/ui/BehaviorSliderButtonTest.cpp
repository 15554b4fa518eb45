/*
 * Tests the slider: where its thumb stands for a value, how a drag turns the cursor into a value,
 * how settings are read and written, and how the volume sliders set the audio buses. SliderEntity
 * builds a bar spanning x from -2 to 2 and names its thumb after itself. CursorAt projects a world
 * point through the camera into a window fraction. Each frame the slider writes its thumb position
 * into SliderTable under the thumb name, and a BehaviorThumb entity reads that position. The sound
 * fixture starts the offline audio system first, so the bus volumes can be read and set.
 */
#include "ui/BehaviorSliderButton.h"

#include "audio/AudioPlayer.h"
#include "engine/InputSystem.h"
#include "engine/WindowSystem.h"
#include "graphics/Camera.h"
#include "scene/Entity.h"
#include "scene/SceneSystem.h"
#include "scene/Transform.h"
#include "tests/audio/OfflineAudioTest.h"
#include "tests/common/LevelFixture.h"
#include "tests/common/ScopedPauseOverlay.h"
#include "tests/common/TraceCapture.h"
#include "ui/BehaviorThumb.h"
#include "ui/ButtonComponent.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{
using json = nlohmann::json;

// A bar 4 wide at (0, 1), the middle of the view, seen by the default camera in a 16:9 window.
json SliderEntity(const std::string& name, json settings = json::object())
{
    // These keys override any keys of the same name in the caller's settings, so every bar is a
    // slider with the thumb "<name>Thumb".
    settings["Type"] = "BehaviorSliderButton";
    // SliderTable is keyed by this name, and ThumbOf and Drag build the same key.
    settings["ThumbName"] = name + "Thumb";
    return {{"Name", name},
            {"Components",
             {settings,
              {{"Type", "Transform"}, {"Translation", {0, 1, 0}}, {"Scale", {4, 0.5, 1}}},
              {{"Type", "Sprite"}},
              {{"Type", "ButtonComponent"}}}}};
}

json ThumbEntity(const std::string& name)
{
    return {{"Name", name}, {"Components", {{{"Type", "BehaviorThumb"}}, {{"Type", "Transform"}}}}};
}

// Puts the cursor over a world x, at the height and depth where the slider solves it.
void CursorAt(float worldX, float y, float z)
{
    Camera& camera = Camera::GetInstance();
    // Projection times view maps the world point to clip space, and dividing by w gives device x
    // in -1..1. The line after it turns that into a window fraction from 0 to 1.
    const Matrix4 clip = Matrix4::Multiply(camera.GetProjectionMatrix(), camera.GetViewMatrix());
    const Vec4 at = clip.Transform({worldX, y, z, 1});
    InputSystem::GetInstance().cursorX = (at.x / at.w + 1) / 2;
    // The cursor stays at mid-height, because the slider solves only x at the thumb's height and
    // depth.
    InputSystem::GetInstance().cursorY = 0.5;
}

class SliderTest : public testing::Test
{
protected:
    SliderTest()
    {
        // A 1600 by 900 window gives the 16:9 aspect that CursorAt and the bar's span assume.
        WindowSystem::GetInstance().width = 1600;
        WindowSystem::GetInstance().height = 900;
        Camera::GetInstance().SetTarget(nullptr);
    }
    // The size goes back to zero so later tests do not inherit this window.
    ~SliderTest() override { WindowSystem::GetInstance().width = WindowSystem::GetInstance().height = 0; }
    BehaviorSliderButton* Slider(Entity* e) { return e->GetComponent<BehaviorSliderButton>(); }
    Vec3 ThumbOf(const std::string& slider) { return BehaviorSliderButton::SliderTable.at(slider + "Thumb"); }

    LevelFixture level;
};
}   // namespace

TEST_F(SliderTest, TheThumbStandsAtTheValuesShareOfTheBarAndTheDragSetsTheValue)
{
    struct Case
    {
        const char* what;
        float min, max, index;
        float thumbX;             // where the thumb stands before the drag
        float cursorX, dragged;   // the cursor's world x in the drag, and the value it gives
    };
    // The thumb x is -2 plus 4 times the share (Index - Min) / (Max - Min). For the reversed
    // range, (0.25 - 1) / (0 - 1) = 0.75, which gives x = 1. A cursor at x = -1 gives a share of
    // 0.25, so the value is 1 + 0.25 × (0 - 1) = 0.75. An Index of 7 is clamped to 1, so its thumb
    // stands at 2. Equal ends put the thumb at the left end, and the value stays 0.5.
    const Case cases[] = {
        {"the middle", 0, 1, 0.5f, 0, 0, 0.5f},
        {"the left end", 0, 1, 0, -2, -2, 0},
        {"the right end", 0, 1, 1, 2, 2, 1},
        {"a quarter", 0, 1, 0.5f, 0, -1, 0.25f},
        {"beyond the left end", 0, 1, 0.5f, 0, -5, 0},
        {"beyond the right end", 0, 1, 0.5f, 0, 5, 1},
        {"a read value beyond the end is clamped", 0, 1, 7, 2, 1, 0.75f},
        {"another range", 10, 20, 15, 0, -1, 12.5f},
        {"a reversed range", 1, 0, 0.25f, 1, -1, 0.75f},
        {"equal ends: no division by zero", 0.5f, 0.5f, 0.5f, -2, 1, 0.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Entity* e =
            level.Add(SliderEntity("Slider", {{"MinIndex", c.min}, {"MaxIndex", c.max}, {"Index", c.index}}));
        level.Frame();
        const Vec3 thumb = ThumbOf("Slider");
        EXPECT_FLOAT_EQ(thumb.x, c.thumbX);
        // The bar's height is 0.5, so its top edge lies 0.25 above its centre at y = 1.
        EXPECT_FLOAT_EQ(thumb.y, 1.25f) << "a quarter unit above the bar's middle";
        EXPECT_FLOAT_EQ(thumb.z, 0);

        e->GetComponent<ButtonComponent>()->NotifyState(ButtonComponent::Pressed);
        // The cursor is placed at the thumb's own y and z, where the slider solves the drag.
        CursorAt(c.cursorX, thumb.y, thumb.z);
        level.Frame();
        EXPECT_NEAR(Slider(e)->Index, c.dragged, 1e-4);
        EXPECT_FALSE(std::isnan(ThumbOf("Slider").x));
        e->GetComponent<ButtonComponent>()->NotifyState(ButtonComponent::Released);
        CursorAt(0, thumb.y, thumb.z);
        level.Frame();
        EXPECT_NEAR(Slider(e)->Index, c.dragged, 1e-4) << "released: the cursor no longer moves it";
        // The slider is destroyed and a frame is run, so the next case's "Slider" adds a fresh
        // entry without meeting the old one.
        e->IsDestroyed = true;
        level.Frame();
    }
}

TEST_F(SliderTest, AThumbStandsWhereItsSliderPutItOrAtTheOriginWithoutOne)
{
    Entity* slider = level.Add(SliderEntity("Slider", {{"Index", 1}}));
    Entity* thumb = level.Add(ThumbEntity("SliderThumb"));
    Entity* stray = level.Add(ThumbEntity("NoSlidersThumb"));
    stray->GetComponent<Transform>()->Translation = {5, 5, 5};
    level.Frame();
    const Vec3 at = thumb->GetComponent<Transform>()->Translation;
    // Index 1 puts the thumb at the right end of the bar, x = 2, and the thumb entity takes that
    // place.
    EXPECT_FLOAT_EQ(at.x, 2);
    EXPECT_FLOAT_EQ(at.y, 1.25f);
    const Vec3 origin = stray->GetComponent<Transform>()->Translation;
    // The stray thumb has no table entry, so its translation of (5, 5, 5) is replaced by the
    // origin.
    EXPECT_EQ(origin.x + origin.y + origin.z, 0.0f);
    EXPECT_EQ(BehaviorSliderButton::SliderTable.count("NoSlidersThumb"), 0u) << "a thumb adds no entry";
    (void)slider;

    json saved;
    thumb->GetComponent<BehaviorThumb>()->Write(saved);
    EXPECT_EQ(saved, json({{"Type", "BehaviorThumb"}}));
}

TEST_F(SliderTest, ValuesThatAreNoFiniteNumbersAreRefusedAndTheRestRoundTrips)
{
    BehaviorSliderButton slider;
    TraceCapture trace;
    // "low" and null are not numbers, and 1e300 has no finite float value. Each value is refused
    // and logged with its key, and the defaults 0, 1 and 0.5 stay. ThumbName in the same object is
    // still read.
    slider.Read({{"MinIndex", "low"}, {"MaxIndex", nullptr}, {"Index", 1e300}, {"ThumbName", "Knob"}});
    EXPECT_EQ(slider.MinIndex, 0.0f);
    EXPECT_EQ(slider.MaxIndex, 1.0f);
    EXPECT_EQ(slider.Index, 0.5f);
    EXPECT_EQ(slider.ThumbName, "Knob");
    for (const char* key : {"\"MinIndex\" is \"low\"", "\"MaxIndex\" is null", "\"Index\" is 1e+300"})
        EXPECT_TRUE(trace.Contains(key)) << key << "\n" << trace.All();

    slider.Read({{"MinIndex", 0.25}, {"MaxIndex", 0.75}, {"Index", 0.5}, {"Enabled", false}});
    // The clone must write exactly what the original writes, Enabled included.
    std::unique_ptr<Component> copy(slider.Clone());
    json written, again;
    slider.Write(written);
    copy->Write(again);
    EXPECT_EQ(written, again);
    EXPECT_EQ(written["Type"], "BehaviorSliderButton");
    EXPECT_EQ(written["MinIndex"], 0.25);
    EXPECT_EQ(written["ThumbName"], "Knob");
    EXPECT_EQ(written["Enabled"], false);
}

namespace
{
// The same sliders with the sound system up, so the buses answer.
class SliderWithSoundTest : public AudioTestKit::OfflineAudioTest
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first, so the buses exist before the window and camera are set.
        // TearDown reverses that order.
        OfflineAudioTest::SetUp();
        WindowSystem::GetInstance().width = 1600;
        WindowSystem::GetInstance().height = 900;
        Camera::GetInstance().SetTarget(nullptr);
    }
    void TearDown() override
    {
        WindowSystem::GetInstance().width = WindowSystem::GetInstance().height = 0;
        OfflineAudioTest::TearDown();
    }
    static float Volume(Sound::ChannelGroup* group)
    {
        // If GetVolume leaves this value unset, -1 comes back and fails every volume comparison.
        float volume = -1;
        AudioPlayer::GetInstance()->GetVolume(group, volume);
        return volume;
    }
    void Drag(Entity* e, float worldX)
    {
        e->GetComponent<ButtonComponent>()->NotifyState(ButtonComponent::Pressed);
        const Vec3 thumb = BehaviorSliderButton::SliderTable.at(e->Name + "Thumb");
        CursorAt(worldX, thumb.y, thumb.z);
        level.Frame();
        // The release comes after the one pressed frame, so that frame alone sets the value.
        e->GetComponent<ButtonComponent>()->NotifyState(ButtonComponent::Released);
    }

    LevelFixture level;
};
}   // namespace

TEST_F(SliderWithSoundTest, EachSliderSetsItsBusAtOnceAndShowsItsVolumeWhenItOpens)
{
    AudioPlayer* player = AudioPlayer::GetInstance();
    // SFX is set to 0.3 beforehand, so for that bus the read Index of 0.9 must give way to the
    // volume actually heard.
    ASSERT_TRUE(player->SetVolume(player->SfxGroup, 0.3f));
    const struct
    {
        const char* name;
        Sound::ChannelGroup* group;
    } buses[] = {{"MasterVolumeSlider", player->MasterGroup},
                 {"MusicVolumeSlider", player->MusicGroup},
                 {"SfxVolumeSlider", player->SfxGroup},
                 {"UiVolumeSlider", player->UiGroup}};
    for (const auto& bus : buses)
    {
        SCOPED_TRACE(bus.name);
        Entity* e = level.Add(SliderEntity(bus.name, {{"Index", 0.9}}));
        level.Frame();
        EXPECT_FLOAT_EQ(e->GetComponent<BehaviorSliderButton>()->Index, Volume(bus.group))
            << "the thumb shows the volume heard, not the value the file kept";
        Drag(e, -1);
        // A world x of -1 is a quarter of the way along the bar, so the volume is 0.25. An x of 9
        // lies past the right end and is clamped to 1.
        EXPECT_NEAR(Volume(bus.group), 0.25f, 1e-4);
        Drag(e, 9);
        EXPECT_FLOAT_EQ(Volume(bus.group), 1.0f);
    }

    // A range beyond [0, 1] gives the bus no more than full volume; another name sets no bus.
    Entity* wide = level.Add(SliderEntity("MusicVolumeSlider", {{"MaxIndex", 4}}));
    level.Frame();
    Drag(wide, 2);
    // In the range 0..4, x = 2 is the right end, so Index is 4. The bus stays at 1 and never goes
    // above full volume.
    EXPECT_FLOAT_EQ(wide->GetComponent<BehaviorSliderButton>()->Index, 4);
    EXPECT_FLOAT_EQ(Volume(player->MusicGroup), 1.0f);
    Entity* other = level.Add(SliderEntity("LoudnessSlider"));
    level.Frame();
    Drag(other, -2);
    EXPECT_EQ(other->GetComponent<BehaviorSliderButton>()->Index, 0.0f);
    // The unnamed "LoudnessSlider" went to 0, and the music bus is unchanged from the last drag.
    EXPECT_FLOAT_EQ(Volume(player->MusicGroup), 1.0f);
}

TEST_F(SliderWithSoundTest, ResetVolumesPutsEveryBusAndTheScreensSlidersAtHalf)
{
    AudioPlayer* player = AudioPlayer::GetInstance();
    ScopedPauseOverlay overlay;
    Entity* music = Entity::CreateFromJSON(SliderEntity("MusicVolumeSlider", {{"Index", 0.1}}));
    Entity* other = Entity::CreateFromJSON(SliderEntity("LoudnessSlider", {{"Index", 0.1}}));
    overlay->AddEntity(music);
    overlay->AddEntity(other);
    for (Sound::ChannelGroup* group :
         {player->MasterGroup, player->MusicGroup, player->SfxGroup, player->UiGroup})
        ASSERT_TRUE(player->SetVolume(group, 0.1f));
    // This update lets both sliders show the 0.1 volume before the reset.
    overlay->entities.Update(1.0f / 60);

    // ResetVolumes sets all four buses to 0.5, along with every slider on the overlay, including
    // the one tied to no bus.
    BehaviorSliderButton::ResetVolumes();
    for (Sound::ChannelGroup* group :
         {player->MasterGroup, player->MusicGroup, player->SfxGroup, player->UiGroup})
        EXPECT_FLOAT_EQ(Volume(group), 0.5f);
    EXPECT_FLOAT_EQ(music->GetComponent<BehaviorSliderButton>()->Index, 0.5f);
    EXPECT_FLOAT_EQ(other->GetComponent<BehaviorSliderButton>()->Index, 0.5f);
    // Just after the reset, the table entry's x holds 0.5. Only the next update turns Index 0.5
    // into the bar's middle, x = 0.
    EXPECT_FLOAT_EQ(BehaviorSliderButton::SliderTable.at("MusicVolumeSliderThumb").x, 0.5f);
    overlay->entities.Update(1.0f / 60);
    EXPECT_FLOAT_EQ(BehaviorSliderButton::SliderTable.at("MusicVolumeSliderThumb").x, 0)
        << "the next update puts the thumb in the bar's middle";
}
