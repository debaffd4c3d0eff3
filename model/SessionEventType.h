#pragma once
// The types of the timed performance events, the deck state bits and the
// musical time base they are counted in.
#include "mfc/WinTypes.h"

#ifndef TICKS_PER_BEAT
#define TICKS_PER_BEAT 480
#endif
#ifndef TICKS_PER_BAR
#define TICKS_PER_BAR 1920
#endif

// The type field of a CKorvelEvent. The names stay inside their namespace
// (SessionEventType::Tempo); code that uses many of them opens it.
namespace SessionEvents {
enum SessionEventType : WORD {
    DeckState = 1,       // deck 0-15, state word = DeckStateFlags
    Tempo = 2,           // value = BPM; 0.0 marks the end of the performance
    Pan = 3,             // deck, state word = pan 0-127
    Volume = 4,          // deck, state word = volume 0-100
    Transpose = 5,       // deck, state word = semitones (signed)
    ScratchSetting = 6,  // deck field = setting id 0-17
    ScratchStart = 7,    // deck field = scratch deck 0/1, state word = start parameter
    ScratchRelease = 8,
    ScratchGrab = 9,
    ScratchMove = 10,    // value = signed scratch speed
    Transformer = 11,    // deck field = crossfader side, state word non-zero = on
    Crossfader = 12,     // state word = position 0-200
    MasterGain = 13,     // value = gain 0.0-1.0
    ScratchCut = 14,     // state word 1 on, 0 off
    Reserved15 = 15,
    Reserved16 = 16,
};
}  // namespace SessionEvents
using SessionEvents::SessionEventType;

// The bits of a deck's state word.
enum DeckStateFlags : WORD {
    DeckPlaying = 0x1,
    DeckLatched = 0x2,
    DeckSuspended = 0x4,
    DeckTransposed = 0x8,
    DeckKeyHeld = 0x10,
    DeckLoaded = 0x100,
    DeckSelected = 0x200,
};

// Pan, volume and transpose events carry a deck like the state events.
inline BOOL IsDeckEventType(WORD type) {
    using namespace SessionEvents;
    return type == DeckState || type == Pan || type == Volume || type == Transpose;
}
