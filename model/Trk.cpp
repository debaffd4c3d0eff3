// The track object: construction, pools, cloning, deck state and settings.
#include "model/Trk.h"
#include "model/TrkCurrentPool.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "mfc/Exceptions.h"
#include "mixer/Synth.h"
#include "mixer/VGlobal.h"
#include "model/Sample.h"
#include "model/TrkMessages.h"

IMPLEMENT_SERIAL(CTrk, CObject, 8)

namespace {


// One direction for the auto-pan of every track.
bool g_autoPanUp = true;

// Pool bytes a sample takes besides its block: the block's room, the pool
// headers and alignment of the block, and the sample object (328).
constexpr DWORD kSampleOverhead = SampleBlock::kRoom + 32 + 328;

}  // namespace

CTrk::CTrk()
{
    SetDefaults();
}

// DeleteContents returns early for a track with its own pool, so the merge of the current pool's
// free chunks is done here for that case too.
CTrk::~CTrk()
{
    DeleteContents();
    if (g_pCurrentPool)
        g_pCurrentPool->MergeFreeChunks();
}

// Resets settings only. The pool, the parts and the sample list stay, though samples in the list
// are given deck 0.
void CTrk::SetDefaults()
{
    m_poolBytes = 0;
    m_ownsPool = 1;
    m_fileVersion = kFileVersion;
    m_informationPresent = 2;
    m_key = 0;
    m_tempo = m_buildTempo = m_sampleTempo = 120.0f;
    m_ticksPerBeat = TICKS_PER_BEAT;
    m_sampleRate = 44100;
    m_sampleBits = 16;
    m_pan = 64;
    m_title = "noname";
    m_fileName = "unnamed.trk";
    m_folder.Empty();
    m_path.Empty();
    m_reserved = 0;
    m_previewRunning = 0;
    m_transpose = 0;
    m_swing = 50;
    m_timeOffset = 0;
    m_appliedPitchRatio = m_appliedTimeRatio = 1.0;
    m_loadOptions[0] = 0.0;
    m_loadOptions[1] = m_loadOptions[2] = m_loadOptions[3] = 1.0;
    m_loadFlags[0] = m_loadFlags[1] = m_loadFlags[3] = 0;
    m_loadFlags[2] = 1;
    ClearEffects();
    m_madeFromWave = 0;
    m_effectsApplied = 0;
    m_autoPanStep = 0;
    m_randomPitchLow = m_randomPitchHigh = 0;
    m_information.Empty();
    m_split = 0;
    m_splitEndTick = 0;
    m_soloMode = m_soloed = 0;
    m_audible = 1;
    SetVolume(75);
    m_velocityFactor = 1.0;
    // A new track has 23 empty effect names; ClearEffects empties them.
    m_effectNames.RemoveAll();
    for (int i = 0; i < kEffectNames; ++i)
        m_effectNames.Add(CString());
    SetDeck(0);
}

// Has to run before the samples' memory goes, because sounding voices may still be reading it.
void CTrk::ForgetSamples(const CObArray& samples) const
{
    if (CSynth* synth = Synth())
        synth->ForgetSamples(samples);
    else
        CSynth::EndVoicesReading(samples);  // its voices outlive the synthesizer that started them
}

void CTrk::DeleteSamples()
{
    ForgetSamples(m_samples);
    for (int i = 0; i < m_samples.GetSize(); ++i)
        delete static_cast<CSample*>(m_samples[i]);
    // The list holds plain pointers, so the samples are deleted one by one before it is emptied.
    m_samples.RemoveAll();
}

