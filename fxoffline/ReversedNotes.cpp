// The pattern rewrites of Reverse: notes mirrored in the loop, or moved
// earlier by their sample's length.
#include "fxoffline/PatternRewrite.h"
#include "fxoffline/RhythmRenders.h"
#include "model/Sample.h"
#include "model/Track.h"
#include "model/Trk.h"

namespace {

// Play length in ticks of the first sample whose keys hold the key; 0 when none does.
long long SampleTicksForKey(CTrk& track, BYTE key)
{
    for (int i = 0; i < track.GetSampleCount(); ++i) {
        const CSample* s = track.GetSample(i);
        if (s && key >= s->GetKeyLow() && key <= s->GetKeyHigh())
            return s->m_playTicks;
    }
    return 0;
}

// Keeps the note messages only, each at the time `move` gives it.
template <typename Move>
WORD MoveNotes(CTrk& track, CTrack& part, Move move)
{
    std::vector<TimedMidiMessage> records = ReadPatternMessages(part);
    if (records.empty())
        return 0;
    const long long loop = part.GetLoopLength();
    std::vector<TimedMidiMessage> notes;
    for (TimedMidiMessage m : records) {
        if (!IsNoteMessage(m))
            continue;
        m.time = static_cast<int>(move(m, static_cast<long long>(m.time), SampleTicksForKey(track, m.data1), loop));
        notes.push_back(m);
    }
    return WritePatternMessages(part, notes);
}

}  // namespace

WORD MirrorPattern(CTrk& track, CTrack& part)
{
    return MoveNotes(track, part, [](const TimedMidiMessage& m, long long t, long long len, long long loop) {
        const long long c = IsNoteOnMessage(m) ? t + len : t - len;
        return loop - c < 0 ? 0 : loop - c;
    });
}

WORD AlignReversedNotes(CTrk& track, CTrack& part)
{
    return MoveNotes(track, part, [](const TimedMidiMessage&, long long t, long long len, long long loop) {
        return t - len < 0 ? t - len + loop : t - len;
    });
}
