// The pattern rewrite of Beat Twister: note-ons moved in time, given random
// velocities and, when asked, each other's keys.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "fxoffline/EffectRandom.h"
#include "fxoffline/PatternRewrite.h"
#include "fxoffline/RhythmRenders.h"
#include "model/Track.h"

namespace {

// The keys of all note-ons, drawn at random into a new order.
std::vector<BYTE> ShuffledKeys(const std::vector<TimedMidiMessage>& records)
{
    std::vector<BYTE> keys;
    for (const TimedMidiMessage& m : records)
        if (IsNoteOnMessage(m))
            keys.push_back(m.data1);
    std::vector<BYTE> drawn;
    while (!keys.empty()) {
        // With 4 keys left, a draw of 0.6 gives 2.4 and so index 2; a draw of exactly 1 would land
        // past the end and is pulled back.
        size_t i = static_cast<size_t>(keys.size() * EffectRandomUnit());
        if (i == keys.size())
            i = keys.size() - 1;
        drawn.push_back(keys[i]);
        // Removing each drawn key makes the result a permutation, with repeated keys kept as often
        // as they occurred.
        keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return drawn;
}

}  // namespace

WORD BeatTwistPattern(CTrack& part, int shuffle, double range, double velocityFloor)
{
    const double loop = part.GetLoopLength();
    range = std::min(range, loop);
    std::vector<TimedMidiMessage> records = ReadPatternMessages(part);
    if (records.empty())
        return 0;
    const std::vector<BYTE> keys = shuffle ? ShuffledKeys(records) : std::vector<BYTE>();
    size_t nextKey = 0;
    // A floor of 50 percent gives 63.5, so velocities are drawn from 63.5 up to 127.
    const double lowest = velocityFloor / 100.0 * 127.0;
    for (TimedMidiMessage& m : records) {
        if (!IsNoteOnMessage(m))
            continue;
        if (nextKey < keys.size())
            m.data1 = keys[nextKey++];
        // The shift goes either way: a draw of 0.25 with range 100 moves the note 50 earlier.
        // Times beyond the loop stop at its ends.
        const double time = std::trunc(m.time + (2.0 * EffectRandomUnit() - 1.0) * range);
        m.time = static_cast<int>(std::clamp(time, 0.0, loop));
        const double velocity = lowest + EffectRandomUnit() * (127.0 - lowest);
        // At least 1, because MIDI reads a note-on with velocity 0 as a note-off.
        m.data2 = static_cast<BYTE>(std::clamp(velocity, 1.0, 127.0));
    }
    return WritePatternMessages(part, records);
}
