// The real Save Mix As dialog on the test display: the template's check box
// is shown with the save mode and switches it between 3 and 0; a picture of
// the dialog is kept in the test program's artefacts folder.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "app/FileDialogs.h"
#include "app/MixDocuments.h"
#include "app/StudioGlobals.h"
#include "mfc/BoxSeam.h"
#include "model/Song.h"
#include "tests/app/ShellFixture.h"
#include "tests/app/TestTracks.h"
#include "tests/support/TestPaths.h"

namespace {

std::string ArtefactFolder()
{
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    folder = folder.substr(0, folder.find_last_of('\\')) + "\\artefacts";
    ::CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

// The window as the screen shows it, as a 24-bit BMP file.
bool SaveWindowPicture(HWND window, const std::string& path)
{
    RECT r;
    if (!::GetWindowRect(window, &r)) return false;
    const int width = r.right - r.left, height = r.bottom - r.top;
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    ::BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    ::SelectObject(memory, old);
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    const DWORD stride = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
    std::vector<BYTE> pixels(static_cast<size_t>(stride) * height);
    const int lines = ::GetDIBits(memory, bitmap, 0, height, pixels.data(), reinterpret_cast<BITMAPINFO*>(&info),
                                  DIB_RGB_COLORS);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    if (lines != height) return false;
    BITMAPFILEHEADER header = {};
    header.bfType = 0x4D42;
    header.bfOffBits = sizeof header + sizeof info;
    header.bfSize = header.bfOffBits + static_cast<DWORD>(pixels.size());
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    std::fwrite(&header, sizeof header, 1, file);
    std::fwrite(&info, sizeof info, 1, file);
    std::fwrite(pixels.data(), 1, pixels.size(), file);
    return std::fclose(file) == 0;
}

HWND FindControl(HWND dialog, int id)
{
    struct Search {
        int id;
        HWND found;
    } search{id, nullptr};
    ::EnumChildWindows(
        dialog,
        [](HWND child, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            if (::GetDlgCtrlID(child) != s->id) return TRUE;
            s->found = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

class SaveMixDialog : public ShellFixture {
protected:
    void TearDown() override
    {
        SetFileDialogHook({});
        SetDialogDriver({});
        ShellFixture::TearDown();
    }
};

TEST_F(SaveMixDialog, TheCheckBoxShowsAndSwitchesTheSaveModeBetween3And0)
{
    ASSERT_EQ(m_song->LoadTrackOnDeck(MakeTestTrack(120.0f), 0, 1), 0);
    m_song->m_title = "Party";
    m_song->m_prefs.m_saveTracksWithMix = 3;
    SetFileDialogHook([](const FileDialogRequest&, FileDialogChoice&) { return kRunRealFileDialog; });

    // The driver is called while the dialog initialises: a second thread
    // works it once it is on the screen, then cancels it.
    std::thread user;
    std::atomic<bool> shown{false};
    std::vector<int> checks;
    std::vector<WORD> modes;
    bool pictureKept = false;
    UINT templateId = 0;
    SetDialogDriver([&](UINT id, HWND dialog) {
        templateId = id;
        user = std::thread([&, dialog] {
            for (int i = 0; i < 100 && !::IsWindowVisible(dialog); ++i) ::Sleep(50);
            ::Sleep(500);
            shown = ::IsWindowVisible(dialog) != 0;
            HWND box = FindControl(dialog, kCopySoundsCheckBox);
            if (box) {
                checks.push_back(static_cast<int>(::SendMessageA(box, BM_GETCHECK, 0, 0)));
                pictureKept = SaveWindowPicture(dialog, ArtefactFolder() + "\\save-mix-as.bmp");
                for (int click = 0; click < 2; ++click) {
                    ::SendMessageA(box, BM_CLICK, 0, 0);
                    modes.push_back(g_pSong->m_prefs.m_saveTracksWithMix);
                    checks.push_back(static_cast<int>(::SendMessageA(box, BM_GETCHECK, 0, 0)));
                }
            }
            ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        });
    });
    EXPECT_EQ(SaveMixAs(0), 0);  // cancelled: nothing written
    if (user.joinable()) user.join();
    EXPECT_EQ(templateId, kSaveMixTemplate);
    EXPECT_TRUE(shown);
    EXPECT_EQ(checks, (std::vector<int>{BST_CHECKED, BST_UNCHECKED, BST_CHECKED}));
    EXPECT_EQ(modes, (std::vector<WORD>{0, 3}));
    EXPECT_TRUE(pictureKept);
}

}  // namespace
