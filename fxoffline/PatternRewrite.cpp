/*
 * Turns a part's pattern stream into a list of timed messages and builds a new stream from such a
 * list. A rewrite passed to RewriteParts typically reads the records, edits them and writes them
 * back, in that order. Its result decides whether the second part is processed at all.
 */
#include "fxoffline/PatternRewrite.h"

#include <algorithm>

#include "mfc/Exceptions.h"
#include "model/Track.h"
#include "model/Trk.h"
#include "model/TrkCurrentPool.h"

std::vector<TimedMidiMessage> ReadPatternMessages(CTrack& part)
{
    std::vector<TimedMidiMessage> records;
    CMemMidiFile* pattern = part.GetPattern();
    if (!pattern || pattern->Rewind() != 0)
        return records;
    for (;;) {
        // Both are cleared on each pass, so a two-byte message is recorded with a last byte of 0
        // and not with the previous message's.
        DWORD tick = 0;
        BYTE message[3] = {0, 0, 0};  // a two-byte message leaves the last alone
        if (pattern->ReadEventBytes(tick, message) != 0)
            break;
        records.emplace_back(static_cast<int>(tick), message[0], message[1], message[2]);
    }
    pattern->Rewind();
    return records;
}

void SortMessagesByTime(std::vector<TimedMidiMessage>& records)
{
    std::stable_sort(records.begin(), records.end(), [](const TimedMidiMessage& a, const TimedMidiMessage& b) {
        return static_cast<DWORD>(a.time) < static_cast<DWORD>(b.time);
    });
}

WORD WritePatternMessages(CTrack& part, std::vector<TimedMidiMessage>& records)
{
    // This reorders the caller's own vector, since echoes and moved notes may be appended out of
    // time order.
    SortMessagesByTime(records);
    // The new stream is complete before the old one goes, so a pool or heap
    // that runs out leaves the part as it was.
    auto* stream = new CMemMidiFile;
    if (!stream)
        return 0xFFFF;
    try {
        stream->Reset(0, 1, TICKS_PER_BEAT);
        for (const TimedMidiMessage& m : records) {
            const BYTE message[3] = {m.status, m.data1, m.data2};
            stream->WriteEvent(static_cast<DWORD>(m.time), message);
        }
        stream->FinishTrack();
    } catch (CException* e) {
        e->Delete();
        delete stream;
        return 0xFFFF;
    }
    part.SetPattern(stream);
    return 0;
}

WORD RewriteParts(CTrk& track, CTrack* first, CTrack* second, const std::function<WORD(CTrack& part)>& rewrite)
{
    CTrkCurrentPool use(track.OwnsPool() ? track.GetPool() : nullptr);
    for (CTrack* part : {first, second}) {
        if (!part)
            continue;
        // A failure on the second part does not undo the first, which keeps its new pattern.
        if (const WORD result = rewrite(*part))
            return result;
    }
    return 0;
}
