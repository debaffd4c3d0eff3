// The stored pattern record and the players' records: exact bytes, round
// trips, and crafted or cut records that must fail cleanly and give every
// pool block back.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "PatternSupport.h"
#include "mfc/Archive.h"
#include "mfc/Exceptions.h"
#include "mfc/MemFile.h"
#include "mixer/PoolSystem.h"
#include "mixer/VGlobal.h"
#include "model/BreakTrack.h"
#include "model/DirectionTrack.h"

using Bytes = std::vector<BYTE>;

namespace {

// Serializes patterns and players into memory files and back, comparing exact record bytes. Store
// turns an object into bytes, Load feeds bytes to an object and reduces an exception to a number,
// and Record builds the expected stream record by hand. Player records begin with the stream
// record, so the same builder serves both. Pool blocks are counted before and after loading, since
// a loaded stream keeps its buffer in the main pool, and a failed load has to return it.
template <class T>
Bytes Store(T& object)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        object.Serialize(ar);
        // The archive buffers its output, so it is closed before the file's length and contents
        // are read.
        ar.Close();
    }
    Bytes bytes(file.GetLength());
    file.SeekToBegin();
    file.Read(bytes.data(), UINT(bytes.size()));
    return bytes;
}

// Loads the bytes; the archive exception's cause, or 0 on success.
template <class T>
int Load(T& object, const Bytes& bytes)
{
    CMemFile file;
    file.Write(bytes.data(), UINT(bytes.size()));
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    // The archive handler has to come first, because CArchiveException derives from CException and
    // the general handler would otherwise take it. The cause is read before Delete, which may free
    // the object.
    try {
        object.Serialize(ar);
    } catch (CArchiveException* e) {
        const int cause = e->m_cause;
        e->Delete();
        return cause;
    } catch (CException* e) {
        e->Delete();
        return -1;
    }
    return 0;
}

// Builds a stream record with each value low byte first: the growth step (2 bytes), the buffer and
// data sizes (4 each), then three words, the last being 0x01E0 = 480. That makes 16 bytes,
// followed by the data. The sizes are not checked against the data, so contradictory records can
// be made too.
Bytes Record(WORD grow, DWORD bufferSize, DWORD dataSize, const Bytes& data, BYTE trackCount = 1)
{
    Bytes r = {BYTE(grow), BYTE(grow >> 8)};
    for (DWORD v : {bufferSize, dataSize})
        r.insert(r.end(), {BYTE(v), BYTE(v >> 8), BYTE(v >> 16), BYTE(v >> 24)});
    r.insert(r.end(), {0, 0, trackCount, 0, 0xE0, 0x01});
    r.insert(r.end(), data.begin(), data.end());
    return r;
}

// Blocks of the main pool in use (a freed block stays as a free chunk).
size_t UsedPoolBlocks()
{
    size_t used = 0;
    for (const CPoolChunk& chunk : g_MainPool.GetChunks())
        used += chunk.IsFree() ? 0 : 1;
    return used;
}

// The first four bytes are a big-endian count of the event bytes after them, here 10. Each event
// is a quantity and three message bytes: 0x83 0x60 is 3 * 128 + 96 = 480, and 0x87 0x40 is 7 * 128
// + 64 = 960. The quantities are ticks from the pattern's start, not distances between events: the
// note-off at 960 is stored as 960 and not as 480.
const Bytes kNotePair = {0x00, 0x00, 0x00, 0x0A, 0x83, 0x60, 0x90, 0x3C, 0x7F, 0x87, 0x40, 0x80, 0x3C, 0x7F};

}  // namespace

TEST(PatternArchiveTest, StreamRecordIsSixScalarsThenTheRawBytes)
{
    CMemMidiFile stream;
    WritePattern(stream, {On(480, 60, 127), Off(960, 60, 127)});
    // The 14 data bytes sit in a buffer of 1024, one growth step; only the used bytes are stored,
    // although the record keeps both sizes.
    EXPECT_EQ(Store(stream), Record(1024, 1024, 14, kNotePair));

    CMemMidiFile empty;  // the header words come with the first reset
    EXPECT_EQ(Store(empty), Record(1024, 0, 0, {}, 0));  // 16 bytes and nothing else
}

