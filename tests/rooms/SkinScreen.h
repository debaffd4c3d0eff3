#pragma once
// A room test on a real (Wine and Xvfb) screen: the studio's renderer with
// the generated skin files copied into a program folder's drivers folder,
// and the screen read back as the 640 x 480 skin shows it.
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/rooms/RoomHarness.h"

class CSongUI;

namespace roomtest {

class SkinScreen : public RoomHarness {
protected:
    void SetUp() override { SetUpWithFiles({"qen5_8.kdf", "qen5_16.kdf", "qen5_24.kdf"}); }
    void TearDown() override;
    // The renderer on the screen, reading the skin files named from the program folder.
    void SetUpWithFiles(std::initializer_list<const char*> skinFiles);
    static void Pump();
    // The skin's 640 x 480 as the screen shows it, 0xRRGGBB, top row first.
    std::vector<DWORD> CaptureSkin();
    // Keeps a capture in the test's artefact folder.
    void KeepPicture(const std::string& name, const std::vector<DWORD>& pixels);

    CSongUI* m_ui = nullptr;
    CSongUI* m_plain = nullptr;
    char m_previousFolder[MAX_PATH] = {};
};

// A Unix path as Wine's Z: drive names it.
std::string FromUnix(std::string path);

}  // namespace roomtest