// Works in two ways. A track with its own pool drops its sample pointers without running their
// destructors and frees the memory in one go; a track without one deletes each object. Either way
// the pointers end up null and the list empty, so a second call is harmless.
void CTrk::DeleteContents()
{
    ForgetSamples(m_samples);
    if (m_pPool) {
        // Everything lives in the pool, which goes whole.
        m_samples.RemoveAll();
        {
            // The parts are deleted while the pool still exists, as their blocks go back to it.
            // The inner scope ends before FreeMemoryPool, so this object does not outlast the pool
            // it was given.
            CTrkCurrentPool use(m_pPool);
            delete m_pAccompaniment;
            delete m_pTrigger;
        }
        m_pAccompaniment = nullptr;
        m_pTrigger = nullptr;
        m_pPool->FreeMemoryPool();
        delete m_pPool;
        m_pPool = nullptr;
        return;
    }
    DeleteSamples();
    delete m_pAccompaniment;
    delete m_pTrigger;
    m_pAccompaniment = nullptr;
    m_pTrigger = nullptr;
    if (g_pCurrentPool)
        g_pCurrentPool->MergeFreeChunks();
}

// Takes over the pool and frees the old one whole, without touching parts or samples. A caller has
// to empty the track first, as CreateEmpty does, or the members would point into freed memory.
// Does nothing when the track does not own its pool.
void CTrk::ReplacePool(CVGlobal* pool)
{
    if (!m_ownsPool)
        return;
    if (m_pPool && m_pPool != pool) {
        m_pPool->FreeMemoryPool();
        delete m_pPool;
    }
    m_pPool = pool;
}

// Estimates the pool bytes this track needs if its sound data is stretched by scale. A sample with
// 1000 data bytes in a block of 1100 counts, at scale 1.5, as 1500 + 100 + kSampleOverhead.
DWORD CTrk::GetPoolSize(double scale) const
{
    DWORD bytes = (m_pTrigger ? m_pTrigger->GetPoolBytes() : 0) +
                  (m_pAccompaniment ? m_pAccompaniment->GetPoolBytes() : 0);
    // Only the sound data scales; the block's header and room, the pool's
    // headers and the sample object stay the same size.
    for (int i = 0; i < m_samples.GetSize(); ++i)
        if (const CSample* s = GetSample(i)) {
            // The smaller of the two keeps the unsigned subtraction below from wrapping round.
            const DWORD data = std::min(s->GetDataSize(), s->GetBlockBytes());
            bytes += static_cast<DWORD>(data * scale) + (s->GetBlockBytes() - data) + kSampleOverhead;
        }
    return bytes;
}

// The need of this track's parts together with the other track's samples, unscaled.
DWORD CTrk::GetPoolSizeFor(const CTrk& other) const
{
    DWORD bytes = (m_pTrigger ? m_pTrigger->GetPoolBytes() : 0) +
                  (m_pAccompaniment ? m_pAccompaniment->GetPoolBytes() : 0);
    for (int i = 0; i < other.m_samples.GetSize(); ++i)
        if (const CSample* s = other.GetSample(i))
            bytes += s->GetBlockBytes() + kSampleOverhead;
    return bytes;
}

CSample* CTrk::GetSample(int i) const
{
    // An entry of the list can itself be null, so callers test the result even for an index in
    // range.
    return i >= 0 && i < m_samples.GetSize() ? static_cast<CSample*>(m_samples[i]) : nullptr;
}

// New, empty trigger part and accompaniment in the current pool.
void CTrk::InstallEmptyParts()
{
    delete m_pAccompaniment;
    delete m_pTrigger;
    m_pAccompaniment = new CTrack;
    m_pTrigger = new CDirectionTrack;
    // The pool operators return null when there is no room, so the failure is turned into an
    // exception here. CreateEmpty and Clone catch it and release it with Delete.
    if (!m_pAccompaniment || !m_pTrigger || !m_pAccompaniment->GetPattern() || !m_pTrigger->GetPattern())
        AfxThrowMemoryException();
}

// The track becomes the owner of both parts. Passing a part it already holds keeps that part;
// without the test it would be deleted and then stored again.
void CTrk::TakeParts(CDirectionTrack* trigger, CTrack* accompaniment)
{
    if (trigger != m_pTrigger)
        delete m_pTrigger;
    if (accompaniment != m_pAccompaniment)
        delete m_pAccompaniment;
    m_pTrigger = trigger;
    m_pAccompaniment = accompaniment;
}

