#include "model/ObjectArrayRead.h"

#include <memory>
#include <vector>

#include "mfc/Archive.h"
#include "mfc/Exceptions.h"

void ReadObjectArray(CArchive& ar, const CRuntimeClass* wanted, CObArray& out, bool nullsAllowed)
{
    std::vector<std::unique_ptr<CObject>> read;
    for (DWORD count = ar.ReadCount(); count > 0; --count) {
        CObject* object = ar.ReadObject(wanted);
        // A reference back to any object read before, in this array or
        // elsewhere in the document, would give that object a second owner.
        const bool refused = object ? !ar.LastObjectWasNew() : !nullsAllowed;
        if (refused)
            AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
        read.emplace_back(object);
    }
    for (std::unique_ptr<CObject>& object : read)
        out.Add(object.release());
}
