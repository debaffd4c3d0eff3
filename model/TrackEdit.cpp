// Track edits: loop length, key remapping, note splitting and writing a
// sample out as a WAV file.
#include <string>

#include "mfc/Exceptions.h"
#include "model/Sample.h"
#include "model/Trk.h"
#include "model/TrkCurrentPool.h"
#include "model/TrkMessages.h"

namespace {

bool IsNoteOn(const BYTE* m) { return (m[0] & 0xF0) == 0x90; }
bool IsNoteOff(const BYTE* m) { return (m[0] & 0xF0) == 0x80; }

void ShowTooManySamples()
{
    ShowTrackMessage(243);
}

// The sample that plays a key on a channel: the first in the list whose
// range covers it (the synthesizer's rule).
CSample* SampleFor(const CObArray& samples, int channel, BYTE key)
{
    for (int i = 0; i < samples.GetSize(); ++i) {
        CSample* s = static_cast<CSample*>(samples[i]);
        // Both ends of the range count, and an entry without data is passed over so that a later
        // one can still match.
        if (s && s->HasData() && s->GetSynthChannel() == channel && key >= s->GetKeyLow() && key <= s->GetKeyHigh())
            return s;
    }
    return nullptr;
}

}  // namespace

short CTrk::GetLoopBeats() const { return m_pTrigger ? m_pTrigger->GetLoopBeats() : 0; }

void CTrk::SetLoopBeats(WORD beats)
{
    if (static_cast<short>(beats) == GetLoopBeats() || !m_pTrigger || !m_pAccompaniment)
        return;
    const DWORD end = static_cast<DWORD>(beats) * TICKS_PER_BEAT;
    CTrkCurrentPool use(m_pPool);
    for (CTrack* part : {static_cast<CTrack*>(m_pTrigger), m_pAccompaniment}) {
        // A part without events keeps its loop length, since only CopyPatternUpTo sets the new
        // one. When the copy comes back null, the part goes on with its present pattern.
        if (!part->HasEvents())
            continue;
        if (CMemMidiFile* cut = part->CopyPatternUpTo(end))
            part->SetPattern(cut);
    }
}

// Gives the samples one key each, counting up from firstKey, and rewrites the trigger pattern to
// match. The result is the key after the last one given, so a caller can number further samples
// from there. With firstKey 40 and samples on 60 to 60 and 62 to 64, old key 60 becomes 40, keys
// 62 to 64 become 41, and 42 is returned.
BYTE CTrk::RemapSampleKeys(BYTE firstKey)
{
    int table[128];
    for (int& entry : table)
        entry = -1;
    int key = firstKey;
    for (int i = 0; i < m_samples.GetSize() && key < 128; ++i) {
        CSample* s = GetSample(i);
        if (!s)
            break;
        s->m_basePan = m_pan;
        // The old range has to be entered in the table before SetKeyRange below overwrites it.
        for (int k = s->GetKeyLow(); k <= s->GetKeyHigh() && k < 128; ++k)
            table[k] = key;
        s->SetKeyRange(static_cast<BYTE>(key), static_cast<BYTE>(key));
        s->SetMidiChannel(0);
        s->m_keyTracking = 0;
        ++key;
    }
    if (!m_pTrigger || !m_pTrigger->GetPattern())
        return static_cast<BYTE>(key);

    CTrkCurrentPool use(m_pPool);
    CMemMidiFile* rewritten = new CMemMidiFile;
    if (!rewritten)
        return static_cast<BYTE>(key);
    rewritten->Reset(0, 1, TICKS_PER_BEAT);
    CMemMidiFile* old = m_pTrigger->GetPattern();
    old->Rewind();
    DWORD tick = 0;
    BYTE message[3] = {0, 0, 0};
    while (old->ReadEventBytes(tick, message) == 0) {
        if (IsNoteOn(message) || IsNoteOff(message)) {
            const int mapped = table[message[1] & 0x7F];
            // A key that no sample covered has no entry and keeps its number.
            if (mapped != -1)
                message[1] = static_cast<BYTE>(mapped);
            message[0] &= 0xF0;
        } else if ((message[0] & 0x0F) != 0) {
            // Notes are moved to channel 0 whatever channel they had, but other messages survive
            // only if their low four bits are already 0. Ticks are positions in the pattern, so
            // leaving a message out does not shift the ones after it.
            continue;
        }
        rewritten->WriteEvent(tick, message);
    }
    rewritten->FinishTrack();
    // This deletes the pattern that old points to, so all reading must be finished by now.
    m_pTrigger->SetPattern(rewritten);
    return static_cast<BYTE>(key);
}

