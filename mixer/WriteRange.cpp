// Write-range arithmetic of the DirectSound fill.
#include "mixer/WriteRange.h"

#include <algorithm>

// Computes write positions and sizes for a looping buffer without keeping any state. The lead in
// bytes feeds both the first write position and the number of bytes due; that number is split at
// the wrap, filled with whole blocks, and the block count then moves the write position on.
LONG DsLeadBytes(LONG leadBlocks, LONG blockBytes, LONG bufferBytes) {
    long long lead = static_cast<long long>(std::max<LONG>(leadBlocks, 0)) * blockBytes;
    return static_cast<LONG>(std::min<long long>(lead, bufferBytes / 2));
}

LONG DsFirstWritePosition(LONG playCursor, LONG leadBytes, LONG bufferBytes, LONG blockBytes) {
    LONG w = playCursor / blockBytes * blockBytes + leadBytes + bufferBytes / 8;
    while (w >= bufferBytes) w -= bufferBytes;
    return w;
}

LONG DsBytesToWrite(LONG writePos, LONG playCursor, LONG leadBytes, LONG bufferBytes, LONG blockBytes,
                    LONG maxBytes) {
    LONG ahead = writePos - playCursor;
    // A small lag stays negative, so the fill also catches up. With a 4096-byte buffer, write
    // position 100 and play cursor 4000 give -3900, which becomes 196 ahead.
    if (ahead < -(bufferBytes / 4)) ahead += bufferBytes;
    if (ahead >= bufferBytes * 3 / 4) ahead -= bufferBytes;
    LONG n = leadBytes - ahead;
    if (n < blockBytes) return 0;
    return std::min(n, std::max<LONG>(maxBytes, 0));
}

DsLockParts DsSplitLock(LONG writePos, LONG bytes, LONG bufferBytes) {
    LONG first = std::min(bytes, bufferBytes - writePos);
    return DsLockParts{first, bytes - first};
}

bool DsNextBlock(DsLockParts parts, LONG blockBytes, DsBlockLayout* layout, DsBlockPlace* place) {
    LONG firstLeft = parts.first - layout->firstUsed;
    LONG secondLeft = parts.second - layout->secondUsed;
    if (blockBytes <= 0 || firstLeft + secondLeft < blockBytes) return false;
    *place = DsBlockPlace{layout->firstUsed, 0, layout->secondUsed, 0};
    // Parts of 300 and 724 bytes with 256-byte blocks give a whole block, then one of 44 + 212
    // bytes across the wrap, then blocks in the second part alone.
    if (firstLeft >= blockBytes) {
        place->head = blockBytes;
    } else {
        place->head = firstLeft;  // 0 once the first part is used up
        place->tail = blockBytes - firstLeft;
    }
    layout->firstUsed += place->head;
    layout->secondUsed += place->tail;
    layout->blocks++;
    return true;
}

DsBlockLayout DsLayBlocks(DsLockParts parts, LONG blockBytes, DsBlockPlace* places, LONG maxPlaces) {
    DsBlockLayout layout{0, 0, 0};
    // The count is tested first, so no place beyond maxPlaces is addressed.
    while (layout.blocks < maxPlaces && DsNextBlock(parts, blockBytes, &layout, &places[layout.blocks])) {
    }
    return layout;
}

LONG DsAdvance(LONG writePos, LONG blocks, LONG blockBytes, LONG bufferBytes) {
    long long w = writePos + static_cast<long long>(blocks) * blockBytes;
    return static_cast<LONG>(w % bufferBytes);
}

LONG DsElapsed(LONG before, LONG after, LONG bufferBytes) {
    LONG elapsed = after - before;
    return elapsed < 0 ? elapsed + bufferBytes : elapsed;
}
