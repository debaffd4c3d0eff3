// Array and list operations beyond their archive layouts.
#include "mfc/Arrays.h"
#include "mfc/Lists.h"

#include <gtest/gtest.h>

TEST(Collections, ArrayEditing) {
    CDWordArray a;
    a.SetSize(3);
    EXPECT_EQ(a[2], 0u);
    // Index 5 lies beyond the three elements, so the array grows to six and the skipped slots 3
    // and 4 become zero.
    a.SetAtGrow(5, 9);
    EXPECT_EQ(a.GetSize(), 6);
    EXPECT_EQ(a.GetUpperBound(), 5);
    a.InsertAt(1, 7, 2);  // 0 7 7 0 0 0 0 9
    EXPECT_EQ(a.GetSize(), 8);
    EXPECT_EQ(a[2], 7u);
    a.RemoveAt(0, 3);  // 0 0 0 0 9
    EXPECT_EQ(a.GetSize(), 5);
    EXPECT_EQ(a[4], 9u);
    // Add returns the index of the new element, which is the old size, 5.
    EXPECT_EQ(a.Add(4), 5);
    a.ElementAt(0) = 1;
    EXPECT_EQ(a.GetData()[0], 1u);
    a.RemoveAll();
    EXPECT_EQ(a.GetSize(), 0);

    CStringArray names;
    names.Add("b");
    names.InsertAt(0, "a");
    // Two names exist here, so index 2 is filled with an empty string on the way to index 3.
    names.SetAtGrow(3, "d");
    EXPECT_EQ(names.GetSize(), 4);
    EXPECT_EQ(names[0], "a");
    EXPECT_EQ(names[2], "");
    EXPECT_EQ(names[3], "d");
}

TEST(Collections, ListPositions) {
    CObList list;
    CObject* items[4];
    // These made-up addresses serve only as identities. They must never be dereferenced or
    // deleted.
    for (int i = 0; i < 4; ++i) items[i] = reinterpret_cast<CObject*>(0x1000 + 16 * i);
    list.AddTail(items[1]);
    list.AddHead(items[0]);
    POSITION last = list.AddTail(items[3]);
    // The list holds items 0, 1 and 3 at this point, so inserting before the last one completes
    // the order.
    list.InsertBefore(last, items[2]);
    ASSERT_EQ(list.GetCount(), 4);

    POSITION pos = list.GetHeadPosition();
    // GetNext returns the element at pos and then moves pos on, leaving it null after the tail.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(list.GetNext(pos), items[i]);
    EXPECT_EQ(pos, nullptr);
    pos = list.GetTailPosition();
    for (int i = 3; i >= 0; --i) EXPECT_EQ(list.GetPrev(pos), items[i]);

    POSITION found = list.Find(items[2]);
    ASSERT_NE(found, nullptr);
    list.RemoveAt(found);
    EXPECT_EQ(list.Find(items[2]), nullptr);
    // Items 0, 1 and 3 remain, so index 2 now finds the former last item.
    EXPECT_EQ(list.GetAt(list.FindIndex(2)), items[3]);
    EXPECT_EQ(list.RemoveHead(), items[0]);
    EXPECT_EQ(list.RemoveTail(), items[3]);
    EXPECT_EQ(list.GetHead(), items[1]);
    EXPECT_EQ(list.GetTail(), items[1]);
    CObList other;
    other.AddTail(items[0]);
    list.AddHead(&other);  // the list form, not the object form
    list.AddTail(&other);
    // Item 1 was left alone, and the other list's single item was added at both ends, giving 0, 1,
    // 0.
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetHead(), items[0]);
    EXPECT_EQ(list.GetTail(), items[0]);
    CObArray array, more;
    more.Add(items[3]);
    array.InsertAt(0, &more);
    ASSERT_EQ(array.GetSize(), 1);
    EXPECT_EQ(array[0], items[3]);
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
}
