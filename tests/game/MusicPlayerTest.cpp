// The music player: its saved form, and its song's life across scene changes, zero frame
// times, other players of the same song and the level's verdict.
#include "game/MusicPlayer.h"
#include "audio/AudioPlayer.h"
#include "audio/AudioSystem.h"
#include "game/BehaviorCountBoard.h"
#include "scene/ComponentRegistry.h"
#include "scene/Entity.h"
#include "scene/EntityList.h"
#include "scene/SceneSystem.h"
#include "tests/audio/OfflineAudioTest.h"
#include "tests/common/LevelFixture.h"
#include "tests/common/TraceCapture.h"

#include <gtest/gtest.h>
#include <memory>

using namespace AudioTestKit;

// Each player is created through the registry by its type name and seeded with SongName "Kept" and
// Volume 0.5. A key that is missing or has the wrong type then shows up as that seed left in
// place. Each case checks that Read, Write and Clone agree.
TEST(MusicPlayerData, ReadsSongNameOrNameAndVolumeAndWritesThemBack)
{
    struct Case
    {
        const char* text;
        std::string song;
        float volume;
    };
    // SongName wins over Name when both are strings (row 3). A SongName that is not a string falls
    // back to Name (row 4). A null SongName with no Name keeps "Kept", and a string Volume keeps
    // 0.5 (row 5). A Volume of 2 is taken as read, with no clamp to 1 (row 6).
    const Case cases[] = {
        {R"({"Type": "MusicPlayer", "SongName": "MenuSong", "Volume": 0.2})", "MenuSong", 0.2f},
        {R"({"Name": "LevelSong1"})", "LevelSong1", 0.5f},
        {R"({"SongName": "MenuSong", "Name": "LevelSong1"})", "MenuSong", 0.5f},
        {R"({"SongName": 5, "Name": "LevelSong1", "Volume": 1})", "LevelSong1", 1.0f},
        {R"({"SongName": null, "Volume": "loud"})", "Kept", 0.5f},
        {R"({"Volume": 2})", "Kept", 2.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        std::unique_ptr<Component> made(ComponentRegistry::Create("MusicPlayer"));
        auto* player = dynamic_cast<MusicPlayer*>(made.get());
        ASSERT_NE(player, nullptr) << "registered under its name";
        // The seed is written after creation, so every case starts from the same fields whatever
        // defaults the registry's instance has.
        player->SongName = "Kept";
        player->Volume = 0.5f;
        player->Read(json::parse(c.text));
        EXPECT_EQ(player->SongName, c.song);
        EXPECT_FLOAT_EQ(player->Volume, c.volume);

        json written;
        player->Write(written);
        EXPECT_EQ(written.at("Type"), "MusicPlayer");
        EXPECT_EQ(written.at("SongName"), c.song);
        EXPECT_FLOAT_EQ(written.at("Volume").get<float>(), c.volume);
        // Write also emits the behaviour's state fields, not just the two keys that Read takes.
        EXPECT_TRUE(written.contains("StateCurrent") && written.contains("StateNext") &&
                    written.contains("Timer"));

        // The clone carries the song name and volume but no Parent and no channel, so copying a
        // player never shares or starts its sound.
        std::unique_ptr<Component> copy(player->Clone());
        auto* clone = dynamic_cast<MusicPlayer*>(copy.get());
        ASSERT_NE(clone, nullptr);
        EXPECT_EQ(clone->SongName, c.song);
        EXPECT_EQ(clone->Volume, player->Volume);
        EXPECT_EQ(clone->Parent, nullptr);
        EXPECT_TRUE(clone->Song().IsNull()) << "a copy starts nothing";
    }
}

// When the StateCurrent read equals StateNext, Read turns current into -1, which
// RestartingTheBehaviourReplacesItsSong shows makes the next update enter the state again. When
// next differs, current stays as read.
TEST(MusicPlayerData, ReadingTheStateItWasInMakesItStartAgain)
{
    MusicPlayer player;
    player.Read(json::parse(R"({"StateCurrent": 0})"));   // current 0 = next 0, the default
    EXPECT_EQ(player.StateCurrent, -1);
    player.Read(json::parse(R"({"StateCurrent": 0, "StateNext": 1})"));
    EXPECT_EQ(player.StateCurrent, 0);
}

namespace
{
// Based on OfflineAudioTest, whose Frame, IsPlaying, IsPaused and Level drive and check the audio
// in every test below.
class MusicPlayerTest : public OfflineAudioTest
{
protected:
    // An entity as a scene file gives it: a music player reading its song.
    static Entity* MusicEntity(const std::string& song)
    {
        // The song name is spliced into the JSON text as is, so the names passed here hold no
        // quotes or backslashes.
        return Entity::CreateFromJSON(json::parse(R"({"Name": "Music", "Components": [
            {"Type": "MusicPlayer", "SongName": ")" +
                                                  song + R"("}]})"));
    }
    static MusicPlayer* PlayerOf(Entity* entity) { return entity->GetComponent<MusicPlayer>(); }

    // One frame of a scene: its entities updated, then the audio system's frame.
    void SceneFrame(EntityList& scene, float dt)
    {
        // Entities update first, so a player's start, pause or unpause reaches the audio system
        // within the same frame's Frame(dt).
        scene.Update(dt);
        Frame(dt);
    }
};
}   // namespace

