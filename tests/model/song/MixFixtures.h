#pragma once
// Mix documents of every version the reader takes, written from their
// layout with the records' own writers: the song tests read them and the
// fuzz target starts from them.
#include <functional>
#include <vector>

#include "mfc/WinTypes.h"

class CArchive;
class CTrk;

namespace mixfixtures {

// The bytes a store into a fresh archive gives.
std::vector<BYTE> Stored(const std::function<void(CArchive&)>& store);

// A document of version 2-35 or 100: one track on deck 0 ("a.trk" in
// C:\T\, volume 33, pan 22, a loop of 960 ticks), the rest empty; tempo
// 100; the snapshots' tempo 97 and, in the older snapshot form, deck 0's
// volume 55. extraValue is version 32's extra deck word; version 100
// carries `embedded` as deck 0's track and, when given, `embeddedSecond` as
// deck 1's (stored into the same archive, after deck 0's).
std::vector<BYTE> OldMix(WORD versionWord, DWORD extraValue = 0, CTrk* embedded = nullptr,
                         CTrk* embeddedSecond = nullptr);

// Where the parts of a legacy document (versions 1 and 9) come from.
struct LegacyLayout {
    // Deck 0 "Groove" plays key 60 on channel 0, deck 1 (an unnamed part)
    // key 62 on channel 1, deck 2 "Twin" key 60 on channel 0 too; the
    // extra part (a new trigger part, on channel 0) plays key 64. Samples:
    // key 60 on channel 0, 62 on 1, 64 on 0, and 70 on 9, which nothing plays.
    // A picture whose image is damaged (-1: none) stops the reader there.
    int damagedPicture = -1;
    // The sample array holds a pattern player instead of its second sample.
    bool foreignSample = false;
    // The sample array names its first sample again in place of its second.
    bool repeatedSample = false;
};
std::vector<BYTE> LegacyMix(WORD versionWord, const LegacyLayout& layout = LegacyLayout());

}  // namespace mixfixtures
