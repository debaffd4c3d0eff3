#pragma once
// The screen renderer as the studio core sees it (a minimal declaration of
// the fields and calls the core uses; the renderer itself lives with the
// screens). Every caller tests g_pSongUI for null first.
#include "mfc/WinTypes.h"

class CXYPad;

// The room shown by the renderer; 0 is the Remixing Studio.
typedef WORD RoomCode;
enum : WORD { kRoomRemixingStudio = 0 };

class CSongUI {
public:
    RoomCode m_room = kRoomRemixingStudio;
    // The Remixing Studio's XY pad; null until that room has created it.
    CXYPad* m_pXYPad = nullptr;
    // Drawing is frozen (nothing is drawn while set).
    BOOL m_bFrozen = FALSE;

    // Title display of the skin.
    int DrawTitleText(LPCTSTR text);
    void DrawTitleTextCentered(LPCTSTR text);

    // Turns off the 12 SWEV preset buttons, selects the preset of the index
    // in the bank when it is not the current one, and lights its button.
    void SelectFxPreset(short index);
};

// The global renderer; null early in start-up and after shutdown.
extern CSongUI* g_pSongUI;
