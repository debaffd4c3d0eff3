#pragma once
// The help bubble: a borderless-looking popup that sizes and places itself
// when shown (above its anchor, on the screen, off the cursor), keeps the
// main window's pixels under it, and puts them back when it goes.
#include "mfc/String.h"
#include "render/BubbleHelpFile.h"
#include "render/BubblePlacement.h"

#include <windows.h>

class CBubbleHelp;
class CGraphicDD;

// When the Remixing Studio last repainted its whole screen (GetTickCount;
// set by that room). Pixels saved before such a repaint are stale.
extern DWORD g_dwRemixRepaintTime;

class CBubbleWnd {
public:
    static constexpr UINT kPatternBitmap = 143;

    // The bubble shows `entry` when given, else `text`, above `anchor` (or
    // near the cursor when there is none).
    CBubbleWnd(CBubbleHelp* owner, const CBubbleHelpEntry* entry, const CString& text, CGraphicDD* anchor);
    ~CBubbleWnd();
    CBubbleWnd(const CBubbleWnd&) = delete;
    CBubbleWnd& operator=(const CBubbleWnd&) = delete;

    // Creates the popup, owned by `ownerWindow`; it sizes itself on WM_SHOWWINDOW.
    BOOL Create(const char* className, HWND ownerWindow);
    void Destroy();
    HWND GetSafeHwnd() const { return m_hWnd; }
    // The screen rectangle the bubble took (and whose pixels it saved).
    const RECT& GetSavedRect() const { return m_savedRect; }

    // Puts back the pixels under the bubble, or has the room repaint them
    // when it has repainted since they were saved; frees them.
    void RestoreUnder();

    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

private:
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    void OnShowWindow();
    void SaveUnder(const RECT& rect);
    void PaintFrame();
    void EraseBackground(HDC dc);
    void PaintText(HDC dc);
    BubbleSize Measure(HDC dc, HFONT font, const CString& text, int width, UINT format) const;

    CBubbleHelp* m_pOwner;
    const CBubbleHelpEntry* m_pEntry;
    CString m_text;
    CGraphicDD* m_pAnchor;
    HWND m_hWnd = nullptr;
    HFONT m_hFont = nullptr, m_hBold = nullptr, m_hItalic = nullptr;
    BubbleSize m_titleSize, m_noteSize;
    HBITMAP m_hSaved = nullptr;
    RECT m_savedRect{};
    DWORD m_savedTime = 0;
    HBITMAP m_hPattern = nullptr;
    HBRUSH m_hPatternBrush = nullptr;
};
