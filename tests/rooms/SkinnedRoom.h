#pragma once
// The room harness with the renderer on a real (Wine and Xvfb) screen: the
// generated skin loaded, the skin builder's manifest read for the places a
// test clicks, and the screen read back for screenshots.
#include <map>
#include <string>
#include <vector>

#include "tests/render/SkinManifest.h"
#include "tests/rooms/RoomHarness.h"

class CSongUI;

namespace roomtest {

class SkinnedRoom : public RoomHarness {
protected:
    void SetUp() override;
    void TearDown() override;
    // The skin files the screen opens besides the main skin.
    virtual std::vector<std::string> ExtraSkinFiles() const { return {}; }
    static void Pump();
    // A file of the generated skin folder, as the Windows calls take it.
    static std::string SkinFile(const std::string& name);
    // The skin's 640 x 480 as the screen shows it, 0xRRGGBB, top row first.
    std::vector<DWORD> CaptureSkin();
    // Writes the capture to the artefact folder as a PNG file (".png" is
    // added to a name without it); the number of distinct colours it holds.
    int KeepScreenshot(std::string name, const std::vector<DWORD>& pixels);
    // How many of 4096 colour cells the picture uses (an empty screen uses one or two).
    static int DistinctColours(const std::vector<DWORD>& pixels);
    // A skin item's rectangle, in client coordinates, and its centre.
    RECT ItemRect(int item) const;
    POINT Centre(int item) const;
    // A mouse message at a client point, through the main window.
    void Mouse(UINT message, POINT at, WPARAM buttons = 0);
    void Click(POINT at);

    CSongUI* m_ui = nullptr;
    std::map<int, rendertest::ManifestItem> m_manifest;

private:
    CSongUI* m_plain = nullptr;
    char m_previousFolder[MAX_PATH] = {};
};

}  // namespace roomtest
