// The .rfx file: byte layout, loading, cut-short and hostile files, and the
// pool bytes a file asks for.
#include <gtest/gtest.h>

#include <filesystem>

#include "RfxBytes.h"
#include "engine/EchoEffect.h"
#include "mfc/MemFile.h"
#include "mixer/EffectChainState.h"
#include "mixer/RealTimeDSPMaster.h"
#include "tests/support/TestPaths.h"

namespace {

// A delay in slot 0 whose feedback follows the pad's y, routing 3.
Bytes GoldenPreset() {
    // Two 16-bit words follow the master's own record: version 2, then routing 3. They take 4
    // bytes, which is why the cut-short test puts the first slot at ownRecord + 4.
    Bytes b = MasterOwnRecord();
    b.Word(2).Word(3);
    // Type 4 reads back as kEffectDelay. In each row the first number is the parameter value, the
    // second its pad mapping (2 reads back as kXYFollowY), the next two the ends of the mapped
    // range, and the fifth the flags (8 reads back as kParamFollowsTempo).
    b.Append(SlotRecord(StandardTypeNames(),
                        {"Delay Time", "Feedback", "Gain", "0(msec); 1(16ths)", "Unused", "Unused"}, 4,
                        {{0.05f, 0, 0.01f, 0.2f, 0, 30},
                         {0.5f, 2, 0.2f, 0.85f, 0, 31},
                         {0.5f, 0, 0.0f, 1.0f, 0, 0},
                         {0.0f, 0, 0.0f, 1.0f, 0, 0},
                         {1.0f, 0, 0.0f, 1.0f, 0, 0},
                         {0.125f, 0, 0.0f, 1.0f, 8, 0}}));
    for (int i = 1; i < 5; ++i) b.Append(EmptySlotRecord());
    return b;
}

// Reaches through the setters the same state that GoldenPreset spells out in bytes. The two have
// to change together, since the save test compares them byte for byte.
void BuildGoldenPreset(CRealTimeDSPMaster& m) {
    m.SetGeometry(3);
    m.m_slots[0].SetType(kEffectDelay);
    m.m_slots[0].SetMapping(1, kXYFollowY, 0.2f, 0.85f);
}

class RfxFileTest : public ::testing::Test {
protected:
    void SetUp() override { m_dir = testsupport::ScratchDir("mixer_fx_rfx"); }
    std::string Path(const std::string& name) const { return m_dir + "/" + name; }
    std::string m_dir;
};

}  // namespace

TEST_F(RfxFileTest, SavedPresetHasTheRecordLayout) {
    CRealTimeDSPMaster master;
    BuildGoldenPreset(master);
    ASSERT_EQ(SaveRfxFile(Path("golden.rfx").c_str(), &master), 1);
    // The whole file is compared, so a moved field, a changed default or an extra byte at the end
    // fails here.
    EXPECT_EQ(ReadFileBytes(Path("golden.rfx")), GoldenPreset().data);
}

TEST_F(RfxFileTest, LoadsTheRecordIntoAPreset) {
    WriteFileBytes(Path("in.rfx"), GoldenPreset().data);
    CRealTimeDSPMaster master;
    ASSERT_EQ(LoadRfxFile(Path("in.rfx").c_str(), &master), 1);
    EXPECT_EQ(master.m_geometry, 3);
    const CRealTimeDSP& delay = master.m_slots[0];
    EXPECT_EQ(delay.GetType(), kEffectDelay);
    EXPECT_EQ(delay.m_mapping[1], kXYFollowY);
    // The preset keeps the width of the range and not its upper end: 0.85 - 0.2 = 0.65.
    EXPECT_FLOAT_EQ(delay.m_range[1], 0.65f);
    EXPECT_EQ(delay.m_flags[5], kParamFollowsTempo);
    EXPECT_EQ(CString("0(msec); 1(16ths)"), delay.m_paramNames[3]);
    EXPECT_EQ(delay.m_buffersReady, 1);  // its state came from the pool
    EXPECT_NE(delay.GetStateObject(), nullptr);
    EXPECT_EQ(master.m_slots[1].GetType(), kEffectNone);
    EXPECT_EQ(CString("MasterGainMix"), master.m_typeNames[0]);
}