// Returns null when the memory cannot be reserved; otherwise the caller owns the pool. Quiet mode
// is set first so that it is already on if the reservation fails.
CVGlobal* NewQuietPool(DWORD bytes)
{
    CVGlobal* pool = new CVGlobal;
    pool->SetQuiet(1);
    if (!pool->ReserveMemoryPool(bytes)) {
        delete pool;
        return nullptr;
    }
    return pool;
}

// Returns 0, or -1 when the pool or the parts cannot be made. The old contents are gone by then,
// so a failure does not bring them back.
int CTrk::CreateEmpty(DWORD poolBytes)
{
    DeleteContents();
    CVGlobal* pool = nullptr;
    if (m_ownsPool) {
        pool = NewQuietPool(poolBytes);
        if (!pool)
            return -1;
        // Comes before InstallEmptyParts, so the track already holds the pool that its parts are
        // taken from.
        ReplacePool(pool);
    }
    CTrkCurrentPool use(pool);
    try {
        InstallEmptyParts();
    } catch (CException* e) {
        e->Delete();
        return -1;
    }
    FinishNewTrack();
    return 0;
}

// The settings every newly made track (empty or built) starts with.
void CTrk::FinishNewTrack()
{
    m_pTrigger->SetDirectionMode(1);
    m_pTrigger->SetReattackWindow(0);
    m_appliedPitchRatio = m_appliedTimeRatio = 1.0;
    m_loadOptions[2] = m_loadOptions[3] = 1.0;
    m_loadFlags[2] = m_loadFlags[3] = 0;
    // Stores the same value again, but also works it into the samples.
    SetPan(m_pan);
    SetVolume(75);
    // The state is cleared first, so that the loaded mark set next remains; the deck operations do
    // nothing without it.
    m_pTrigger->GetState().ClearState();
    m_pTrigger->GetState().SetLoaded();
}

// Copies settings only. The pool, its ownership, the parts, the samples and the deck are set by
// Clone itself.
void CTrk::CopySettingsTo(CTrk& other) const
{
    other.m_key = m_key;
    other.m_tempo = m_tempo;
    other.m_buildTempo = m_buildTempo;
    other.m_sampleTempo = m_sampleTempo;
    other.m_ticksPerBeat = m_ticksPerBeat;
    other.m_sampleRate = m_sampleRate;
    other.m_sampleBits = m_sampleBits;
    other.m_volume = m_volume;
    other.m_pan = m_pan;
    other.m_title = m_title;
    other.m_fileName = m_fileName;
    other.m_folder = m_folder;
    other.m_path = m_path;
    other.m_reserved = m_reserved;
    other.m_pSynth = m_pSynth;
    // An atomic cannot be copied directly, so its value is read out.
    other.m_previewRunning = m_previewRunning.load();
    other.m_transpose = m_transpose;
    other.m_swing = m_swing;
    other.m_timeOffset = m_timeOffset;
    other.m_appliedPitchRatio = m_appliedPitchRatio;
    other.m_appliedTimeRatio = m_appliedTimeRatio;
    for (int i = 0; i < 4; ++i) {
        other.m_loadOptions[i] = m_loadOptions[i];
        other.m_loadFlags[i] = m_loadFlags[i];
    }
    other.m_effectCursor = m_effectCursor;
    other.m_effectCount = m_effectCount;
    other.m_madeFromWave = m_madeFromWave;
    other.m_effectsApplied = m_effectsApplied;
    other.m_autoPanStep = m_autoPanStep;
    other.m_randomPitchLow = m_randomPitchLow;
    other.m_randomPitchHigh = m_randomPitchHigh;
    other.m_information = m_information;
    other.m_split = m_split;
    other.m_velocityFactor = m_velocityFactor;
    CopyEffectsTo(other);
}

