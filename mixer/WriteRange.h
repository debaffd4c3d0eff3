#pragma once
// Write-range arithmetic of the DirectSound fill: where the writing starts,
// how many bytes keep the wanted lead ahead of the play cursor in a looping
// buffer, and how whole blocks lie in the one or two parts of a locked range
// that wraps the buffer's end. Platform-free.
#include "mfc/WinTypes.h"

// Lead in bytes: leadBlocks blocks, at most half the buffer.
LONG DsLeadBytes(LONG leadBlocks, LONG blockBytes, LONG bufferBytes);

// Write position of the first fill after an open: the play cursor rounded
// down to a block, plus the lead, plus an eighth of the buffer, wrapped.
LONG DsFirstWritePosition(LONG playCursor, LONG leadBytes, LONG bufferBytes, LONG blockBytes);

// Bytes to write so that the write position is leadBytes ahead of the play
// cursor, at most maxBytes; 0 when less than one block is due. A write
// position far behind (more than a quarter buffer) or far ahead (three
// quarters or more) is taken across the wrap.
LONG DsBytesToWrite(LONG writePos, LONG playCursor, LONG leadBytes, LONG bufferBytes, LONG blockBytes,
                    LONG maxBytes);

// The parts a lock of `bytes` at `writePos` gives in a looping buffer.
struct DsLockParts {
    LONG first;   // bytes from writePos to the end of the buffer at most
    LONG second;  // bytes from the start of the buffer
};
DsLockParts DsSplitLock(LONG writePos, LONG bytes, LONG bufferBytes);

// Where one block goes: `head` bytes at `offset` in the first part (0 when
// the block starts in the second part) and `tail` bytes at `tailOffset` in
// the second part. A block with both a head and a tail straddles the wrap.
struct DsBlockPlace {
    LONG offset;
    LONG head;
    LONG tailOffset;
    LONG tail;
};

// Lays whole blocks over the two parts in order; returns how many fit (at
// most maxPlaces) and the bytes used in each part. Left-over bytes (less
// than a block) are not used.
struct DsBlockLayout {
    LONG blocks;
    LONG firstUsed;
    LONG secondUsed;
};
// Places the next block after those laid so far in `layout` and counts it;
// false when less than a whole block is left.
bool DsNextBlock(DsLockParts parts, LONG blockBytes, DsBlockLayout* layout, DsBlockPlace* place);
DsBlockLayout DsLayBlocks(DsLockParts parts, LONG blockBytes, DsBlockPlace* places, LONG maxPlaces);

// Write position after `blocks` blocks, wrapped at the buffer's end.
LONG DsAdvance(LONG writePos, LONG blocks, LONG blockBytes, LONG bufferBytes);

// Play-cursor distance moved since `before`, across the wrap.
LONG DsElapsed(LONG before, LONG after, LONG bufferBytes);
