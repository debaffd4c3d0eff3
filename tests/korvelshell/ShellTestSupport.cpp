/*
 * Loads the shell extension library once and gives the tests what they need to drive it: handler
 * objects, file selections, Track and bitmap bytes, message pumping, screenshots and recorded link
 * openings. CreateHandler goes through the exports bound in Shell, and the selection from
 * NewFileSelection is then passed to the handler as the shell would pass it. TrackWithInfo builds
 * a file in memory and WriteBytes puts it on disk. ProtocolRecorder changes the registry for as
 * long as it lives, and its Wait pumps messages so that windows of the test stay responsive.
 */
#include "tests/korvelshell/ShellTestSupport.h"

#include "common/TrackInfoBlock.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace shelltest {
namespace {

// {cc3ebf80-1a70-11d3-bdf2-00902745d0a9}
template <class F>
void Bind(HMODULE module, F& function, const char* name) {
    // The step through a plain function pointer type keeps compilers from warning about a cast
    // between unlike function types. An export that is not found leaves the pointer null.
    function = reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// Data object that offers its files in one format only. It is born with one reference, which
// belongs to whoever called NewFileSelection, and deletes itself when the last one is released, so
// it must live on the heap.
class FileSelection : public IDataObject {
public:
    explicit FileSelection(const std::vector<std::string>& files) : m_files(files) {}
    virtual ~FileSelection() = default;

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        *ppv = nullptr;
        if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IDataObject)) return E_NOINTERFACE;
        *ppv = this;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
    STDMETHODIMP_(ULONG) Release() override {
        if (--m_refs == 0) {
            delete this;
            return 0;
        }
        return m_refs;
    }
    // The file list as CF_HDROP in global memory, the caller's to release.
    STDMETHODIMP GetData(FORMATETC* format, STGMEDIUM* medium) override {
        if (format->cfFormat != CF_HDROP || !(format->tymed & TYMED_HGLOBAL)) return DV_E_FORMATETC;
        // Each name ends in a zero byte and one more zero closes the list: "a" and "bc" become a,
        // 0, b, c, 0, 0. An empty selection yields just the closing zero.
        std::string list;
        for (const std::string& f : m_files) list += f + '\0';
        list += '\0';
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + list.size());
        auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
        // The names start right after the header, and fWide is FALSE because they are stored as
        // single-byte strings.
        drop->pFiles = sizeof(DROPFILES);
        drop->fWide = FALSE;
        std::memcpy(drop + 1, list.data(), list.size());
        GlobalUnlock(memory);
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = memory;
        // With no release object set, ReleaseStgMedium frees the global memory itself, which is
        // how ownership passes to the caller.
        medium->pUnkForRelease = nullptr;
        return S_OK;
    }
    STDMETHODIMP GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    STDMETHODIMP QueryGetData(FORMATETC*) override { return E_NOTIMPL; }
    STDMETHODIMP GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
    STDMETHODIMP SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP DUnadvise(DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }

private:
    ULONG m_refs = 1;
    std::vector<std::string> m_files;
};

}  // namespace

const CLSID kHandlerClsid = {0xcc3ebf80, 0x1a70, 0x11d3, {0xbd, 0xf2, 0x00, 0x90, 0x27, 0x45, 0xd0, 0xa9}};

std::string ProgramFile(const char* name) {
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder = path;
    // Keeps the path up to and including its last separator, so "C:\t\run.exe" gives "C:\t\" plus
    // the name. Without a separator, npos + 1 wraps to 0 and the name is returned alone.
    return folder.substr(0, folder.find_last_of("\\/") + 1) + name;
}

std::string ShellPath() { return ProgramFile("KorvelShell.dll"); }

const ShellLibrary& Shell() {
    // The static makes the load and the binding happen on the first call only. The library is
    // never freed here, so the pointers stay valid for the rest of the run. The check below runs
    // on every call, so each test that uses a library that failed to load reports it.
    static ShellLibrary library = [] {
        ShellLibrary l;
        l.module = LoadLibraryA(ShellPath().c_str());
        Bind(l.module, l.getClassObject, "DllGetClassObject");
        Bind(l.module, l.canUnloadNow, "DllCanUnloadNow");
        Bind(l.module, l.registerServer, "DllRegisterServer");
        Bind(l.module, l.unregisterServer, "DllUnregisterServer");
        Bind(l.module, l.disableWindowsKey, "DisableWindowsKey");
        Bind(l.module, l.enableWindowsKey, "EnableWindowsKey");
        return l;
    }();
    EXPECT_NE(library.module, nullptr) << ShellPath();
    return library;
}

