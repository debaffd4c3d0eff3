#pragma once
// String lists inside effect records. Loading reads one string at a time
// (no allocation from the stored count), so a corrupt count ends at the end
// of the file instead of exhausting memory.
#include "mfc/Archive.h"
#include "mfc/Arrays.h"

void StoreStringArray(CArchive& ar, const CStringArray& array);
void LoadStringArray(CArchive& ar, CStringArray& array);
