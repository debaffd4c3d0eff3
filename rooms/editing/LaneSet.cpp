/*
 * Keeps a recorded performance's deck-state events as one linked list of blocks per deck. Fill
 * walks the session list once and passes each usable event to Add, which appends it to its deck's
 * lane and raises the shared block count and latest tick. Clear empties the lanes and the count
 * but leaves the latest tick and the source, which Fill resets itself.
 */
#include "rooms/editing/LaneSet.h"

#include "model/KorvelEvent.h"
#include "model/SessionList.h"

#include <climits>

CLaneList::Node* CLaneList::InsertBefore(Node* where, const LaneBlock& block)
{
    Node* node = new Node{where->prev, where, block};
    where->prev->next = node;
    where->prev = node;
    return node;
}

CLaneList::Node* CLaneList::InsertAfter(Node* where, const LaneBlock& block) { return InsertBefore(where->next, block); }

void CLaneList::RemoveAll()
{
    Node* node = m_sentinel.next;
    while (node != &m_sentinel) {
        // The link is read before the delete, since it lives in the node being freed.
        Node* next = node->next;
        delete node;
        node = next;
    }
    Reset();
}

CLaneSet::CLaneSet()
{
    Clear();
    Fill(nullptr);
}

void CLaneSet::Clear()
{
    for (int i = 0; i < kLanes; ++i) {
        m_lanes[i].RemoveAll();
        // First() of an emptied lane is the sentinel, so m_current holds no pointer to a freed
        // node.
        m_current[i] = m_lanes[i].First();
    }
    m_count = 0;
}

void CLaneSet::Fill(CSessionList* list)
{
    m_latestTick = 0;
    m_source = list;
    if (!list) return;
    Clear();
    POSITION pos = list->GetHeadPosition();
    while (pos) {
        // GetNext moves pos on, so the event's own position is saved first for the block.
        const POSITION at = pos;
        const CKorvelEvent* event = list->EventAt(at);
        list->GetNext(pos);
        if (!event || event->GetType() != SessionEventType::DeckState) continue;
        if (event->GetDeck() >= kLanes) continue;
        LaneBlock block;
        block.category = event->GetCategory();
        block.eventType = event->GetType();
        block.deck = event->GetDeck();
        block.tick = event->GetTime() > static_cast<DWORD>(INT_MAX) ? INT_MAX : static_cast<int>(event->GetTime());
        block.position = at;
        Add(block.deck, block);
    }
}

int CLaneSet::Add(int deck, const LaneBlock& block)
{
    if (deck < 0 || deck >= kLanes) return 0;
    // A stop needs an earlier block in its lane to end; in an empty lane it is dropped and changes
    // neither count nor latest tick.
    if (block.category == kStopCategory && m_lanes[deck].IsEmpty()) return 0;
    m_current[deck] = m_lanes[deck].PushBack(block);
    if (block.tick > m_latestTick) m_latestTick = block.tick;
    ++m_count;
    return 1;
}
