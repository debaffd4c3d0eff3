#pragma once
// Serializable classes and byte helpers shared by the archive tests.
#include "mfc/Afx.h"

#include <functional>
#include <string>
#include <vector>

namespace archive_test {

typedef std::vector<BYTE> Bytes;

// Objects of the classes below alive right now: a failed load must bring
// this back to where it was.
extern int g_liveObjects;

// A leaf holding one WORD.
class CTestItem : public CObject {
    DECLARE_SERIAL(CTestItem)
public:
    CTestItem();
    explicit CTestItem(WORD value);
    ~CTestItem() override;
    void Serialize(CArchive& ar) override;
    WORD m_value = 0;
};

// A second leaf class with a DWORD, to bring a second class into an archive.
class CTestOther : public CObject {
    DECLARE_SERIAL(CTestOther)
public:
    CTestOther();
    ~CTestOther() override;
    void Serialize(CArchive& ar) override;
    DWORD m_value = 0;
};

// A node owning its children and an optional sub-node; m_refs only refers to
// objects owned elsewhere in the graph.
class CTestNode : public CObject {
    DECLARE_SERIAL(CTestNode)
public:
    CTestNode();
    ~CTestNode() override;
    void Serialize(CArchive& ar) override;

    CString m_title;
    double m_level = 0.0;
    CObArray m_children;  // owned
    CObList m_refs;       // not owned
    CStringArray m_names;
    CDWordArray m_dwords;
    CWordArray m_words;
    CByteArray m_bytes;
    CTestNode* m_pSub = nullptr;  // owned
};

// Bytes an archive writes through fn into a memory file.
Bytes StoreBytes(const std::function<void(CArchive&)>& fn, int nBufSize = 4096);

// Runs fn on an archive loading the given bytes; returns the archive
// exception cause, or -1 when nothing was thrown.
int LoadCause(const Bytes& bytes, const std::function<void(CArchive&)>& fn, int nBufSize = 4096);

// Concatenation helpers for writing expected archives by hand.
Bytes Cat(std::initializer_list<Bytes> parts);
Bytes Text(const std::string& s);
Bytes Repeat(const Bytes& part, int n);

}  // namespace archive_test
