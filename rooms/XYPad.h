#pragma once
// The Remixing Studio's XY pad: a small panel of the skin, drawn with GDI
// over the screen, showing a ball and two crossing ellipses. A drag that
// starts on it switches the current SWEV effect on and feeds it the
// cursor's position over the whole screen; the joystick can drive it, and a
// replayed XY recording moves it (its playback source). The effects and
// their recording belong to the effect bank; the pad holds its look only.
// Every setter repaints. User-interface thread only.
#include "mfc/WinTypes.h"
#include "rooms/XYPadGeometry.h"

class CXYPad {
public:
    // A pad that draws nothing (the lower layers' tests); the room makes
    // its pad with CreateXYPad.
    CXYPad() = default;
    ~CXYPad()
    {
        if (m_pfnRelease) m_pfnRelease(*this);
    }
    CXYPad(const CXYPad&) = delete;
    CXYPad& operator=(const CXYPad&) = delete;

    // Non-null: recorded automation drives the pad and the mouse is ignored.
    void SetPlaybackSource(void* source);
    void* IsReplaying() const { return m_playbackSource; }
    // Whether the pad shows the effect as engaged.
    void SetActive(int active);
    int IsActive() const { return m_active; }
    // A position in screen pixels (x over the full-screen width, y over its height).
    void SetPosition(int x, int y);
    float GetX() const { return m_x; }
    float GetY() const { return m_y; }
    void Paint();
    void Repaint() { Paint(); }

    // The mouse and the joystick (points in main-window client coordinates).
    void OnLButtonDown(int x, int y);
    void OnMouseMove(int x, int y);
    void OnJoystickMove(int x, int y);
    void OnLButtonUp();
    void BeginDrag(int x, int y);
    void EndDrag();
    void MoveTo(int x, int y);
    void SetJoystickDrive(int on) { m_joystickDrive = on; }
    int ContainsPoint(int x, int y) const;
    XYRect GetRect() const { return m_rect; }

    // Made by the room's pad maker; released by the destructor.
    void* m_owner = nullptr;          // the main window
    void* m_activeBall = nullptr;     // bitmap 184
    void* m_idleBall = nullptr;       // bitmap 185
    void* m_background = nullptr;     // the screen under the pad
    int m_backgroundCaptured = 0;
    int m_screenWidth = 0, m_screenHeight = 0;
    void (*m_pfnRelease)(CXYPad&) = nullptr;

private:
    void CaptureBackground();
    void ReleaseDragCapture();
    XYRect m_rect{0, 0, 0, 0};
    int m_active = 0;
    void* m_playbackSource = nullptr;
    int m_joystickDrive = 0;
    int m_captured = 0;  // the drag holds the mouse
    float m_x = 0.5f, m_y = 0.5f;

    friend CXYPad* CreateXYPad(void* owner, const XYRect& rect);
};

// The pad of the main window at rect (client coordinates): its balls
// loaded and the screen under it captured. Null when memory fails.
CXYPad* CreateXYPad(void* owner, const XYRect& rect);
// The renderer makes the pad through this when the Remixing Studio is
// first shown; the rooms set it (null in a program without them).
extern CXYPad* (*g_pfnCreateXYPad)(void* owner, const XYRect& rect);
// Set once by start-up's environment check; until then the pad ignores
// input and stays idle.
extern int g_bXYPadEnabled;

// The pad driven by the joystick or the controller's stick (the idle pass).
class CXYPadDrive {
public:
    static void SetJoystickDrive(CXYPad& pad, int on);
    static void BeginDrag(CXYPad& pad, int x, int y);
    static void OnJoystickMove(CXYPad& pad, int x, int y);
    static void EndDrag(CXYPad& pad);
};
