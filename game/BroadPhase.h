#pragma once
// The pair search of the collision pass (game/ColliderPass.h, where its rules are): which later
// bodies each body may meet. Boxed bodies are dropped into a uniform grid of squares; a pair of
// them is kept when the boxes share a square, meet and would be tested. A body without a box meets
// every body. It reads the bodies and calls no collider.
#include <algorithm>
#include <cstdint>
#include <vector>

class Collider;
class Entity;
class PixelGrid;

// What the collision pass looks up once per entity: its first collider, its first terrain, its
// name as a number and its collider's mask flags, and, for a line collider on an entity without
// terrain, the box around its segments. Segments change only in Update, so a box holds for the
// whole pass. An entity deleted during the pass loses its pointers here and takes no further part.
struct CollisionBody
{
    Entity* entity;
    Collider* collider;
    PixelGrid* grid;
    uint32_t name;
    bool paired, sameName;
    bool hasBox;
    float minX, minY, maxX, maxY;

    // Whether the pair reaches the collider test: masks and names, as read at the start of the pass.
    bool TestedWith(const CollisionBody& other) const
    {
        return (paired || other.paired) && (sameName || other.sameName || name != other.name);
    }
};

class BroadPhase
{
public:
    // Keeps the pairs of boxes that may touch. A box far larger than the others (a world bound)
    // would fill many squares; it loses its box here and meets everyone.
    void Find(std::vector<CollisionBody>& bodies);
    // Calls visit(k) for every later body k that body i may meet, in list order: every later body
    // when i has no box, else its close pairs merged with every body that has none. Asked for each
    // body in list order after Find.
    template <class Visit>
    void ForEachLater(const std::vector<CollisionBody>& bodies, uint32_t i, Visit&& visit);

private:
    // A body in one grid square: the square's row and column and the group the body pairs by
    // (see Group) packed into one number, high bits first, so that sorting by it gathers each
    // square's bodies group by group.
    struct SquareEntry
    {
        uint64_t key;
        uint32_t body;
        bool operator<(const SquareEntry& o) const { return key < o.key; }
    };

    std::vector<SquareEntry> squares;   // every square a box covers
    std::vector<uint32_t> unboxed;      // bodies without a box, in list order: paired with everyone
    std::vector<uint64_t> close;        // (i << 32 | k), i < k: boxed pairs that may be tested, sorted
    size_t nextClose = 0;               // the first close pair ForEachLater has not passed
};

template <class Visit>
void BroadPhase::ForEachLater(const std::vector<CollisionBody>& bodies, uint32_t i, Visit&& visit)
{
    if (!bodies[i].hasBox)
    {
        for (size_t k = i + 1; k < bodies.size(); ++k)
            visit(k);
        return;
    }
    auto other = std::upper_bound(unboxed.begin(), unboxed.end(), i);
    while (nextClose < close.size() && (close[nextClose] >> 32) < i)
        ++nextClose;
    for (;;)
    {
        const bool haveClose = nextClose < close.size() && (close[nextClose] >> 32) == i;
        const bool haveOther = other != unboxed.end();
        if (!haveClose && !haveOther)
            break;
        const uint32_t closeK =
            haveClose ? static_cast<uint32_t>(close[nextClose] & 0xFFFFFFFFu) : UINT32_MAX;
        const uint32_t otherK = haveOther ? *other : UINT32_MAX;
        if (closeK < otherK)
            ++nextClose;
        else
            ++other;
        visit(std::min(closeK, otherK));
    }
}
