/*
 * Checks the stored form of a performance byte by byte, and what loading does with other versions
 * and damaged records. A record is a count, the events as archive objects with class tags, then a
 * version word. Because the version comes last, the events are already in the list when it is
 * judged: version 1 gets missing stops added, and an unknown version keeps its events but is not
 * marked as loaded. Failed loads must report the right archive error.
 */
#include "model/SessionList.h"
#include "model/SongMarker.h"

#include "ListText.h"
#include "RecordBytes.h"

#include <gtest/gtest.h>

using namespace list_text;
using namespace record_test;

namespace {

// One event takes 20 bytes: four words, a 32-bit tick and a 64-bit real. The size sums and cut
// positions in the tests below depend on this.
Bytes EventBody(DWORD tick, WORD type, WORD deck, WORD state, double value = 0.0) {
    return Cat({Le16(1), Le32(tick), Le16(type), Le16(deck), Le16(state), F64(value)});
}

// The first event names its class; later ones refer to it by its index (1).
Bytes NewClassTag() { return Cat({Le16(0xFFFF), Le16(1), Le16(12), Bytes{'C', 'K', 'o', 'r', 'v', 'e', 'l', 'E', 'v', 'e', 'n', 't'}}); }
// The top bit marks a class reference, the rest is the index: 0x8000 plus 1.
Bytes ClassRef() { return Le16(0x8001); }

// The record of a performance written as text, with another version word.
Bytes RecordWithVersion(const char* text, WORD version) {
    OwnedList source;
    Fill(source, text);
    Bytes stored = Store([&](CArchive& ar) { source.Serialize(ar); });
    // The version is the last word, low byte first, so this sets its low byte. It works for
    // versions up to 255, as the high byte stays 0.
    stored[stored.size() - 2] = BYTE(version);
    return stored;
}

}  // namespace

