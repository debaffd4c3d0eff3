#pragma once
// The whole renderer on the generated skin under Wine, for the tests of the
// rooms' mouse and hover handling: an 800 x 600 main window (so the skin
// stands at the origin (80, 60)), DirectDraw on it, every sprite, a song
// and the bubble-help manager. Places come from the skin's manifest.
#include "SkinManifest.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <windows.h>

#include "mfc/Wnd.h"
#include "mixer/VGlobal.h"

class CSong;
class CSongUI;

namespace rendertest {

struct Point {
    int x, y;
};

class SongUIInputTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The middle of a skin item, and a point (layout coordinates) in window coordinates.
    static Point Centre(int item);
    static Point At(int layoutX, int layoutY);
    static const ManifestItem& Item(int item);
    // Handles the window messages that have arrived, for about `ms` milliseconds.
    static void Pump(DWORD ms);
    // Pumps messages until the help bubble shows, for up to two seconds.
    static bool WaitForBubble();

    static CSongUI* s_ui;
    static CSong* s_song;
    static HWND s_window;
    static std::map<int, ManifestItem> s_manifest;

private:
    static CVGlobal s_pool;
    static CVGlobal* s_previousPool;
    static CWnd s_mainWnd;
};

}  // namespace rendertest
