#pragma once
// What a transfer needs of its progress dialog. The worker thread sets the
// caption, status line and bars; the caller's thread pumps messages through
// it and learns whether Cancel was pressed. The progress dialog registers a
// factory; without one, transfers run without a dialog.
#include <windows.h>

class CTransferProgress {
public:
    virtual ~CTransferProgress() = default;
    virtual void SetCaption(const char* text) = 0;
    virtual void SetStatus(const char* text) = 0;
    // A total of 0 shows nothing.
    virtual void SetRange(DWORD total) = 0;
    virtual void SetPos(DWORD position) = 0;
    // Dispatches the waiting messages; TRUE when Cancel was pressed.
    virtual BOOL PumpMessages() = 0;
};

using TransferProgressFactory = CTransferProgress* (*)();
// Returns the factory it replaces.
TransferProgressFactory SetTransferProgressFactory(TransferProgressFactory factory);
// A new progress dialog, or null when no factory is set.
CTransferProgress* CreateTransferProgress();
