#pragma once
// Object graphs for the archive fuzzer: a node class holding every
// collection, and a record of every object an archive creates, so that a
// graph read whole or in part is freed exactly once whatever its shape
// (shared children, cycles, objects left behind by a failed read).
#include "mfc/Afx.h"

namespace fuzzgraph {

// Nothing here owns anything: objects are freed through FreeAll.
class CFuzzNode : public CObject {
    DECLARE_SERIAL(CFuzzNode)
public:
    CFuzzNode();
    ~CFuzzNode() override;
    void Serialize(CArchive& ar) override;

    CString m_title;
    double m_level = 0.0;
    float m_gain = 0.0f;
    BYTE m_flags = 0;
    long m_offset = 0;
    CObArray m_children;
    CObList m_refs;
    CStringArray m_names;
    CStringList m_tags;
    CDWordArray m_dwords;
    CWordArray m_words;
    CByteArray m_bytes;
    CObject* m_pAny = nullptr;        // any class
    CFuzzNode* m_pNext = nullptr;     // read as this class only
};

// Makes the archive create the collection classes as recorded objects.
// Call once before loading.
void RecordCreatedCollections();

// Frees every recorded object still alive.
void FreeAll();

// A small graph using every collection, shared objects and a cycle.
CFuzzNode* BuildSampleGraph();

}  // namespace fuzzgraph
