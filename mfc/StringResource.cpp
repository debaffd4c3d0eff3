// Texts of the string table (Windows builds only).
#include "mfc/String.h"

namespace {
HINSTANCE g_hInstResource = nullptr;
}

HINSTANCE AfxGetResourceHandle() { return g_hInstResource ? g_hInstResource : ::GetModuleHandleA(nullptr); }

void AfxSetResourceHandle(HINSTANCE hInstResource) { g_hInstResource = hInstResource; }

BOOL CString::LoadString(UINT nID) {
    // Grow the buffer until the text fits with room to spare.
    for (int nSize = 256;; nSize *= 2) {
        int nLen = ::LoadStringA(AfxGetResourceHandle(), nID, GetBuffer(nSize), nSize);
        if (nLen < nSize - 1 || nSize >= 0x10000) {
            ReleaseBuffer(nLen);
            return nLen > 0;
        }
    }
}

void CString::Format(UINT nFormatID, ...) {
    CString format;
    format.LoadString(nFormatID);
    va_list args;
    va_start(args, nFormatID);
    FormatV(format, args);
    va_end(args);
}
