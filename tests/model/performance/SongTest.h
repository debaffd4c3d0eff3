#pragma once
#include "FakeSong.h"
#include "model/SessionList.h"

#include <gtest/gtest.h>

// Tests whose passes look at the song's decks: the fake song is the one the
// performance lists see.
class SongTest : public ::testing::Test {
protected:
    void SetUp() override { g_pSessionSong = &song; }
    void TearDown() override { g_pSessionSong = nullptr; }
    FakeSong song;
};
