/*
 * Plays, stops and queries sounds by registry name using copies of the audio system's handles.
 * CopyHandles only copies pointers, so it must run again whenever the audio system replaces them;
 * the constructor runs it once. StartSound finds the entry and starts it paused on its bus group.
 * It then sets the volume, unpauses, and records the channel both in the audio system's playing
 * list and as the entry's LastChannel. StopSound and IsPaused work from that LastChannel.
 */
#include "audio/AudioPlayer.h"

#include "audio/AudioSystem.h"
#include "audio/SoundReport.h"

AudioPlayer* AudioPlayer::GetInstance()
{
    // Built on the first call, and its constructor copies the handles at that point.
    static AudioPlayer instance;
    return &instance;
}

void AudioPlayer::CopyHandles()
{
    AudioSystem& audio = AudioSystem::GetInstance();
    System = audio.System;
    MasterGroup = audio.MasterGroup;
    MusicGroup = audio.MusicGroup;
    SfxGroup = audio.SfxGroup;
    UiGroup = audio.UiGroup;
    // A pointer to the audio system's vector, so channels pushed here land in that list.
    PlayingChannels = &audio.PlayingChannels;
    Registry = &AudioRegistry::GetInstance();
}

Sound::ChannelGroup* AudioPlayer::GroupFor(int bus) const
{
    // An unknown bus value falls back to the master group.
    switch (bus)
    {
    case SoundBus::Music:
        return MusicGroup;
    case SoundBus::Sfx:
        return SfxGroup;
    case SoundBus::Ui:
        return UiGroup;
    default:
        return MasterGroup;
    }
}

void AudioPlayer::PlaySound(std::string name, bool paused, float volume) { StartSound(name, paused, volume); }

Sound::Channel AudioPlayer::StartSound(const std::string& name, bool paused, float volume)
{
    // Called before the System check, so requests are seen even with no sound output.
    if (listener)
        listener(name, paused, volume);
    SoundEntry* entry = System ? AudioRegistry::Find(name) : nullptr;
    if (!entry || !entry->Sound)
        return {};
    // Started paused so the volume is in place before the first sample is mixed.
    Sound::Channel channel;
    if (!SoundOk(System->PlaySound(entry->Sound, GroupFor(entry->Bus), true, &channel), "play " + name))
        return {};
    SoundOk(channel.SetVolume(volume), "volume of " + name);
    if (!paused)
        SoundOk(channel.SetPaused(false), "start " + name);
    // LastChannel is overwritten, so stopping or querying by name only reaches the newest channel.
    PlayingChannels->push_back(channel);
    entry->LastChannel = channel;
    return channel;
}

void AudioPlayer::StopSound(const std::string& name)
{
    if (!Registry)
        return;
    // Walks the whole registry rather than Find, so every entry sharing the name is stopped.
    for (SoundEntry& entry : *Registry)
        if (entry.Name == name && !entry.LastChannel.IsNull())
        {
            // A sound that already ended has nothing left to stop.
            const Sound::Result stopped = entry.LastChannel.Stop();
            if (stopped != Sound::Result::InvalidHandle)
                SoundOk(stopped, "stop " + name);
        }
}

void AudioPlayer::StopGroups(std::initializer_list<Sound::ChannelGroup*> groups)
{
    for (Sound::ChannelGroup* group : groups)
        if (group)
            SoundOk(group->Stop(), "stop group " + group->GetName());
}

void AudioPlayer::StopAll() { StopGroups({MusicGroup, SfxGroup, UiGroup, MasterGroup}); }

void AudioPlayer::StopEffects() { StopGroups({SfxGroup, UiGroup}); }

bool AudioPlayer::IsPaused(const std::string& name)
{
    const SoundEntry* entry = Registry ? AudioRegistry::Find(name) : nullptr;
    if (!entry || entry->LastChannel.IsNull())
        return false;
    bool paused = false;
    const Sound::Result asked = entry->LastChannel.GetPaused(&paused);
    // An ended sound counts as not paused, and no failure is reported.
    if (asked == Sound::Result::InvalidHandle)
        return false;   // the sound ended
    return SoundOk(asked, "pause state of " + name) && paused;
}

bool AudioPlayer::SetVolume(Sound::ChannelGroup* group, float volume)
{
    return group && SoundOk(group->SetVolume(volume), "volume of group " + group->GetName());
}

bool AudioPlayer::GetVolume(Sound::ChannelGroup* group, float& volume)
{
    // The result goes into a local first, so the caller's volume stays unchanged when the call
    // fails.
    float read = 0;
    if (!group || !SoundOk(group->GetVolume(&read), "volume of group " + group->GetName()))
        return false;
    volume = read;
    return true;
}

bool AudioPlayer::SetPaused(Sound::ChannelGroup* group, bool paused)
{
    return group && SoundOk(group->SetPaused(paused), "pause of group " + group->GetName());
}
