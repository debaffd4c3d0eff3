/*
 * Turns the service's two text replies into slot data. ReadSlotConfiguration yields the limit and
 * slot count, and that count then bounds ReadSongList, which fills the caller's table; the
 * remaining functions work out list lines, the usage and the first empty slot from its records.
 * Each slot count passed in is held to the table's size before it bounds a loop, so indexing stays
 * inside the array.
 */
#include "farsend/SlotList.h"

#include "farsend/ReplyTokens.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// A size or limit in megabytes: a number that is not finite or below zero
// counts as 0.
double Megabytes(const std::string& text) {
    // strtod stops at the first character that does not fit: "1.5MB" gives 1.5, and text without a
    // number gives 0.
    const double value = std::strtod(text.c_str(), nullptr);
    return std::isfinite(value) && value > 0 ? value : 0.0;
}

int BoundedSlotCount(int count) { return count < 0 ? 0 : count > kMaxSlots ? kMaxSlots : count; }

}  // namespace

SlotConfiguration ReadSlotConfiguration(const CString& reply) {
    if (reply.str().find("KORVEL_GETCONFIG_DONE") == std::string::npos) return {};
    SlotConfiguration config{0.0, 0};
    const std::vector<std::string> tokens = SplitReplyTokens(reply, kConfigurationChars);
    // The last token is not tried as a keyword because no value follows it. A repeated keyword
    // overrides the earlier one.
    for (size_t i = 0; i + 1 < tokens.size(); ++i) {
        if (tokens[i] == "megabytes") config.limit = Megabytes(tokens[i + 1]);
        else if (tokens[i] == "slots") {
            const long count = std::strtol(tokens[i + 1].c_str(), nullptr, 10);
            // Clamped while still a long, so the cast cannot change the value: 250 becomes 100, -3
            // becomes 0.
            config.slotCount = (int)std::clamp(count, 0L, (long)kMaxSlots);
        }
    }
    return config;
}

int ReadSongList(const CString& value, int slotCount, SlotTable& slots) {
    const std::vector<std::string> tokens = SplitReplyTokens(value, kSongListChars);
    const int count = BoundedSlotCount(slotCount);
    int read = 0;
    // Record n takes tokens 3n to 3n+2. With 8 tokens two records are read, as the third would
    // need token 8.
    for (; read < count && (size_t)read * 3 + 2 < tokens.size(); ++read) {
        SlotRecord& slot = slots[(size_t)read];
        slot.title = CString(tokens[(size_t)read * 3]);
        slot.firstSize = Megabytes(tokens[(size_t)read * 3 + 1]);
        slot.secondSize = Megabytes(tokens[(size_t)read * 3 + 2]);
        // The sizes alone decide: a title sent with two zero sizes gives way to the placeholder.
        slot.empty = slot.Size() == 0;
        if (slot.empty) slot.title = "< empty >";
    }
    return read;
}

CString SlotLine(int index, const SlotRecord& slot) {
    CString line;
    if (slot.empty) line.Format("\t%i\t%s", index + 1, slot.title.GetString());
    else line.Format("\t%i\t%s\t%2.2f MB", index + 1, slot.title.GetString(), slot.Size());
    return line;
}

double TotalUsage(const SlotTable& slots, int slotCount) {
    double total = 0;
    for (int i = 0; i < BoundedSlotCount(slotCount); ++i) total += slots[(size_t)i].Size();
    return total;
}

int FirstEmptySlot(const SlotTable& slots, int slotCount) {
    for (int i = 0; i < BoundedSlotCount(slotCount); ++i)
        if (slots[(size_t)i].empty) return i;
    return 0;
}
