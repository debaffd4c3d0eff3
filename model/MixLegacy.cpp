// The reader of the oldest mix documents (versions 1 and 9). They hold no
// track files: a pattern player and a trigger part per deck, the song's
// samples, the MIDI delay, the pictures of the old screens and the header
// values. What they load is turned into deck tracks afterwards.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "mfc/Archive.h"
#include "mfc/Exceptions.h"
#include "mixer/Synth.h"
#include "model/BreakTrack.h"
#include "model/DirectionTrack.h"
#include "model/MemMidiFile.h"
#include "model/ObjectArrayRead.h"
#include "model/Sample.h"
#include "model/Song.h"
#include "model/Trk.h"

namespace {
constexpr int kScreenPictures = 133;
constexpr int kDeckPictureGroups = 16;
constexpr int kPlatterPictureGroups = 8;
constexpr DWORD kSmallestDibHeader = 12;
const char kUnnamedPart[] = "username";

// What a legacy document loaded before it becomes tracks. Whatever is not
// handed to the song is freed with it, also when the read fails half-way.
struct LegacyParts {
    std::unique_ptr<CDirectionTrack> extraDirection;
    std::unique_ptr<CTrack> deckPatterns[CSong::kDecks];
    std::unique_ptr<CDirectionTrack> deckDirections[CSong::kDecks];
    CObArray samples;

    LegacyParts() = default;
    LegacyParts(const LegacyParts&) = delete;
    LegacyParts& operator=(const LegacyParts&) = delete;
    ~LegacyParts()
    {
        for (int i = 0; i < samples.GetSize(); ++i)
            delete samples[i];
    }
};

// A picture record of the old screens: its place and a .bmp image (a
// 14-byte file header whose size counts the whole image), read past and
// dropped. False when the image is not one or the file ends inside it.
bool SkipPicture(CArchive& ar)
{
    WORD x = 0, y = 0;
    ar >> x >> y;
    BYTE header[14];
    if (ar.Read(header, sizeof header) != sizeof header || header[0] != 'B' || header[1] != 'M')
        return false;
    DWORD size = 0;
    std::memcpy(&size, header + 2, sizeof size);
    if (size < sizeof header + kSmallestDibHeader)
        return false;
    BYTE chunk[4096];
    for (DWORD left = size - sizeof header; left > 0;) {
        const UINT n = left < sizeof chunk ? left : sizeof chunk;
        if (ar.Read(chunk, n) != n)
            return false;
        left -= n;
    }
    return true;
}

bool SkipPictures(CArchive& ar)
{
    for (int i = 0; i < kScreenPictures; ++i)
        if (!SkipPicture(ar))
            return false;
    for (int group = 0; group < kDeckPictureGroups + kPlatterPictureGroups; ++group) {
        if (!SkipPicture(ar) || !SkipPicture(ar))
            return false;
        WORD place[4];
        for (WORD& value : place)
            ar >> value;
    }
    return true;
}

// The sample array; an entry of another class, or one sample named twice,
// is a damaged document.
void ReadSamples(CArchive& ar, CObArray& samples)
{
    ReadObjectArray(ar, RUNTIME_CLASS(CSample), samples, true);
}

// The first sample (with data) mapped to each key of each channel, as the
// synthesizer maps them; an old document keeps a sample's channel in its
// MIDI channel.
class LegacyKeyMap {
public:
    explicit LegacyKeyMap(const CObArray& samples)
    {
        for (int i = 0; i < samples.GetSize(); ++i) {
            CSample* sample = static_cast<CSample*>(samples[i]);
            if (!sample || !sample->HasData())
                continue;
            for (int key = sample->GetKeyLow(); key <= sample->GetKeyHigh() && key < 128; ++key)
                if (!m_map[sample->GetMidiChannel() & 15][key])
                    m_map[sample->GetMidiChannel() & 15][key] = sample;
        }
    }
    CSample* At(int channel, int key) const { return m_map[channel & 15][key & 127]; }

private:
    CSample* m_map[16][128] = {};
};

// Every sample a pattern's note-ons reach on a channel, each once.
void CollectSamples(CMemMidiFile* pattern, int channel, const LegacyKeyMap& map, std::vector<CSample*>& out)
{
    if (!pattern)
        return;
    const DWORD saved = pattern->GetPosition();
    pattern->Rewind();
    DWORD tick = 0;
    BYTE message[3] = {};
    while (pattern->ReadEventBytes(tick, message) == 0) {
        if ((message[0] & 0xF0) != 0x90 || message[2] == 0)
            continue;
        CSample* sample = map.At(channel, message[1]);
        if (sample && std::find(out.begin(), out.end(), sample) == out.end())
            out.push_back(sample);
    }
    pattern->Seek(static_cast<LONG>(saved), CFile::begin);
}

// Samples go to the first track that plays them; a later track gets a copy,
// so that no sample has two owners.
class SampleOwners {
public:
    explicit SampleOwners(CObArray& samples) : m_samples(samples) {}
    CSample* Take(CSample* sample)
    {
        for (int i = 0; i < m_samples.GetSize(); ++i)
            if (m_samples[i] == sample) {
                m_samples.SetAt(i, nullptr);
                return sample;
            }
        return sample->Clone(nullptr, 0, FALSE);
    }
    // Samples no track plays.
    void FreeRest()
    {
        for (int i = 0; i < m_samples.GetSize(); ++i)
            delete m_samples[i];
        m_samples.RemoveAll();
    }

private:
    CObArray& m_samples;
};

CTrk* BuildTrack(CSong& song, CDirectionTrack* direction, CTrack* pattern, const CString& title,
                 const LegacyKeyMap& map, SampleOwners& owners)
{
    CTrk* track = new CTrk;
    if (!track) AfxThrowMemoryException();
    track->UseSharedPool();
    track->TakeParts(direction, pattern);
    track->SetTempo(song.m_tempo);
    track->SetVolume(75);
    track->SetTitle(title);
    for (int i = 0; i < 16; ++i)
        direction->SetReservedWord(i, 0);
    std::vector<CSample*> played;
    CollectSamples(direction->GetPattern(), direction->GetChannel(), map, played);
    if (pattern->GetPattern() != direction->GetPattern())
        CollectSamples(pattern->GetPattern(), direction->GetChannel(), map, played);
    for (CSample* sample : played)
        if (CSample* owned = owners.Take(sample))
            track->GetSamples().Add(owned);
    if (CSample* first = track->GetSample(0)) {
        track->SetSampleFormat(static_cast<WORD>(first->GetBits()), static_cast<WORD>(first->GetRate()));
    } else {
        track->SetSampleFormat(16, 44100);
    }
    track->SetLoaded();
    return track;
}
}  // namespace