TEST(PatternArchiveTest, LoadedStreamLivesInThePoolWithItsStoredBufferSize)
{
    const size_t before = UsedPoolBlocks();
    {
        std::unique_ptr<CMemMidiFile> stream(new CMemMidiFile);
        ASSERT_EQ(Load(*stream, Record(1024, 100, 14, kNotePair)), 0);
        EXPECT_TRUE(stream->IsLoaded());
        // The stored size of 100 is taken as it is, not rounded up to the growth step of 1024.
        EXPECT_EQ(stream->GetBufferSize(), 100u);
        EXPECT_EQ(stream->GetDataSize(), 14u);
        EXPECT_EQ(stream->GetPosition(), 0u);
        EXPECT_EQ(StreamBytes(*stream), kNotePair);
        // The length is the tick of the last event, not a number of bytes.
        EXPECT_EQ(stream->GetLength(), 960u);
        EXPECT_EQ(UsedPoolBlocks(), before + 2);  // the stream and its buffer

        // Rewriting within the loaded size works; the record stores it back.
        WritePattern(*stream, {On(0, 50)});
        // One event at tick 0 takes 1 + 3 bytes, so the count is 4 and the data size 8. The buffer
        // size stays 100 because rewriting does not shrink it.
        EXPECT_EQ(Store(*stream), Record(1024, 100, 8, {0, 0, 0, 4, 0x00, 0x90, 50, 100}));
    }
    EXPECT_EQ(UsedPoolBlocks(), before);

    CMemMidiFile empty;
    ASSERT_EQ(Load(empty, Record(1024, 0, 0, {})), 0);
    EXPECT_TRUE(empty.IsLoaded());
    EXPECT_FALSE(empty.HasEvents());
}

TEST(PatternArchiveTest, CraftedAndCutRecordsFailAndGiveThePoolBack)
{
    struct Case {
        const char* what;
        Bytes record;
        int cause;  // -1: out of memory
    };
    // The first two records contradict themselves and are refused with a generic cause. The third
    // is consistent, its data size being below its buffer size, so it fails only on memory. The
    // fourth claims 4000 bytes where 14 follow, so reading hits the end of the file.
    const Case cases[] = {
        {"data larger than its buffer", Record(1024, 10, 14, kNotePair), CArchiveException::generic},
        {"data without a buffer", Record(1024, 0, 14, kNotePair), CArchiveException::generic},
        {"buffer larger than the pool", Record(1024, 0xFFFFFFFF, 0xFFFFFFF0, kNotePair), -1},
        {"data past the end of the file", Record(1024, 4096, 4000, kNotePair), CArchiveException::endOfFile},
    };
    const size_t before = UsedPoolBlocks();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMemMidiFile stream;
        EXPECT_EQ(Load(stream, c.record), c.cause);
        EXPECT_FALSE(stream.IsLoaded());
        EXPECT_EQ(stream.GetDataSize(), 0u);
        // Counted while the stream is still alive, so the failed load itself must have returned
        // the block, not the destructor.
        EXPECT_EQ(UsedPoolBlocks(), before);
    }
    const Bytes full = Record(1024, 64, 14, kNotePair);
    // The full record has 30 bytes. Cuts at 0 to 15 end inside the scalars, and cuts at 16 to 29
    // inside the event data.
    for (size_t size = 0; size < full.size(); ++size) {
        SCOPED_TRACE(size);
        CMemMidiFile stream;
        EXPECT_EQ(Load(stream, Bytes(full.begin(), full.begin() + long(size))), CArchiveException::endOfFile);
        EXPECT_FALSE(stream.IsLoaded());
        EXPECT_EQ(UsedPoolBlocks(), before);
    }
}

