#pragma once
// The timeline's lanes: one list of blocks per deck, each block one
// deck-state event of a recorded performance with its display category, its
// tick, its place in the performance and (set by the timeline's layout) its
// pixel position and width.
#include "mfc/ListStore.h"

class CSessionList;

struct LaneBlock {
    int x = 0;          // pixels from tick 0 at the current zoom
    int category = 0;   // 1..9, the display category of the state word
    int eventType = 0;  // always the deck-state type in a lane
    int deck = 0;       // 0..15
    int tick = 0;
    POSITION position = nullptr;  // the event in the performance
    int width = 0;      // the source rectangle is (0, 0, width, 8)
};

// A doubly linked list of block copies around a sentinel node.
class CLaneList {
public:
    struct Node {
        Node* prev;
        Node* next;
        LaneBlock block;
    };

    CLaneList() { Reset(); }
    ~CLaneList() { RemoveAll(); }
    CLaneList(const CLaneList&) = delete;
    CLaneList& operator=(const CLaneList&) = delete;

    Node* First() const { return m_sentinel.next; }
    bool AtEnd(const Node* node) const { return node == &m_sentinel; }
    bool IsEmpty() const { return m_sentinel.next == &m_sentinel; }
    static Node* Next(Node* node) { return node->next; }
    Node* PushBack(const LaneBlock& block) { return InsertBefore(&m_sentinel, block); }
    Node* PushFront(const LaneBlock& block) { return InsertAfter(&m_sentinel, block); }
    Node* InsertBefore(Node* where, const LaneBlock& block);
    Node* InsertAfter(Node* where, const LaneBlock& block);
    void RemoveAll();

private:
    void Reset() { m_sentinel.prev = m_sentinel.next = &m_sentinel; }

    mutable Node m_sentinel{nullptr, nullptr, LaneBlock{}};
};

class CLaneSet {
public:
    static constexpr int kLanes = 16;
    static constexpr int kStopCategory = 7;

    CLaneSet();
    ~CLaneSet() { Clear(); }
    CLaneSet(const CLaneSet&) = delete;
    CLaneSet& operator=(const CLaneSet&) = delete;

    // Refills every lane from the performance's deck-state events; a null
    // list leaves the lanes as they are. An event of a deck outside 0..15
    // (only a crafted mix file holds one) has no lane and makes no block.
    void Fill(CSessionList* list);
    // 1 when the block was added; a stop block never starts a lane (0).
    int Add(int deck, const LaneBlock& block);
    void Clear();

    CLaneList& Lane(int i) { return m_lanes[i]; }
    const CLaneList& Lane(int i) const { return m_lanes[i]; }
    int LatestTick() const { return m_latestTick; }
    int Count() const { return m_count; }
    CSessionList* Source() const { return m_source; }

private:
    CLaneList m_lanes[kLanes];
    CLaneList::Node* m_current[kLanes] = {};
    int m_latestTick = 0;
    CSessionList* m_source = nullptr;
    int m_count = 0;
};
