#pragma once
// The FX Studio's room: its state, the busy thread and effect pictures, the
// working copy with its render and undo files, the parameter dialogs and the
// effect menu. User-interface thread (the busy thread only steps the
// screen's busy animation).
#include <windows.h>

#include "mfc/Arrays.h"
#include "mfc/String.h"

class CDSPEffect;
class CTrk;

struct FxRoomState {
    CTrk* workingCopy = nullptr;
    CTrk* baseTrack = nullptr;
    bool ownsBaseTrack = false;
    int sourceDeck = -1;
    CString trackPath;          // empty: no track loaded
    bool renderPending = false;
    bool modified = false;
    char tempBase[MAX_PATH] = {};  // the temporary folder + "dsptemp"
    CString menuFolder;
    int menuSlot = 0;
    bool menuOpen = false;
    HMENU menu = nullptr;
    bool swallowRelease = false;
    HANDLE busyThread = nullptr;
    volatile LONG busyStop = 0;
    DWORD lastStep = 0;
};
FxRoomState& FxRoom();

// ---- busy thread and effect pictures ----
void StartFxBusyThread();
void StopFxBusyThread();
bool IsFxBusy();
void LoadFxGraphics();
// The effect pictures (null entries never occur; empty until loaded).
const CObArray& FxEffectSprites();
// The type's first picture, -1 for none.
int FxEffectFirstSprite(int type);
int AttachFxPictures(CDSPEffect* effect);
void AttachFxPicturesToSlots();
// Frees the pictures at shutdown.
void FreeFxGraphics();

// ---- working copy, render, undo files ----
int PrepareFxRoom();
int FxTakeDeckTrack(int deck);
CTrk* CreateFxWorkingCopy();
int FxRenderEffects();
void FxLoadToMix(bool stay);
void FxSaveAsTrack();
int DeleteFxUndoFiles(int firstSlot);
CTrk* LoadLatestFxUndoFile(int& number);
// The undo file after slot k-1 (k = 1..5).
CString FxUndoFilePath(int k);
// Deletes the working copy and an owned base track.
void DiscardFxTrack();

// ---- parameter dialogs and the effect menu ----
INT_PTR EditFxParam(CDSPEffect* effect, int param);
INT_PTR EditFxTimeParam(CDSPEffect* effect, int param);
INT_PTR EditFxFrequencyParam(CDSPEffect* effect, int param);
// The dialog the parameter's unit asks for.
INT_PTR EditFxParamByUnit(CDSPEffect* effect, int param);
void ShowFxEffectMenu(int slot);
// The menu's WM_COMMAND; 1 when the procedure returns 1.
int OnFxEffectMenuChoice(WPARAM wParam);

// ---- window procedure ----
void FxStopPreview();
void FxClickButton(int button);