TEST_F(RfxFileTest, CutShortOrUnreadableFilesLoadAsFailures) {
    const std::vector<uint8_t> golden = GoldenPreset().data;
    const size_t ownRecord = MasterOwnRecord().data.size();
    // Loading applies fields as they are read and does not roll back. A file cut 200 bytes into
    // the first slot still leaves routing 3 and the delay type behind, although the load returns
    // 0.
    struct Row {
        const char* name;
        size_t keep;
        short geometry;       // what the preset holds afterwards
        short slot0Type;
    } rows[] = {
        {"empty", 0, 0, 0},
        {"after the master's own record", ownRecord, 0, 0},
        {"after the geometry", ownRecord + 4, 3, 0},
        {"inside the first slot's parameters", ownRecord + 4 + 200, 3, kEffectDelay},
        {"one byte short", golden.size() - 1, 3, kEffectDelay},
    };
    for (const Row& r : rows) {
        WriteFileBytes(Path("cut.rfx"), std::vector<uint8_t>(golden.begin(), golden.begin() + r.keep));
        // A fresh preset for each row keeps what an earlier, longer cut has loaded out of the next
        // check.
        CRealTimeDSPMaster master;
        EXPECT_EQ(LoadRfxFile(Path("cut.rfx").c_str(), &master), 0) << r.name;
        EXPECT_EQ(master.m_geometry, r.geometry) << r.name;
        EXPECT_EQ(master.m_slots[0].GetType(), r.slot0Type) << r.name;
    }
    CRealTimeDSPMaster master;
    EXPECT_EQ(LoadRfxFile(Path("missing.rfx").c_str(), &master), 0);
}

TEST_F(RfxFileTest, LaterVersionsLoadAsFarAsTheyAreKnown) {
    // The master's version 3 is above the known 2, so its routing 2 is not taken and stays 0, yet
    // the load counts as a success.
    Bytes newer = MasterOwnRecord();
    newer.Word(3).Word(2);
    newer.Append(EmptySlotRecord());
    WriteFileBytes(Path("v3.rfx"), newer.data);
    CRealTimeDSPMaster master;
    EXPECT_EQ(LoadRfxFile(Path("v3.rfx").c_str(), &master), 1);
    EXPECT_EQ(master.m_geometry, 0);

    // A slot record of version 2 stops the load at that slot.
    Bytes slotNewer = MasterOwnRecord();
    slotNewer.Word(2).Word(1);
    // The last argument makes only this slot's record version 2. The master's version is still
    // known, so routing 1 is taken before the load stops, and the slot keeps no effect.
    slotNewer.Append(SlotRecord(StandardTypeNames(), std::vector<std::string>(6, "Unused"), 17,
                                std::vector<ParamBytes>(6, ParamBytes{1.0f, 0, 0.0f, 1.0f, 0, 0}), 2));
    WriteFileBytes(Path("slot-v2.rfx"), slotNewer.data);
    CRealTimeDSPMaster other;
    EXPECT_EQ(LoadRfxFile(Path("slot-v2.rfx").c_str(), &other), 1);
    EXPECT_EQ(other.m_geometry, 1);
    EXPECT_EQ(other.m_slots[0].GetType(), kEffectNone);
}

TEST_F(RfxFileTest, HostileCountsAndRoutingsAreContained) {
    Bytes hugeCount;
    // In an MFC archive a 16-bit count of 0xFFFF means that the real count follows in 32 bits.
    // Only one name stands behind it, so the load has to end as a failure.
    hugeCount.Word(1).Word(0xFFFF).Dword(0xFFFFFFF0);  // a list of four billion names
    hugeCount.Text("Undefined");
    WriteFileBytes(Path("count.rfx"), hugeCount.data);
    CRealTimeDSPMaster master;
    EXPECT_EQ(LoadRfxFile(Path("count.rfx").c_str(), &master), 0);

    Bytes badRouting = MasterOwnRecord();
    // Routing 77 is out of range and becomes 0. Five complete slots follow, so the routing is the
    // only odd value and the load still returns 1.
    badRouting.Word(2).Word(77);
    for (int i = 0; i < 5; ++i) badRouting.Append(EmptySlotRecord());
    WriteFileBytes(Path("routing.rfx"), badRouting.data);
    CRealTimeDSPMaster routed;
    EXPECT_EQ(LoadRfxFile(Path("routing.rfx").c_str(), &routed), 1);
    EXPECT_EQ(routed.m_geometry, 0);
}

TEST_F(RfxFileTest, FailedSaveKeepsThePreviousFile) {
    const std::vector<uint8_t> before = GoldenPreset().data;
    WriteFileBytes(Path("keep.rfx"), before);
    // A folder in the way of the temporary file makes the save fail.
    std::filesystem::create_directory(Path("keep.rfx.tmp"));
    // This preset has no delay set up, so its bytes would differ from the golden ones had the save
    // replaced the file.
    CRealTimeDSPMaster master;
    EXPECT_EQ(SaveRfxFile(Path("keep.rfx").c_str(), &master), 0);
    EXPECT_EQ(ReadFileBytes(Path("keep.rfx")), before);
}

TEST_F(RfxFileTest, ReadBufferNeedsAddsTheSlotsPoolBytes) {
    Bytes b = GoldenPreset();
    // The archive reads through the file, and the file reads the bytes of b. Declared in this
    // order, they are destroyed in reverse and b goes last.
    CMemFile file(b.data.data(), static_cast<UINT>(b.data.size()));
    CArchive ar(&file, CArchive::load);
    CRealTimeDSPMaster sizing;
    // The sum equals one echo state, so the four empty slots add nothing to it.
    EXPECT_EQ(sizing.ReadBufferNeeds(ar), EchoStateSizeFor(0.75f, 2, 44100));
}
