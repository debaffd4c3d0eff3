#pragma once
// The FX Studio's screen: its own graphics file and sprites, the five effect
// slots being edited, the six parameter faders, the effect picture, the
// texts, the sixteen deck lamps and the busy animation, and what the mouse
// hits. One instance for the run of the program (g_pDSPUI), drawn onto the
// renderer's screen surface. User-interface thread, except the busy frame
// the busy thread steps while a render holds that thread.
#include <windows.h>

#include <atomic>
#include <memory>
#include <string>

#include "fxoffline/DSPEffect.h"
#include "mfc/String.h"
#include "render/GraphicDD.h"
#include "render/GraphicsDataFile.h"
#include "rooms/FxStudioLayout.h"

class CDSPPreset;
class CSong;
class CTrk;
class CWnd;

class CDSPUI {
public:
    static constexpr int kCommandNone = 26;

    // Takes the main window, the display and the origin from the renderer.
    CDSPUI();
    ~CDSPUI();
    CDSPUI(const CDSPUI&) = delete;
    CDSPUI& operator=(const CDSPUI&) = delete;

    // ---- graphics ----
    void ComputeOrigin();
    // Low word 0 on success; 0xFFFF after a box with the file's name.
    DWORD OpenGraphicsFile();
    DWORD LoadGraphics(BOOL drawBackground);
    WORD RestoreSurfaces();
    void DestroyGraphics();
    BOOL IsLoaded() const { return m_bGraphicsLoaded; }
    CGraphicDD* Sprite(int item) const;
    POINT GetOrigin() const { return POINT{m_originX, m_originY}; }
    const char* GraphicsPath() const { return m_path; }

    // ---- showing and drawing ----
    void Show();
    void RedrawAll();
    void DrawSlotButtons();
    void DrawSlotButton(int slot);
    void DrawSlotNames();
    void DrawSlotName(int slot);
    void DrawParamNames();
    void DrawParamName(int param);
    void DrawPictureAndFaders();
    void DrawFader(int param);
    void DrawEffectPicture();
    void DrawParamPicture(int param);
    void ShowTrackName(const char* text);
    void ShowTypeName(const char* text);
    void DrawLoopLength(int measures);
    void DrawDeckLamps();
    void DrawBusyFrame(int frame);
    void StepBusyAnimation();
    void DrawTransportUp(int i);
    void DrawTransportDown(int i);
    void DrawHelpLitQuitUp(int i);
    void DrawHelpUnlitQuitDown(int i);
    void DrawPresetButtonUp(int i);
    void DrawPresetButtonDown(int i);
    void DrawLoopButtonUp(int i);
    void DrawLoopButtonDown(int i);
    void DrawFaderTrack(int i);

    // ---- the effect slots ----
    CDSPEffect* GetSlot(int n);
    CDSPEffect* GetCurrentEffect() { return m_pCurrentEffect; }
    short GetCurrentSlot() const { return static_cast<short>(m_currentSlot); }
    int GetSlotState(int n) const { return n >= 0 && n < fxlayout::kSlots ? m_slotState[n] : 0; }
    bool AnySlotUsed() const;
    bool HasEffectChain() const;
    void SelectSlot(int n);
    void ChangeSlot(int n);
    int CopyIntoSlot(int n, const CDSPEffect& effect);
    int SetSlotEffect(int n, const CDSPEffect& effect);
    void ClearCurrentSlot();
    void ClearAllSlots();
    void LoadPreset(const CDSPPreset& preset);
    void StorePreset(CDSPPreset& preset) const;
    void BindTrack(CTrk& track);
    void SetTrackNameText(const char* text) { m_trackName = text; }
    void SetTypeNameText(const char* text) { m_typeText = text; }
    const CString& TrackNameText() const { return m_trackName; }
    const CString& TypeNameText() const { return m_typeText; }

    // ---- decks, loop length ----
    void SetDeckLamps(CSong* song, int deck);
    void ChooseDeck(int deck);
    int ChosenDeck() const { return m_chosenDeck; }
    int DeckState(int deck) const { return deck >= 0 && deck < fxlayout::kDecks ? m_deckState[deck] : 0; }
    int LoopLength() const { return m_loopLength; }

    // ---- mouse (client coordinates of the main window) ----
    int OnLButtonDown(int x, int y, CSong* song);
    int OnLButtonUp(int x, int y, CSong* song);
    int OnMouseDrag(int x, int y, CSong* song);
    int OnLButtonDblClk(int x, int y, CSong* song);
    bool IsOverSlotButton(int x, int y) const;
    int HitTest(int x, int y, CGraphicDD** sprite);
    void SetParamFromY(int param, int x, int y);
    void SetPressedParam(int i) { m_pressedParam = i; }
    void SetDraggedFader(int i) { m_draggedFader = i; }
    int PressedParam() const { return m_pressedParam; }
    short PendingControl() const { return m_pendingControl; }

private:
    bool InRoom() const;
    void DrawSprite(int item);
    void DrawText(const char* text, const fxlayout::LayoutRect& r, BOOL centred, DWORD colour);
    void DrawLcd(const char* text, const fxlayout::LayoutRect& r, BOOL centred);
    bool HitItem(int item, int x, int y) const;
    bool InLayout(const fxlayout::LayoutRect& r, int x, int y) const;
    int SlotStateFor(int n, bool current) const;
    void TranslateRelease(int& command);

    int m_originX = 0, m_originY = 0;
    int m_pressX = 0, m_pressY = 0;
    int m_mouseX = 0, m_mouseY = 0;
    std::atomic<int> m_busyFrame{1};
    BOOL m_bGraphicsLoaded = FALSE;
    CWnd* m_pMainWnd = nullptr;
    CGraphicDD* m_sprites[fxlayout::kDspLastItem + 1] = {};
    CGraphicsDataFile m_file;
    char m_path[MAX_PATH] = {};
    short m_pendingControl = -1;
    short m_screenDepth = 8;
    int m_itemDepth = 8;  // the depth of the file found (a fallback's)
    int m_b565 = 0;
    RECT m_knobRects[fxlayout::kFaders] = {};
    int m_currentSlot = 0;
    int m_slotState[fxlayout::kSlots] = {};
    int m_pressedParam = -1;
    int m_draggedFader = -1;
    int m_chosenDeck = -1;
    int m_deckState[fxlayout::kDecks] = {};
    int m_loopLength = 4;
    CDSPEffect* m_pCurrentEffect = nullptr;
    CDSPEffect m_slots[fxlayout::kSlots];
    CString m_trackName;
    CString m_typeText;
    CGraphicDD m_hoverMarker;

    friend void SetFxLoopLength(int measures);
};

extern CDSPUI* g_pDSPUI;
