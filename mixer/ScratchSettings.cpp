// The scratch settings, their ids in setting events and the .scratch record.
#include "mixer/ScratchSettings.h"

#include <algorithm>
#include <cmath>

#include "mfc/Archive.h"
#include "mfc/Exceptions.h"

void ScratchSettings::SetFactoryDefaults()
{
    // Read before the assignment below, which replaces every member, including those without an
    // id: baseTrack goes back to 17 and scratchVolume to 95.
    const LONG mute = muteTracksOnScratch;
    *this = ScratchSettings();
    muteTracksOnScratch = mute;
}

bool ScratchSettings::IsUsable() const
{
    // A buffer needs at least one tick while a ring age of 0 passes; 7680 is the largest value of
    // either. The isfinite calls refuse NaN and infinities.
    return bufferTicks >= 1 && bufferTicks <= kMaxTicks && bufferAgeTicks >= 0 && bufferAgeTicks <= kMaxTicks &&
           startMode >= 0 && startMode <= 4 && std::isfinite(captureGain) && std::isfinite(filterRate) &&
           std::isfinite(pitchIncrementFactor) && std::isfinite(secondFactor);
}

namespace {

// The whole-number setting of an id, or null for ids that carry a double
// (6, 11) and unknown ids.
LONG* WholeSetting(ScratchSettings& s, int id)
{
    // The position in the table is the event id, so the order must not change. The nulls at 6 and
    // 11 hold the places of the doubles and keep later ids aligned.
    LONG* const table[] = {&s.bufferTicks,    &s.startMode,      &s.minimumPitch,  &s.maximumPitch,
                           &s.setting4,       &s.loopPlayback,   nullptr,          &s.monoOutput,
                           &s.bufferAgeTicks, &s.startUpRate,    &s.latencyOffset, nullptr,
                           &s.useTrackSample, &s.muteTracksOnScratch, &s.pulsesPerBuffer,
                           &s.alwaysDefaultSounds, &s.stopTimeoutMs, &s.pauseTimeoutMs};
    // The range test comes before the indexing, so -1 or 18 gives null.
    return id >= 0 && id < int(sizeof table / sizeof table[0]) ? table[id] : nullptr;
}

// Applies a change to a copy and keeps it only when the result is usable.
template <class Change>
bool ChangeIfUsable(ScratchSettings& s, Change change)
{
    ScratchSettings changed = s;
    // IsUsable judges the whole copy, not just the changed field: start mode 5 is refused, and so
    // is any change that leaves another field out of range.
    if (!change(changed) || !changed.IsUsable())
        return false;
    s = changed;
    return true;
}

}  // namespace

bool ScratchSettings::SetById(int id, LONG value)
{
    // The table holds null for these two ids, so they take the double path; a value of 1 arrives
    // as 1.0.
    if (id == 6 || id == 11)
        return SetRealById(id, value);
    return ChangeIfUsable(*this, [&](ScratchSettings& s) {
        // The pointer leads into the copy passed in, so a refused value never reaches this object.
        LONG* setting = WholeSetting(s, id);
        if (setting)
            *setting = value;
        return setting != nullptr;
    });
}

bool ScratchSettings::SetRealById(int id, double value)
{
    if (id != 6 && id != 11)
        return false;
    return ChangeIfUsable(*this, [&](ScratchSettings& s) {
        (id == 6 ? s.captureGain : s.filterRate) = value;
        return true;
    });
}

WORD ScratchSettings::EventWord(int id) const
{
    // Undoes the multiplication by 128 that id 3 arrives with: 0x80000 gives 4096, whereas its own
    // low 16 bits would be 0.
    if (id == 3)
        return static_cast<WORD>(maximumPitch / 128);
    // The clamp comes before the cast to LONG, since converting a double outside that range is
    // undefined: 2.9 gives 2, 70000 gives 65535.
    if (id == 6)  // the whole part, as a 16-bit value holds it
        return static_cast<WORD>(static_cast<LONG>(std::clamp(std::trunc(captureGain), -32768.0, 65535.0)));
    // The const_cast only serves the helper's signature; nothing is written through the pointer.
    // The cast keeps the low 16 bits, so -880 becomes 64656, and id 11 yields 0.
    const LONG* setting = WholeSetting(const_cast<ScratchSettings&>(*this), id);
    return setting ? static_cast<WORD>(*setting) : 0;
}

