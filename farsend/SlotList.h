#pragma once
// The slots of the user's personal page: how many there are and the
// storage limit (the configuration reply), what each slot holds (the song
// list), and the usage against the limit. The page keeps a fixed table of
// 100 slot records; a larger slot count from the service is cut to it.
#include "mfc/String.h"

#include <array>

constexpr int kMaxSlots = 100;
// The work copies the two replies are read through.
constexpr size_t kConfigurationChars = 2047;
constexpr size_t kSongListChars = 32767;

struct SlotRecord {
    CString title = "< empty >";
    double firstSize = 0;   // megabytes
    double secondSize = 0;
    bool empty = true;
    double Size() const { return firstSize + secondSize; }
};

struct SlotConfiguration {
    double limit = 1.5;  // megabytes
    int slotCount = 1;
};

// The configuration reply: with its terminator "KORVEL_GETCONFIG_DONE" the
// numbers after the words "megabytes" and "slots" (0 when absent); without
// it the defaults.
SlotConfiguration ReadSlotConfiguration(const CString& reply);

using SlotTable = std::array<SlotRecord, kMaxSlots>;

// Fills the records of slot #1 on from the song list's triples (title,
// first size, second size), for at most slotCount slots; stops at an
// incomplete triple. The number of slots read.
int ReadSongList(const CString& value, int slotCount, SlotTable& slots);

// The slot list's line of slot index (0-based): "\t#\ttitle\tsize MB", or
// without the size for an empty slot.
CString SlotLine(int index, const SlotRecord& slot);

// The sizes of the first slotCount slots together.
double TotalUsage(const SlotTable& slots, int slotCount);
// The first empty slot among the first slotCount, else 0.
int FirstEmptySlot(const SlotTable& slots, int slotCount);
