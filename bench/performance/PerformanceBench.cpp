// How long the performance editor's passes take on long performances: an
// hour at 120 BPM is 28,800 beats; the lists hold one or two events a beat
// over 16 decks (28,800 and 57,600 events). Every pass must finish at once.
#include <memory>

#include "bench/common/BenchTiming.h"
#include "model/SessionList.h"

namespace {

// Deck events spread over 16 decks, one state event every 32 events, and
// the end marker; `events` events in all.
void FillPerformance(CSessionList& list, int events)
{
    list.AddTail(new CKorvelEvent(0, SessionEventType::Tempo, 120.0));
    for (int d = 0; d < 16; ++d)
        list.AddTail(new CKorvelEvent(0, SessionEventType::DeckState, WORD(d), WORD(0x101)));
    for (int i = 0; i < events; ++i) {
        const DWORD tick = 240 + DWORD(i) * 240 / 2;
        const WORD deck = WORD(i % 16);
        if (i % 32 == 0)
            list.AddTail(new CKorvelEvent(tick, SessionEventType::DeckState, deck, WORD(0x101 | (i & 2))));
        else
            list.AddTail(new CKorvelEvent(tick, SessionEventType::Volume, deck, WORD(i % 100)));
    }
    list.AppendEndMarker();
}

struct OwnedList : CSessionList {
    ~OwnedList() override { Clear(); }
};

void RunPass(benchmark::State& state, void (*pass)(CSessionList& list, CSessionList& clip, DWORD end))
{
    const int events = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto list = std::make_unique<OwnedList>();
        auto clip = std::make_unique<OwnedList>();
        FillPerformance(*list, events);
        const DWORD end = list->GetEndTick();
        state.ResumeTiming();
        pass(*list, *clip, end);
        benchmark::DoNotOptimize(list->GetCount());
        state.PauseTiming();
        list.reset();
        clip.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * events);
}

// A close-gap cut of 10 ticks near the start of every deck: the rest of the
// list moves up.
void BM_CutClosingGap(benchmark::State& state)
{
    RunPass(state, [](CSessionList& list, CSessionList& clip, DWORD) {
        list.CutRangeClosingGap(CSessionList::kAllDecks, &clip, 1000, 1009);
    });
}

// A copy of the whole performance.
void BM_CopyAll(benchmark::State& state)
{
    RunPass(state, [](CSessionList& list, CSessionList& clip, DWORD end) {
        list.CopyRangeKeepTimes(CSessionList::kAllDecks, &clip, 0, end);
    });
}

// Every event of deck 3 from tick 1000 on moved a beat later.
void BM_ShiftDeck(benchmark::State& state)
{
    RunPass(state, [](CSessionList& list, CSessionList&, DWORD) { list.ShiftDeckEvents(3, 1000, 480); });
}

// Insert-paste of a copied bar onto all decks.
void BM_InsertPaste(benchmark::State& state)
{
    RunPass(state, [](CSessionList& list, CSessionList& clip, DWORD) {
        list.CopyRangeKeepTimes(CSessionList::kAllDecks, &clip, 1920, 3839);
        list.PasteAt(CSessionList::kAllDecks, &clip, 1920, 3839, 1);
    });
}

// The whole performance quantized to sixteenths.
void BM_Quantize(benchmark::State& state)
{
    RunPass(state, [](CSessionList& list, CSessionList&, DWORD end) {
        list.Quantize(CSessionList::kAllDecks, 0, end, 120);
    });
}

}  // namespace

BENCHMARK(BM_CutClosingGap)->Arg(28800)->Arg(57600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyAll)->Arg(28800)->Arg(57600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShiftDeck)->Arg(28800)->Arg(57600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertPaste)->Arg(28800)->Arg(57600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Quantize)->Arg(28800)->Arg(57600)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
