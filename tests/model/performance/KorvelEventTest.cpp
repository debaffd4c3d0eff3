/*
 * Pins the stored bytes of CKorvelEvent and the rules for its state word. The serialization tests
 * run Serialize against byte buffers through Store and Load, then compare the bytes, the count
 * consumed and the archive error cause, where -1 is expected from loads that complete. The
 * remaining tests call the event directly and need no archive.
 */
#include "model/KorvelEvent.h"

#include "RecordBytes.h"

#include <gtest/gtest.h>

using namespace record_test;

TEST(KorvelEvent, DefaultAndTempoRecordsHaveTheirExactBytes) {
    CKorvelEvent empty;
    // A default event already carries version 1; the other 18 bytes of the 20-byte record are
    // zero.
    EXPECT_EQ(Store([&](CArchive& ar) { empty.Serialize(ar); }), Cat({Le16(1), Zeros(18)}));

    CKorvelEvent tempo(1920, SessionEventType::Tempo, 130.0);
    // Little-endian fields in order: version 1, time 0x780 = 1920 in four bytes, type 2, deck 0,
    // state 0, then the value as an eight-byte double.
    const Bytes expected = Cat({{0x01, 0x00, 0x80, 0x07, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00},
                                F64(130.0)});
    const Bytes stored = Store([&](CArchive& ar) { tempo.Serialize(ar); });
    EXPECT_EQ(stored, expected);

    CKorvelEvent back;
    LoadResult r = Load(stored, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(r.cause, -1);
    EXPECT_EQ(r.consumed, 20u);
    EXPECT_TRUE(back.IsValid());
    EXPECT_EQ(back.GetTime(), 1920u);
    EXPECT_EQ(back.GetType(), SessionEventType::Tempo);
    EXPECT_EQ(back.GetValue(), 130.0);
    EXPECT_TRUE(back.IsEndMarker() == FALSE);
}

TEST(KorvelEvent, OtherVersionConsumesTheVersionWordOnlyAndMarksInvalid) {
    CKorvelEvent event(100, SessionEventType::Pan, 3, WORD(64));
    // A full 20-byte record with version 2. Only the version word may be read, so the time, type,
    // deck and state given to the constructor must survive.
    const Bytes record = Cat({Le16(2), Le32(555), Le16(4), Le16(9), Le16(9), F64(1.0)});
    LoadResult r = Load(record, [&](CArchive& ar) { event.Serialize(ar); });
    EXPECT_EQ(r.cause, -1);
    EXPECT_EQ(r.consumed, 2u);
    EXPECT_FALSE(event.IsValid());
    EXPECT_EQ(event.GetTime(), 100u);
    EXPECT_EQ(event.GetType(), SessionEventType::Pan);
    EXPECT_EQ(event.GetDeck(), 3);
    EXPECT_EQ(event.GetState(), 64);

    // A copy of an invalid event is valid; a good load makes it valid again.
    CKorvelEvent copy(event);
    EXPECT_TRUE(copy.IsValid());
    EXPECT_EQ(copy.GetState(), 64);
    Load(Cat({Le16(1), Le32(7), Le16(1), Le16(2), Le16(0x101), F64(0)}),
         [&](CArchive& ar) { event.Serialize(ar); });
    EXPECT_TRUE(event.IsValid());
    EXPECT_EQ(event.GetState(), 0x101);
}

TEST(KorvelEvent, TruncatedRecordThrowsEndOfFile) {
    // Covers each length from 1 to 19, so the cut falls both inside fields and exactly between
    // them; 20 bytes would be a complete record.
    for (size_t n = 1; n < 20; ++n) {
        CKorvelEvent event;
        Bytes record = Store([&](CArchive& ar) { CKorvelEvent(5, 1, 2, WORD(3)).Serialize(ar); });
        record.resize(n);
        EXPECT_EQ(Load(record, [&](CArchive& ar) { event.Serialize(ar); }).cause,
                  CArchiveException::endOfFile) << n;
    }
}

TEST(KorvelEvent, CategoryOfStateWords) {
    // With bit 0 set the low byte decides: if 0x10 is present, 0x04 selects 5 instead of 1; if
    // not, 0x0103 gives 2, 0x010B gives 4 and the other rows 3. With bit 0 clear the high byte
    // decides, so 0x001E lands in 6 just like 0x0000.
    const struct {
        WORD state;
        int category;
    } cases[] = {
        {0x0113, 1}, {0x011F, 5}, {0x0103, 2}, {0x010B, 4}, {0x0101, 3}, {0x0300, 9}, {0x0000, 6},
        {0x0100, 7}, {0x0200, 8}, {0x0105, 3}, {0x0107, 3}, {0x0109, 3}, {0x010D, 3}, {0x010F, 3},
        {0x0111, 1}, {0x0119, 1}, {0x0115, 5}, {0x001E, 6},
    };
    for (const auto& c : cases) EXPECT_EQ(CKorvelEvent::StateCategory(c.state), c.category) << std::hex << c.state;
}

TEST(KorvelEvent, StateBitsChangeOnlyWhilePlayingWhereTheyShould) {
    // Bit 0 is clear here, so the first three setters must leave the word alone, while key held
    // (0x10) and selected (0x200) are accepted at any time: 0x100 becomes 0x310.
    CKorvelEvent idle(0, SessionEventType::DeckState, 0, WORD(0x100));
    idle.SetLatched();
    idle.SetSuspended();
    idle.SetTransposed();
    EXPECT_EQ(idle.GetState(), 0x100);
    idle.SetKeyHeld();
    idle.SetSelected();
    EXPECT_EQ(idle.GetState(), 0x310);

    // Playing adds 0x01, which lets latched (0x02) and transposed (0x08) through: 0x310 + 0x0B =
    // 0x31B. Clearing the low byte later keeps only loaded and selected, 0x300.
    idle.SetPlaying();
    idle.SetLatched();
    idle.SetTransposed();
    EXPECT_EQ(idle.GetState(), 0x31B);
    EXPECT_TRUE(idle.IsLatched() && idle.IsTransposed() && idle.IsKeyHeld() && idle.IsLoaded());
    idle.ClearLatched();
    EXPECT_EQ(idle.GetState(), 0x319);
    idle.ClearStateLowByte();
    EXPECT_EQ(idle.GetState(), 0x300);
    idle.ClearState();
    EXPECT_EQ(idle.GetState(), 0);
}

TEST(KorvelEvent, ConstructorsFillTheirFields) {
    CKorvelEvent move(40, SessionEventType::ScratchMove, WORD(1), -2.5);
    EXPECT_EQ(move.GetDeck(), 1);
    EXPECT_EQ(move.GetState(), 0);
    EXPECT_EQ(move.GetValue(), -2.5);
    // A tempo event with value 0 is the end marker; the same type with 130.0 is not.
    CKorvelEvent endMarker(50, SessionEventType::Tempo, 0.0);
    EXPECT_TRUE(endMarker.IsEndMarker());
    EXPECT_FALSE(endMarker.IsDeckEvent());
    EXPECT_TRUE(CKorvelEvent(0, SessionEventType::Transpose, 0, WORD(0)).IsDeckEvent());
}
