// The pattern rewrite of Multi-Trigger (and MIDI Delay): echoes of every
// note, with falling velocities, in the part's pattern.
#include <algorithm>
#include <cmath>

#include "fxoffline/EffectRandom.h"
#include "fxoffline/PatternRewrite.h"
#include "fxoffline/RhythmRenders.h"
#include "model/Track.h"

namespace {

// Echoes go on while the decaying velocity stays at this level or above.
constexpr double kVelocityFloor = 12.0;
// The most echoes per note a worked-out count gives.
constexpr int kMostEchoes = 10;

int CountNoteOns(const std::vector<TimedMidiMessage>& records)
{
    int notes = 0;
    for (const TimedMidiMessage& m : records)
        if (m.status == 0x90)
            ++notes;
    return notes;
}

// The smallest number of echoes after which the level has decayed below the floor.
int EchoesAboveFloor(double decay, double velocity)
{
    for (int n = 0; n < kMostEchoes; ++n)
        if (std::pow(decay, n) * velocity < kVelocityFloor)
            return n;
    return kMostEchoes;
}

}  // namespace

WORD MultiTriggerPattern(CTrack& part, int delay, double decay, int count, int tailMode, int velocityMode,
                         int timeMode)
{
    EffectSeedRandom(static_cast<unsigned>(delay));
    std::vector<TimedMidiMessage> records = ReadPatternMessages(part);
    const int notes = CountNoteOns(records);
    // The time steps are shares of the delay among the note-ons: without
    // one there is nothing to share, and the pattern stays as it is.
    if (notes == 0)
        return 0;
    const long long loop = part.GetLoopLength();
    const long long step = 2LL * (delay / notes);
    int k = 1;
    bool automatic = false;
    std::vector<TimedMidiMessage> out;
    for (const TimedMidiMessage& m : records) {
        out.push_back(m);
        if (!IsNoteMessage(m))
            continue;
        double level = m.data2;
        if (count == 0) {
            automatic = true;
            count = EchoesAboveFloor(decay, level);
        }
        const double linear = (level - kVelocityFloor) / (count + 1);
        long long t = static_cast<DWORD>(m.time);
        for (int i = 0; i < count; ++i) {
            double fall = linear;
            if (velocityMode == 1)
                fall = 32.0 * EffectRandomUnit();
            else if (velocityMode == 2)
                fall = 0.0;
            else if (automatic)
                fall = level - std::pow(decay, i + 1) * level;
            long long offset = delay;
            if (timeMode == 1)
                offset = static_cast<long long>(delay * EffectRandomUnit());
            else if (timeMode == 2)
                offset = k * step;
            t += offset;
            if (t > loop) {
                if (tailMode == 0)
                    continue;
                if (tailMode == 2)
                    t -= loop;
            }
            level = std::max(level - fall, 0.0);
            const BYTE velocity = static_cast<BYTE>(std::min(level, 127.0));
            out.emplace_back(static_cast<int>(t), m.status, m.data1, velocity);
            if (IsNoteOnMessage(m))
                k = k > notes / 2 ? k - 1 : k + 1;
        }
    }
    return WritePatternMessages(part, out);
}

DWORD EstimatePatternBytes(CTrack& part, int count)
{
    const std::vector<TimedMidiMessage> records = ReadPatternMessages(part);
    if (records.empty())
        return 0;
    DWORD noteMessages = 0;
    for (const TimedMidiMessage& m : records)
        if (IsNoteMessage(m))
            ++noteMessages;
    // The streams' data lives outside the pool; the pool holds the new stream objects.
    return noteMessages * static_cast<DWORD>(count > 0 ? count : 0) * 3 + sizeof(CMemMidiFile);
}
