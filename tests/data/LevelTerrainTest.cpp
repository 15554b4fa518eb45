// Every terrain picture of the data folder loads into a grid with its own materials file (the
// file of the same name, else the debug materials), and every colour painted in it is one of
// those materials: a colour no material claims would silently become an empty cell, a hole the
// bots fall through.
#include "engine/DataPath.h"
#include "game/PixelGrid.h"
#include "graphics/Image.h"
#include "tests/common/TraceCapture.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace fs = std::filesystem;

TEST(LevelTerrain, EveryPaintedColourIsAMaterialOfItsPalette)
{
    int pictures = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(DataRoot() + "/Levels"))
    {
        if (entry.path().extension() != ".png")
            continue;
        ++pictures;
        const std::string source = entry.path().stem().string();
        const std::string palette =
            fs::exists(entry.path().parent_path() / (source + ".json")) ? source : "debug";
        SCOPED_TRACE(source + " with the materials " + palette);

        PixelGrid grid;
        TraceCapture trace;
        grid.Read({{"Source", source}, {"palette", palette}});
        EXPECT_TRUE(trace.lines.empty()) << trace.All();
        // The grid lets its picture's pixels go once read: decode the picture again here.
        const Image picture("Levels/", source + ".png");
        ASSERT_TRUE(picture.IsLoaded()) << picture.Reason();
        EXPECT_EQ(picture.channels, 4) << "terrain pictures are RGBA";

        const std::string rgba = picture.ToRgba(false);
        std::map<uint32_t, int> unclaimed;   // colour -> cells painted with it
        for (size_t i = 0; i + 3 < rgba.size(); i += 4)
        {
            const auto byte = [&](size_t k) { return static_cast<uint8_t>(rgba[i + k]); };
            if (byte(3) == 0)
                continue;   // transparent: air
            const uint32_t colour = PixelGrid::PackColour(byte(0), byte(1), byte(2), byte(3));
            if (!grid.ColourToMaterial.count(colour))
                ++unclaimed[colour];
        }
        for (const auto& [colour, cells] : unclaimed)
            ADD_FAILURE() << std::hex << "colour 0x" << colour << std::dec << " (" << cells
                          << " cells) is no material of " << palette;
    }
    EXPECT_GT(pictures, 0);
}

// A material that kills must not pass for the ground beside it: wherever a lethal cell touches a
// safe one in a level's picture, their colours stand well apart (as the water, spikes, acid and
// lava of the levels do from their rock), so a player sees the danger before a bot walks in.
TEST(LevelTerrain, LethalCellsStandApartFromTheSafeTerrainTheyTouch)
{
    constexpr double MinDistance = 90;   // between two RGB colours, 0 to 255 a channel
    const auto distance = [](uint32_t a, uint32_t b) {
        double sum = 0;
        for (int shift : {24, 16, 8})
        {
            const double d = double(a >> shift & 0xFF) - double(b >> shift & 0xFF);
            sum += d * d;
        }
        return std::sqrt(sum);
    };
    for (int level = 1; fs::exists(DataRoot() + "/Levels/Level" + std::to_string(level) + ".png"); ++level)
    {
        const std::string source = "Level" + std::to_string(level);
        SCOPED_TRACE(source);
        PixelGrid grid;
        grid.Read({{"Source", source}, {"palette", source}});
        ASSERT_GT(grid.Width, 0);
        int lethalCells = 0;
        std::map<std::pair<uint32_t, uint32_t>, int> tooClose;   // lethal, safe colour -> borders
        for (int y = 0; y < grid.Height; ++y)
            for (int x = 0; x < grid.Width; ++x)
            {
                const PixelGrid::Material& own = grid.MaterialAt(x, y);
                if (!own.lethal)
                    continue;
                ++lethalCells;
                for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                {
                    const uint8_t next = grid.GetCell(x + dx, y + dy);
                    const PixelGrid::Material& other = grid.MaterialTable[next];
                    if (next != PixelGrid::Empty && !other.lethal &&
                        distance(own.colour, other.colour) < MinDistance)
                        ++tooClose[{own.colour, other.colour}];
                }
            }
        EXPECT_GT(lethalCells, 0) << "every level has a danger to avoid";
        for (const auto& [pair, borders] : tooClose)
            ADD_FAILURE() << std::hex << "lethal 0x" << pair.first << " beside safe 0x" << pair.second
                          << std::dec << " (" << borders << " borders) is only "
                          << distance(pair.first, pair.second) << " apart";
    }
}