IShellExtInit* CreateHandler() {
    IClassFactory* factory = nullptr;
    EXPECT_EQ(Shell().getClassObject(kHandlerClsid, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    // The checks above do not stop the function, so a failed call has to end here with null, which
    // callers test for.
    if (!factory) return nullptr;
    IShellExtInit* handler = nullptr;
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IShellExtInit, reinterpret_cast<void**>(&handler)), S_OK);
    // The factory was needed only for this one object. Tests that ask canUnloadNow would otherwise
    // count it as still in use.
    factory->Release();
    return handler;
}

IDataObject* NewFileSelection(const std::vector<std::string>& files) { return new FileSelection(files); }

std::vector<unsigned char> TrackWithInfo(const std::vector<std::pair<char, std::string>>& fields, bool marker) {
    std::string plain;
    // T "Song" and A "Ann" give "T=Song~A=Ann~", and the marker field follows last, without a
    // closing "~".
    for (const auto& [key, value] : fields) plain += std::string(1, key) + "=" + value + "~";
    if (marker) plain += std::string("V=") + kTrackInfoMarker;
    std::string stored = TrackInfoStoredValue(ScrambleTrackInfo(plain));
    // Version 8, some record bytes ending in a non-zero byte, then the
    // information as the archive's counted string.
    std::vector<unsigned char> bytes = {8, 0, 0x34, 0x12, 0xFF, 0x00, 0x41, 0x07};
    std::vector<unsigned char> last = CountedString(stored);
    bytes.insert(bytes.end(), last.begin(), last.end());
    return bytes;
}

std::vector<unsigned char> CountedString(const std::string& text) {
    std::vector<unsigned char> bytes;
    // Lengths up to 254 take one byte. From 255 on, 0xFF announces a 16-bit length, low byte
    // first: 255 is FF FF 00 and 300 is FF 2C 01.
    if (text.size() < 255) {
        bytes.push_back((unsigned char)text.size());
    } else {
        bytes = {0xFF, (unsigned char)(text.size() & 0xFF), (unsigned char)(text.size() >> 8)};
    }
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    // A failed assertion leaves only this function; the calling test carries on and has the
    // failure recorded.
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

std::string Folder(const char* name) {
    std::string folder = testsupport::ScratchDir(name);
    for (char& c : folder)
        if (c == '/') c = '\\';
    return folder;
}

void Pump(int ms) {
    // The loop compares the signed difference to the end time, so it still works when the tick
    // count wraps: an end of 0x10 seen from 0xFFFFFFF0 is 32 ms away. Messages are handled at
    // least once, even for ms = 0.
    DWORD end = GetTickCount() + DWORD(ms);
    do {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(5);
    } while (int(end - GetTickCount()) > 0);
}

std::vector<unsigned char> SolidBitmap(int size, BYTE r, BYTE g, BYTE b) {
    // Bitmap rows are padded to a multiple of four bytes: 72 pixels need 216 bytes and no padding,
    // 5 pixels need 15 and take 16.
    int row = (size * 3 + 3) & ~3;
    BITMAPFILEHEADER file = {};
    BITMAPINFOHEADER info = {};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + DWORD(row * size);
    info.biSize = sizeof info;
    info.biWidth = info.biHeight = size;
    info.biPlanes = 1;
    info.biBitCount = 24;
    std::vector<unsigned char> bytes(sizeof file + sizeof info);
    std::memcpy(bytes.data(), &file, sizeof file);
    std::memcpy(bytes.data() + sizeof file, &info, sizeof info);
    for (int y = 0; y < size; ++y) {
        // Pixels are stored blue first; the resize after each row adds its padding as zero bytes.
        for (int x = 0; x < size; ++x) bytes.insert(bytes.end(), {b, g, r});
        bytes.resize(bytes.size() + size_t(row - size * 3));
    }
    return bytes;
}

namespace {

// One capture of the X screen into unixPath; false when the file never
// appeared whole.
bool CaptureScreen(const std::string& folder, const std::string& unixPath, const std::string& windowsPath) {
    // A picture left by an earlier attempt would otherwise be taken for the new one.
    DeleteFileA(windowsPath.c_str());
    // Wine starts Unix programs given by their Unix path.
    std::string command = "/bin/sh -c \"PATH=/usr/local/bin:/usr/bin:/bin; mkdir -p '" + folder +
                          "' && xwd -root -silent -display $DISPLAY | convert xwd:- '" + unixPath + "'\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    // Wine does not wait for a Unix program: wait until the file stops growing.
    LONGLONG lastSize = -1;
    // Polls for up to 30 seconds. Two equal, non-zero sizes 200 ms apart count as a finished file,
    // and a file still absent at the 26th look, after about 5 seconds, ends the attempt.
    for (int i = 0; i < 150; ++i) {
        Sleep(200);
        WIN32_FILE_ATTRIBUTE_DATA data;
        LONGLONG size = GetFileAttributesExA(windowsPath.c_str(), GetFileExInfoStandard, &data)
                            ? LONGLONG(data.nFileSizeLow)
                            : -1;
        if (size > 0 && size == lastSize) return true;
        // xwd gave up (nothing written after a few seconds): try again.
        if (size < 0 && i >= 25) return false;
        lastSize = size;
    }
    return false;
}

}  // namespace

bool SaveScreenshot(const char* name) {
    const char* folder = std::getenv("KORVEL_ARTIFACTS");
    if (!folder || !*folder) return false;
    std::string unixPath = std::string(folder) + "/" + name;
    // Wine maps drive Z: to the Unix root, so both paths name the same file.
    std::string windowsPath = "Z:" + unixPath;
    // xwd walks every window of the screen; one that another test program
    // closes meanwhile makes it fail with BadWindow, so capture again.
    for (int attempt = 0; attempt < 3; ++attempt)
        if (CaptureScreen(folder, unixPath, windowsPath)) return true;
    return false;
}

namespace {

std::string CommandKey(const std::string& protocol) { return protocol + "\\shell\\open\\command"; }

// Reads the key's unnamed value. A missing key and an empty value both give "", which the recorder
// treats as no command.
std::string DefaultValue(const std::string& key) {
    char text[1024] = "";
    LONG size = sizeof text;
    return RegQueryValueA(HKEY_CLASSES_ROOT, key.c_str(), text, &size) == ERROR_SUCCESS ? text : "";
}

// A null name writes the key's unnamed value. Missing keys along the path are created, and the
// stored size includes the terminating zero.
void SetString(const std::string& key, const char* name, const std::string& text) {
    HKEY h;
    if (RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr) !=
        ERROR_SUCCESS)
        return;
    RegSetValueExA(h, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()), DWORD(text.size() + 1));
    RegCloseKey(h);
}

