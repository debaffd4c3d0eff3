// Scratch motion: a hand on a turntable turned into mixer voices. A start
// plays the deck's buffer forwards or backwards from a chosen place; every
// move sets a pitch target and a per-block glide step so the mixer's scratch
// pitch follows the hand; a reversal swaps the voices; a grab releases them
// and freezes the pitch; a release lets the record run back up to speed.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "mixer/EffectChain.h"
#include "mixer/MixerApi.h"
#include "mixer/ScratchController.h"
#include "model/KorvelEvent.h"
#include "model/Song.h"
#include "model/Trk.h"

namespace {

// Seconds of one 64-frame mixer block, the unit of the pitch glide.
constexpr double kBlockSeconds = 0.00145;
// Sample gain that silences a voice (cut mode's strokes against the start).
constexpr SHORT kSilentGain = SHORT(-32768);

LONG ToLong(double value)
{
    if (!(value == value))
        return 0;
    return static_cast<LONG>(std::clamp(value, -2147483648.0, 2147483647.0));
}

LONG Limit(long long value, LONG low, LONG high)
{
    return static_cast<LONG>(std::clamp<long long>(value, low, high));
}

}  // namespace

double CScratchController::StartScratch(CTrk* track, SHORT deck, DWORD time, SHORT direction)
{
    const int d = DeckIndex(deck);
    if (m_settings.useTrackSample && !track)
        return 0.0;
    // The deck's buffers are filled anew: the voices still reading them (a
    // scratch going on, or one fading out after its release) end first.
    if (m_ready)
        KillDeckVoices(d);
    if (m_settings.useTrackSample) {
        if (!track->IsLoaded()) {
            m_decks[d].usesDefaultSound = 1;
        } else {
            for (DeckState& state : m_decks)
                state.usesDefaultSound = 0;
            const CSample* sample = PickSample(*track, time);
            if (sample)
                FillFromSample(d, sample);
            else
                m_decks[d].usesDefaultSound = 1;
        }
    }
    return StartVoices(d, time, direction);
}

LONG CScratchController::StartIndex(int deck, DWORD time, bool backwards)
{
    const LONG n = m_samples;
    const bool plainStart = m_settings.useTrackSample || m_decks[deck].usesDefaultSound;
    const LONG mode = plainStart ? 0 : m_settings.startMode;
    long long s = 0;
    switch (mode) {
    case 0:
        s = backwards ? n : 0;
        break;
    case 1:
    case 4:
        s = n / 2;
        break;
    case 3:
        s = m_loudest;
        break;
    default: {  // 2: the first beat boundary in the captured sound
        if (m_settings.bufferTicks < 480) {
            s = m_settings.bufferTicks / 2;
            break;
        }
        const DWORD age = static_cast<DWORD>(m_settings.bufferAgeTicks);
        const DWORD a = time > age ? time - age : 0;
        const DWORD k = a % 480;
        s = static_cast<long long>((k == 0 ? 0 : 480 - k) * SamplesPerTick()) + m_settings.latencyOffset;
        break;
    }
    }
    if (s < 0 || s > n)
        s = 0;
    return static_cast<LONG>(s);
}

double CScratchController::StartVoices(int deck, DWORD time, SHORT direction)
{
    m_settings.setting4 = 1;
    if (!m_ready)
        return 0.0;
    DeckState& state = m_decks[deck];
    const LONG n = m_samples;
    const bool backwards = direction < 0;
    MixerDisengageScratchBuffer();
    CaptureRing(deck);
    LONG s = StartIndex(deck, time, backwards);
    const bool reversed = backwards && !m_settings.forwardStartAlways;
    state.forcedForward = backwards && m_settings.forwardStartAlways;
    if (reversed) {
        state.movingBackwards = 1;
        // Half a beat further into the reversed buffer.
        s = Limit(static_cast<long long>(n) - s - static_cast<long long>(240 * SamplesPerTick()), 0, n);
        state.platter = 1.0 - double(s) / n;
    } else {
        state.movingBackwards = 0;
        state.platter = double(s) / n;
    }
    m_lastStart = s;
    BuildDescriptors(deck, s);
    if (m_settings.muteTracksOnScratch)
        MuteSide(deck);

    const SHORT pitchDeck = static_cast<SHORT>(deck);
    state.pitchStart = m_settings.minimumPitch;
    for (MixerPlayDescriptor& d : m_descriptors[deck])
        d.pitchStep = static_cast<DWORD>(state.pitchStart);
    MixerSetScratchPitchIncrement(0, pitchDeck);
    MixerSetScratchPitch(state.pitchStart, pitchDeck);
    state.pitchTarget = ToLong(2.0 * m_settings.minimumPitch);
    MixerSetScratchPitchTarget(state.pitchTarget, pitchDeck);
    state.pitchIncrement = ToLong((double(state.pitchTarget) - state.pitchStart) / 172.0);
    MixerSetScratchPitchIncrement(state.pitchIncrement, pitchDeck);

    // The pitch smoothing starts from rest: a new scratch does not inherit
    // the last one's speed (and a replayed scratch sounds as recorded).
    m_lastPitch = 0;
    state.startDirection = reversed ? -1 : 1;
    PlayVoices(deck, reversed);
    state.voiceDirection = reversed ? -1 : 1;
    state.lastTime = time;
    state.lastTarget = state.pitchTarget;
    state.scratching = 1;
    state.grabbed = 0;
    m_lastPosition = s;
    Record(SessionEventType::ScratchStart, deck, time, static_cast<WORD>(direction));
    return state.platter;
}