void CSong::SerializeLegacy(CArchive& ar)
{
    if (ar.IsStoring())
        return;  // these versions are only read
    LegacyParts parts;
    bool complete = true;
    auto loaded = [&complete](CTrack& part) { return complete = complete && part.IsLoaded(); };

    CTrack playerA;
    playerA.Serialize(ar);
    if (loaded(playerA)) {
        parts.extraDirection.reset(new CDirectionTrack);
        parts.extraDirection->SetPattern(playerA.ReleasePattern());
        parts.extraDirection->SetLoopLengthFromPattern();
        CBreakTrack steps;
        steps.Serialize(ar);
        loaded(steps);
    }
    for (int d = 0; d < kDecks && complete; ++d) {
        parts.deckPatterns[d].reset(new CTrack);
        parts.deckPatterns[d]->Serialize(ar);
        if (!loaded(*parts.deckPatterns[d]))
            break;
        parts.deckDirections[d].reset(new CDirectionTrack);
        parts.deckDirections[d]->Serialize(ar);
        loaded(*parts.deckDirections[d]);
    }
    if (complete) {
        CTrack playerB;
        playerB.Serialize(ar);
        if (loaded(playerB))
            m_sparePlayers[0]->SetPattern(playerB.ReleasePattern());
    }
    if (complete) {
        ReadSamples(ar, parts.samples);
        m_midiDelay.Serialize(ar);
        complete = SkipPictures(ar);
    }
    if (complete) {
        float tempo = 120.0f;
        ar >> m_title >> m_associatedName >> tempo;
        m_tempo = m_baseTempo = BoundedTempo(tempo);
        m_tempoFixed = 1;
        ar >> m_reservedByte1 >> m_reservedByte2 >> m_sampleLengthMode >> m_reservedByte3;
        ar >> m_beatsPerBar >> m_extraLoopBars >> m_reservedFloat;
        for (int i = 0; i < parts.samples.GetSize(); ++i)
            if (CSample* sample = static_cast<CSample*>(parts.samples[i]))
                sample->SetTempo(m_tempo, m_ticksPerBeat, m_sampleLengthMode);
    }

    // The song keeps what was read, also when a record stopped the reader.
    // Only parts whose record loaded become deck tracks.
    for (int d = 0; d < kDecks; ++d) {
        if (!parts.deckDirections[d] || !parts.deckDirections[d]->CTrack::IsLoaded())
            continue;
        m_deckPatterns[d] = parts.deckPatterns[d].release();
        m_deckDirections[d] = parts.deckDirections[d].release();
    }
    if (parts.extraDirection)
        m_extraDirection = parts.extraDirection.release();
    m_samples.RemoveAll();
    m_samples.Append(parts.samples);
    parts.samples.RemoveAll();
    ConvertLegacyTracks();
    m_documentRead = complete ? 1 : 0;
    m_modified = 0;
}

void CSong::ConvertLegacyTracks()
{
    m_trackLoadFlag = 0;
    const LegacyKeyMap map(m_samples);
    CObArray legacySamples;
    legacySamples.Append(m_samples);
    m_samples.RemoveAll();
    SampleOwners owners(legacySamples);
    const int autoPanning = m_prefs.m_autoPanning;
    m_prefs.m_autoPanning = 0;
    for (int d = 0; d < kDecks; ++d) {
        CDirectionTrack* direction = m_deckDirections[d];
        if (!direction || direction == m_emptyTracks[d]->GetTriggerPart())
            continue;
        CTrack* pattern = m_deckPatterns[d];
        m_deckDirections[d] = m_emptyTracks[d]->GetTriggerPart();
        m_deckPatterns[d] = m_emptyTracks[d]->GetAccompaniment();
        CString title = direction->GetName();
        if (title == kUnnamedPart) {
            char number[8];
            std::snprintf(number, sizeof number, "%d", d);
            title = m_title + number;
        }
        CTrk* track = BuildTrack(*this, direction, pattern, title, map, owners);
        LoadTrackOnDeck(track, d, 1);
    }
    if (m_extraDirection && m_extraDirection != m_emptyExtraTrack->GetTriggerPart()) {
        CDirectionTrack* direction = m_extraDirection;
        CTrk* track = BuildTrack(*this, direction, new CTrack, m_title + "B", map, owners);
        if (m_extraTrack != m_emptyExtraTrack)
            delete m_extraTrack;
        m_extraTrack = track;
        m_extraTrack->AddSamplesToList(m_samples);
    }
    m_prefs.m_autoPanning = autoPanning;
    owners.FreeRest();
    if (m_synth)
        m_synth->MapSamples(m_samples);
    m_fileVersion = 35;
}
