/*
 * Checks three path helpers: ResolveDataPath, which rewrites a leading data folder, however
 * spelled, onto the root SetDataRoot sets and leaves other paths as given; SamePath, which tells
 * whether two spellings lead to one file; and IsPlainFileName, which accepts only a name for a
 * file in its own folder and otherwise says why. The first test changes the process-wide root, so
 * it saves and restores it.
 */
#include "engine/DataPath.h"

#include <gtest/gtest.h>

TEST(DataPath, EverySpellingOfTheDataFolderReachesTheOneRoot)
{
    // The root is process-wide; it is restored at the end so later tests see the one they expect.
    const std::string saved = DataRoot();
    // The root ends in '/', yet the results hold no doubled slash. Only a whole first element
    // "Data" or "data" is rewritten: "Database/x" and "Scenes/A.json" come back unchanged.
    SetDataRoot("/games/zoverav/Data/");
    const struct
    {
        const char* in;
        const char* out;
    } cases[] = {
        {"Data/Scenes/A.json", "/games/zoverav/Data/Scenes/A.json"},
        {"./Data/Levels/debug.json", "/games/zoverav/Data/Levels/debug.json"},
        {"./data/Textures/White.png", "/games/zoverav/Data/Textures/White.png"},
        {"Data\\Scenes\\PauseMenuScene.json", "/games/zoverav/Data/Scenes/PauseMenuScene.json"},
        {"data", "/games/zoverav/Data"},
        {"Database/x", "Database/x"},
        {"/home/u/.local/share/Vostrel/Zoverav/AudioVolume.json",
         "/home/u/.local/share/Vostrel/Zoverav/AudioVolume.json"},
        {"Scenes/A.json", "Scenes/A.json"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResolveDataPath(c.in), c.out) << c.in;
    SetDataRoot(saved);
}

// The scene system, the credits and the editor ask whether a scene is a given one this way.
TEST(DataPath, PathsAreTheSameWhenTheyLeadToTheSameFile)
{
    const struct
    {
        const char* path;
        bool same;   // as "Data/Scenes/MainMenuScene.json"
    } cases[] = {
        {"Data/Scenes/MainMenuScene.json", true},
        {"Data\\Scenes\\MainMenuScene.json", true},
        {"./data/Scenes/MainMenuScene.json", true},
        {"Data//Scenes/./MainMenuScene.json", true},
        {"Data/Levels/../Scenes/MainMenuScene.json", true},
        {"Data/Scenes/mainmenuscene.json", false},   // another file on a case-sensitive disk
        {"Data/Scenes/MainMenuScene.json.bak", false},
        {"Other/Scenes/MainMenuScene.json", false},
        {"MainMenuScene.json", false},
        {"", false},
    };
    for (const auto& c : cases)
    {
        // Both orders are checked, so SamePath must give the same answer whichever path comes
        // first.
        EXPECT_EQ(SamePath(c.path, "Data/Scenes/MainMenuScene.json"), c.same) << c.path;
        EXPECT_EQ(SamePath("Data/Scenes/MainMenuScene.json", c.path), c.same) << c.path;
    }
}

TEST(DataPath, APlainFileNameStaysInItsFolderIsValidUtf8AndHoldsNoControlCharacter)
{
    const struct
    {
        std::string name;
        bool plain;
    } cases[] = {
        {"Crate", true},      {"Level 2.json", true}, {"Kr\xC3\xA1t", true}, {"..hidden", true},
        {"", false},          {".", false},           {"..", false},         {"a/b", false},
        {"a\\b", false},      {"/abs", false},        {"Bad\xC3", false},   // a character cut short
        {"\xC0\xAF", false},                                                // an overlong '/'
        {"Tab\there", false}, {" Crate", false},      {"Crate ", false},     {std::string("a\0b", 3), false},
    };
    for (const auto& c : cases)
    {
        std::string why;
        EXPECT_EQ(IsPlainFileName(c.name, &why), c.plain) << c.name;
        // The reason is empty exactly when the name is accepted; the three-byte case keeps its
        // zero byte inside the string and must be refused.
        EXPECT_EQ(why.empty(), c.plain) << c.name << ": " << why;
    }
}