void CScratchController::PlayVoices(int deck, bool reversed)
{
    const int left = reversed ? kReversedLeft : kForwardLeft;
    MixerPlaySample(&m_descriptors[deck][left], Track(deck));
    if (!m_settings.monoOutput)
        MixerPlaySample(&m_descriptors[deck][left + 1], Track(deck));
}

// The deck's side stops while it is scratched; its deck states are kept in
// the deck's snapshot. Deck 0 scratches the decks of bus A (8-15), deck 1
// those of bus B (0-7).
void CScratchController::MuteSide(int deck)
{
    CSong* song = g_pSong;
    if (!song)
        return;
    const int other = 1 - deck;
    song->StoreSnapshot(m_snapshots[deck]);
    const int first = deck == 0 ? 8 : 0;
    // The other side is stopped by its own scratch: its states come from
    // that scratch's snapshot.
    if (m_decks[other].scratching)
        for (int d = 8 - first; d < 16 - first; ++d)
            m_snapshots[deck].values[d] = m_snapshots[other].values[d];
    for (int d = first; d < first + 8; ++d)
        if (CTrk* track = song->GetDeckTrack(d))
            track->Stop();
}

void CScratchController::RecallSide(int deck)
{
    if (CSong* song = g_pSong) {
        const int first = deck == 0 ? 8 : 0;
        song->RecallSnapshot(m_snapshots[deck], 1, first, first + 7, CSong::SnapshotTempo::Exact);
    }
}

void CScratchController::RestartVoices(int deck, int direction, LONG index, double platter)
{
    DeckState& state = m_decks[deck];
    const SHORT pitchDeck = static_cast<SHORT>(deck);
    if (state.voiceDirection != 0) {
        MixerSetScratchPitchIncrement(0, pitchDeck);
        MixerStopSample(0, Track(deck));
    }
    BuildDescriptors(deck, index);
    state.voiceDirection = static_cast<SHORT>(direction);
    state.platter = platter;
    MixerSetScratchPitch(state.pitchStart, pitchDeck);
    state.pitchTarget = ToLong(2.0 * m_settings.minimumPitch);
    MixerSetScratchPitchTarget(state.pitchTarget, pitchDeck);
    state.pitchIncrement = 128;
    MixerSetScratchPitchIncrement(state.pitchIncrement, pitchDeck);
    const bool reversed = direction < 0;
    // Cut mode: every stroke against the starting direction is silent.
    if (m_cut && state.startDirection == -direction) {
        const int left = reversed ? kReversedLeft : kForwardLeft;
        m_descriptors[deck][left].sampleGain = kSilentGain;
        m_descriptors[deck][left + 1].sampleGain = kSilentGain;
    }
    PlayVoices(deck, reversed);
}

void CScratchController::Move(SHORT deck, DWORD time, double position)
{
    const int d = DeckIndex(deck);
    DeckState& state = m_decks[d];
    if (!m_ready || !state.scratching || !std::isfinite(position))
        return;
    const int direction = position >= 0 ? 1 : -1;
    state.movingBackwards = direction < 0;
    double p = std::min(std::fabs(position), 1.0);
    if (direction < 0)
        p = 1.0 - p;  // a place in the reversed buffer
    const LONG s = static_cast<LONG>(m_samples * p);
    if (direction * state.voiceDirection <= 0)
        RestartVoices(d, direction, s, p);
    else
        FollowHand(d, p, time);
    state.lastTime = time;
    state.lastTarget = state.pitchTarget;
    m_lastPosition = s;
    Record(SessionEventType::ScratchMove, d, time, 0, position);
}