bool HasValue(const std::string& key, const char* name) {
    HKEY h;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return false;
    bool has = RegQueryValueExA(h, name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    RegCloseKey(h);
    return has;
}

}  // namespace

// Saves each protocol's state before overwriting it, so the destructor can put it back. The
// protocols must differ from one another, since a second pass over the same one would save the
// recorder's own command.
ProtocolRecorder::ProtocolRecorder(std::vector<std::string> protocols) {
    m_record = Folder("korvelshell-links") + "\\opened.txt";
    // A started program copies the environment of its parent, so the variable has to be set before
    // a link is opened.
    SetEnvironmentVariableA("KORVEL_LINK_RECORD", m_record.c_str());
    std::string command = "\"" + ProgramFile("korvelshell_link_recorder.exe") + "\" \"%1\"";
    for (const std::string& protocol : protocols) {
        m_saved.push_back({protocol, DefaultValue(CommandKey(protocol)), HasValue(protocol, "URL Protocol")});
        SetString(protocol, "URL Protocol", "");
        SetString(CommandKey(protocol), nullptr, command);
    }
}

ProtocolRecorder::~ProtocolRecorder() {
    for (const Saved& saved : m_saved) {
        // An empty saved command means there was none to restore, so the key is deleted instead of
        // being left with an empty command.
        if (saved.command.empty()) {
            RegDeleteKeyA(HKEY_CLASSES_ROOT, CommandKey(saved.protocol).c_str());
        } else {
            SetString(CommandKey(saved.protocol), nullptr, saved.command);
        }
        if (!saved.hadUrlProtocol) {
            HKEY h;
            if (RegOpenKeyExA(HKEY_CLASSES_ROOT, saved.protocol.c_str(), 0, KEY_SET_VALUE, &h) == ERROR_SUCCESS) {
                RegDeleteValueA(h, "URL Protocol");
                RegCloseKey(h);
            }
        }
    }
}

// Needed before each new opening, or Wait would return the line of the previous one at once.
void ProtocolRecorder::Clear() { DeleteFileA(m_record.c_str()); }

std::string ProtocolRecorder::Wait(int ms) {
    DWORD end = GetTickCount() + DWORD(ms);
    do {
        if (FILE* f = std::fopen(m_record.c_str(), "rb")) {
            char text[2048] = "";
            size_t n = std::fread(text, 1, sizeof text - 1, f);
            std::fclose(f);
            // The line counts only once its newline is there, so a file caught half written is
            // read again on the next round. The newline is cut from the result.
            if (n > 0 && text[n - 1] == '\n') return std::string(text, n - 1);
        }
        Pump(20);
    } while (int(end - GetTickCount()) > 0);
    return "";
}

}  // namespace shelltest
