// A recorded performance as the mix file stores it, read into a list, then
// timed, played into a stand-in song and edited: cut and pasted back,
// cleaned up, ramped and quantized.
//
// Input: the list's record (the events as an object list, then the version word).
#include <cstdint>

#include "mfc/Afx.h"
#include "model/SessionList.h"
#include "tests/model/performance/FakeSong.h"

namespace {

struct OwnedList : CSessionList {
    ~OwnedList() override { Clear(); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FakeSong song;
    for (int deck = 0; deck < 16; deck += 3) song.Load(deck, WORD(0x100 | (deck & 1)));
    g_pSessionSong = &song;
    OwnedList list, cut;
    try {
        CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
        CArchive ar(&file, CArchive::load, 512);
        list.Serialize(ar);
    } catch (CException* e) {
        e->Delete();
    }
    const DWORD end = list.GetEndTick();
    list.TickToMilliseconds(end / 2);
    list.GetRenderSize(120.0f, 44100, 2, 1);
    list.SeekTick(0);
    list.PlayUntil(song, end, 32767);
    list.ApplyStateAt(song, end / 3);
    list.CutRange(16, &cut, end / 4, end / 2);
    list.PasteAt(16, &cut, end / 4, end / 2, 1);
    list.CleanUpStateEvents(16);
    if (list.GetCount() < 2000) {
        list.RampVolume(3, 0, end / 2, -128, 40);
        list.RampTranspose(16, end / 4, end, 0, 5);
        list.RampTempo(0, end / 2, 100.0f, 110.0f);
    }
    list.Quantize(16, 0, end, 480);
    list.SeekTick(end / 2);
    list.PlayUntil(song, end + 20, 100);
    g_pSessionSong = nullptr;
    return 0;
}