// Builds an independent copy that the caller owns, or returns null when the pool or the parts
// cannot be made. A sample that cannot be cloned is reported and left out, so the copy may hold
// fewer samples than the source.
CTrk* CTrk::Clone()
{
    CTrk* clone = new CTrk;
    if (!clone)
        return nullptr;
    CopySettingsTo(*clone);
    CVGlobal* pool = nullptr;
    if (m_pPool) {
        // The present size of parts and samples, with 0x6000 bytes to spare.
        pool = NewQuietPool(GetPoolSize(1.0) + 0x6000);
        if (!pool) {
            ShowTrackMessage(133);
            delete clone;
            return nullptr;
        }
        clone->m_pPool = pool;
    }
    clone->m_ownsPool = m_ownsPool;
    CTrkCurrentPool use(pool);
    try {
        clone->InstallEmptyParts();
    } catch (CException* e) {
        e->Delete();
        delete clone;
        return nullptr;
    }
    if (m_pAccompaniment) {
        clone->m_pAccompaniment->CopySettings(*m_pAccompaniment);
        clone->m_pAccompaniment->CopyPattern(*m_pAccompaniment);
    }
    // The trigger part's settings carry its state word: the copy is loaded
    // exactly when the source is.
    if (m_pTrigger) {
        clone->m_pTrigger->CopySettings(*m_pTrigger);
        clone->m_pTrigger->CopyPattern(*m_pTrigger);
    }
    for (int i = 0; i < m_samples.GetSize(); ++i) {
        CSample* copy = GetSample(i) ? GetSample(i)->Clone(nullptr, 0, 0) : nullptr;
        if (!copy) {
            ShowTrackMessage(238);
            continue;
        }
        clone->m_samples.Add(copy);
    }
    // Stereo partners point at the clones at the same positions (when all
    // were cloned, the positions match).
    if (clone->m_samples.GetSize() == m_samples.GetSize())
        for (int i = 0; i < m_samples.GetSize(); ++i)
            for (int j = 0; j < m_samples.GetSize(); ++j)
                if (GetSample(i)->m_pPartner == GetSample(j))
                    clone->GetSample(i)->m_pPartner = clone->GetSample(j);
    // Done after the samples are in the list, since SetDeck also passes the deck to each of them
    // as its synth channel.
    clone->SetDeck(m_deck);
    return clone;
}

// Deck state. "Loaded" has one home, the trigger part's state bit: the
// operations below act only while it is set.
CDirectionTrack* CTrk::LoadedTrigger() const { return IsLoaded() ? m_pTrigger : nullptr; }

void CTrk::Trigger() { if (CDirectionTrack* t = LoadedTrigger()) t->Trigger(); }
void CTrk::Resume() { if (CDirectionTrack* t = LoadedTrigger()) t->Resume(); }
void CTrk::Stop() { if (CDirectionTrack* t = LoadedTrigger()) t->Stop(); }
void CTrk::PressKey() { if (CDirectionTrack* t = LoadedTrigger()) t->PressKey(); }
void CTrk::ReleaseKey() { if (CDirectionTrack* t = LoadedTrigger()) t->ReleaseKey(); }
void CTrk::Latch() { if (CDirectionTrack* t = LoadedTrigger()) t->Latch(); }
void CTrk::Unlatch() { if (CDirectionTrack* t = LoadedTrigger()) t->Unlatch(); }
void CTrk::Suspend() { if (CDirectionTrack* t = LoadedTrigger()) t->Suspend(); }
void CTrk::EndSuspend() { if (CDirectionTrack* t = LoadedTrigger()) t->EndSuspend(); }
void CTrk::MarkTransposed()
{
    if (CDirectionTrack* t = LoadedTrigger(); t && m_transpose != 0)
        t->MarkTransposed();
}
// Unlike the operations above, this and the setters below act on any trigger part, loaded or not.
// SetLoaded could not work otherwise.
void CTrk::ResetState() { if (m_pTrigger) m_pTrigger->GetState().ClearState(); }
void CTrk::SetLoaded() { if (m_pTrigger) m_pTrigger->GetState().SetLoaded(); }
void CTrk::ClearLoaded() { if (m_pTrigger) m_pTrigger->GetState().ClearLoaded(); }
void CTrk::Select() { if (m_pTrigger) m_pTrigger->GetState().SetSelected(); }
void CTrk::Deselect() { if (m_pTrigger) m_pTrigger->GetState().ClearSelected(); }
void CTrk::SetLatch() { if (m_pTrigger) m_pTrigger->SetLatchFlag(1); }

