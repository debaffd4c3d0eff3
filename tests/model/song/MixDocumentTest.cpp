// The mix document: the bytes of a written mix, a round trip with tracks
// and a performance, documents of older versions generated from their
// layout, and refused version words.
#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "FakeRenderer.h"
#include "MixFixtures.h"
#include "SongTestSupport.h"
#include "mfc/Archive.h"
#include "mfc/Exceptions.h"
#include "mfc/MemFile.h"
#include "tests/support/ArchiveLoad.h"
#include "mixer/RealTimeDSPPresets.h"
#include "mixer/ScratchController.h"
#include "mixer/Synth.h"
#include "model/DirectionTrack.h"
#include "model/KorvelEvent.h"
#include "model/MidiDelay.h"
#include "model/Preferences.h"
#include "model/Sample.h"
#include "model/SessionList.h"
#include "model/Trk.h"
#include "render/SongUI.h"

namespace songtest {
namespace {

using mixfixtures::LegacyMix;
using mixfixtures::OldMix;
using mixfixtures::Stored;

// The archive exception's cause, or -1 when the song read the bytes.
int Load(CSong& song, const std::vector<BYTE>& bytes)
{
    return testsupport::LoadCause(bytes, [&](CArchive& ar) { song.Serialize(ar); });
}

class MixDocumentTest : public SongTest {
protected:
    void SetUp() override
    {
        SongTest::SetUp();
        // Track files "on disk": the fake loader makes a fresh track per path.
        g_SongServices.findMissingTrack = [](const CString& path, CString& found) {
            found = path;
            return 1;
        };
        g_SongServices.loadTrackEx = [this](const CString& path, int, double, double, int, int, float, float) {
            m_loaded.push_back(std::string(path));
            CTrk* track = MakeTrack(125.0f, "loaded.trk");
            track->SetPathName(path);
            return track;
        };
        g_SongServices.reportTrackLoadFailure = [this](const CString& path) { m_failed.push_back(std::string(path)); };
    }
    std::vector<std::string> m_loaded, m_failed;
};

void Append(std::vector<BYTE>& bytes, const void* data, size_t n)
{
    const BYTE* p = static_cast<const BYTE*>(data);
    bytes.insert(bytes.end(), p, p + n);
}

TEST_F(MixDocumentTest, EmptyMixStartsWithTheVersionAndHeaderAsLaidOut)
{
    const std::vector<BYTE> bytes = Stored([&](CArchive& ar) { m_song->Serialize(ar); });
    std::vector<BYTE> expected = {0x23, 0x00, 12};
    Append(expected, "Untitled Mix", 12);
    expected.push_back(7);
    Append(expected, "unnamed", 7);
    const float tempo = 120.0f;  // the float's own bit pattern
    Append(expected, &tempo, 4);
    const BYTE header[] = {0, 0, 1, 1,      // reserved, reserved, sample-length mode, reserved
                           4, 0, 0, 0,      // beats per bar, extra loop bars
                           0, 0, 0, 0,      // reserved float
                           80, 64, 0, 0,    // reserved bytes, ticks per quarter
                           0, 0, 0,         // folder, extra-track name and path
                           0, 0, 0, 0,      // relative paths
                           0, 0, 0, 0};     // deck 0: no file name, no path, transpose 0
    Append(expected, header, sizeof header);
    ASSERT_GE(bytes.size(), expected.size());
    EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.begin() + expected.size()), expected);

    // Reading a mix leaves the live scratch volume alone.
    g_ScratchController.SetScratchVolume(30);
    CSong reread;
    EXPECT_EQ(Load(reread, bytes), -1);
    EXPECT_EQ(g_ScratchController.GetScratchVolume(), 30);
    g_ScratchController.SetFactoryDefaults();
    EXPECT_EQ(reread.m_deckCount, 16);
    EXPECT_EQ(reread.GetFileVersion(), 35);
    EXPECT_TRUE(reread.m_documentRead);
    EXPECT_TRUE(reread.HasNoTracks());
}