// Starts from the part's present size and adds a full clone for each note-on up to and including
// endTick. Three notes on the same sample count its block three times, because BuildSplitPattern
// clones per note, not per sample. A note without a sample makes the whole estimate 0.
DWORD CTrk::EstimateSplitBytes(CTrack* part, DWORD endTick)
{
    if (m_madeFromWave || !part || !part->GetPattern() || m_samples.GetSize() == 0)
        return 0;
    const int channel = GetSample(0) ? GetSample(0)->GetSynthChannel() : 0;
    DWORD bytes = part->GetPoolBytes();
    CMemMidiFile* pattern = part->GetPattern();
    pattern->Rewind();
    DWORD tick = 0;
    BYTE message[3] = {0, 0, 0};
    while (pattern->ReadEventBytes(tick, message) == 0 && tick <= endTick) {
        if (!IsNoteOn(message))
            continue;
        const CSample* s = SampleFor(m_samples, channel, message[1]);
        if (!s)
            return 0;
        // What its clone takes: the whole block with its room, the object
        // and the pool's block headers.
        bytes += s->GetBlockBytes() + SampleBlock::kRoom + sizeof(CSample) + 328;
    }
    return bytes;
}

// Copies the events up to endTick, giving each note-on a key and a cloned sample of its own. From
// firstKey 0, the events on 60, on 64, off 64, off 60 become on 0, on 1, off 0, off 1: the
// note-offs count up separately and ignore their old key. On success the caller owns the pattern
// and the clones added to samples.
CMemMidiFile* CTrk::BuildSplitPattern(CMemMidiFile* source, DWORD endTick, CObArray& samples, int firstKey)
{
    if (!source || m_samples.GetSize() == 0)
        return nullptr;
    const int channel = GetSample(0) ? GetSample(0)->GetSynthChannel() : 0;
    CMemMidiFile* built = new CMemMidiFile;
    if (!built)
        return nullptr;
    built->Reset(0, 1, TICKS_PER_BEAT);
    const int firstNew = samples.GetSize();
    auto fail = [&](bool tooMany) -> CMemMidiFile* {
        if (tooMany)
            ShowTooManySamples();
        // Only the clones added by this call are removed; those of an earlier pattern stay for the
        // caller to delete. Going backwards keeps RemoveAt from shifting entries not yet visited.
        for (int i = samples.GetSize() - 1; i >= firstNew; --i) {
            delete static_cast<CSample*>(samples[i]);
            samples.RemoveAt(i);
        }
        delete built;
        return nullptr;
    };
    // Note-offs close the notes in the order they began.
    int onKey = firstKey, offKey = firstKey;
    source->Rewind();
    DWORD tick = 0;
    BYTE message[3] = {0, 0, 0};
    while (source->ReadEventBytes(tick, message) == 0 && tick <= endTick) {
        if (IsNoteOff(message)) {
            if (offKey > 127)
                return fail(true);
            message[1] = static_cast<BYTE>(offKey++);
        } else if (IsNoteOn(message)) {
            const CSample* s = SampleFor(m_samples, channel, message[1]);
            if (!s)
                return fail(false);
            if (onKey > 127)
                return fail(true);
            CSample* copy = s->Clone(nullptr, 0, 0);
            if (!copy)
                return fail(false);
            copy->SetKeyRange(static_cast<BYTE>(onKey), static_cast<BYTE>(onKey));
            samples.Add(copy);
            message[1] = static_cast<BYTE>(onKey++);
        }
        built->WriteEvent(tick, message);
        // The note-on that took key 127 leaves no key for another sample.
        if (onKey > 127)
            return fail(true);
    }
    built->FinishTrack();
    return built;
}

// Builds the new parts and samples aside and installs them only when complete. A result of 0 does
// not prove that a split took place: it is also given for a missing part, a track made from a
// wave, a repeated end tick, a single note or a pool that cannot be had.
int CTrk::SplitNotesIntoSamples(DWORD endTick)
{
    if (!m_pTrigger || !m_pAccompaniment)
        return 0;
    // Resolved before the comparison below, so that a 0 is checked as the tick it stands for.
    if (endTick == 0)
        endTick = m_pTrigger->GetLoopLength();
    if (m_madeFromWave || (m_split && m_splitEndTick == endTick))
        return 0;
    // This count is also the accompaniment's first key: five trigger notes take keys 0 to 4, and
    // the accompaniment starts at 5. It therefore has to agree with the number of note-ons
    // BuildSplitPattern copies.
    const int triggerNotes = m_pTrigger->GetPattern()->CountNoteOns(endTick);
    const int notes = triggerNotes + (m_pAccompaniment->HasEvents() ? m_pAccompaniment->GetPattern()->CountNoteOns(endTick) : 0);
    if (notes > 128) {
        ShowTooManySamples();
        return -1;
    }
    if (notes == 1)
        return 0;

    CVGlobal* pool = nullptr;
    if (m_pPool) {
        pool = NewSplitPool(endTick);
        if (!pool) {
            ShowTrackMessage(68);
            return 0;
        }
    }
    CObArray made;
    CDirectionTrack* trigger = nullptr;
    CTrack* accompaniment = nullptr;
    if (!BuildSplitParts(pool, endTick, triggerNotes, made, trigger, accompaniment)) {
        AbandonSplit(pool, trigger, accompaniment, made);
        return -1;
    }
    InstallSplit(trigger, accompaniment, made, pool);
    m_split = 1;
    m_splitEndTick = endTick;
    return 0;
}

