#include "game/BroadPhase.h"

#include <cmath>

namespace
{
// Bodies whose pairs are decided by their names alone (they take part in pair tests and are not
// tested against their own name) group by name; every other body is in the last group.
constexpr int GroupBits = 21, SquareBits = 21;
constexpr uint32_t Special = (1u << GroupBits) - 1;   // names numbered this high are treated alike
uint32_t Group(const CollisionBody& b)
{
    return b.paired && !b.sameName ? std::min(b.name, Special) : Special;
}
uint64_t SquareGroup(uint64_t key) { return key & Special; }
uint64_t SquareOnly(uint64_t key) { return key >> GroupBits; }

bool BoxesMeet(const CollisionBody& a, const CollisionBody& b)
{
    return !(a.maxX < b.minX || b.maxX < a.minX || a.maxY < b.minY || b.maxY < a.minY);
}
}   // namespace

// The grid's squares are about two boxes wide. The pairs kept are sorted by the earlier body and
// then the later one: the order in which the list walk visits pairs. Pairs that masks or names
// rule out are never collected: within a square, bodies that pair by name alone meet only the
// other names' groups.
void BroadPhase::Find(std::vector<CollisionBody>& bodies)
{
    unboxed.clear();
    squares.clear();
    close.clear();
    nextClose = 0;
    double extent = 0;
    size_t boxed = 0;
    for (const CollisionBody& b : bodies)
        if (b.hasBox)
            extent += std::max(b.maxX - b.minX, b.maxY - b.minY), ++boxed;
    const double square = boxed > 0 ? std::max(2 * extent / static_cast<double>(boxed), 1e-3) : 1.0;
    // Squares beyond the numbers a key holds share the outermost ones: more pairs to look at
    // out there, never fewer.
    constexpr double limit = (1 << (SquareBits - 1)) - 1;
    const auto squareOf = [&](float v) {
        return static_cast<int64_t>(std::floor(std::clamp(v / square, -limit, limit)));
    };
    constexpr int64_t mostSquares = 64;

    for (uint32_t i = 0; i < bodies.size(); ++i)
    {
        CollisionBody& b = bodies[i];
        if (!b.hasBox)
        {
            unboxed.push_back(i);
            continue;
        }
        const int64_t x0 = squareOf(b.minX), x1 = squareOf(b.maxX), y0 = squareOf(b.minY),
                      y1 = squareOf(b.maxY);
        if ((x1 - x0 + 1) * (y1 - y0 + 1) > mostSquares)
        {
            b.hasBox = false;
            unboxed.push_back(i);
            continue;
        }
        for (int64_t y = y0; y <= y1; ++y)
            for (int64_t x = x0; x <= x1; ++x)
            {
                const uint64_t row = static_cast<uint64_t>(y + (1 << (SquareBits - 1)));
                const uint64_t column = static_cast<uint64_t>(x + (1 << (SquareBits - 1)));
                squares.push_back({(row << SquareBits | column) << GroupBits | Group(b), i});
            }
    }
    std::sort(squares.begin(), squares.end());
    const auto keep = [&](uint32_t p, uint32_t q) {
        const uint32_t i = std::min(p, q), k = std::max(p, q);
        if (BoxesMeet(bodies[i], bodies[k]))
            close.push_back(uint64_t{i} << 32 | k);
    };
    for (size_t run = 0; run < squares.size();)
    {
        size_t end = run + 1;
        while (end < squares.size() && SquareOnly(squares[end].key) == SquareOnly(squares[run].key))
            ++end;
        // Each group of the square against the later groups; the last group (bodies that do not
        // pair by name alone) among itself. A pair with a body of the last group is asked.
        for (size_t group = run; group < end;)
        {
            const uint64_t id = SquareGroup(squares[group].key);
            size_t groupEnd = group + 1;
            while (groupEnd < end && SquareGroup(squares[groupEnd].key) == id)
                ++groupEnd;
            for (size_t p = group; p < groupEnd; ++p)
            {
                const uint32_t a = squares[p].body;
                for (size_t q = id == Special ? p + 1 : groupEnd; q < end; ++q)
                {
                    const uint32_t b = squares[q].body;
                    if (SquareGroup(squares[q].key) != Special || bodies[a].TestedWith(bodies[b]))
                        keep(a, b);
                }
            }
            group = groupEnd;
        }
        run = end;
    }
    std::sort(close.begin(), close.end());
    close.erase(std::unique(close.begin(), close.end()), close.end());
}