TEST_F(MixDocumentTest, RoundTripKeepsTracksPerformanceAndSettings)
{
    CTrk* a = LoadOn(0);
    CTrk* b = LoadOn(11);
    a->SetVolume(40);
    a->SetPan(12);
    a->SetTranspose(-2);
    a->SetSwing(60);
    a->GetTriggerPart()->SetReattackWindow(77);
    b->SetTimeOffset(-30);
    m_song->m_title = "Saturday Night";
    m_song->m_associatedName = "UNNAMED";  // read back upper-cased
    m_song->SetTempo(131.0f);
    m_song->m_baseTempo = 131.0f;
    m_song->m_midiDelay.m_length = 12.5f;
    m_song->m_midiDelay.m_channelWords[3] = 9;
    m_song->m_prefs.m_fadeOutAtEnd = 1;
    m_song->m_prefs.m_waitForDownbeat = 1;
    m_song->m_perDeckDialogValues[2][5] = 42;
    m_song->StoreSnapshot(m_song->m_snapshots[10]);
    m_song->m_snapshots[10].values[147] = 1;
    CSessionList& list = m_song->GetSession(0);
    list.AddTail(new CKorvelEvent(0, SessionEventType::Tempo, 131.0));
    list.AddTail(new CKorvelEvent(0, SessionEventType::DeckState, 0, WORD(0x103)));
    list.AddTail(new CKorvelEvent(1920, SessionEventType::Volume, 11, WORD(20)));
    list.AppendEndMarker();

    const std::vector<BYTE> bytes = Stored([&](CArchive& ar) { m_song->Serialize(ar); });
    EXPECT_EQ(m_song->m_useSlotPresets, 0);  // a performance keeps the mix's own presets

    CSong reread;
    ASSERT_EQ(Load(reread, bytes), -1);
    EXPECT_EQ(m_loaded, (std::vector<std::string>{"C:\\Tracks\\deck0.trk", "C:\\Tracks\\deck11.trk"}));
    EXPECT_EQ(std::string(reread.m_title), "Saturday Night");
    EXPECT_EQ(reread.GetTempo(), 131.0f);
    EXPECT_EQ(reread.GetBaseTempo(), 131.0f);
    CTrk* ra = reread.GetDeckTrack(0);
    CTrk* rb = reread.GetDeckTrack(11);
    ASSERT_FALSE(reread.IsDeckTrackEmpty(0));
    ASSERT_FALSE(reread.IsDeckTrackEmpty(11));
    EXPECT_EQ(ra->GetLevel(), 40);
    EXPECT_EQ(ra->GetPan(), 12);
    EXPECT_EQ(ra->GetTranspose(), -2);
    EXPECT_EQ(ra->GetSwing(), 60);
    EXPECT_EQ(ra->GetTriggerPart()->GetReattackWindow(), 77u);
    EXPECT_EQ(rb->GetTimeOffset(), -30);
    EXPECT_EQ(reread.m_midiDelay.m_length, 12.5f);
    EXPECT_EQ(reread.m_midiDelay.m_channelWords[3], 9);
    EXPECT_EQ(reread.m_prefs.m_fadeOutAtEnd, 1);
    EXPECT_EQ(reread.m_prefs.m_waitForDownbeat, 1);
    EXPECT_EQ(reread.m_perDeckDialogValues[2][5], 42);
    EXPECT_EQ(0, std::memcmp(reread.m_snapshots[10].values, m_song->m_snapshots[10].values,
                             sizeof m_song->m_snapshots[10].values));
    EXPECT_TRUE(reread.m_hasPerformance);
    EXPECT_EQ(reread.GetSession(0).GetCount(), list.GetCount());
    EXPECT_EQ(reread.m_useSlotPresets, 0);

    // Written again, the reread mix gives the same bytes.
    EXPECT_EQ(Stored([&](CArchive& ar) { reread.Serialize(ar); }), bytes);
}

TEST_F(MixDocumentTest, MixWithoutTrackEffectsKeepsTheReattackWindow)
{
    CTrk* a = LoadOn(0);
    a->GetTriggerPart()->SetReattackWindow(240);
    a->SetEffectValue(3, 5.5);
    a->SetLoadOption(2, 1.5);
    m_song->m_saveTrackEffects = 0;
    const std::vector<BYTE> bytes = Stored([&](CArchive& ar) { m_song->Serialize(ar); });
    CSong reread;
    ASSERT_EQ(Load(reread, bytes), -1);
    CTrk* ra = reread.GetDeckTrack(0);
    EXPECT_EQ(ra->GetTriggerPart()->GetReattackWindow(), 240u);
    EXPECT_EQ(ra->GetEffectValue(3), 0.0);
    EXPECT_EQ(ra->GetLoadOption(2), 1.0);
}