void ScratchSettings::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The order and types written here are the file format, and the load below must mirror
        // them. baseTrack is not stored.
        ar << kFileVersion << alwaysDefaultSounds << useTrackSample << muteTracksOnScratch << pulsesPerBuffer;
        ar << envelopeStartLevel << envelopeRate << captureGain << startMode << storedWord;
        ar << minimumPitch << maximumPitch << bufferTicks << bufferAgeTicks << startUpRate;
        ar << pitchIncrementFactor << secondFactor << pitchQuantum << latencyOffset << monoOutput;
        ar << setting4 << loopPlayback << filterRate << stopTimeoutMs << pauseTimeoutMs;
        ar << description << forwardStartAlways << static_cast<WORD>(scratchVolume);
        return;
    }
    // Read into a copy: a short or damaged file changes nothing.
    ScratchSettings in = *this;
    // Because the copy starts from the current settings, baseTrack keeps its value, as does
    // scratchVolume for versions up to 2.
    WORD version = 0;
    ar >> version >> in.alwaysDefaultSounds >> in.useTrackSample >> in.muteTracksOnScratch >> in.pulsesPerBuffer;
    ar >> in.envelopeStartLevel >> in.envelopeRate >> in.captureGain >> in.startMode >> in.storedWord;
    ar >> in.minimumPitch >> in.maximumPitch >> in.bufferTicks >> in.bufferAgeTicks >> in.startUpRate;
    ar >> in.pitchIncrementFactor >> in.secondFactor >> in.pitchQuantum >> in.latencyOffset >> in.monoOutput;
    ar >> in.setting4 >> in.loopPlayback >> in.filterRate >> in.stopTimeoutMs >> in.pauseTimeoutMs;
    ar >> in.description >> in.forwardStartAlways;
    if (version > 2) {
        WORD volume = 0;
        ar >> volume;
        // The word is unsigned, so an upper bound is enough: a volume of -1 was stored as 65535
        // and loads as 127.
        in.scratchVolume = static_cast<SHORT>(volume > 127 ? 127 : volume);
    }
    if (!in.IsUsable())
        AfxThrowArchiveException(CArchiveException::generic);
    *this = in;
}

bool operator==(const ScratchSettings& a, const ScratchSettings& b)
{
    // A new field must be added here by hand. baseTrack counts although the record omits it, and
    // doubles must match exactly.
    return a.bufferTicks == b.bufferTicks && a.startMode == b.startMode && a.minimumPitch == b.minimumPitch &&
           a.maximumPitch == b.maximumPitch && a.setting4 == b.setting4 && a.loopPlayback == b.loopPlayback &&
           a.captureGain == b.captureGain && a.monoOutput == b.monoOutput && a.bufferAgeTicks == b.bufferAgeTicks &&
           a.startUpRate == b.startUpRate && a.latencyOffset == b.latencyOffset && a.filterRate == b.filterRate &&
           a.useTrackSample == b.useTrackSample && a.muteTracksOnScratch == b.muteTracksOnScratch &&
           a.pulsesPerBuffer == b.pulsesPerBuffer && a.alwaysDefaultSounds == b.alwaysDefaultSounds &&
           a.stopTimeoutMs == b.stopTimeoutMs && a.pauseTimeoutMs == b.pauseTimeoutMs &&
           a.envelopeStartLevel == b.envelopeStartLevel && a.envelopeRate == b.envelopeRate &&
           a.pitchIncrementFactor == b.pitchIncrementFactor && a.secondFactor == b.secondFactor &&
           a.pitchQuantum == b.pitchQuantum && a.forwardStartAlways == b.forwardStartAlways &&
           a.storedWord == b.storedWord && a.description == b.description && a.baseTrack == b.baseTrack &&
           a.scratchVolume == b.scratchVolume;
}
