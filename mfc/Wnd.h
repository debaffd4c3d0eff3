#pragma once
// A thin window object over a Win32 window handle. A CWnd either just holds
// a handle (Attach) or subclasses the window (SubclassWindow, CreateControl),
// in which case its messages pass through the virtual WindowProc first.
#include "mfc/Object.h"

#include <windows.h>

class CWnd : public CObject {
public:
    CWnd() = default;
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;

    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    // Holds a handle without subclassing it.
    void Attach(HWND hwnd) { m_hWnd = hwnd; }
    HWND Detach();

    // Routes the window's messages through WindowProc until it is destroyed.
    BOOL SubclassWindow(HWND hwnd);
    HWND UnsubclassWindow();

    // Creates a child control of a system window class and subclasses it.
    BOOL CreateControl(const char* className, const char* text, DWORD style, const RECT& rect,
                       HWND parent, UINT id);

    BOOL DestroyWindow();
    BOOL ShowWindow(int show) { return ::ShowWindow(m_hWnd, show); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }
    void SetWindowText(const char* text) { ::SetWindowTextA(m_hWnd, text); }
    int GetWindowTextLength() const { return ::GetWindowTextLengthA(m_hWnd); }
    void GetClientRect(RECT* rect) const { ::GetClientRect(m_hWnd, rect); }
    void GetWindowRect(RECT* rect) const { ::GetWindowRect(m_hWnd, rect); }
    HWND GetParent() const { return ::GetParent(m_hWnd); }
    HFONT GetFont() const { return (HFONT)::SendMessageA(m_hWnd, WM_GETFONT, 0, 0); }
    void SetFont(HFONT font, BOOL redraw = TRUE) {
        ::SendMessageA(m_hWnd, WM_SETFONT, (WPARAM)font, MAKELPARAM(redraw, 0));
    }
    LRESULT SendMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) {
        return ::SendMessageA(m_hWnd, msg, wParam, lParam);
    }

    // The subclassing object of a window, null when there is none.
    static CWnd* FromHandlePermanent(HWND hwnd);

protected:
    // Every message of a subclassed window; the default hands it on.
    virtual LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
    // The window procedure the window had before it was subclassed.
    LRESULT DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam);

private:
    static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    WNDPROC m_superProc = nullptr;
};
