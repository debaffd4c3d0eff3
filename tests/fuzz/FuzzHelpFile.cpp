// The bubble-help file (ehelp.txt): read from a file as the studio reads it,
// then every key looked up.
//
// Input: the whole file.
#include <cstdint>
#include <cstdio>
#include <string>

#include "FuzzScratch.h"
#include "render/BubbleHelpFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = FuzzScratchPath("help");
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    const bool written = std::fwrite(data, 1, size, f) == size;
    std::fclose(f);
    if (!written) return 0;
    CBubbleHelpEntryList entries;
    if (ReadHelpEntries(path.c_str(), entries)) {
        for (const CBubbleHelpEntry& entry : entries)
            if (!FindHelpEntry(entries, entry.key)) __builtin_trap();  // every key read is found
        (void)FindHelpEntry(entries, "");
    }
    return 0;
}
