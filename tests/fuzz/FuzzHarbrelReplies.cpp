// The personal-page wizard's readings of what the web service answers: the
// colour schemes, the tab kinds, a stored custom tab, the slot
// configuration, the song list and the artist profile.
//
// Input: the first byte is the slot count the song list is read for (as a
// signed number, times four); the rest is the reply, given to every reader.
#include <cmath>
#include <cstdint>
#include <string>

#include "farsend/ArtistInfo.h"
#include "farsend/Categories.h"
#include "farsend/SchemeList.h"
#include "farsend/SlotList.h"
#include "farsend/TabData.h"

namespace {

void Check(bool holds) {
    if (!holds) __builtin_trap();
}

void ReadSchemes(const CString& reply) {
    int asked = 0;
    const auto names = ReadSchemeList(reply, [&](int index, const CString& file) {
        Check(index == asked++ && index < kMaxSchemes);
        return file.GetLength() % 7 != 0;  // some previews do not load
    });
    Check(names.size() <= (size_t)kMaxSchemes && names.size() <= (size_t)asked);
}

void ReadSlots(const CString& reply, int slotCount) {
    const SlotConfiguration config = ReadSlotConfiguration(reply);
    Check(config.slotCount >= 0 && config.slotCount <= kMaxSlots);
    Check(std::isfinite(config.limit) && config.limit >= 0);
    SlotTable slots;
    const int read = ReadSongList(reply, slotCount, slots);
    Check(read >= 0 && read <= kMaxSlots && read <= (slotCount < 0 ? 0 : slotCount));
    for (int i = 0; i < kMaxSlots; ++i) {
        const SlotRecord& slot = slots[(size_t)i];
        Check(slot.firstSize >= 0 && slot.secondSize >= 0);
        Check(slot.empty == (slot.Size() == 0));
        (void)SlotLine(i, slot);
    }
    Check(TotalUsage(slots, slotCount) >= 0);
    const int first = FirstEmptySlot(slots, slotCount);
    Check(first >= 0 && first < kMaxSlots);
}

// A tab read back, sent and read again keeps its name and contents.
void ReadTab(const CString& reply) {
    const auto tab = ReadTabData(reply);
    if (!tab) return;
    Check(tab->items.size() <= (size_t)kMaxTabItems);
    const auto again = ReadTabData(CString("<PRE>") + BuildTabData(*tab));
    Check(again.has_value());
    Check(again->name == tab->name);
    Check(again->items == tab->items);
    Check(again->text == tab->text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int slotCount = (int8_t)data[0] * 4;
    const CString reply(std::string((const char*)data + 1, size - 1));
    ReadSchemes(reply);
    ReadSlots(reply, slotCount);
    ReadTab(reply);
    for (const TypedName& item : SplitTypedNames(reply))
        Check(item.type.Find('\n') < 0 && item.name.Find('\n') < 0 && item.type.Find(':') < 0);
    (void)ReadArtistProfile(reply);
    (void)ReadArtistName(reply);
    return 0;
}
