#pragma once
// The whole renderer on a real (Wine) screen: an 800 x 600 main window, the
// renderer made and started as the shell does, the generated skin copied
// into a scratch program folder (the studio finds "drivers\qen5_..." from
// its current folder), message boxes recorded, and screenshots of the skin
// kept as test artefacts.
#include "mfc/Wnd.h"
#include "render/SongUI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rendertest {

class SongUIScreen : public ::testing::Test {
protected:
    static constexpr int kWindowWidth = 800, kWindowHeight = 600;

    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Makes the renderer and starts DirectDraw; the graphics follow with StartGraphics.
    void MakeRenderer();
    // Opens the skin file and makes every sprite, as the shell's start-up does.
    void StartGraphics();
    // Deletes the renderer the way the shell does at shutdown.
    void DeleteRenderer();

    // The scratch program folder and its drivers folder (the current folder).
    static std::string ProgramFolder();
    static std::string DriversFile(const std::string& name);

    // The 640 x 480 skin as it is on the screen, top row first, 0xRRGGBB.
    std::vector<DWORD> CaptureSkin();
    DWORD PixelAt(int layoutX, int layoutY);
    // Saves the skin area as a .bmp artefact named <name>-<screen>.bmp.
    void Screenshot(const std::string& name);
    static std::string ScreenName();
    // The program's main window, made on first use.
    static HWND MainWindow();
    // Fills the main window with a colour through GDI.
    void ClearWindow(COLORREF colour = RGB(0, 0, 0));
    static void PumpMessages();

    HWND m_window = nullptr;
    CWnd m_mainWnd;
    CSongUI* m_ui = nullptr;
    std::vector<std::string> m_boxes;  // texts of the message boxes shown
};

}  // namespace rendertest
