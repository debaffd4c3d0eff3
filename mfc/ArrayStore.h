/*
 * Wraps a std::vector in int-based sizes and indices. The operations work straight on m_data, so
 * the vector alone tracks length and memory, and a derived class can reach it directly. Slots that
 * appear through growth hold TYPE(), which is null for pointers and zero for numbers. References
 * and pointers handed out stay valid only until a call reallocates the vector.
 */
#pragma once
// The growable-array operations shared by the array classes (CObArray,
// CDWordArray, CStringArray ...). Indices are not checked beyond asserts,
// as in the class library; SetAtGrow and SetSize grow the array.
#include "mfc/WinTypes.h"

#include <cassert>
#include <vector>

template <class TYPE, class ARG_TYPE = TYPE>
class CArrayStore {
public:
    int GetSize() const { return (int)m_data.size(); }
    int GetCount() const { return (int)m_data.size(); }
    // An empty array gives -1, so a loop up to this bound runs zero times.
    int GetUpperBound() const { return (int)m_data.size() - 1; }
    BOOL IsEmpty() const { return m_data.empty(); }
    // nGrowBy is accepted for compatibility; the store grows geometrically.
    void SetSize(int nNewSize, int nGrowBy = -1) {
        (void)nGrowBy;
        m_data.resize(nNewSize < 0 ? 0 : (size_t)nNewSize, TYPE());
    }
    void FreeExtra() { m_data.shrink_to_fit(); }
    void RemoveAll() { m_data.clear(); }

    TYPE GetAt(int nIndex) const { assert(InRange(nIndex)); return m_data[(size_t)nIndex]; }
    void SetAt(int nIndex, ARG_TYPE newElement) { assert(InRange(nIndex)); m_data[(size_t)nIndex] = newElement; }
    TYPE& ElementAt(int nIndex) { assert(InRange(nIndex)); return m_data[(size_t)nIndex]; }
    const TYPE* GetData() const { return m_data.data(); }
    TYPE* GetData() { return m_data.data(); }

    // With two elements, SetAtGrow(5, x) resizes to six: slots 2 to 4 hold TYPE() and slot 5 takes
    // x.
    void SetAtGrow(int nIndex, ARG_TYPE newElement) {
        if (nIndex >= GetSize()) SetSize(nIndex + 1);
        m_data[(size_t)nIndex] = newElement;
    }
    int Add(ARG_TYPE newElement) {
        m_data.push_back(newElement);
        return GetUpperBound();
    }
    // The returned old size is the index of the first element appended.
    int Append(const CArrayStore& src) {
        int nOldSize = GetSize();
        m_data.insert(m_data.end(), src.m_data.begin(), src.m_data.end());
        return nOldSize;
    }
    void Copy(const CArrayStore& src) { m_data = src.m_data; }

    TYPE operator[](int nIndex) const { return GetAt(nIndex); }
    TYPE& operator[](int nIndex) { return ElementAt(nIndex); }

    // Inserting beyond the end grows the array first.
    void InsertAt(int nIndex, ARG_TYPE newElement, int nCount = 1) {
        if (nCount <= 0) return;
        // Grows to nIndex, not nIndex + 1, because the insert adds the rest: two elements and
        // InsertAt(5, x) give five, then six.
        if (nIndex >= GetSize()) SetSize(nIndex);
        m_data.insert(m_data.begin() + nIndex, (size_t)nCount, newElement);
    }
    void InsertAt(int nStartIndex, const CArrayStore* pNewArray) {
        if (nStartIndex >= GetSize()) SetSize(nStartIndex);
        m_data.insert(m_data.begin() + nStartIndex, pNewArray->m_data.begin(), pNewArray->m_data.end());
    }
    void RemoveAt(int nIndex, int nCount = 1) {
        assert(nIndex >= 0 && nCount >= 0 && nIndex + nCount <= GetSize());
        if (nIndex < 0 || nCount <= 0 || nIndex >= GetSize()) return;
        // Without asserts, a count past the end is cut: with five elements, RemoveAt(3, 4) removes
        // two.
        if (nIndex + nCount > GetSize()) nCount = GetSize() - nIndex;
        m_data.erase(m_data.begin() + nIndex, m_data.begin() + nIndex + nCount);
    }

protected:
    bool InRange(int nIndex) const { return nIndex >= 0 && nIndex < GetSize(); }
    std::vector<TYPE> m_data;
};
