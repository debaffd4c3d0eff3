#pragma once
// The edit control of the mix name: typed characters that a file name
// cannot hold are dropped, and Enter does nothing.
#include "mfc/WndControls.h"

class CFileNameEdit : public CEdit {
public:
    // The nine characters a file name cannot hold.
    static const char kForbiddenChars[];

    // Hands a message to the control's own window procedure.
    LRESULT PassToDefault(UINT msg, WPARAM wParam, LPARAM lParam) { return DefWindowProc(msg, wParam, lParam); }

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
};
