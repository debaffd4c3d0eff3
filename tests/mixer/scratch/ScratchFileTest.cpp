// Scratch settings: the .scratch record byte by byte, round trips, files
// that are cut short or carry values the controller cannot work with, and
// the setting events of a recording.
#include <cstring>

#include "ScratchTestSupport.h"
#include "model/KorvelEvent.h"
#include "model/SessionList.h"
#include "tests/support/ArchiveLoad.h"

namespace scratchtest {
namespace {

// Pins the settings file to an exact byte layout and checks that input the controller refuses
// leaves its settings untouched. FactoryFile builds the expected bytes through Writer,
// independently of the controller's own output. Store and Load run Serialize over a byte vector,
// and Load gives back the archive exception's cause, or -1 when none was thrown. The tests pass
// whole, shortened and altered files through Load, then send single values through the setters and
// read the events that open a recording.
typedef std::vector<BYTE> Bytes;

struct Writer {
    Bytes bytes;
    Writer& Word(WORD v) { return Raw(&v, 2); }
    Writer& Long(LONG v) { return Raw(&v, 4); }
    Writer& Double(double v) { return Raw(&v, 8); }
    // One length byte, then the characters without their terminator: the form MFC gives a string
    // of fewer than 255 characters. The cast to BYTE would cut a longer length.
    Writer& Text(const char* s)
    {
        bytes.push_back(static_cast<BYTE>(std::strlen(s)));
        return Raw(s, std::strlen(s));
    }
    Writer& Raw(const void* p, size_t n)
    {
        const BYTE* b = static_cast<const BYTE*>(p);
        bytes.insert(bytes.end(), b, b + n);
        return *this;
    }
};

// The factory settings in file order, written by hand; version 2 files end
// before the scratch volume.
Bytes FactoryFile(WORD version = 3, WORD volume = 95)
{
    Writer w;
    w.Word(version).Long(0).Long(1).Long(0).Long(1525).Long(-16384).Long(4096).Double(0.0).Long(2).Word(1);
    w.Long(128).Long(0x80000).Long(480).Long(2160).Long(0).Double(1.0).Double(1.0).Long(128).Long(-880);
    w.Long(0).Long(1).Long(1).Double(0.3).Long(1500).Long(50);
    w.Text("Factory Defaults: 1 beat buffer, stereo, scratch track sounds.").Long(1);
    if (version > 2)
        w.Word(volume);
    return w.bytes;
}

Bytes Store(CScratchController& c)
{
    return testsupport::StoredBytes([&](CArchive& ar) { c.Serialize(ar); });
}

int Load(CScratchController& c, const Bytes& bytes)
{
    return testsupport::LoadCause(bytes, [&](CArchive& ar) { c.Serialize(ar); });
}

class ScratchFileTest : public ScratchTest {};

TEST_F(ScratchFileTest, FactorySettingsAreStoredInFileOrder)
{
    EXPECT_EQ(Store(C()), FactoryFile());
}

TEST_F(ScratchFileTest, EverySettingSurvivesARoundTrip)
{
    ScratchSettings& s = EditSettings();
    // Values away from the factory ones, such as 960 buffer ticks against 480, so that a field
    // missing from the file would show up as a difference in the second controller.
    s.bufferTicks = 960, s.startMode = 3, s.minimumPitch = 256, s.maximumPitch = 0x40000, s.setting4 = 7;
    s.loopPlayback = 0, s.captureGain = 2.5, s.monoOutput = 1, s.bufferAgeTicks = 4000, s.startUpRate = 300;
    s.latencyOffset = 123, s.filterRate = 0.75, s.useTrackSample = 0, s.muteTracksOnScratch = 1;
    s.pulsesPerBuffer = 999, s.alwaysDefaultSounds = 1, s.stopTimeoutMs = 2000, s.pauseTimeoutMs = 70;
    s.envelopeStartLevel = -1000, s.envelopeRate = 500, s.pitchIncrementFactor = 1.5, s.secondFactor = 0.25;
    s.pitchQuantum = 64, s.forwardStartAlways = 0, s.storedWord = 9, s.description = "Mine", s.scratchVolume = 40;
    ApplySettings();
    const Bytes bytes = Store(C());
    CScratchController other;
    ASSERT_EQ(Load(other, bytes), -1);
    EXPECT_TRUE(other.GetSettings() == C().GetSettings());
}

TEST_F(ScratchFileTest, AVersionTwoFileKeepsTheCurrentVolume)
{
    C().SetScratchVolume(30);
    ASSERT_EQ(Load(C(), FactoryFile(2)), -1);
    EXPECT_EQ(C().GetScratchVolume(), 30);
    // A volume out of range does not make the file fail, unlike the values refused further down:
    // 200 loads without an exception and is held at 127.
    ASSERT_EQ(Load(C(), FactoryFile(3, 200)), -1);
    EXPECT_EQ(C().GetScratchVolume(), 127);
}

TEST_F(ScratchFileTest, AFileCutShortChangesNothing)
{
    // 720 differs from the file's 480, so a load that applied its first fields before running out
    // of bytes would be noticed.
    EditSettings().bufferTicks = 720;
    ApplySettings();
    const ScratchSettings before = C().GetSettings();
    const Bytes whole = FactoryFile();
    // Every length from 0 to one byte short is tried. The longest ones lack only part of the
    // volume, which a version 3 file must have, so they fail too.
    for (size_t n = 0; n < whole.size(); ++n) {
        EXPECT_EQ(Load(C(), Bytes(whole.begin(), whole.begin() + n)), CArchiveException::endOfFile) << n;
        ASSERT_TRUE(C().GetSettings() == before) << n;
    }
}

TEST_F(ScratchFileTest, ValuesTheControllerCannotWorkWithAreRefused)
{
    // Byte offsets in the file (version 2, then 32-bit fields and doubles in
    // the order of FactoryFile).
    const struct {
        const char* what;
        size_t offset;
        int size;
        double value;
    } cases[] = {
        {"buffer size 0", 48, 4, 0},
        {"negative buffer size", 48, 4, -480},
        {"buffer size of many hours", 48, 4, 2e9},
        {"negative buffer age", 52, 4, -1},
        {"start mode 5", 34, 4, 5},
        {"capture gain not a number", 26, 8, std::nan("")},
        {"infinite pitch factor", 60, 8, INFINITY},
        {"filter rate not a number", 96, 8, std::nan("")},
    };
    const ScratchSettings before = C().GetSettings();
    for (const auto& c : cases) {
        Bytes bytes = FactoryFile();
        if (c.size == 4) {
            // The table holds each value as a double, which represents 32-bit integers exactly;
            // 2e9 still fits a LONG.
            const LONG v = static_cast<LONG>(c.value);
            std::memcpy(&bytes[c.offset], &v, 4);
        } else {
            std::memcpy(&bytes[c.offset], &c.value, 8);
        }
        EXPECT_EQ(Load(C(), bytes), CArchiveException::generic) << c.what;
        EXPECT_TRUE(C().GetSettings() == before) << c.what;
    }
}

TEST_F(ScratchFileTest, SettingEventsChangeOnlyUsableSettings)
{
    struct Case {
        int id;
        LONG value;
        bool changes;
    } cases[] = {
        {0, 960, true},  {0, 0, false},     {0, -5, false},   {1, 4, true},   {1, 9, false},
        {3, 0, true},    {8, -1, false},    {8, 7680, true},  {8, 7681, false}, {13, 1, true},
        {14, 77, true},  {17, 20, true},    {18, 1, false},   {-1, 1, false}, {6, 3, true},
    };
    // Accepted values stay in force for the following cases, so each case takes its own snapshot.
    // For id 8, 7680 is accepted and stays when 7681 is refused.
    for (const Case& c : cases) {
        const ScratchSettings before = C().GetSettings();
        C().SetSetting(c.id, c.value);
        EXPECT_EQ(!(C().GetSettings() == before), c.changes) << c.id << " " << c.value;
    }
    C().SetRealSetting(11, std::nan(""));
    EXPECT_EQ(C().GetSettings().filterRate, 0.3);
    C().SetRealSetting(11, 0.5);
    EXPECT_EQ(C().GetSettings().filterRate, 0.5);
    // The 3.0 comes from the case {6, 3} above: id 6 is the capture gain, and setting the filter
    // rate must not disturb it.
    EXPECT_EQ(C().GetSettings().captureGain, 3.0);
}

TEST_F(ScratchFileTest, RecordingStartsWithTheFirstNineSettings)
{
    EditSettings().captureGain = 2.75;
    ApplySettings();
    CSessionList list;
    C().BeginEventRecording(&list, 960);
    ASSERT_EQ(list.GetCount(), 9);
    // Indexed by setting id, which the event carries in its deck field. The state is a 16-bit
    // WORD, so the maximum pitch 0x80000 is recorded divided by 128, as 4096, and the capture gain
    // 2.75 loses its fraction and becomes 2.
    const WORD expected[9] = {480, 2, 128, 0x80000 / 128, 1, 1, 2, 0, 2160};
    int id = 0;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const CKorvelEvent* e = static_cast<CKorvelEvent*>(list.GetNext(pos));
        EXPECT_EQ(e->GetType(), SessionEventType::ScratchSetting);
        EXPECT_EQ(e->GetTime(), 960u);
        EXPECT_EQ(e->GetDeck(), id);
        EXPECT_EQ(e->GetState(), expected[id]) << id;
        ++id;
    }
    C().EndEventRecording();
    EXPECT_EQ(C().GetRecordingList(), nullptr);
    list.Clear();
}

TEST_F(ScratchFileTest, VolumeIsClamped)
{
    const SHORT cases[][2] = {{200, 127}, {-5, 0}, {64, 64}};
    for (const auto& c : cases) {
        C().SetScratchVolume(c[0]);
        EXPECT_EQ(C().GetScratchVolume(), c[1]);
    }
}

}  // namespace
}  // namespace scratchtest
