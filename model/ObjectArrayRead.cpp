#include "model/ObjectArrayRead.h"

#include <memory>
#include <unordered_set>
#include <vector>

#include "mfc/Archive.h"
#include "mfc/Exceptions.h"

void ReadObjectArray(CArchive& ar, const CRuntimeClass* wanted, CObArray& out, bool nullsAllowed)
{
    std::vector<std::unique_ptr<CObject>> read;
    std::unordered_set<CObject*> seen;
    for (DWORD count = ar.ReadCount(); count > 0; --count) {
        CObject* object = ar.ReadObject(wanted);
        const bool refused = object ? seen.count(object) != 0 : !nullsAllowed;
        if (refused)
            AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
        if (object)
            seen.insert(object);
        read.emplace_back(object);
    }
    for (std::unique_ptr<CObject>& object : read)
        out.Add(object.release());
}