TEST_F(MixDocumentTest, MissingAndUnloadableTracksLeaveTheDeckEmpty)
{
    LoadOn(0);
    LoadOn(1);
    const std::vector<BYTE> bytes = Stored([&](CArchive& ar) { m_song->Serialize(ar); });
    g_SongServices.findMissingTrack = [](const CString& path, CString& found) {
        found = path;
        return path.Find("deck0") >= 0 ? 0 : 1;
    };
    g_SongServices.loadTrackEx = [](const CString&, int, double, double, int, int, float, float) {
        return static_cast<CTrk*>(nullptr);
    };
    CSong reread;
    ASSERT_EQ(Load(reread, bytes), -1);
    EXPECT_TRUE(reread.HasNoTracks());
    // Only the track that was found but did not load is reported.
    EXPECT_EQ(m_failed, (std::vector<std::string>{"C:\\Tracks\\deck1.trk"}));
}

TEST_F(MixDocumentTest, OlderVersionsReadByTheirLayout)
{
    for (WORD word : {WORD(0x1014), WORD(0x0814), WORD(27), WORD(28), WORD(29), WORD(30), WORD(31), WORD(32),
                      WORD(33), WORD(34)}) {
        m_loaded.clear();
        CSong song;
        ASSERT_EQ(Load(song, OldMix(word, 333)), -1) << word;
        const WORD v = word & 0xFF;
        EXPECT_EQ(song.GetFileVersion(), v);
        EXPECT_EQ(song.m_deckCount, v >= 27 ? 16 : word >> 8);
        EXPECT_EQ(song.GetTempo(), 100.0f) << v;
        EXPECT_EQ(m_loaded, std::vector<std::string>{"C:\\T\\a.trk"}) << v;
        CTrk* track = song.GetDeckTrack(0);
        EXPECT_EQ(track->GetLevel(), 33) << v;
        EXPECT_EQ(track->GetPan(), 22) << v;
        EXPECT_EQ(song.m_prefs.m_fadeOutAtEnd, 1) << v;
        if (v == 32) {
            EXPECT_EQ(track->GetTriggerPart()->GetReattackWindow(), 333u);
        }
        // Old snapshot records become the current form.
        EXPECT_EQ(song.m_snapshots[0].values[140], 97) << v;
        if (v >= 27 && v <= 34) {
            EXPECT_EQ(song.m_snapshots[0].values[60], 55) << v;
        }
        if (v < 27) {
            EXPECT_EQ(std::string(song.m_overdubPath), "overdub.wav");
        }
    }
}

TEST_F(MixDocumentTest, VersionHundredCarriesItsTracks)
{
    std::unique_ptr<CTrk> embedded(MakeTrack(100.0f, "inside.trk"));
    embedded->SetVolume(61);
    CSong song;
    ASSERT_EQ(Load(song, OldMix(100, 0, embedded.get())), -1);
    EXPECT_TRUE(m_loaded.empty());
    ASSERT_FALSE(song.IsDeckTrackEmpty(0));
    EXPECT_EQ(song.GetDeckTrack(0)->GetSampleCount(), 1);
    EXPECT_EQ(song.GetDeckTrack(0)->GetLevel(), 33);
}

// Tracks carried in a mix share one archive: a deck's sample array that
// names a sample of an earlier deck's track would give that sample two
// owners (freed twice when the song goes, or freed under the other deck
// when one deck is replaced).
TEST_F(MixDocumentTest, ACarriedTrackCannotNameAnotherTracksSample)
{
    std::unique_ptr<CTrk> first(MakeTrack(100.0f, "first.trk"));
    std::unique_ptr<CTrk> second(MakeTrack(100.0f, "second.trk"));
    CObArray& samples = second->GetSamples();
    CObject* own = samples[0];
    samples[0] = first->GetSamples()[0];
    const std::vector<BYTE> bytes = OldMix(100, 0, first.get(), second.get());
    samples[0] = own;
    CSong song;
    EXPECT_EQ(Load(song, bytes), CArchiveException::badIndex);

    // The same two tracks with samples of their own load both decks.
    CSong whole;
    ASSERT_EQ(Load(whole, OldMix(100, 0, first.get(), second.get())), -1);
    ASSERT_FALSE(whole.IsDeckTrackEmpty(1));
    EXPECT_NE(whole.GetDeckTrack(0)->GetSamples()[0], whole.GetDeckTrack(1)->GetSamples()[0]);
}