TEST_F(MusicPlayerTest, SongStartsPausedPlaysWithTimeAndEndsWithItsScene)
{
    EntityList menu;
    menu.Add(MusicEntity("ToneMusic"));
    MusicPlayer* player = PlayerOf(menu.FindByName("Music"));
    // The entity is only added here; the player starts its song in its first update.
    EXPECT_TRUE(player->Song().IsNull()) << "nothing starts before the first update";

    SceneFrame(menu, 1.0f / 60);
    const Sound::Channel first = player->Song();
    EXPECT_TRUE(IsPlaying(first));
    EXPECT_FALSE(IsPaused(first));
    // This level is kept so the song started anew in the next scene can be held to the same
    // loudness within 1%.
    const double level = Level();
    EXPECT_GT(level, 0.1);

    // Leaving the scene stops the song; the next scene with the same song starts it anew.
    menu.Clear();
    // With no other player of the song, clearing the scene stops it at once, before any audio
    // frame runs.
    EXPECT_FALSE(IsPlaying(first));
    EXPECT_LT(Level(), 1e-6);
    EntityList level1;
    level1.Add(MusicEntity("ToneMusic"));
    SceneFrame(level1, 1.0f / 60);
    const Sound::Channel second = PlayerOf(level1.FindByName("Music"))->Song();
    EXPECT_TRUE(IsPlaying(second));
    // A different channel shows the song was started again, not the old one resumed.
    EXPECT_FALSE(second == first);
    EXPECT_NEAR(Level(), level, 0.01 * level);
}

TEST_F(MusicPlayerTest, NextSceneWithTheSameSongLetsItPlayOn)
{
    struct Case
    {
        const char* nextSong;
        bool onEntity;   // else a loose copy of a player, in no scene
        bool goesOn;
    };
    // The old song survives its scene's Clear only when the next scene already holds an entity
    // playing the same name. A different name, or a player in no scene, stops it.
    const Case cases[] = {
        {"ToneMusic", true, true},
        {"Tone", true, false},
        {"ToneMusic", false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.nextSong) + (c.onEntity ? " on an entity" : " loose"));
        EntityList old;
        old.Add(MusicEntity("ToneMusic"));
        SceneFrame(old, 1.0f / 60);
        const Sound::Channel first = PlayerOf(old.FindByName("Music"))->Song();
        ASSERT_TRUE(IsPlaying(first));

        // As a scene change does it: the next scene is read before the old one goes.
        EntityList next;
        std::unique_ptr<MusicPlayer> loose;
        if (c.onEntity)
            next.Add(MusicEntity(c.nextSong));
        else
        {
            loose = std::make_unique<MusicPlayer>();
            loose->SongName = c.nextSong;
        }
        // The old scene is cleared only after the next one is filled, which is the order a scene
        // change uses.
        old.Clear();
        EXPECT_EQ(IsPlaying(first), c.goesOn);
        SceneFrame(next, 1.0f / 60);
        if (c.onEntity)
        {
            const Sound::Channel now = PlayerOf(next.FindByName("Music"))->Song();
            EXPECT_TRUE(IsPlaying(now));
            EXPECT_FALSE(IsPaused(now));
            // When the song goes on, the new player takes over the same channel instead of
            // starting a second one.
            EXPECT_EQ(now == first, c.goesOn);
        }
        next.Clear();
        // The loose player is destroyed after the next scene is cleared, so every player that
        // could hold the song is gone by the check below.
        loose.reset();
        EXPECT_FALSE(IsPlaying(first)) << "the song ends with the last player that had it";
        // An audio frame of zero length runs before the check so the audio system can drop stopped
        // channels.
        Frame(0.0f);
        EXPECT_TRUE(AudioSystem::GetInstance().PlayingChannels.empty());
    }
}

