/*
 * Keeps a set of live heap objects, so that a graph can be freed without walking its pointers.
 * Nodes and Recorded collections enter the set when constructed and leave it when destroyed.
 * RecordCreatedCollections makes the archive build the recorded kind, and FreeAll empties the set
 * by deleting. BuildSampleGraph makes a graph by hand under the same rule.
 */
#include "FuzzArchiveGraph.h"

#include <set>

namespace fuzzgraph {

namespace {

// Built on first use, so it exists before the first object registers.
std::set<CObject*>& Live() {
    static std::set<CObject*> live;
    return live;
}

// A collection the archive created, recorded while it lives.
template <class BASE>
class Recorded : public BASE {
public:
    Recorded() { Live().insert(this); }
    ~Recorded() override { Live().erase(this); }
    static CObject* Create() { return new Recorded; }
};

}  // namespace

// Schema 2, accepting older ones: loading asks the archive for the schema.
IMPLEMENT_SERIAL(CFuzzNode, CObject, VERSIONABLE_SCHEMA | 2)

CFuzzNode::CFuzzNode() { Live().insert(this); }
CFuzzNode::~CFuzzNode() { Live().erase(this); }

// Loading must mirror the storing order exactly, since the fields carry no names.
void CFuzzNode::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_title << m_level << m_gain << m_flags << m_offset;
    } else {
        const UINT schema = ar.GetObjectSchema();
        ar >> m_title >> m_level;
        // An older schema has no such fields in the stream; they keep the member defaults of zero.
        if (schema >= 2) ar >> m_gain >> m_flags >> m_offset;
    }
    m_children.Serialize(ar);
    m_refs.Serialize(ar);
    m_names.Serialize(ar);
    m_tags.Serialize(ar);
    m_dwords.Serialize(ar);
    m_words.Serialize(ar);
    m_bytes.Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_pAny << m_pNext;
    } else {
        ar >> m_pAny >> m_pNext;
    }
}

// Replaces the factory in each runtime class, for the whole process. Collections embedded in a
// node do not come from these factories and are not recorded; they die with the node.
void RecordCreatedCollections() {
    CObArray::classCObArray.m_pfnCreateObject = Recorded<CObArray>::Create;
    CObList::classCObList.m_pfnCreateObject = Recorded<CObList>::Create;
    CStringArray::classCStringArray.m_pfnCreateObject = Recorded<CStringArray>::Create;
    CStringList::classCStringList.m_pfnCreateObject = Recorded<CStringList>::Create;
    CDWordArray::classCDWordArray.m_pfnCreateObject = Recorded<CDWordArray>::Create;
    CWordArray::classCWordArray.m_pfnCreateObject = Recorded<CWordArray>::Create;
    CByteArray::classCByteArray.m_pfnCreateObject = Recorded<CByteArray>::Create;
}

// Each destructor erases its own entry, so the loop takes the first element afresh instead of
// holding an iterator that the erase would invalidate.
void FreeAll() {
    while (!Live().empty()) delete *Live().begin();
}

// The caller must not delete the root or its parts; FreeAll does that.
CFuzzNode* BuildSampleGraph() {
    auto* root = new CFuzzNode;
    root->m_title = "root";
    root->m_level = 0.5;
    root->m_gain = -3.0f;
    root->m_flags = 0x81;
    root->m_offset = -7;
    auto* a = new CFuzzNode;
    a->m_title = "child a";
    auto* b = new CFuzzNode;
    b->m_title = CString('x', 300);  // long-form string length
    root->m_children.Add(a);
    root->m_children.Add(b);
    root->m_children.Add(a);  // shared: a back reference
    root->m_refs.AddTail(b);
    root->m_refs.AddTail(root);  // a cycle
    root->m_refs.AddTail(static_cast<CObject*>(nullptr));
    root->m_names.Add("one");
    root->m_names.Add("");
    root->m_tags.AddTail("tag");
    // Gives 0, 0x01020304, 0x02040608 and so on up to 0x04080C10.
    for (DWORD i = 0; i < 5; ++i) root->m_dwords.Add(0x01020304u * i);
    root->m_words.Add(0xBEEF);
    root->m_bytes.Add(7);
    // A plain CDWordArray made with new would never enter the set, and FreeAll would miss it.
    auto* words = new Recorded<CDWordArray>;
    words->Add(42);
    auto* list = new Recorded<CObList>;
    list->AddTail(a);
    list->AddTail(words);
    auto* strings = new Recorded<CStringList>;
    strings->AddTail("in a list");
    auto* array = new Recorded<CStringArray>;
    array->Add("in an array");
    auto* bytes = new Recorded<CByteArray>;
    bytes->Add(1);
    auto* wordArray = new Recorded<CWordArray>;
    wordArray->Add(2);
    auto* obArray = new Recorded<CObArray>;
    obArray->Add(list);
    obArray->Add(strings);
    obArray->Add(array);
    obArray->Add(bytes);
    obArray->Add(wordArray);
    a->m_pAny = obArray;
    a->m_pNext = b;
    b->m_pNext = root;
    // The list inside a's array already holds words, so it is reached by two paths.
    b->m_pAny = words;
    return root;
}

}  // namespace fuzzgraph