TEST_F(MixDocumentTest, BadVersionWordsAreRefusedWithBadSchema)
{
    const std::vector<BYTE> good = OldMix(0x1014);
    for (WORD word : {WORD(0x1114), WORD(0x0014), WORD(36), WORD(99), WORD(101), WORD(0)}) {
        std::vector<BYTE> bytes = good;
        bytes[0] = BYTE(word & 0xFF);
        bytes[1] = BYTE(word >> 8);
        CSong song;
        EXPECT_EQ(Load(song, bytes), CArchiveException::badSchema) << word;
        EXPECT_FALSE(song.m_documentRead);
        EXPECT_FALSE(song.m_reading);
    }
    // Every truncation ends in an archive exception, never a crash.
    for (size_t n = 0; n < good.size(); n += 211) {
        CSong song;
        EXPECT_NE(Load(song, std::vector<BYTE>(good.begin(), good.begin() + n)), -1) << n;
    }
}

// The tracks a legacy document's decks became, by title, with the keys
// of their samples.
std::vector<std::string> DeckTitles(CSong& song, int count)
{
    std::vector<std::string> out;
    for (int d = 0; d < count; ++d) {
        CTrk* track = song.GetDeckTrack(d);
        std::string line = std::string(track->GetTitle()) + ":";
        for (int i = 0; i < track->GetSampleCount(); ++i)
            line += " " + std::to_string(track->GetSample(i)->GetKeyLow());
        out.push_back(line);
    }
    return out;
}

TEST_F(MixDocumentTest, LegacyVersionsBecomeDeckTracks)
{
    for (WORD word : {WORD(1), WORD(9), WORD(0x1009)}) {
        CSong song;
        ASSERT_EQ(Load(song, LegacyMix(word)), -1) << word;
        EXPECT_TRUE(song.m_documentRead);
        EXPECT_EQ(song.GetFileVersion(), 35);
        EXPECT_EQ(song.m_deckCount, 16);
        EXPECT_EQ(std::string(song.m_title), "Old Mix");
        EXPECT_EQ(song.GetTempo(), 96.0f);
        EXPECT_EQ(song.m_midiDelay.m_length, 24.0f);
        // A part without a name is named after the mix and its deck; a
        // sample two decks play is copied for the second.
        EXPECT_EQ(DeckTitles(song, 4),
                  (std::vector<std::string>{"Groove: 60", "Old Mix1: 62", "Twin: 60", "Old Mix3:"}));
        CTrk* groove = song.GetDeckTrack(0);
        EXPECT_EQ(std::string(groove->GetFileName()), "Groove.trk");
        EXPECT_EQ(groove->GetLevel(), 75);
        EXPECT_TRUE(groove->IsLoaded());
        EXPECT_NE(groove->GetSample(0), song.GetDeckTrack(2)->GetSample(0));
        EXPECT_EQ(groove->GetSample(0)->GetDataSize(), song.GetDeckTrack(2)->GetSample(0)->GetDataSize());
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(song.GetDeckTrack(1)->GetTriggerPart()->GetReservedWord(i), 0) << i;
        }
        ASSERT_NE(song.m_extraTrack, song.m_emptyExtraTrack);
        EXPECT_EQ(std::string(song.m_extraTrack->GetTitle()), "Old MixB");
        ASSERT_EQ(song.m_extraTrack->GetSampleCount(), 1);
        EXPECT_EQ(song.m_extraTrack->GetSample(0)->GetKeyLow(), 64);
        // The song's samples are the decks' and the extra track's; the one
        // nothing plays is gone.
        EXPECT_EQ(song.GetSamples().GetSize(), 4);
    }
}

