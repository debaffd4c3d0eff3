/*
 * Holds independent helpers with no state of their own. Pumping drains the thread's queue from
 * inside a long loop, colour matching has GDI draw a colour on the surface and reads back the raw
 * pixel, and the provider test may clear a global sprite switch.
 */
#include "util/WindowHelpers.h"

#include "render/DisplaySwitches.h"
#include "util/Registry.h"

#include <cstring>
#include <string>

void PumpMessages(HWND window) {
    if (window) ::UpdateWindow(window);
    MSG msg;
    // Peeking leaves the message queued, so GetMessage takes it without waiting, and its result of
    // 0 reveals WM_QUIT.
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        if (::GetMessageA(&msg, nullptr, 0, 0) <= 0) {
            // WM_QUIT must reach the main loop.
            ::PostQuitMessage((int)msg.wParam);
            return;
        }
        if (window && ::IsDialogMessageA(window, &msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

DWORD SurfaceColorMatch(IDirectDrawSurface* surface, COLORREF colour) {
    if (!surface) return 0xFFFFFFFF;
    DWORD value = 0xFFFFFFFF;
    COLORREF previous = CLR_INVALID;
    bool written = false;
    HDC dc;
    if (colour != CLR_INVALID && surface->GetDC(&dc) == DD_OK) {
        previous = ::GetPixel(dc, 0, 0);
        ::SetPixel(dc, 0, 0, colour);
        // The DC must be released before Lock, because a surface is locked while its DC is held.
        surface->ReleaseDC(dc);
        written = true;
    }

    DDSURFACEDESC description;
    std::memset(&description, 0, sizeof(description));
    description.dwSize = sizeof(description);
    HRESULT result;
    while ((result = surface->Lock(nullptr, &description, 0, nullptr)) == DDERR_WASSTILLDRAWING) {
    }
    if (result == DD_OK) {
        value = *(const DWORD*)description.lpSurface;
        DWORD bits = description.ddpfPixelFormat.dwRGBBitCount;
        // On a 16-bit surface the DWORD also covers the next pixel, and the mask 0xFFFF drops it.
        // Shifting by 32 would be undefined, so 32-bit values skip this.
        if (bits < 32) value &= (1u << bits) - 1;
        surface->Unlock(nullptr);
    }

    if (written && surface->GetDC(&dc) == DD_OK) {
        ::SetPixel(dc, 0, 0, previous);
        surface->ReleaseDC(dc);
    }
    return value;
}

void CheckDisplayProvider() {
    CString provider = ReadRegistryString(HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Services\\Class\\Display\\0000",
                                          "ProviderName", "");
    provider.MakeUpper();
    if (provider.Find("TRIDENT") >= 0) g_bSpritesInVideoMemory = 0;
}
