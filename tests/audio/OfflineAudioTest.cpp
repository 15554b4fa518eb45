/*
 * Test fixtures that run the game's audio system on the offline mixer. OfflineAudioSystem switches
 * the output choice, opens the system, and restores the default choice after shutdown.
 * OfflineAudioTest writes two tones and a four-sound registry into a temporary data folder, points
 * the data root there, and only then opens audio so the registry is read from that folder. Render
 * and Level pull the mixed stereo straight from the mixer, and Frame steps the system as one game
 * frame.
 */
#include "tests/audio/OfflineAudioTest.h"

#include "audio/AudioPlayer.h"
#include "audio/AudioRegistry.h"
#include "audio/AudioSystem.h"
#include "engine/DataPath.h"

#include <cmath>
#include <filesystem>

namespace AudioTestKit
{
OfflineAudioSystem::OfflineAudioSystem()
{
    // Set before Init, which is what opens the system on the offline mixer rather than a device.
    AudioSystem::GetInstance().Output = Sound::OutputChoice::OfflineOnly;
    opened = AudioSystem::GetInstance().Init();
}

OfflineAudioSystem::~OfflineAudioSystem()
{
    AudioSystem::GetInstance().Shutdown();
    AudioSystem::GetInstance().Output = Sound::OutputChoice::DeviceOrOffline;
}

void OfflineAudioTest::SetUp()
{
    savedDataRoot = DataRoot();
    std::filesystem::create_directories(folder.Path() / "Audio");
    WriteTone(folder / "Audio/Tone.wav", 1.0);
    WriteTone(folder / "Audio/Blip.wav", 0.1);
    TempFolder::WriteFile(folder / "Audio/AudioRegistry.json", R"({"Sounds": [
        {"Name": "Tone", "FileName": "Data/Audio/Tone.wav", "LoopType": "Loop"},
        {"Name": "ToneUi", "FileName": "Data/Audio/Tone.wav", "SoundBus": "UI", "LoopType": "Loop"},
        {"Name": "ToneMusic", "FileName": "Data/Audio/Tone.wav", "SoundBus": "Music", "LoopType": "Loop",
         "ModeType": "Stream"},
        {"Name": "Blip", "FileName": "Data/Audio/Blip.wav"}]})");
    // Must come after the files are written and before the audio system opens, since the registry
    // size is checked right after opening.
    SetDataRoot(folder.Path().string());
    audio.emplace();
    ASSERT_TRUE(audio->opened);
    ASSERT_EQ(AudioRegistry::GetInstance().size(), 4u);
}

void OfflineAudioTest::TearDown()
{
    // Shutdown goes first, while the test's data root is still in force; the old root is restored
    // only after that.
    audio.reset();
    AudioPlayer::GetInstance()->SetListener(nullptr);
    SetDataRoot(savedDataRoot);
}

std::vector<float> OfflineAudioTest::Render(double seconds)
{
    Sound::System* system = AudioSystem::GetInstance().System;
    // Interleaved stereo holds two floats per frame: 0.2 s at a rate of 48000 gives 9600 frames,
    // or 19200 floats, and Render is passed the frame count.
    std::vector<float> stereo(2 * static_cast<size_t>(std::lround(seconds * system->GetOutputRate())));
    EXPECT_EQ(system->Render(stereo.data(), static_cast<int>(stereo.size() / 2)), Sound::Result::Ok);
    return stereo;
}

double OfflineAudioTest::Level()
{
    // The first 0.05 s is rendered and thrown away so the measured window starts after the mix has
    // settled.
    Render(0.05);
    return Rms(Render(0.2));
}

void OfflineAudioTest::Frame(float dt)
{
    AudioSystem::GetInstance().Update(dt);
    AudioSystem::GetInstance().EndFrame();
}
}   // namespace AudioTestKit