TEST_F(MixDocumentTest, LegacyMixPlaysItsDecks)
{
    CSong& song = *m_song;
    CSynth synth;
    song.SetSynth(&synth);
    ASSERT_EQ(Load(song, LegacyMix(9)), -1);
    ASSERT_EQ(song.StartPlayback(kInputNone, 0, 0xFFFFFFFF, 0), 0);
    ASSERT_EQ(song.QueueInput(1, kInputPress), 0);
    Advance(30);
    EXPECT_FALSE(song.IsWaitingForTrigger());
    EXPECT_GT(MixerActiveVoices(), 0);
    song.StopNow();
    synth.StopAll();
}

TEST_F(MixDocumentTest, DamagedLegacyDocuments)
{
    // A picture that does not read stops the reader quietly: the decks read
    // before it stay, the header after it is not read.
    mixfixtures::LegacyLayout damaged;
    damaged.damagedPicture = 140;
    CSong stopped;
    ASSERT_EQ(Load(stopped, LegacyMix(1, damaged)), -1);
    EXPECT_FALSE(stopped.m_documentRead);
    EXPECT_EQ(std::string(stopped.m_title), "Untitled Mix");
    EXPECT_EQ(DeckTitles(stopped, 1), std::vector<std::string>{"Groove: 60"});

    mixfixtures::LegacyLayout foreign;
    foreign.foreignSample = true;
    CSong refused;
    EXPECT_EQ(Load(refused, LegacyMix(1, foreign)), CArchiveException::badClass);
    EXPECT_TRUE(refused.HasNoTracks());

    // A cut anywhere ends in an archive exception that leaves the song
    // empty, or (inside the pictures) in a quiet stop.
    const std::vector<BYTE> good = LegacyMix(9);
    for (size_t n = 0; n < good.size(); n += 97) {
        CSong song;
        const int cause = Load(song, std::vector<BYTE>(good.begin(), good.begin() + n));
        if (cause != -1) {
            EXPECT_TRUE(song.HasNoTracks()) << n;
        } else {
            EXPECT_FALSE(song.m_documentRead) << n;
        }
    }
}

// A song read twice, and a song read after a failed read: each read ends
// with the tracks of its own document, and a cut-short document leaves its
// loaded tracks to the song's clean-up (AddressSanitizer checks for leaks).
TEST_F(MixDocumentTest, ReadingAgainAfterAReadOrAFailedRead)
{
    LoadOn(0);
    LoadOn(11);
    m_song->m_associatedName = "UNNAMED";  // read back upper-cased
    const std::vector<BYTE> bytes = Stored([&](CArchive& ar) { m_song->Serialize(ar); });
    for (size_t cut : {bytes.size() / 2, bytes.size() - 1}) {
        CSong song;
        EXPECT_NE(Load(song, std::vector<BYTE>(bytes.begin(), bytes.begin() + cut)), -1) << cut;
        m_loaded.clear();
        EXPECT_EQ(Load(song, bytes), -1) << cut;
        EXPECT_EQ(m_loaded.size(), 2u) << cut;
        for (int d = 0; d < 16; ++d)
            EXPECT_EQ(song.IsDeckTrackEmpty(d), d != 0 && d != 11) << cut << " deck " << d;
        m_loaded.clear();
        EXPECT_EQ(Load(song, bytes), -1) << cut;
        EXPECT_EQ(m_loaded.size(), 2u) << cut;
        EXPECT_EQ(Stored([&](CArchive& ar) { song.Serialize(ar); }), bytes) << cut;
    }
}