// A pool for the split parts and samples: their estimate with a tenth to
// spare; none when that cannot be had.
CVGlobal* CTrk::NewSplitPool(DWORD endTick)
{
    // Summed as double so that large estimates cannot wrap before the limit is checked. Estimates
    // of 100000 and 50000 give 165000 + 24576 = 189576 bytes.
    const double wanted =
        (static_cast<double>(EstimateSplitBytes(m_pTrigger, endTick)) + EstimateSplitBytes(m_pAccompaniment, endTick)) *
            1.1 +
        0x6000;
    return wanted > 0xFFFFFFF0 ? nullptr : NewQuietPool(static_cast<DWORD>(wanted));
}

// The new trigger and accompaniment parts, each note of the old ones a
// sample of its own (made); false when a part or a pattern cannot be made.
bool CTrk::BuildSplitParts(CVGlobal* pool, DWORD endTick, int triggerNotes, CObArray& made,
                           CDirectionTrack*& trigger, CTrack*& accompaniment)
{
    CTrkCurrentPool use(pool);
    // Both go straight into the caller's reference arguments, so after a false result AbandonSplit
    // can delete whatever was made.
    trigger = new CDirectionTrack;
    accompaniment = new CTrack;
    if (!trigger || !accompaniment)
        return false;
    CMemMidiFile* pattern = BuildSplitPattern(m_pTrigger->GetPattern(), endTick, made, 0);
    if (!pattern)
        return false;
    trigger->CopySettings(*m_pTrigger);
    trigger->SetPattern(pattern);
    // The length is read from the pattern, so the new one must be installed first.
    trigger->SetLoopLengthFromPattern();
    if (!m_pAccompaniment->HasEvents())
        return true;
    CMemMidiFile* other = BuildSplitPattern(m_pAccompaniment->GetPattern(), endTick, made, triggerNotes);
    if (!other)
        return false;
    accompaniment->CopySettings(*m_pAccompaniment);
    accompaniment->SetPattern(other);
    accompaniment->SetLoopLengthFromPattern();
    return true;
}

// Undoes a split that could not be finished; the track is left as it was.
void CTrk::AbandonSplit(CVGlobal* pool, CTrack* trigger, CTrack* accompaniment, CObArray& made)
{
    CTrkCurrentPool use(pool);
    // A failed BuildSplitPattern has already removed its own clones, so what remains here comes
    // from a pattern that did succeed. Samples and parts go before the pool that holds them.
    for (int i = 0; i < made.GetSize(); ++i)
        delete static_cast<CSample*>(made[i]);
    delete trigger;
    delete accompaniment;
    if (pool) {
        pool->FreeMemoryPool();
        delete pool;
    }
}

// Replaces the parts and the samples with the split ones; the old ones go,
// with the old pool when the track owns one.
void CTrk::InstallSplit(CDirectionTrack* trigger, CTrack* accompaniment, CObArray& samples, CVGlobal* pool)
{
    ForgetSamples(m_samples);
    // A new pool is only made for a track that already has one, so m_pPool is not null in this
    // branch.
    if (pool) {
        m_samples.RemoveAll();
        {
            // The inner block ends the use of the old pool before that pool is freed and deleted
            // below.
            CTrkCurrentPool use(m_pPool);
            delete m_pTrigger;
            delete m_pAccompaniment;
        }
        m_pPool->FreeMemoryPool();
        delete m_pPool;
        m_pPool = pool;
    } else {
        DeleteSamples();
        delete m_pTrigger;
        delete m_pAccompaniment;
    }
    m_pTrigger = trigger;
    m_pAccompaniment = accompaniment;
    m_pTrigger->GetState().SetLoaded();
    // Ownership passes to m_samples here; the caller's array holds plain pointers and does not
    // delete them when it goes.
    for (int i = 0; i < samples.GetSize(); ++i)
        m_samples.Add(samples[i]);
    SetDeck(m_deck);
}

int CTrk::SaveSampleAsWave(const char* path, int index)
{
    CSample* s = GetSample(index);
    if (!s)
        return -1;
    std::string name;
    if (path) {
        name = path;
    } else {
        // The track's file name with ".wav" for its extension; dots in the
        // folder names do not count.
        name = m_path.GetString();
        const size_t slash = name.find_last_of("\\/");
        const size_t dot = name.find_last_of('.');
        // "kits\v1.2\loop.mid" loses its extension and becomes "kits\v1.2\loop.wav". In
        // "kits\v1.2\loop" the last dot lies before the last slash, so nothing is cut and ".wav"
        // is simply added.
        if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
            name.resize(dot);
        name += ".wav";
    }
    return s->WriteWav(name.c_str());
}
