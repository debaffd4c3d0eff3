/*
 * Keeps elements in a chain of heap nodes linked both ways. A POSITION is the address of a node
 * under another type, converted by ToPos and ToNode. Insertions end in Link and removals in
 * Unlink, the two places that keep head, tail and count in step. A position stays usable while
 * other nodes come and go, but not after its own node is removed.
 */
#pragma once
// The doubly linked list operations shared by CObList, CPtrList and
// CStringList, with POSITION iteration as in the class library: a position
// names a node; GetNext/GetPrev return the element and move the position
// (null after the last element).
#include "mfc/WinTypes.h"

#include <cassert>

struct CListPositionTag;
typedef CListPositionTag* POSITION;

template <class TYPE, class ARG_TYPE = TYPE>
class CListStore {
public:
    // The block size is accepted but has no effect, as each node is allocated singly.
    explicit CListStore(int nBlockSize = 10) { (void)nBlockSize; }
    CListStore(const CListStore&) = delete;
    CListStore& operator=(const CListStore&) = delete;
    ~CListStore() { RemoveAll(); }

    int GetCount() const { return m_nCount; }
    int GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    TYPE& GetHead() { assert(m_pHead); return m_pHead->data; }
    const TYPE& GetHead() const { assert(m_pHead); return m_pHead->data; }
    TYPE& GetTail() { assert(m_pTail); return m_pTail->data; }
    const TYPE& GetTail() const { assert(m_pTail); return m_pTail->data; }

    TYPE RemoveHead() {
        assert(m_pHead);
        // The element is copied out first because Unlink frees the node that holds it.
        TYPE old = m_pHead->data;
        Unlink(m_pHead);
        return old;
    }
    TYPE RemoveTail() {
        assert(m_pTail);
        TYPE old = m_pTail->data;
        Unlink(m_pTail);
        return old;
    }
    POSITION AddHead(ARG_TYPE newElement) { return InsertBefore(GetHeadPosition(), newElement); }
    POSITION AddTail(ARG_TYPE newElement) { return InsertAfter(GetTailPosition(), newElement); }
    void AddHead(const CListStore* pNewList) {
        // Walks the other list backwards so that its order survives: putting 1, 2 in front of 3
        // adds 2, then 1, and gives 1, 2, 3.
        for (Node* p = pNewList->m_pTail; p; p = p->pPrev) AddHead(p->data);
    }
    void AddTail(const CListStore* pNewList) {
        for (Node* p = pNewList->m_pHead; p; p = p->pNext) AddTail(p->data);
    }
    void RemoveAll() {
        while (m_pHead) Unlink(m_pHead);
    }

    POSITION GetHeadPosition() const { return ToPos(m_pHead); }
    POSITION GetTailPosition() const { return ToPos(m_pTail); }
    // The position has already moved on when the element is returned, so a loop may keep the old
    // position and remove that element without losing its place.
    TYPE& GetNext(POSITION& rPosition) { return Step(rPosition, true)->data; }
    const TYPE& GetNext(POSITION& rPosition) const { return Step(rPosition, true)->data; }
    TYPE& GetPrev(POSITION& rPosition) { return Step(rPosition, false)->data; }
    const TYPE& GetPrev(POSITION& rPosition) const { return Step(rPosition, false)->data; }
    TYPE& GetAt(POSITION position) { return ToNode(position)->data; }
    const TYPE& GetAt(POSITION position) const { return ToNode(position)->data; }
    void SetAt(POSITION pos, ARG_TYPE newElement) { ToNode(pos)->data = newElement; }
    void RemoveAt(POSITION position) { Unlink(ToNode(position)); }

    // A null position inserts at the head (before) or the tail (after).
    POSITION InsertBefore(POSITION position, ARG_TYPE newElement) {
        // pNext is null only for an empty list. m_pTail is then null too, and the new node becomes
        // both head and tail.
        Node* pNext = position ? ToNode(position) : m_pHead;
        return ToPos(Link(pNext ? pNext->pPrev : m_pTail, pNext, newElement));
    }
    POSITION InsertAfter(POSITION position, ARG_TYPE newElement) {
        Node* pPrev = position ? ToNode(position) : m_pTail;
        return ToPos(Link(pPrev, pPrev ? pPrev->pNext : m_pHead, newElement));
    }

    // Position of the first element equal to searchValue after startAfter.
    POSITION Find(ARG_TYPE searchValue, POSITION startAfter = nullptr) const {
        // The search starts behind startAfter, so passing each result back in finds the next
        // match. In 5, 7, 5, searching 5 after the first node returns the third.
        Node* p = startAfter ? ToNode(startAfter)->pNext : m_pHead;
        for (; p; p = p->pNext)
            if (p->data == searchValue) return ToPos(p);
        return nullptr;
    }
    POSITION FindIndex(int nIndex) const {
        // An index outside the list gives null; a valid one is reached by counting nodes from the
        // head.
        if (nIndex < 0 || nIndex >= m_nCount) return nullptr;
        Node* p = m_pHead;
        while (nIndex-- > 0) p = p->pNext;
        return ToPos(p);
    }

protected:
    struct Node {
        Node* pNext;
        Node* pPrev;
        TYPE data;
    };
    static POSITION ToPos(Node* p) { return reinterpret_cast<POSITION>(p); }
    static Node* ToNode(POSITION pos) {
        // Checked only in builds with assert enabled, so callers must not pass null.
        assert(pos);
        return reinterpret_cast<Node*>(pos);
    }
    // The node at rPosition; rPosition moves to its neighbour.
    static Node* Step(POSITION& rPosition, bool bForward) {
        Node* p = ToNode(rPosition);
        rPosition = ToPos(bForward ? p->pNext : p->pPrev);
        return p;
    }
    // A null pPrev makes the new node the head, and a null pNext makes it the tail. The two
    // arguments must be direct neighbours, or the nodes between them would drop out of the chain.
    Node* Link(Node* pPrev, Node* pNext, ARG_TYPE newElement) {
        Node* p = new Node{pNext, pPrev, newElement};
        (pPrev ? pPrev->pNext : m_pHead) = p;
        (pNext ? pNext->pPrev : m_pTail) = p;
        ++m_nCount;
        return p;
    }
    void Unlink(Node* p) {
        (p->pPrev ? p->pPrev->pNext : m_pHead) = p->pNext;
        (p->pNext ? p->pNext->pPrev : m_pTail) = p->pPrev;
        // Both neighbours already bypass the node here, so it can be freed.
        --m_nCount;
        delete p;
    }

    // Head and tail are both null exactly when m_nCount is 0.
    Node* m_pHead = nullptr;
    Node* m_pTail = nullptr;
    int m_nCount = 0;
};
