#pragma once
// The rooms on a real (Wine and Xvfb) screen: the harness with the renderer
// made from the generated skin files, copied into a program folder of the
// test's own, and the skin's 640 x 480 read back from the screen.
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/rooms/RoomHarness.h"

class CSongUI;

namespace roomtest {

class ScreenHarness : public RoomHarness {
protected:
    void SetUp() override;
    void TearDown() override;
    // The skin files the screen opens besides the main skin.
    virtual std::vector<std::string> ExtraSkinFiles() const { return {}; }
    static void Pump();
    // The skin's 640 x 480 as the screen shows it, 0xRRGGBB, top row first.
    std::vector<DWORD> CaptureSkin();
    // Writes the capture into the artefact folder as name.png; false on failure.
    bool KeepScreenshot(const std::string& name, const std::vector<DWORD>& pixels);
    // How many of 4096 colour cells the picture uses (an empty screen uses one or two).
    static int DistinctColours(const std::vector<DWORD>& pixels);

    CSongUI* m_ui = nullptr;
    CSongUI* m_plain = nullptr;
    char m_previousFolder[MAX_PATH] = {};
};

}  // namespace roomtest
