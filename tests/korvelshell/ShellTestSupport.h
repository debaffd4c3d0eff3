#pragma once
// What the KorvelShell tests share: the library loaded from beside the test
// program, a selection for the handler, Track files with an information
// block, and a message pump.
#include <windows.h>
#include <shlobj.h>

#include <string>
#include <utility>
#include <vector>

namespace shelltest {

// KorvelShell.dll, loaded once, and its six exports.
struct ShellLibrary {
    HMODULE module = nullptr;
    HRESULT(STDAPICALLTYPE* getClassObject)(REFCLSID, REFIID, void**) = nullptr;
    HRESULT(STDAPICALLTYPE* canUnloadNow)() = nullptr;
    HRESULT(STDAPICALLTYPE* registerServer)() = nullptr;
    HRESULT(STDAPICALLTYPE* unregisterServer)() = nullptr;
    int(WINAPI* disableWindowsKey)(HWND) = nullptr;
    int(WINAPI* enableWindowsKey)(HWND) = nullptr;
};
const ShellLibrary& Shell();
std::string ShellPath();
// A file beside the test program.
std::string ProgramFile(const char* name);

extern const CLSID kHandlerClsid;

// A new handler object from the library's class factory, as the shell makes
// it; the caller releases it.
IShellExtInit* CreateHandler();

// A selection of files as the shell hands it to IShellExtInit::Initialize.
IDataObject* NewFileSelection(const std::vector<std::string>& files);

// The bytes of a Track file of version 8 with the information block made
// of these plain fields (the marker field included when marker is set),
// stored as the studio's track writer stores it.
std::vector<unsigned char> TrackWithInfo(const std::vector<std::pair<char, std::string>>& fields, bool marker = true);
// The archive's counted-string form of text (below 65,535 characters).
std::vector<unsigned char> CountedString(const std::string& text);
void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes);
// A fresh folder for one test's files, with "\" separators.
std::string Folder(const char* name);

// Handles messages for about ms milliseconds.
void Pump(int ms);

// A 24-bit picture file of one colour.
std::vector<unsigned char> SolidBitmap(int size, BYTE r, BYTE g, BYTE b);

// Saves the X screen as a PNG in the test run's artefact folder (xwd and
// ImageMagick); true when the file was written.
bool SaveScreenshot(const char* name);

// While it lives, the shell's "open" of these URL protocols starts the
// link recorder program instead of a browser.
class ProtocolRecorder {
public:
    explicit ProtocolRecorder(std::vector<std::string> protocols);
    ~ProtocolRecorder();
    void Clear();
    // The command line the last opening passed, or "" after ms milliseconds.
    std::string Wait(int ms);

private:
    struct Saved {
        std::string protocol;
        std::string command;  // "" when there was none
        bool hadUrlProtocol;
    };
    std::vector<Saved> m_saved;
    std::string m_record;
};

}  // namespace shelltest
