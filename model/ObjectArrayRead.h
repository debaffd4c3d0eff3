#pragma once
// Reading an object array stored as CObArray::Serialize stores it (a count,
// then each object), element by element with the class the caller expects.
#include "mfc/Arrays.h"
#include "mfc/Object.h"

class CArchive;

// Appends the array's objects to `out` (empty on entry). Every element must
// be a new object of class `wanted` (or null, when nulls are allowed): an
// element of another class is refused before it is built, and a reference
// back to any object read before (in this array or elsewhere in the same
// archive) is refused, so that no object gets two owners. On any failure
// the objects already read are deleted, `out` stays empty and the archive
// exception goes on.
void ReadObjectArray(CArchive& ar, const CRuntimeClass* wanted, CObArray& out, bool nullsAllowed);