namespace {

// Records the boxes the pool system shows and passes everything else on.
class BoxRecordingSystem : public PoolSystem {
public:
    // Only a reference is kept, so the real system has to outlive this object.
    explicit BoxRecordingSystem(PoolSystem& real) : m_real(real) {}
    bool IsNT() override { return m_real.IsNT(); }
    DWORD PageSize() override { return m_real.PageSize(); }
    DWORD Version() override { return m_real.Version(); }
    bool SetWorkingSet(size_t a, size_t b) override { return m_real.SetWorkingSet(a, b); }
    bool EnableQuotaPrivilege(std::string& failure) override { return m_real.EnableQuotaPrivilege(failure); }
    void* Commit(size_t bytes, bool topDown) override { return m_real.Commit(bytes, topDown); }
    bool Release(void* address) override { return m_real.Release(address); }
    void* AllocateZeroed(size_t bytes) override { return m_real.AllocateZeroed(bytes); }
    void FreeAllocated(void* address) override { m_real.FreeAllocated(address); }
    std::string DriverFilePath(const std::string& name) override { return m_real.DriverFilePath(name); }
    void* OpenDriver(const std::string& path) override { return m_real.OpenDriver(path); }
    bool DriverControl(void* d, DWORD code, const PageLockWords& in, PageLockWords& out) override
    {
        return m_real.DriverControl(d, code, in, out);
    }
    bool CloseDriver(void* driver) override { return m_real.CloseDriver(driver); }
    DWORD LastError() override { return m_real.LastError(); }
    // The one call that is not passed on: the text is kept for comparison and no message box
    // appears.
    void Box(const std::string& text, const std::string& caption) override { boxes.push_back(caption + ": " + text); }

    std::vector<std::string> boxes;

private:
    PoolSystem& m_real;
};

}  // namespace

TEST(PatternArchiveTest, LoadedStreamCannotGrowPastItsPoolBuffer)
{
    BoxRecordingSystem system(GetPoolSystem());
    PoolSystem* previous = SetPoolSystem(&system);
    CMemMidiFile stream;
    ASSERT_EQ(Load(stream, Record(1024, 16, 14, kNotePair)), 0);
    stream.SeekToEnd();
    // Room is counted from the cursor, which is now at the end: 16 - 14 leaves 2 bytes.
    EXPECT_TRUE(stream.HasRoom(2));
    EXPECT_FALSE(stream.HasRoom(3));
    const BYTE noteOn[3] = {0x90, 61, 100};
    bool refused = false;
    try {
        // Tick 2000 needs a two-byte quantity, so the event takes 5 bytes where 2 are free. The
        // buffer would have to grow, which a loaded stream cannot do.
        stream.WriteEvent(2000, noteOn);
    } catch (CMemoryException* e) {
        e->Delete();
        refused = true;
    }
    // The global must not keep pointing at the local recorder once this function returns.
    SetPoolSystem(previous);
    EXPECT_TRUE(refused);
    ASSERT_EQ(system.boxes.size(), 1u);
    EXPECT_EQ(system.boxes[0], "Korvel Error: From CMemMF::Realloc -- cannot fullfill GlobalReAlloc() request.");
    // The refused write leaves no partial event behind; the 14 loaded bytes are unchanged.
    EXPECT_EQ(StreamBytes(stream), kNotePair);
}

