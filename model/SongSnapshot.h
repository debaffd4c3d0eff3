#pragma once
// The song's 148-value state record: what a snapshot key stores and
// recalls, what the renderer draws the track lights from, and what the mix
// file keeps twelve of.
#include "mfc/WinTypes.h"

struct SongSnapshot {
    static constexpr int kValues = 148;
    // Indexes of the record.
    enum : int {
        kExtraPlayState = 32,
        kCurrentDeck = 33,
        kTransposeActive = 34,
        kTransposeEnabled = 35,
        kTransposeKeyHeld = 36,
        kLockActive = 37,
        kLockModeOn = 38,
        kLockMode = 39,
        kHoldActive = 40,
        kHoldLatched = 41,
        kHoldHeld = 42,
        kLatchKeyHeld = 43,
        kVolumes = 44,
        kPans = 76,
        kTransposes = 108,
        kTempo = 140,
        kCrossfader = 143,
        kLeftTransformer = 144,
        kRightTransformer = 145,
        kLatchKey2Held = 146,
        kLatchKey3Held = 147,
    };

    // Slot of a deck in the three per-deck arrays: decks 0-7 sit at 16-23,
    // decks 8-15 at 0-7.
    static int Slot(int deck) { return deck < 8 ? deck + 16 : deck - 8; }

    SHORT values[kValues] = {};
    // The tempo as it was stored (the record keeps it in whole BPM; the
    // mix file keeps only the record): what hold-all and a scratch's mute
    // give back.
    float exactTempo = 0.0f;
};
