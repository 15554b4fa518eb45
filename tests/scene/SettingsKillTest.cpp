// The settings files survive the game being killed at any moment of saving them: after each
// kill every file is whole and holds what one save or the other wrote (never a mix, never
// nothing), and the temporary file a killed save leaves behind is gone after the next save. The
// saving process is stopped at each point of each file's write in turn and killed there.
#include "engine/JsonFile.h"
#include "scene/LevelProgress.h"
#include "scene/SceneSystem.h"
#include "tests/common/SceneFlowFixture.h"
#include "tests/common/TempFolder.h"

#include <array>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
struct Settings
{
    std::array<std::optional<float>, 4> volumes;
    std::vector<int> levels;
};
const Settings First = {{0.25f, 0.5f, 0.75f, 1.0f}, {1, 2}};
const Settings Second = {{1.0f, 0.0f, 0.5f, 0.125f}, {1, 2, 3, 4, 5}};
const char* const Files[] = {"AudioVolume.json", "LevelCompleted.json"};

// Through the game's own save at exit; no sound group answers here, so the volumes saved are the
// ones held as read from the file.
void Save(const Settings& settings)
{
    SceneSystem::GetInstance().SetLoadedVolumesForTest(settings.volumes);
    LevelCompleted = settings.levels;
    SceneSystem::GetInstance().SaveSettings();
}

// Where a save stops in the child: at the stopAt-th write step it passes, after saying which
// step that is on the pipe, until it is killed.
int stopAt = 0;
int stepsPassed = 0;
int stoppedPipe = -1;
void StopAtChosenStep(JsonWriteStep step)
{
    if (stepsPassed++ != stopAt)
        return;
    const char said = static_cast<char>(step);
    if (::write(stoppedPipe, &said, 1) != 1)
        ::_exit(1);
    for (;;)
        ::pause();
}
constexpr int StepsPerFile = static_cast<int>(JsonWriteStep::Renamed) + 1;

std::vector<std::string> FolderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename() != "Zoverav.log")
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
}   // namespace

TEST(SettingsKillTest, AKilledSaveLeavesEachFileWholeAndTheNextSaveLeavesNoTemporaryFile)
{
    // A process killed loses nothing of what it handed the system, on any file system: on one in
    // memory, where flushing to the disk costs nothing, the kills take a second rather than ten.
    const bool inMemory = std::filesystem::is_directory("/dev/shm") && ::access("/dev/shm", W_OK) == 0;
    const ScopedEnv temporaryFolder("TMPDIR", inMemory ? "/dev/shm" : std::getenv("TMPDIR"));
    SceneFlowFixture flow;
    const std::string folder = flow.SettingsFolder();
    const std::vector<std::string> settled = {Files[0], Files[1]};
    // What each file holds after each save.
    std::array<std::array<std::string, 2>, 2> saved;
    for (int s = 0; s < 2; ++s)
    {
        Save(s == 0 ? First : Second);
        for (int f = 0; f < 2; ++f)
            saved[f][s] = TempFolder::ReadFile(folder + "/" + Files[f]);
    }
    ASSERT_NE(saved[0][0], saved[0][1]);
    ASSERT_NE(saved[1][0], saved[1][1]);

    // Kill k stops the save of state k % 2 over the other at write step (k / 2) % 8: each step
    // of each file's write, from either state to the other, many times over.
    int killedMidWrite = 0;
    constexpr int Kills = 200;
    for (int kill = 0; kill < Kills && !HasFailure(); ++kill)
    {
        const int now = kill % 2, before = 1 - now;
        const int step = kill / 2 % (2 * StepsPerFile);
        const int stoppedFile = step / StepsPerFile;
        const auto stoppedAt = static_cast<JsonWriteStep>(step % StepsPerFile);
        int stopped[2];
        ASSERT_EQ(::pipe(stopped), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            ::close(stopped[0]);
            stopAt = step;
            stoppedPipe = stopped[1];
            OnJsonWriteStep = StopAtChosenStep;
            Save(now == 0 ? First : Second);
            ::_exit(1);   // the save ended without passing the step
        }
        ::close(stopped[1]);
        char said = -1;
        const bool reached = ::read(stopped[0], &said, 1) == 1;
        ::close(stopped[0]);
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(reached) << "the saving child never reached write step " << step;
        ASSERT_EQ(said, static_cast<char>(stoppedAt));
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child ended before it was killed";

        for (int f = 0; f < 2; ++f)
        {
            const std::string text = TempFolder::ReadFile(folder + "/" + Files[f]);
            EXPECT_TRUE(text == saved[f][0] || text == saved[f][1])
                << Files[f] << " after kill " << kill << ":\n"
                << text;
            // Until its rename a file is the old one; from then on the new one.
            const bool renamed = f < stoppedFile || (f == stoppedFile && stoppedAt == JsonWriteStep::Renamed);
            EXPECT_EQ(text, saved[f][renamed ? now : before]) << Files[f] << " after kill " << kill;
        }
        // A kill after the temporary file is made and before its rename leaves it behind.
        const bool midWrite = stoppedAt != JsonWriteStep::Renamed;
        EXPECT_EQ(FolderEntries(folder) != settled, midWrite) << "after kill " << kill;
        killedMidWrite += midWrite;
        Save(now == 0 ? First : Second);
        EXPECT_EQ(FolderEntries(folder), settled) << "after the save that followed kill " << kill;
    }
    std::cout << killedMidWrite << " of " << Kills << " kills landed while a file was being written\n";
}
