// The pattern rewrite of the Time Adapter: every time scaled, the last
// message snapped to its bar line when just after it, the loop in beats.
#include <algorithm>
#include <cmath>

#include "fxoffline/PatternRewrite.h"
#include "fxoffline/RhythmRenders.h"
#include "model/Track.h"

namespace {

// A last message this close after a bar line moves back onto it.
constexpr DWORD kBarSnapTicks = 10;

}  // namespace

WORD TimeAdaptPattern(CTrack& part, double factor)
{
    std::vector<TimedMidiMessage> records = ReadPatternMessages(part);
    if (records.empty())
        return 0;
    for (TimedMidiMessage& m : records) {
        const double time = std::trunc(static_cast<DWORD>(m.time) * factor);
        m.time = static_cast<int>(static_cast<DWORD>(std::clamp(time, 0.0, 4294967295.0)));
    }
    SortMessagesByTime(records);
    TimedMidiMessage& last = records.back();
    const DWORD intoBar = static_cast<DWORD>(last.time) % TICKS_PER_BAR;
    if (intoBar < kBarSnapTicks)
        last.time = static_cast<int>(static_cast<DWORD>(last.time) - intoBar);
    if (const WORD result = WritePatternMessages(part, records))
        return result;
    part.SetLoopBeats(static_cast<WORD>(part.GetPatternBeats()));
    return 0;
}