TEST(SessionListRecord, StoresEventsWithClassTagsThenVersionTwo) {
    OwnedList list;
    Fill(list, "0:2:0=120 480:1:3:0x101 500:2:0=0");
    const Bytes expected = Cat({Le16(3), NewClassTag(), EventBody(0, 2, 0, 0, 120.0), ClassRef(),
                                EventBody(480, 1, 3, 0x101), ClassRef(), EventBody(500, 2, 0, 0), Le16(2)});
    EXPECT_EQ(Store([&](CArchive& ar) { list.Serialize(ar); }), expected);

    OwnedList back;
    // Set before loading, so that the check below shows the load clearing it.
    back.SetModified(1);
    LoadResult r = Load(expected, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(r.cause, -1);
    EXPECT_EQ(r.consumed, expected.size());
    EXPECT_EQ(Text(back), Text(list));
    EXPECT_TRUE(back.IsLoaded());
    EXPECT_FALSE(back.IsModified());
}

TEST(SessionListRecord, MoreThan32765EventsUseTheBigClassReference) {
    OwnedList list;
    const int count = 40000;
    for (int i = 0; i < count; ++i) list.AddTail(new CKorvelEvent(DWORD(i), 12, 0, WORD(i % 200)));
    const Bytes stored = Store([&](CArchive& ar) { list.Serialize(ar); });
    // The class is named once as index 1; every later event refers to it
    // with the short tag, however many objects the archive has indexed.
    EXPECT_EQ(stored.size(), 2 + 18 + 20 + size_t(count - 1) * 22 + 2);
    // The last 24 bytes are reference, body and version, so these two are the last event's class
    // reference.
    EXPECT_EQ(Bytes(stored.end() - 24, stored.end() - 22), ClassRef());
    OwnedList back;
    EXPECT_EQ(Load(stored, [&](CArchive& ar) { back.Serialize(ar); }).cause, -1);
    ASSERT_EQ(back.GetCount(), count);
    EXPECT_EQ(back.EventAt(back.GetTailPosition())->GetState(), (count - 1) % 200);

    // The big form of the class reference reads the same.
    const Bytes bigForm = Cat({Le16(2), NewClassTag(), EventBody(1, 12, 0, 5), Le16(0x7FFF), Le32(0x80000001u),
                               EventBody(2, 12, 0, 6), Le16(2)});
    OwnedList two;
    EXPECT_EQ(Load(bigForm, [&](CArchive& ar) { two.Serialize(ar); }).cause, -1);
    EXPECT_EQ(Text(two), "1:12:0:0x5 2:12:0:0x6");
}

TEST(SessionListRecord, VersionOneListsStopDecksStillPlayingAtTheEnd) {
    OwnedList back;
    Load(RecordWithVersion("0:1:1:0x100 0:1:3:0x101 0:1:4:0x101 2000:1:4:0x100 5000:12:0:100", 1),
         [&](CArchive& ar) { back.Serialize(ar); });
    // Deck 3 is still playing at the last event, 5000, and is stopped 10 ticks earlier. Deck 4 has
    // its own stop, and the stop of deck 1, which never played, is dropped.
    EXPECT_EQ(Text(back), "0:1:3:0x101 0:1:4:0x101 2000:1:4:0x100 4990:1:3:0x100 5000:12:0:0x64");
    EXPECT_TRUE(back.IsLoaded());

    // A list shorter than the gap stops its decks at tick 0, not 10 ticks before 0.
    OwnedList shortBack;
    Load(RecordWithVersion("0:1:2:0x101 5:12:0:100", 1), [&](CArchive& ar) { shortBack.Serialize(ar); });
    EXPECT_EQ(Text(shortBack), "0:1:2:0x101 0:1:2:0x100 5:12:0:0x64");
}

TEST(SessionListRecord, UnknownVersionKeepsTheEventsUnmarked) {
    OwnedList back;
    back.SetModified(1);
    // Version 3 raises no archive error. The modified flag set above stays, unlike after a good
    // load.
    EXPECT_EQ(Load(RecordWithVersion("0:1:3:0x101", 3), [&](CArchive& ar) { back.Serialize(ar); }).cause, -1);
    EXPECT_EQ(back.GetCount(), 1);
    EXPECT_FALSE(back.IsLoaded());
    EXPECT_TRUE(back.IsModified());
}

TEST(SessionListRecord, HostileRecordsFailCleanly) {
    OwnedList one;
    Fill(one, "7:12:0:50");
    const Bytes good = Store([&](CArchive& ar) { one.Serialize(ar); });

    CSongMarker marker(1, "x");
    const Bytes foreign = Store([&](CArchive& ar) {
        ar.WriteCount(1);
        ar.WriteObject(&marker);
        ar << WORD(2);
    });
    // Index 0 is the null object, 1 the class and 2 the first event. Taking tag 2 again would put
    // one object into the list twice, and its owner would delete it twice.
    const Bytes twice = Cat({Le16(2), NewClassTag(), EventBody(1, 12, 0, 5), Le16(2), Le16(2)});  // object 2 again
    const Bytes nullObject = Cat({Le16(1), Le16(0), Le16(2)});
    // 0xFFFF announces a 32-bit count. The load must run into the end of the data after the one
    // event present, not trust the count.
    const Bytes hugeCount = Cat({Le16(0xFFFF), Le32(0xFFFFFFF0u), NewClassTag(), EventBody(1, 12, 0, 5)});

    const struct {
        const char* name;
        Bytes bytes;
        int cause;
    } cases[] = {
        {"other class", foreign, CArchiveException::badClass},
        {"same event twice", twice, CArchiveException::badIndex},
        {"null event", nullObject, CArchiveException::badIndex},
        {"count beyond the data", hugeCount, CArchiveException::endOfFile},
        {"cut inside an event", Bytes(good.begin(), good.end() - 8), CArchiveException::endOfFile},
        {"cut before the version", Bytes(good.begin(), good.end() - 1), CArchiveException::endOfFile},
    };
    // The intact record has 42 bytes. Taking off 8 removes the version and 6 bytes of the event's
    // body; taking off 1 leaves half a version word.
    for (const auto& c : cases) {
        OwnedList list;
        EXPECT_EQ(Load(c.bytes, [&](CArchive& ar) { list.Serialize(ar); }).cause, c.cause) << c.name;
        // Whatever was read is a list of real events the owner can clear.
        for (POSITION pos = list.GetHeadPosition(); pos;)
            EXPECT_TRUE(list.GetNext(pos)->IsKindOf(RUNTIME_CLASS(CKorvelEvent))) << c.name;
    }
}
