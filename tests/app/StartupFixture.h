#pragma once
// The studio's start-up in the test process, with the real renderer and skin
// (copied beside the program), stand-in rooms, a stand-in DirectSound that
// validates, a clock seam for the splash wait and boxes answered by the class
// library's box seam. The start-up routine that connects the lower layers to
// the settings runs for real and is counted.
#include <gtest/gtest.h>
#include <windows.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "app/MainWnd.h"
#include "tests/app/ScopedContentRoot.h"

class StartupFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs InitStudio on a fresh main window; -1 when the window could not be
    // made. mainPoolHeld: something else holds the main pool already.
    int Start(bool mainPoolHeld = false);
    // The message with this id was shown.
    bool Shown(UINT id) const;
    // Start-up's calls of the services routine, and whether the synthesizer
    // existed at the last one.
    static int ServicesInstalled();
    static bool SynthExistedForServices();

    std::string m_root;
    // The product key's "Path" points at m_root for the test.
    std::unique_ptr<ScopedContentRoot> m_contentRoot;
    std::vector<std::string> m_boxes;
    int m_answer = IDOK;
    std::deque<DWORD> m_clock;
    std::vector<DWORD> m_sleeps;
    int m_memoryMB = 256;
    int m_onCdRom = 0;
    std::unique_ptr<CMainWnd> m_window;
};