// Brings the transposed bit into line with m_transpose before reading, so the word is right even
// if the transposition changed without MarkTransposed. Without a trigger part the word is 0.
WORD CTrk::GetStateWord()
{
    if (!m_pTrigger)
        return 0;
    CKorvelEvent& state = m_pTrigger->GetState();
    if (m_transpose != 0)
        state.SetTransposed();
    else
        state.ClearTransposed();
    return state.GetState();
}

BOOL CTrk::IsPlaying() const { return m_pTrigger && m_pTrigger->IsPlaying(); }
BOOL CTrk::IsLatched() const { return m_pTrigger && m_pTrigger->IsLatched(); }
BOOL CTrk::IsSuspended() const { return m_pTrigger && m_pTrigger->IsSuspended(); }
BOOL CTrk::IsTransposed() const { return m_pTrigger && m_pTrigger->IsTransposed(); }
BOOL CTrk::IsLoaded() const { return m_pTrigger && m_pTrigger->IsLoaded(); }
BOOL CTrk::IsSelected() const { return m_pTrigger && m_pTrigger->IsSelected(); }
BOOL CTrk::IsKeyHeld() const { return m_pTrigger && m_pTrigger->IsKeyHeld(); }

// Settings.
void CTrk::SetDeck(int deck)
{
    // Values outside the range stop at its ends: -3 becomes 0 and 20 becomes 15.
    m_deck = static_cast<WORD>(deck < 0 ? 0 : (deck > 15 ? 15 : deck));
    for (int i = 0; i < m_samples.GetSize(); ++i)
        if (CSample* s = GetSample(i))
            s->SetSynthChannel(static_cast<BYTE>(m_deck));
}

void CTrk::SetMidiChannel(int channel)
{
    // Channels above 15 wrap round, unlike decks: 16 becomes 0 and 17 becomes 1. Negative ones
    // become 0.
    channel = channel > 15 ? channel % 16 : (channel < 0 ? 0 : channel);
    // The casts give both pointers one type, which the braced list needs.
    for (CTrack* part : {static_cast<CTrack*>(m_pAccompaniment), static_cast<CTrack*>(m_pTrigger)}) {
        if (!part)
            continue;
        part->SetChannelOverride(1);
        part->SetChannel(static_cast<BYTE>(channel));
    }
    for (int i = 0; i < m_samples.GetSize(); ++i)
        if (CSample* s = GetSample(i))
            s->SetMidiChannel(static_cast<BYTE>(channel));
}

// The gain is the level as a fraction, so 75 gives 0.75; both have to change together.
void CTrk::SetLevel(BYTE level)
{
    m_level = level > 100 ? 100 : level;
    m_levelGain = m_level / 100.0;
}

void CTrk::SetTrackVolume(BYTE volume)
{
    m_volume = volume > 100 ? 100 : volume;
    m_volumeGain = m_volume / 100.0;
}

// Level and track volume are held apart, each with its own gain; this sets both to one value.
void CTrk::SetVolume(BYTE volume)
{
    SetLevel(volume);
    SetTrackVolume(volume);
}

