// Players and streams go back to the pool they came from, whichever pool is
// current when they are deleted.
#include <gtest/gtest.h>

#include "PatternSupport.h"
#include "mixer/VGlobal.h"
#include "model/DirectionTrack.h"

namespace {

size_t UsedBlocks(const CVGlobal& pool)
{
    size_t used = 0;
    for (const CPoolChunk& chunk : pool.GetChunks())
        used += chunk.IsFree() ? 0 : 1;
    return used;
}

// Makes a pool current for its lifetime.
class CurrentPool {
public:
    explicit CurrentPool(CVGlobal& pool) : m_saved(g_pCurrentPool) { g_pCurrentPool = &pool; }
    ~CurrentPool() { g_pCurrentPool = m_saved; }

private:
    CVGlobal* m_saved;
};

}  // namespace

TEST(TrackPoolTest, ObjectsReturnToTheirOwnPool)
{
    CVGlobal trackPool;
    trackPool.SetQuiet(TRUE);
    ASSERT_TRUE(trackPool.ReserveMemoryPool(64 * 1024));
    const size_t mainBefore = UsedBlocks(g_MainPool);
    CDirectionTrack* track = nullptr;
    {
        CurrentPool current(trackPool);
        track = new CDirectionTrack;
        ASSERT_NE(track, nullptr);
    }
    EXPECT_EQ(UsedBlocks(trackPool), 2u);  // the player and its pattern stream
    EXPECT_EQ(UsedBlocks(g_MainPool), mainBefore);
    delete track;
    EXPECT_EQ(UsedBlocks(trackPool), 0u);
    EXPECT_EQ(UsedBlocks(g_MainPool), mainBefore);
}

TEST(TrackPoolTest, AFullPoolRefusesNewPlayers)
{
    CVGlobal tiny;
    tiny.SetQuiet(TRUE);
    ASSERT_TRUE(tiny.ReserveMemoryPool(64));
    CurrentPool current(tiny);
    CTrack* track = new CTrack;
    EXPECT_EQ(track, nullptr);
}