// A deck's time offset comes from the file: beyond the bound it is damage
// (an offset near 2^31 would keep the user-interface thread catching up for ever).
TEST_F(MixDocumentTest, TimeOffsetsBeyondTheirBoundAreRefused)
{
    LoadOn(0)->SetTimeOffset(0x00ABCDEF);
    const std::vector<BYTE> bytes = Stored([&](CArchive& ar) { m_song->Serialize(ar); });
    const BYTE marker[4] = {0xEF, 0xCD, 0xAB, 0x00};
    const auto at = std::search(bytes.begin(), bytes.end(), marker, marker + 4);
    ASSERT_NE(at, bytes.end());
    struct Case {
        LONG offset;
        bool loads;
    };
    for (const Case c : {Case{kMaxTimeOffset, true}, Case{-kMaxTimeOffset, true}, Case{kMaxTimeOffset + 1, false},
                         Case{-kMaxTimeOffset - 1, false}, Case{0x7FFFFFFF, false}, Case{LONG(0x80000000u), false}}) {
        SCOPED_TRACE(c.offset);
        std::vector<BYTE> edited = bytes;
        std::memcpy(edited.data() + (at - bytes.begin()), &c.offset, 4);
        CSong song;
        if (c.loads) {
            ASSERT_EQ(Load(song, edited), -1);
            EXPECT_EQ(song.GetDeckTrack(0)->GetTimeOffset(), c.offset);
        } else {
            EXPECT_EQ(Load(song, edited), CArchiveException::generic);
            EXPECT_TRUE(song.HasNoTracks());
        }
    }
}

// A mix that fails after its loop-mixes value leaves the studio's
// preferences as they were; one read to its end sets them.
TEST_F(MixDocumentTest, OnlyAWholeReadChangesTheLoopMixesPreference)
{
    CPreferences prefs;
    prefs.m_loopMixes = 0;
    CPreferences* previous = g_pPreferences;
    g_pPreferences = &prefs;
    m_song->m_prefs.m_loopMixes = 1;
    const std::vector<BYTE> bytes = Stored([&](CArchive& ar) { m_song->Serialize(ar); });
    for (size_t cut = bytes.size() > 400 ? bytes.size() - 400 : 0; cut < bytes.size(); ++cut) {
        CSong song;
        ASSERT_NE(Load(song, std::vector<BYTE>(bytes.begin(), bytes.begin() + long(cut))), -1) << cut;
        ASSERT_EQ(prefs.m_loopMixes, 0) << "a mix cut at " << cut << " changed the preference";
    }
    CSong song;
    EXPECT_EQ(Load(song, bytes), -1);
    EXPECT_EQ(prefs.m_loopMixes, 1);
    g_pPreferences = previous;
}

// A legacy document whose sample array names one sample twice would give
// that sample two owners: it is refused, and the song stays empty.
TEST_F(MixDocumentTest, LegacySampleNamedTwiceIsRefused)
{
    mixfixtures::LegacyLayout repeated;
    repeated.repeatedSample = true;
    CSong song;
    EXPECT_EQ(Load(song, LegacyMix(1, repeated)), CArchiveException::badIndex);
    EXPECT_TRUE(song.HasNoTracks());
}

// A memory file that answers with the path a mix was opened from.
class NamedMemFile : public CMemFile {
public:
    NamedMemFile(const std::vector<BYTE>& bytes, const char* path)
        : CMemFile(const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size())), m_path(path)
    {
    }
    CString GetFilePath() const override { return m_path; }

private:
    CString m_path;
};

// A mix opened over another one shows its own name while it is read (the
// song learns its path only once the read succeeds), and the load's status
// animation ends with the read.
TEST_F(MixDocumentTest, ReadingShowsTheMixsOwnNameAndEndsTheStatusAnimation)
{
    const std::vector<BYTE> bytes = Stored([&](CArchive& ar) { m_song->Serialize(ar); });
    int ended = 0;
    g_SongServices.endStatusAnimation = [&] { ++ended; };
    CSongUI ui;
    CSong song;
    song.m_mixPath = "C:\\Mixes\\Earlier.mix";
    song.SetSongUI(&ui);
    for (const char* path : {"C:\\Mixes\\Second Set.mix", "C:\\Mixes\\Third.mix"}) {
        g_RendererCalls.clear();
        NamedMemFile file(bytes, path);
        CArchive ar(&file, CArchive::load);
        song.Serialize(ar);
        ar.Close();
        EXPECT_EQ(CountRendererCalls(std::string("TitleCentered ") + (path + 9)), 0) << "extension dropped";
        const std::string name(path + 9, std::strlen(path + 9) - 4);
        EXPECT_EQ(CountRendererCalls("TitleCentered " + name), 1) << path;
        EXPECT_EQ(CountRendererCalls("TitleCentered Earlier"), 0) << path;
    }
    EXPECT_EQ(ended, 2);
    song.SetSongUI(nullptr);
}

}  // namespace
}  // namespace songtest
