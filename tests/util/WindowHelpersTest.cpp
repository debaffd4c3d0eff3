/*
 * Checks a handful of Win32 helpers against the real thing: edit controls, a progress dialog, a
 * message queue, the registry, a GDI font and DirectDraw surfaces. The tests do not build on one
 * another, and they release or destroy most of what they create themselves. Where a helper reports
 * through a global or a window's state, the test sets that state first and then reads it back.
 */
#include "app/MainWindow.h"
#include "render/DisplaySwitches.h"
#include "tests/util/Fakes.h"
#include "util/FileNameEdit.h"
#include "util/FixedPitchFont.h"
#include "util/Registry.h"
#include "util/SaveTracksProgress.h"
#include "util/WindowHelpers.h"

#include <gtest/gtest.h>

#include <shlwapi.h>

#include <commctrl.h>

#include <string>

namespace {

// The buffer starts empty, so a window without text gives an empty string. Text beyond 255
// characters is cut.
std::string TextOf(HWND window) {
    char text[256] = "";
    ::GetWindowTextA(window, text, sizeof(text));
    return text;
}

TEST(FileNameEdit, TypedForbiddenCharactersAreDropped) {
    CFileNameEdit edit;
    RECT rect = {0, 0, 200, 20};
    ASSERT_TRUE(edit.Create(WS_POPUP | ES_AUTOHSCROLL, rect, nullptr, 0));
    // The step through unsigned char keeps a character above 127 from becoming a huge,
    // sign-extended WPARAM. Nine of the characters typed are not allowed in Windows file names,
    // which leaves "ab.mix".
    for (char c : std::string("a:b?.mix\\/*\"<>|")) edit.SendMessage(WM_CHAR, (WPARAM)(unsigned char)c, 1);
    EXPECT_EQ(TextOf(edit), "ab.mix");
    edit.SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    edit.SendMessage(WM_CHAR, '\r', 0);
    EXPECT_EQ(TextOf(edit), "ab.mix");
    // Pasted text is not filtered.
    edit.SendMessage(WM_SETTEXT, 0, (LPARAM) "x:y");
    EXPECT_EQ(TextOf(edit), "x:y");
    edit.DestroyWindow();
    EXPECT_EQ(edit.GetSafeHwnd(), nullptr);
}

TEST(SaveTracksProgress, CancelOnlyHidesTheDialog) {
    fakes::Reset();
    HWND bar = nullptr, text = nullptr;
    HWND dialog = OpenSaveTracksProgress(&bar, &text);
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(::IsWindowVisible(dialog));
    EXPECT_EQ(fakes::CenteredWindows(), std::vector<HWND>{dialog});
    EXPECT_EQ(TextOf(dialog), "Save Tracks with Mix File");
    // With FALSE this message returns the upper limit of the range, so positions can be read as
    // percentages.
    EXPECT_EQ(::SendMessageA(bar, PBM_GETRANGE, FALSE, 0), 100);

    SetSaveTracksProgress(bar, 42);
    EXPECT_EQ(::SendMessageA(bar, PBM_GETPOS, 0, 0), 42);
    SetSaveTracksText(text, "Copying a.trk");
    EXPECT_EQ(TextOf(text), "Copying a.trk");

    ::SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(::IsWindowVisible(dialog)) << "the copier sees the cancel";
    EXPECT_TRUE(::IsWindow(dialog));

    // Takes the addresses of the handles so that it can clear all three, leaving none that points
    // to a destroyed window.
    CloseSaveTracksProgress(&dialog, &bar, &text);
    EXPECT_EQ(dialog, nullptr);
    EXPECT_EQ(bar, nullptr);
    EXPECT_EQ(text, nullptr);
}

LRESULT CALLBACK CountingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The user data must point to a counter before the first WM_APP is dispatched, because it is
    // dereferenced without a check.
    if (msg == WM_APP) ++*(int*)::GetWindowLongPtrA(hwnd, GWLP_USERDATA);
    return ::DefWindowProcA(hwnd, msg, wParam, lParam);
}

TEST(PumpMessages, DispatchesWhatIsWaiting) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = CountingProc;
    wc.lpszClassName = "VelmaroPumpTest";
    ::RegisterClassA(&wc);
    HWND window = ::CreateWindowExA(0, "VelmaroPumpTest", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                    nullptr);
    int count = 0;
    ::SetWindowLongPtrA(window, GWLP_USERDATA, (LONG_PTR)&count);
    // Posted messages wait in the queue, whereas sent ones would reach the procedure at once and
    // leave PumpMessages nothing to do.
    for (int i = 0; i < 3; ++i) ::PostMessageA(window, WM_APP, 0, 0);
    PumpMessages(window);
    EXPECT_EQ(count, 3);
    MSG msg;
    // Looks without removing; nothing found means the queue holds no further WM_APP for this
    // window.
    EXPECT_FALSE(::PeekMessageA(&msg, window, WM_APP, WM_APP, PM_NOREMOVE));
    ::DestroyWindow(window);
}