TEST_F(MusicPlayerTest, ZeroFrameTimeHoldsAnUnstartedSongAndNeverPausesAPlayingOne)
{
    EntityList scene;
    scene.Add(MusicEntity("ToneMusic"));
    MusicPlayer* player = PlayerOf(scene.FindByName("Music"));
    // Ten frames with zero time: the song is started but held paused and silent.
    for (int frame = 0; frame < 10; ++frame)
        SceneFrame(scene, 0.0f);
    EXPECT_TRUE(IsPlaying(player->Song()));
    EXPECT_TRUE(IsPaused(player->Song())) << "time stood still from the first frame";
    EXPECT_LT(Level(), 1e-6);

    // The first frame with time unpauses it.
    SceneFrame(scene, 1.0f / 60);
    EXPECT_FALSE(IsPaused(player->Song()));
    const double level = Level();
    EXPECT_GT(level, 0.1);
    // Once the song is playing, zero-time frames no longer pause it, and its level stays within
    // 1%.
    for (int frame = 0; frame < 10; ++frame)
        SceneFrame(scene, 0.0f);
    EXPECT_FALSE(IsPaused(player->Song())) << "the editor's pause does not pause the song";
    EXPECT_NEAR(Level(), level, 0.01 * level);
}

// Two players of the same song get separate channels, and removing one entity stops only that
// player's channel.
TEST_F(MusicPlayerTest, PlayerTouchesOnlyTheSongItStarted)
{
    AudioPlayer* audio = AudioPlayer::GetInstance();
    EntityList scene;
    scene.Add(MusicEntity("ToneMusic"));
    Entity* second = MusicEntity("ToneMusic");
    second->Name = "Music2";
    scene.Add(second);
    SceneFrame(scene, 1.0f / 60);
    const Sound::Channel first = PlayerOf(scene.FindByName("Music"))->Song();
    const Sound::Channel other = PlayerOf(second)->Song();
    ASSERT_FALSE(first == other);
    ASSERT_TRUE(IsPlaying(first) && IsPlaying(other));

    // Someone else's paused copy of the song stays paused and outlives both players.
    const Sound::Channel foreign = audio->StartSound("ToneMusic", true, 1.0f);
    // The foreign channel was started paused straight through AudioPlayer; the players' updates
    // must leave it paused.
    SceneFrame(scene, 1.0f / 60);
    EXPECT_TRUE(IsPaused(foreign));

    scene.RemoveByName("Music");
    EXPECT_FALSE(IsPlaying(first));
    EXPECT_TRUE(IsPlaying(other)) << "the other player's song plays on";
    scene.RemoveByName("Music2");
    EXPECT_FALSE(IsPlaying(other)) << "no loop is left that nothing can stop";
    EXPECT_TRUE(IsPlaying(foreign));
    // No player owns the foreign channel, so it is stopped by hand before checking that nothing is
    // left playing.
    ASSERT_EQ(Sound::Channel(foreign).Stop(), Sound::Result::Ok);
    Frame(0.0f);
    EXPECT_TRUE(AudioSystem::GetInstance().PlayingChannels.empty());
}

TEST_F(MusicPlayerTest, RestartingTheBehaviourReplacesItsSong)
{
    EntityList scene;
    scene.Add(MusicEntity("ToneMusic"));
    MusicPlayer* player = PlayerOf(scene.FindByName("Music"));
    SceneFrame(scene, 1.0f / 60);
    const Sound::Channel before = player->Song();
    // After this, the next update stops the old channel and starts a new one, leaving exactly one
    // playing channel.
    player->StateCurrent = -1;   // the behaviour enters its state again
    SceneFrame(scene, 1.0f / 60);
    EXPECT_FALSE(IsPlaying(before));
    EXPECT_TRUE(IsPlaying(player->Song()));
    EXPECT_EQ(AudioSystem::GetInstance().PlayingChannels.size(), 1u);
}

TEST_F(MusicPlayerTest, MasterPauseIsNotUndoneByThePlayer)
{
    EntityList scene;
    scene.Add(MusicEntity("ToneMusic"));
    SceneFrame(scene, 1.0f / 60);
    AudioPlayer* audio = AudioPlayer::GetInstance();
    // The player's updates over the next five frames, each with time, must not unpause the master
    // group; the sound comes back only when the group is unpaused.
    ASSERT_TRUE(audio->SetPaused(audio->MasterGroup, true));   // the window lost focus
    for (int frame = 0; frame < 5; ++frame)
        SceneFrame(scene, 1.0f / 60);
    EXPECT_LT(Level(), 1e-6);
    ASSERT_TRUE(audio->SetPaused(audio->MasterGroup, false));
    EXPECT_GT(Level(), 0.1);
}