// The pitch that takes the platter from where it is to p by the time of
// this gesture, and the glide step that gets there by the next one. A
// gesture in the same tick as the last (or an earlier one) leaves the
// platter, the target and the step as they were: the distance is counted
// with the next gesture.
void CScratchController::FollowHand(int deck, double p, DWORD time)
{
    DeckState& state = m_decks[deck];
    if (time <= state.lastTime)
        return;
    const double distance = p >= state.platter ? p - state.platter : (1.0 - state.platter) + p;
    const double samples = std::fabs(m_samples * distance);
    const double seconds = (time - state.lastTime) / (8.0 * m_tempo);
    LONG pitch = ToLong(samples / seconds / 44100.0 * 65536.0);
    const double f = m_settings.filterRate;
    if (f != 0.0)
        pitch = ToLong(m_lastPitch * f + (1.0 - f) * pitch);
    const LONG q = m_settings.pitchQuantum;
    if (q > 0 && pitch >= q)
        pitch = pitch / q * q;
    state.pitchTarget = pitch;
    m_lastPitch = pitch;
    // At least one block: gestures closer together than a block glide in one.
    const double blocks = std::max(1.0, std::floor(seconds / kBlockSeconds));
    const SHORT pitchDeck = static_cast<SHORT>(deck);
    state.pitchIncrement =
        ToLong((double(state.pitchTarget) - MixerGetScratchPitch(pitchDeck)) * m_settings.pitchIncrementFactor / blocks);
    state.platter = p;
    MixerSetScratchPitchTarget(state.pitchTarget, pitchDeck);
    MixerSetScratchPitchIncrement(state.pitchIncrement, pitchDeck);
}

void CScratchController::Grab(SHORT deck, DWORD time)
{
    const int d = DeckIndex(deck);
    if (!m_ready)
        return;
    MixerSetScratchPitchIncrement(0, static_cast<SHORT>(d));
    MixerStopSample(0, Track(d));
    m_decks[d].voiceDirection = 0;
    m_decks[d].grabbed = 1;
    Record(SessionEventType::ScratchGrab, d, time, 0);
}

void CScratchController::Release(SHORT deck, DWORD time)
{
    const int d = DeckIndex(deck);
    DeckState& state = m_decks[d];
    if (!m_ready || !state.scratching)
        return;
    MixerStopSample(0, Track(d));
    state.scratching = state.grabbed = state.movingBackwards = 0;
    state.voiceDirection = 0;
    m_cut = 0;
    if (m_settings.muteTracksOnScratch)
        RecallSide(d);
    const SHORT pitchDeck = static_cast<SHORT>(d);
    if (m_settings.startUpRate == 0) {
        MixerSetScratchPitchIncrement(0, pitchDeck);
    } else {
        // The released voice runs back up to speed like a turntable motor.
        MixerSetScratchPitch(16, pitchDeck);
        MixerSetScratchPitchTarget(65536, pitchDeck);
        MixerSetScratchPitchIncrement(m_settings.startUpRate, pitchDeck);
    }
    MixerEngageScratchBuffer();
    Record(SessionEventType::ScratchRelease, d, time, 0);
}

void CScratchController::CutOn(SHORT deck, DWORD time)
{
    m_cut = 1;
    Record(SessionEventType::ScratchCut, DeckIndex(deck), time, 1);
}

void CScratchController::CutOff(SHORT deck, DWORD time)
{
    m_cut = 0;
    Record(SessionEventType::ScratchCut, DeckIndex(deck), time, 0);
}

SHORT CScratchController::GetScratchSpeed(SHORT deck) const
{
    const int d = DeckIndex(deck);
    const DeckState& state = m_decks[d];
    if (!state.scratching)
        return 0;
    const LONG maximum = m_settings.maximumPitch;
    const long long pitch = MixerGetScratchPitch(static_cast<SHORT>(d));
    long long percent = maximum > 0 ? pitch * 100 / maximum : 0;
    percent = std::clamp<long long>(percent, 1, 32767);
    return static_cast<SHORT>(state.movingBackwards ? -percent : percent);
}
