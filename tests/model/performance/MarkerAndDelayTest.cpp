/*
 * Pins the stored bytes of song markers and of the MIDI delay settings, and checks what loading
 * makes of hand-built records. Both tests go through the Store and Load helpers, so the consumed
 * count shows exactly how far each Serialize read.
 */
#include "model/MidiDelay.h"
#include "model/SongMarker.h"

#include "RecordBytes.h"

#include <gtest/gtest.h>

using namespace record_test;

TEST(SongMarker, RecordRoundTripsAndOtherVersionsChangeNothing) {
    CSongMarker marker(1920, "A");
    const Bytes stored = Store([&](CArchive& ar) { marker.Serialize(ar); });
    // Version 1, position 0x780 = 1920 in four bytes, then the name as a length byte 1 and the
    // letter 0x41.
    EXPECT_EQ(stored, (Bytes{0x01, 0x00, 0x80, 0x07, 0x00, 0x00, 0x01, 0x41}));

    CSongMarker back;
    LoadResult r = Load(stored, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(r.consumed, 8u);
    EXPECT_EQ(back.GetPosition(), 1920u);
    EXPECT_STREQ(back.GetName(), "A");

    CSongMarker kept(77, "Drop");
    // With version 2 the load stops after two bytes, and the position and name must keep their
    // earlier values.
    r = Load(Cat({Le16(2), Le32(5), Str("X")}), [&](CArchive& ar) { kept.Serialize(ar); });
    EXPECT_EQ(r.cause, -1);
    EXPECT_EQ(r.consumed, 2u);
    EXPECT_EQ(kept.GetPosition(), 77u);
    EXPECT_STREQ(kept.GetName(), "Drop");

    // A name cut short by the end of the file is an archive error, not a read past it.
    EXPECT_EQ(Load(Cat({Le16(1), Le32(5), Bytes{9, 'a'}}), [&](CArchive& ar) { back.Serialize(ar); }).cause,
              CArchiveException::endOfFile);
}

TEST(MidiDelay, RecordBytesAndWideningOnLoad) {
    CMidiDelay delay;
    const Bytes fresh = Store([&](CArchive& ar) { delay.Serialize(ar); });
    ASSERT_EQ(fresh.size(), 54u);
    EXPECT_EQ(Bytes(fresh.begin(), fresh.begin() + 2), Le16(1));  // a defined version word
    // The version word is stored as the member holds it, so a 0 set here must appear in the bytes.
    delay.m_version = 0;
    // Sizes add up to 54: 2 + 4 + 4 + 2 + 4, then sixteen channel words from offset 16 and three
    // closing words from offset 48. The bytes 00 00 00 42 are the float 32.0, checked below as
    // m_length.
    const Bytes expected = Cat({Le16(0), Le32(10), F32(0.995f), Le16(2), Bytes{0x00, 0x00, 0x00, 0x42},
                                Zeros(32), Zeros(6)});
    EXPECT_EQ(Store([&](CArchive& ar) { delay.Serialize(ar); }), expected);

    Bytes record = expected;
    record[2] = 0x40;                 // integer setting 64
    record[16 + 2 * 5] = 0x07;        // channel word 5
    record[50] = record[51] = 0xFF;   // second closing value 0xFFFF
    record[52] = 0xF4;                // third closing value 0xFFF4 = -12
    record[53] = 0xFF;
    CMidiDelay back;
    LoadResult r = Load(record, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(r.consumed, 54u);
    EXPECT_EQ(back.m_integerSetting, 64);
    EXPECT_EQ(back.m_channelWords[5], 7);
    EXPECT_EQ(back.m_closingValue1, 0);
    // The closing words widen differently: 0xFFFF in the second is unsigned and gives 65535, while
    // 0xFFF4 in the third is signed and gives -12, which also goes into the copy member.
    EXPECT_EQ(back.m_closingValue2, 65535);
    EXPECT_EQ(back.m_closingValue3, -12);
    EXPECT_EQ(back.m_closingValue3Copy, -12);
    EXPECT_FLOAT_EQ(back.m_length, 32.0f);
}