// Shifts each sample by the distance of pan from the middle, 63. A single sample starts at 63 and
// so lands on pan itself. In a stereo pair with base pans 0 and 127, pan 73 gives 10 and 137, and
// the latter is held at 127.
void CTrk::SetPan(BYTE pan)
{
    m_pan = pan;
    for (int i = 0; i < m_samples.GetSize(); ++i) {
        CSample* s = GetSample(i);
        if (!s)
            continue;
        int base = 63;
        // Both samples of a stereo pair keep their own side.
        const bool first = s->m_stereo;
        // The second sample of a pair is recognised by the stereo flag of the one before it.
        const bool second = i > 0 && GetSample(i - 1) && GetSample(i - 1)->m_stereo;
        if (first || second)
            base = s->GetBasePan();
        const int panned = base + pan - 63;
        s->SetPan(static_cast<BYTE>(panned < 0 ? 0 : (panned > 127 ? 127 : panned)));
    }
}

void CTrk::SetAutoPanStep(int step) { m_autoPanStep = step < 0 ? 0 : (step > 127 ? 127 : step); }

// Moves the pan one step and turns round at the ends. From 120 with step 10 the pan goes to 127,
// because the step is cut off there, and the next call turns and gives 117. As the direction is
// shared, a track that reaches an end also turns the others. Step 0 switches the movement off.
void CTrk::StepAutoPan()
{
    if (m_autoPanStep <= 0)
        return;
    if (m_pan >= 127)
        g_autoPanUp = false;
    else if (m_pan == 0)
        g_autoPanUp = true;
    const int next = m_pan + (g_autoPanUp ? m_autoPanStep : -m_autoPanStep);
    SetPan(static_cast<BYTE>(next < 0 ? 0 : (next > 127 ? 127 : next)));
}

// Both limits are kept within -24 to 24. A high limit below the low one is raised to it, so 5 and
// 2 become 5 and 5, which PickRandomPitch treats as no range.
void CTrk::SetRandomPitchRange(int low, int high)
{
    low = low < -24 ? -24 : (low > 24 ? 24 : low);
    high = high < -24 ? -24 : (high > 24 ? 24 : high);
    m_randomPitchLow = low;
    m_randomPitchHigh = high < low ? low : high;
}

void CTrk::PickRandomPitch()
{
    // With equal limits the present transposition stays as it is.
    if (m_randomPitchLow == m_randomPitchHigh)
        return;
    // The mask keeps r within 0 to 32767 whatever RAND_MAX is on the platform.
    const int r = std::rand() & 0x7FFF;
    // For -2 to 2 there are 5 steps: r = 16384 gives 2.5, cut to 2, and so pitch 0. The largest r
    // gives 5 and so pitch 3, one too high, which is why the result is limited below.
    int pitch = m_randomPitchLow + static_cast<int>((m_randomPitchHigh - m_randomPitchLow + 1) * r / 32767.0);
    if (pitch > m_randomPitchHigh)
        pitch = m_randomPitchHigh;
    m_transpose = static_cast<SHORT>(pitch);
}

// The parts hold their own copies of the swing, so they are told as well.
void CTrk::SetSwing(WORD swing)
{
    m_swing = swing > 100 ? 100 : swing;
    if (m_pAccompaniment)
        m_pAccompaniment->SetSwing(m_swing);
    if (m_pTrigger)
        m_pTrigger->SetSwing(m_swing);
}

void CTrk::SetTimeOffset(LONG ticks)
{
    m_timeOffset = std::clamp(ticks, -kMaxTimeOffset, kMaxTimeOffset);
    if (m_pAccompaniment)
        m_pAccompaniment->SetTimeOffset(m_timeOffset);
    if (m_pTrigger)
        m_pTrigger->SetTimeOffset(m_timeOffset);
}

