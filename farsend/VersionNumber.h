#pragma once
// Version texts as comparable numbers: "A.B.C" reads as the decimal A.BBBCCC
// (B and C with at least three digits), so 5.0.17 is 5.000017. Empty fields
// are skipped; missing ones are empty (0). The order holds while B and C
// stay below 1000.
#include "mfc/String.h"

double VersionStringToNumber(const CString& version);