TEST_F(MusicPlayerTest, NoSongOrAnUnknownSongPlaysNothingQuietly)
{
    std::vector<std::string> requests;
    // The listener records each name passed to StartSound.
    AudioPlayer::GetInstance()->SetListener(
        [&](const std::string& name, bool, float) { requests.push_back(name); });
    TraceCapture trace;
    for (const char* song : {"", "NotASong"})
    {
        EntityList scene;
        scene.Add(MusicEntity(song));
        for (int frame = 0; frame < 3; ++frame)
            SceneFrame(scene, 1.0f / 60);
        // Neither song yields a channel.
        EXPECT_TRUE(PlayerOf(scene.FindByName("Music"))->Song().IsNull()) << song;
    }
    // Over three frames the unknown name is asked for only once, and the empty name never.
    EXPECT_EQ(requests, std::vector<std::string>{"NotASong"}) << "an empty name asks for nothing";
    EXPECT_TRUE(AudioSystem::GetInstance().PlayingChannels.empty());
    // A trace line containing "AUDIO" would mean the failure was reported, which is not expected
    // here.
    EXPECT_FALSE(trace.Contains("AUDIO")) << trace.All();
}

// The win and lose panels lie over a frozen level, and the level's song goes on beneath them as
// beneath every overlay: the verdict cuts only the effects still ringing and sounds its jingle.
TEST_F(MusicPlayerTest, TheLevelsSongPlaysOnBeneathTheWinAndLosePanels)
{
    const struct
    {
        const char* verdict;
        int dead, exited;
        SceneSystem::PauseKind panel;
        const char* jingle;
    } cases[] = {{"won", 0, 5, SceneSystem::WinPause, "Cheer"},
                 {"lost", 6, 0, SceneSystem::LosePause, "Trombone"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.verdict);
        LevelFixture level;
        level.Add({{"Name", "Spawner"},
                   {"Components", {{{"Type", "BehaviorSpawner"}, {"MonkeySpawnCountMax", 10}}}}});
        level.Add({{"Name", "CountBoard"},
                   {"Components", {{{"Type", "BehaviorCountBoard"}, {"DeadMax", 10}, {"ExitMax", 5}}}}});
        const MusicPlayer* player =
            level
                .Add({{"Name", "Music"},
                      {"Components", {{{"Type", "MusicPlayer"}, {"SongName", "ToneMusic"}}}}})
                ->GetComponent<MusicPlayer>();
        // The level's frame runs its entities; the audio frame after it starts the song.
        level.Frame();
        Frame(1.0f / 60);
        const Sound::Channel song = player->Song();
        ASSERT_TRUE(IsPlaying(song));
        const double songLevel = Level();
        // A one-shot effect and a UI click are started directly, so only the verdict can be what
        // stops them.
        const Sound::Channel effect = AudioPlayer::GetInstance()->StartSound("Tone", false, 1.0f);
        const Sound::Channel click = AudioPlayer::GetInstance()->StartSound("ToneUi", false, 1.0f);

        BehaviorCountBoard::DeadCount = c.dead;
        BehaviorCountBoard::ExitedCount = c.exited;
        // The request makes the next level frame judge the counts just set and show the panel for
        // that verdict.
        BehaviorCountBoard::EvaluateRequested = true;
        level.Frame();
        ASSERT_EQ(SceneSystem::GetInstance().PauseShown(), c.panel);
        // The verdict's jingle is started exactly once.
        EXPECT_EQ(level.SoundsNamed(c.jingle), 1u);
        EXPECT_FALSE(IsPlaying(effect)) << "the effects make way for the jingle";
        EXPECT_FALSE(IsPlaying(click));

        // The panel is up: nothing of the level updates any more, and the song plays on.
        for (int frame = 0; frame < 30; ++frame)
            Frame(1.0f / 60);
        // Only audio frames run beneath the panel, and the song keeps playing, unpaused, within 1%
        // of its earlier level.
        EXPECT_TRUE(IsPlaying(song));
        EXPECT_FALSE(IsPaused(song));
        EXPECT_NEAR(Level(), songLevel, 0.01 * songLevel);
    }
}