void CTrk::SetTempo(float bpm)
{
    m_tempo = bpm;
    m_ticksPerBeat = TICKS_PER_BEAT;
    m_ticksPerMs = static_cast<float>(1.0 / (60000.0 / (480.0 * bpm)));
    // A tempo from a file may be no number: the fixed-point rate is then 0.
    const float perMs88 = m_ticksPerMs * 256.0f;
    // The comparison is false for a value that is no number, and the limit keeps the result within
    // what a LONG can hold.
    m_ticksPerMs88 = std::fabs(perMs88) < 2.0e9f ? static_cast<LONG>(perMs88) : 0;
}

// Uses the tempo of the samples, not m_tempo, so a call of SetTempo does not affect these lengths.
void CTrk::UpdateSampleLengths()
{
    for (int i = 0; i < m_samples.GetSize(); ++i)
        if (CSample* s = GetSample(i))
            s->SetTempo(m_sampleTempo, 480, m_sampleBits == 16);
}

// Acts only on tracks made from a wave file. Each sample receives the trigger part's present loop
// length, so that has to be set beforehand; without a trigger part it is 0.
void CTrk::SetBeatSync(BOOL on, float tempo)
{
    if (!m_madeFromWave)
        return;
    for (int i = 0; i < m_samples.GetSize(); ++i) {
        CSample* s = GetSample(i);
        if (!s)
            continue;
        s->m_beatSync = on;
        s->m_tempo = tempo;
        s->m_loopTicks = m_pTrigger ? m_pTrigger->GetLoopLength() : 0;
    }
    m_loadFlags[0] = on;
}

// The divisor is the logarithm of one semitone's ratio, the twelfth root of 2. The sign is turned
// round: ratio 2 gives about -12 and 0.5 about +12. The negated test also sends a ratio that is no
// number to 0.
double CTrk::RatioToSemitones(double ratio)
{
    if (ratio == 1.0 || !(ratio > 0.0))
        return 0.0;
    return -(std::log(ratio) / std::log(1.059463094));
}

void CTrk::ScaleSamples(double factor)
{
    for (int i = 0; i < m_samples.GetSize(); ++i)
        if (CSample* s = GetSample(i))
            s->ScaleSamples(factor);
}

// Names and lists.
void CTrk::SetPathName(const CString& path)
{
    // "C:\Set\Kick.trk" gives the file name "Kick.trk", the folder "C:\Set\" with its backslash,
    // and the title "Kick".
    m_path = path;
    const int slash = path.ReverseFind('\\');
    if (slash < 0) {
        m_fileName = path;
        m_folder = "\\";
    } else {
        m_fileName = path.Mid(slash + 1);
        m_folder = path.Left(slash + 1);
    }
    // Searched in the file name only, so a dot in a folder name does not count. A name without a
    // dot leaves the title empty.
    const int dot = m_fileName.ReverseFind('.');
    m_title = dot < 0 ? CString() : m_fileName.Left(dot);
}

void CTrk::SetTitle(const CString& title)
{
    m_title = title;
    m_fileName = title + ".trk";
    // Joined without a separator, so the folder must end in a backslash, as SetPathName leaves it.
    // While the folder is empty the path is just the file name.
    m_path = m_folder + m_fileName;
}

// Puts the samples into the first null slots and appends when none is left: two samples x and y
// turn a, null, b into a, x, b, y. The other entries keep their positions, and the list only
// borrows the samples.
void CTrk::AddSamplesToList(CObArray& list) const
{
    for (int i = 0; i < m_samples.GetSize(); ++i) {
        int at = 0;
        while (at < list.GetSize() && list[at] != nullptr)
            ++at;
        if (at < list.GetSize())
            list.SetAt(at, m_samples[i]);
        else
            list.Add(m_samples[i]);
    }
}

// Leaves null in place of each sample, so the positions of the others do not shift;
// AddSamplesToList fills these gaps again.
void CTrk::RemoveSamplesFromList(CObArray& list) const
{
    for (int at = 0; at < list.GetSize(); ++at)
        for (int i = 0; i < m_samples.GetSize(); ++i)
            if (list[at] == m_samples[i])
                list.SetAt(at, nullptr);
}