TEST(PatternArchiveTest, PlayerRecordsFollowTheStreamRecord)
{
    CTrack track;
    WritePattern(*track.GetPattern(), {On(480, 60, 127), Off(960, 60, 127)});
    track.SetChannel(5);
    track.SetLoop(0);
    track.SetLoopLength(3840);
    track.SetChannelOverride(1);
    track.SetNoteOffsRing(1);
    track.SetStopLetsRing(0);
    Bytes expected = Record(1024, 1024, 14, kNotePair);
    // The loop length 3840 is 0x0F00, stored low byte first as 0x00, 0x0F, 0, 0. The order of
    // these values is the stored format, so moving one would break loading.
    expected.insert(expected.end(), {5, 0, 0x00, 0x0F, 0, 0, 1, 0, 0, 1, 0});
    EXPECT_EQ(Store(track), expected);

    CTrack loaded;
    ASSERT_EQ(Load(loaded, expected), 0);
    EXPECT_TRUE(loaded.IsLoaded());
    EXPECT_EQ(loaded.GetChannel(), 5);
    EXPECT_EQ(loaded.GetLoop(), 0);
    EXPECT_EQ(loaded.GetLoopLength(), 3840u);
    EXPECT_EQ(loaded.GetNoteOffsRing(), 1);
    EXPECT_EQ(loaded.GetStopLetsRing(), 0);
    EXPECT_EQ(StreamBytes(*loaded.GetPattern()), kNotePair);

    CDirectionTrack direction;
    direction.SetDirectionMode(4);
    direction.SetPartnerMode(2);
    direction.SetGrid(120);
    direction.SetPhraseGap(480);
    // Four different byte values, so that a wrong byte order or a misplaced field shows up in the
    // comparison. The two reserved words below do the same for the first and the last of the
    // sixteen.
    direction.SetReattackWindow(0x04030201);
    direction.SetReservedWord(0, 0x0605);
    direction.SetReservedWord(15, 0x0807);
    Bytes directionRecord = Store(direction);
    // After the player's record: the name, reserved 1, the direction mode,
    // reserved 2, reserved 4, the partner mode, the four tick values and the
    // reserved words, each byte in its place.
    Bytes directionPart = {8, 'u', 's', 'e', 'r', 'n', 'a', 'm', 'e', 0, 0, 4, 0, 0, 0, 0, 0, 2, 0,
                           1, 2, 3, 4, 120, 0, 0, 0, 120, 0, 0, 0, 0xE0, 0x01, 0, 0, 5, 6};
    // Words 1 to 14 were never set, which makes 14 * 2 = 28 zero bytes before the last word.
    directionPart.resize(directionPart.size() + 28, 0);
    directionPart.insert(directionPart.end(), {7, 8});
    // The end of the record is compared below, and a record shorter than the expected part would
    // put the iterator before its beginning.
    ASSERT_GE(directionRecord.size(), directionPart.size());
    EXPECT_EQ(Bytes(directionRecord.end() - long(directionPart.size()), directionRecord.end()), directionPart);
    CDirectionTrack directionLoaded;
    ASSERT_EQ(Load(directionLoaded, directionRecord), 0);
    EXPECT_EQ(directionLoaded.GetDirectionMode(), 4);
    EXPECT_EQ(directionLoaded.GetPartnerMode(), 2);
    EXPECT_EQ(directionLoaded.GetGrid(), 120u);
    EXPECT_EQ(directionLoaded.GetChordWindow(), 120u);
    EXPECT_EQ(directionLoaded.GetPhraseGap(), 480u);
    EXPECT_EQ(std::string(LPCSTR(directionLoaded.GetName())), "username");
    // Empty stream record, seven player values, the name, five words, four
    // double words and 32 reserved bytes.
    EXPECT_EQ(directionRecord.size(), 16u + 11u + 9u + 10u + 16u + 32u);
    // All cuts go into the same object, so loading must also work over whatever the previous
    // failed load left in it.
    for (size_t size = 0; size < directionRecord.size(); ++size)
        EXPECT_EQ(Load(directionLoaded, Bytes(directionRecord.begin(), directionRecord.begin() + long(size))),
                  CArchiveException::endOfFile)
            << size;

    CBreakTrack steps;
    Bytes stepRecord = Store(steps);
    EXPECT_EQ(stepRecord.size(), 16u + 11u + 3u + 16u);
    // The settings start at 16 + 11 = 27, after the empty stream record and the player's values.
    // They are stored in the order first, third, second, and the different numbers would reveal a
    // swap.
    stepRecord[27] = 7;   // first setting
    stepRecord[28] = 9;   // third setting
    stepRecord[29] = 2;   // second setting
    stepRecord[30] = 1;   // first step
    CBreakTrack stepsLoaded;
    ASSERT_EQ(Load(stepsLoaded, stepRecord), 0);
    EXPECT_EQ(stepsLoaded.GetFirstSetting(), 7u);
    EXPECT_EQ(stepsLoaded.GetThirdSetting(), 9u);
    EXPECT_EQ(stepsLoaded.GetSecondSetting(), 2);
    EXPECT_EQ(stepsLoaded.GetSteps()[0], 1);
}