TEST(DisplayProvider, TridentDriversKeepSpritesOutOfVideoMemory) {
    const char* key = "System\\CurrentControlSet\\Services\\Class\\Display\\0000";
    struct Case {
        const char* provider;
        int after;
    };
    for (Case c : {Case{"NVidia", 1}, Case{"Trident Microsystems", 0}, Case{"my trident card", 0}}) {
        // Set again for each case, since the 0 left by one Trident name would hide a failure to
        // recognise the next. The names show that neither letter case nor position matters.
        g_bSpritesInVideoMemory = 1;
        ASSERT_EQ(WriteRegistryString(HKEY_LOCAL_MACHINE, key, "ProviderName", c.provider), 1);
        CheckDisplayProvider();
        EXPECT_EQ(g_bSpritesInVideoMemory, c.after) << c.provider;
    }
    ::SHDeleteKeyA(HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Services\\Class");
    g_bSpritesInVideoMemory = 1;
    // With the key gone there is no provider to read, and the switch keeps its value.
    CheckDisplayProvider();
    EXPECT_EQ(g_bSpritesInVideoMemory, 1);
}

TEST(FixedPitchFont, HoldsOneFont) {
    CFixedPitchFont font;
    HFONT handle = font.Create(12, "Arial");
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(font.GetHandle(), handle);
    LOGFONTA description;
    ASSERT_TRUE(::GetObjectA(handle, sizeof(description), &description));
    EXPECT_EQ(description.lfHeight, 12);
    EXPECT_EQ(description.lfWeight, FW_NORMAL);
    // The low two bits hold the pitch and the higher ones the font family, so the family is masked
    // away.
    EXPECT_EQ(description.lfPitchAndFamily & 3, FIXED_PITCH);
    font.Delete();
    EXPECT_EQ(font.GetHandle(), nullptr);
    // Deleting from an empty holder has to be harmless.
    font.Delete();
}

// A DirectDraw surface in system memory with the given pixel format.
IDirectDrawSurface* MakeSurface(IDirectDraw* draw, DWORD bits, DWORD r, DWORD g, DWORD b) {
    DDSURFACEDESC desc = {};
    desc.dwSize = sizeof(desc);
    // DirectDraw reads only the fields named in these flags, so a field filled in below needs its
    // flag here.
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    desc.dwWidth = 8;
    desc.dwHeight = 8;
    desc.ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
    desc.ddpfPixelFormat.dwFlags = DDPF_RGB;
    desc.ddpfPixelFormat.dwRGBBitCount = bits;
    desc.ddpfPixelFormat.dwRBitMask = r;
    desc.ddpfPixelFormat.dwGBitMask = g;
    desc.ddpfPixelFormat.dwBBitMask = b;
    IDirectDrawSurface* surface = nullptr;
    // Null tells the caller that this format is not available. Otherwise the caller owns the
    // surface and must release it.
    if (draw->CreateSurface(&desc, &surface, nullptr) != DD_OK) return nullptr;
    return surface;
}

TEST(SurfaceColorMatch, ColourKeysInTheSurfaceFormat) {
    IDirectDraw* draw = nullptr;
    if (::DirectDrawCreate(nullptr, &draw, nullptr) != DD_OK) GTEST_SKIP() << "no DirectDraw here";
    // DirectDraw refuses to create surfaces until a cooperative level has been set.
    draw->SetCooperativeLevel(nullptr, DDSCL_NORMAL);
    struct Case {
        DWORD bits, r, g, b, magenta;
    };
    // Magenta is the red and blue masks together: 0xFF0000 | 0xFF = 0xFF00FF, and in 16 bits
    // 0xF800 | 0x1F = 0xF81F.
    for (Case c : {Case{32, 0xFF0000, 0xFF00, 0xFF, 0xFF00FF}, Case{16, 0xF800, 0x7E0, 0x1F, 0xF81F}}) {
        IDirectDrawSurface* surface = MakeSurface(draw, c.bits, c.r, c.g, c.b);
        if (!surface) continue;
        // The present pixel (0, 0) is black and stays so.
        EXPECT_EQ(SurfaceColorMatch(surface, RGB(255, 0, 255)), c.magenta) << c.bits;
        // CLR_INVALID asks for the present pixel without writing one, so 0 proves that the call
        // before put black back.
        EXPECT_EQ(SurfaceColorMatch(surface, CLR_INVALID), 0u) << "pixel restored";
        surface->Release();
    }
    draw->Release();
    EXPECT_EQ(SurfaceColorMatch(nullptr, 0), 0xFFFFFFFFu);
}

}  // namespace
