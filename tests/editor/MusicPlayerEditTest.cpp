// The music player from the editor, with sound: its song chosen among the registry's music, and
// a player deleted from the outliner stopping only the song it started itself.
#include "audio/AudioPlayer.h"
#include "audio/AudioSystem.h"
#include "editor/EditorPanels.h"
#include "editor/EditorPanels_Shared.h"
#include "editor/EditorState.h"
#include "game/MusicPlayer.h"
#include "scene/Entity.h"
#include "scene/SceneSystem.h"
#include "scene/Selection.h"
#include "tests/audio/OfflineAudioTest.h"
#include "tests/common/HeadlessImGui.h"
#include "tests/common/QuietStdout.h"
#include "tests/editor/EditorFixture.h"

using namespace AudioTestKit;

namespace
{
// Gives every test a fresh scene holding two entities, "Music" and "Music2", whose players both
// name the song "ToneMusic", with the editor columns drawn headlessly over it.
class MusicPlayerEditTest : public OfflineAudioTest
{
protected:
    // The audio base is set up before the scene, so the players have a running audio system when
    // their songs start. Both players share one song name, which lets a test tell a player's own
    // song apart from an equal one.
    void SetUp() override
    {
        OfflineAudioTest::SetUp();
        // Every headless UI frame draws the editor columns in the window named by Host, which the
        // panel lookups below search.
        ui.body = [] { DrawEditorColumns(Host); };
        SceneSystem::GetInstance().UseSceneForTest(std::make_unique<MainScene>());
        for (const char* name : {"Music", "Music2"})
            Scene().AddEntity(Entity::CreateFromJSON(json::parse(std::string(R"({"Name": ")") + name +
                                                                 R"(", "Components": [
                {"Type": "MusicPlayer", "SongName": "ToneMusic"}]})")));
    }
    // Teardown runs in the reverse of SetUp's order: editor state first, then the scene, then the
    // audio base.
    void TearDown() override
    {
        ResetEditorState();
        SceneSystem::GetInstance().UseSceneForTest(nullptr);
        OfflineAudioTest::TearDown();
    }

    static MainScene& Scene() { return *SceneSystem::GetInstance().CurrentScene(); }
    // Returns null when no entity has that name or the entity has no MusicPlayer.
    static MusicPlayer* Player(const std::string& name)
    {
        Entity* entity = Scene().entities.FindByName(name);
        return entity ? entity->GetComponent<MusicPlayer>() : nullptr;
    }
    // Entities update before the audio frame with the same 1/60 s step, so the first call after
    // SetUp is the one that starts both players' songs.
    void SceneFrame()
    {
        Scene().entities.Update(1.0f / 60);
        Frame(1.0f / 60);
    }

    static constexpr const char* Host = "Editor Columns";
    static ImGuiWindow* Outliner() { return HeadlessImGui::ChildWindow(Host, "OutlinerPanel"); }
    static ImGuiWindow* Inspector() { return HeadlessImGui::ChildWindow(Host, "InspectorPanel"); }

    QuietStdout quiet;
    HeadlessImGui ui;
};
}   // namespace

TEST_F(MusicPlayerEditTest, ADeletedPlayerStopsOnlyTheSongItStarted)
{
    SceneFrame();
    const Sound::Channel first = Player("Music")->Song();
    const Sound::Channel second = Player("Music2")->Song();
    // A third channel plays the same song but is started outside any player, so a delete must not
    // stop it just because the name matches.
    const Sound::Channel foreign = AudioPlayer::GetInstance()->StartSound("ToneMusic", true, 1.0f);
    // A second frame lets the directly started channel play before all three are checked.
    SceneFrame();
    ASSERT_TRUE(IsPlaying(first) && IsPlaying(second) && IsPlaying(foreign));

    // The outliner rows exist only after a UI frame, so one is drawn before any click.
    ui.Frame();
    // Button 1 is Dear ImGui's right button, which opens the row's context popup on the first row.
    ASSERT_TRUE(ui.ClickItem(Outliner(), {0, "Music##row"}, 1));
    ASSERT_NE(HeadlessImGui::TopPopup(), nullptr);
    ASSERT_TRUE(ui.ClickItem(HeadlessImGui::TopPopup(), {"Delete"}));
    EXPECT_EQ(Scene().entities.FindByName("Music"), nullptr);
    EXPECT_FALSE(IsPlaying(first));
    EXPECT_TRUE(IsPlaying(second)) << "another player's song of the same name plays on";
    EXPECT_TRUE(IsPlaying(foreign)) << "a song someone else started plays on";
    // The foreign channel is stopped here, since no player owns it.
    ASSERT_EQ(Sound::Channel(foreign).Stop(), Sound::Result::Ok);
}

TEST_F(MusicPlayerEditTest, TheSongIsChosenAmongTheRegistrysMusicAndTakenAtTheNextStart)
{
    SceneFrame();
    MusicPlayer* player = Player("Music2");
    const Sound::Channel playing = player->Song();
    // The name is cleared so that choosing "ToneMusic" below is a visible change.
    player->SongName.clear();
    ui.Frame();
    ASSERT_TRUE(ui.ClickItem(Outliner(), {1, "Music2##row"}));
    ImGuiWindow* inspector = Inspector();
    ASSERT_TRUE(ui.Open(inspector, {"Behaviors"}));
    // The ids carry each sound's registry index: Tone is 0, ToneUi 1 and ToneMusic 2, and only the
    // music entry is offered.
    EXPECT_FALSE(ui.ItemRect(inspector, {0, "Tone"})) << "effects are no songs";
    EXPECT_FALSE(ui.ItemRect(inspector, {1, "ToneUi"}));
    ASSERT_TRUE(ui.ClickItem(inspector, {2, "ToneMusic"}));
    EXPECT_EQ(player->SongName, "ToneMusic");
    EXPECT_EQ(SelectedSongIndex, 2);
    EXPECT_TRUE(HasUnsavedChanges);
    // Choosing a song only rewrites SongName; the channel already playing stays the same until the
    // player next starts.
    EXPECT_TRUE(player->Song() == playing) << "the song playing is not changed";

    ASSERT_TRUE(ui.EnterText(inspector, {"Volume", ""}, "0.25"));
    EXPECT_FLOAT_EQ(player->Volume, 0.25f);
}

// A music player beside another behaviour is edited through its saved fields; an edit read back
// into it keeps its song going, unless the edit chose another song.
TEST_F(MusicPlayerEditTest, AFieldEditRestartsTheSongOnlyWhenTheSongChanged)
{
    struct Case
    {
        // For a player at component index 1, the full path becomes {1, "Volume", "Volume"}.
        std::vector<HeadlessImGui::IdPart> field;   // below the component's own id
        const char* value;
        bool restarts;
        const char* song;   // played after the edit
    };
    // Rewriting the same song name must not restart the song, while picking "Tone" must.
    const Case cases[] = {
        {{"Volume", "Volume"}, "0.25", false, "ToneMusic"},
        {{"SongName", "SongName"}, "ToneMusic", false, "ToneMusic"},
        {{"SongName", "SongName"}, "Tone", true, "Tone"},
    };
    for (const Case& c : cases)
    {
        // Each case gets its own entity name, for example "BoardTone", so the lookups never find
        // an earlier case's entity.
        const std::string name = std::string("Board") + c.value;
        SCOPED_TRACE(name);
        Entity* entity = Entity::CreateFromJSON(json::parse(R"({"Name": ")" + name + R"(", "Components": [
            {"Type": "BehaviorCountBoard"}, {"Type": "MusicPlayer", "SongName": "ToneMusic"}]})"));
        ASSERT_NE(entity, nullptr);
        Scene().AddEntity(entity);
        MusicPlayer* player = Player(name);
        SceneFrame();
        const Sound::Channel before = player->Song();
        ASSERT_TRUE(IsPlaying(before));

        SelectEntity(entity);
        ui.Frame();
        // The player's position among the entity's components is found by pointer, because the
        // inspector's ids begin with that index.
        const auto at = std::find(entity->components.begin(), entity->components.end(), player);
        const int index = static_cast<int>(at - entity->components.begin());
        std::vector<HeadlessImGui::IdPart> field{index};
        field.insert(field.end(), c.field.begin(), c.field.end());
        ASSERT_TRUE(ui.Open(Inspector(), {index, "MusicPlayer##other"}));
        ASSERT_TRUE(ui.EnterValue(Inspector(), field, c.value));
        // Two scene frames run before the checks, so any restart has already happened when they
        // look at the song.
        SceneFrame();
        SceneFrame();

        EXPECT_TRUE(HasUnsavedChanges);
        EXPECT_EQ(player->SongName, c.song);
        EXPECT_EQ(!(player->Song() == before), c.restarts) << "the song was started again";
        EXPECT_EQ(IsPlaying(before), !c.restarts);
        EXPECT_TRUE(IsPlaying(player->Song()));
        // Clearing the selection and the unsaved flag lets the next case start from the same
        // state.
        SelectEntity(nullptr);
        HasUnsavedChanges = false;
    }
}
