#pragma once
// Shared set-up of the song tests: a pool of their own made current, the
// level tables, an open offline mixer, a fake millisecond clock, and
// generated tracks (one sample, a one-note trigger pattern).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FakeRenderer.h"
#include "mixer/MixerApi.h"
#include "mixer/VGlobal.h"
#include "model/SessionList.h"
#include "model/Song.h"

namespace songtest {

// The fake clock the song reads (milliseconds).
extern DWORD g_nowMs;

// A loaded track with its own pool: one 16-bit sample on key 60 and a
// trigger pattern of one note at tick 0 (note-off at tick 479), made at a tempo.
CTrk* MakeTrack(float tempo, const char* name = "loop.trk", BYTE key = 60, double amplitude = 8000);

// "" when a performance's ticks never fall and its one end marker is its
// last event; else what is wrong.
std::string ListOrderFault(CSessionList& list);

class SongTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Loads generated tracks on decks.
    CTrk* LoadOn(int deck, float tempo = 120.0f);
    // Runs the transport one millisecond at a time.
    void Advance(DWORD ms);

    CVGlobal m_pool;
    CVGlobal* m_previous = nullptr;
    std::unique_ptr<CSong> m_song;
};

}  // namespace songtest
