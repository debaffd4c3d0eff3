// Every editing pass over many random performances, under the sanitizers:
// no pass reads out of bounds on deck numbers or values from a damaged file,
// and the passes that own the end marker leave the list sorted with one
// marker behind its last event: every pass, ramps, quantize and merge
// included, leaves the list in tick order.
#include "model/SessionList.h"

#include "FakeSong.h"
#include "ListText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace list_text;

namespace {

// A tempo and a crossfader at tick 0, as every recording starts, then
// random events: any type, decks beyond 16 now and then, NaN values.
void RandomPerformance(CSessionList& list, std::mt19937& r) {
    list.AddTail(new CKorvelEvent(0, 2, 0, 120.0));
    list.AddTail(new CKorvelEvent(0, 12, 0, WORD(100)));
    DWORD tick = 0;
    for (int i = int(r() % 40); i > 0; --i) {
        tick += r() % 300;
        const WORD type = WORD(r() % 18);
        const WORD deck = WORD(r() % 5 == 0 ? r() % 40 : r() % 16);
        const double value = r() % 7 == 0 ? NAN : double(int(r() % 400) - 100);
        const bool real = type == 2 || type == 10 || type == 13;
        list.AddTail(real ? new CKorvelEvent(tick, type, deck, value) : new CKorvelEvent(tick, type, deck, WORD(r())));
    }
    list.AppendEndMarker();
}

std::string MarkerFault(const CSessionList& list) {
    DWORD previous = 0;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const CKorvelEvent* e = static_cast<const CKorvelEvent*>(list.GetNext(pos));
        if (e->GetTime() < previous) return "out of order";
        previous = e->GetTime();
        if (e->IsEndMarker() && pos) return "end marker before the last event";
    }
    return "";
}

}  // namespace

TEST(SessionEditRandom, PassesKeepOneEndMarkerBehindTheLastEvent) {
    std::mt19937 r(7);
    for (int round = 0; round < 4000 && !HasFailure(); ++round) {
        FakeSong song;
        for (int d = 0; d < 16; ++d)
            if (r() % 2) song.Load(d, WORD(0x100 | (r() % 2)));
        g_pSessionSong = &song;
        OwnedList list, destination, source;
        RandomPerformance(list, r);
        RandomPerformance(source, r);
        const std::string before = Text(list);
        const int pass = int(r() % 14);
        const DWORD from = r() % 6000, to = from + r() % 3000;
        const int deck = int(r() % 17);
        DeckFlags flags;
        for (SHORT& f : flags) f = SHORT(r() % 3);
        switch (pass) {
        case 0: list.ExtractRange(deck, &destination, from, to, r() % 2, r() % 2, r() % 2); break;
        case 1: list.ExtractRangeForDecks(flags, &destination, from, to, r() % 2, r() % 2, r() % 2); break;
        case 2: list.PasteAt(deck, &source, from, to, r() % 2); break;
        case 3: list.PasteDecksAt(flags, &source, from, to, r() % 2); break;
        case 4: list.ReplaceRange(deck, &source, from, to); break;
        case 5: list.RampVolume(deck, from, to, (signed char)(r() % 256), (signed char)(r() % 256)); break;
        case 6: list.RampPan(deck, from, to, -128, (signed char)(r() % 256)); break;
        case 7: list.RampTranspose(deck, from, to, SHORT(int(r() % 40) - 20), r() % 3 ? SHORT(int(r() % 40) - 20) : 128); break;
        case 8: list.RampTempo(from, to, float(r() % 300) / 2.0f, float(r() % 300) / 2.0f); break;
        case 9: list.DeleteTypeRange(deck, from, to, WORD(r() % 18)); break;
        case 10: list.DeleteScratchRange(from, to); break;
        case 11: list.CleanUpStateEvents(deck); break;
        case 12: list.Quantize(deck, from, to, 1 + r() % 1920); break;
        case 13: list.MergeFrom(deck, &source, from); break;
        }
        EXPECT_EQ(MarkerFault(list), "") << "pass " << pass << " deck " << deck << " " << from << ".." << to
                                         << "\nbefore: " << before << "\nafter:  " << Text(list);
        list.SeekTick(0);
        for (DWORD tick = 0; tick < 20000 && list.GetCurrent(); tick += 97) list.PlayUntil(song, tick, 5);
        list.TickToMilliseconds(r());
        list.GetLengthSeconds(120.0f);
        g_pSessionSong = nullptr;
    }
}
