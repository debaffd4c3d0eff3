// COM server side of the stand-in driver: class factory, registration under
// "software\asio" and the control functions the tests call.
#include <windows.h>
#include <objbase.h>

#include <algorithm>
#include <cstring>

#include "sdk/asio/testdriver/TestAsioDriver.h"

// {6F0E4A52-9C1B-4C1E-9E51-7A3D2B8C4F10}
const CLSID kTestAsioDriverClsid = {0x6f0e4a52, 0x9c1b, 0x4c1e, {0x9e, 0x51, 0x7a, 0x3d, 0x2b, 0x8c, 0x4f, 0x10}};

namespace {

HMODULE g_module = nullptr;
std::atomic<LONG> g_locks{0};

const char kClassKey[] = "CLSID\\" TEST_ASIO_DRIVER_CLSID_TEXT;
const char kServerKey[] = "CLSID\\" TEST_ASIO_DRIVER_CLSID_TEXT "\\InprocServer32";
const char kListKey[] = "software\\asio\\" TEST_ASIO_DRIVER_NAME;

// Lives as a static object for as long as the DLL is loaded, so it keeps no reference count:
// AddRef and Release return fixed values, and QueryInterface hands out the pointer without
// counting.
class Factory : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        if (!object) return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
            *object = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        // The new driver starts with one reference. QueryInterface adds the caller's on success,
        // and the Release below drops the first, so a refused interface leaves no reference
        // behind.
        TestAsioDriver* driver = new TestAsioDriver();
        HRESULT hr = driver->QueryInterface(riid, object);
        driver->Release();
        return hr;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
        // Feeds DllCanUnloadNow, which answers S_FALSE while the count is not zero.
        lock ? ++g_locks : --g_locks;
        return S_OK;
    }
};

Factory g_factory;

bool SetText(HKEY root, const char* path, const char* name, const char* value) {
    HKEY key = nullptr;
    // Opens the key if it already exists, so registering again overwrites the old values. A null
    // name sets the key's default value.
    if (RegCreateKeyExA(root, path, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    // REG_SZ data includes its terminating zero: "Apartment" has 9 characters and is stored as 10
    // bytes.
    LONG result = RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                                 static_cast<DWORD>(std::strlen(value) + 1));
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

}  // namespace

TestDriverModule& TestDriver() {
    // Built on the first call, so it is ready whichever function needs it first.
    static TestDriverModule module;
    return module;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    // Kept for DllRegisterServer, which needs the path of this DLL and not that of the host
    // program.
    if (reason == DLL_PROCESS_ATTACH) g_module = instance;
    return TRUE;
}

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID riid, void** object) {
    if (!IsEqualCLSID(clsid, kTestAsioDriverClsid)) return CLASS_E_CLASSNOTAVAILABLE;
    return g_factory.QueryInterface(riid, object);
}

extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow() {
    std::lock_guard<std::mutex> lock(TestDriver().mutex);
    return TestDriver().report.liveObjects == 0 && g_locks == 0 ? S_OK : S_FALSE;
}

extern "C" HRESULT STDAPICALLTYPE DllRegisterServer() {
    char path[MAX_PATH];
    if (!GetModuleFileNameA(g_module, path, MAX_PATH)) return E_FAIL;
    // Stops at the first value that cannot be written; those written before it stay in the
    // registry.
    bool ok = SetText(HKEY_CLASSES_ROOT, kClassKey, nullptr, TEST_ASIO_DRIVER_NAME) &&
              SetText(HKEY_CLASSES_ROOT, kServerKey, nullptr, path) &&
              SetText(HKEY_CLASSES_ROOT, kServerKey, "ThreadingModel", "Apartment") &&
              SetText(HKEY_LOCAL_MACHINE, kListKey, "CLSID", TEST_ASIO_DRIVER_CLSID_TEXT) &&
              SetText(HKEY_LOCAL_MACHINE, kListKey, "Description", TEST_ASIO_DRIVER_NAME);
    return ok ? S_OK : E_FAIL;
}

extern "C" HRESULT STDAPICALLTYPE DllUnregisterServer() {
    // RegDeleteKeyA refuses a key that still has subkeys, so InprocServer32 goes before its
    // parent. Results are ignored, so unregistering twice still returns S_OK.
    RegDeleteKeyA(HKEY_CLASSES_ROOT, kServerKey);
    RegDeleteKeyA(HKEY_CLASSES_ROOT, kClassKey);
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kListKey);
    return S_OK;
}

void TestAsioDriverConfigure(const TestAsioDriverConfig* config) {
    std::lock_guard<std::mutex> lock(TestDriver().mutex);
    TestDriverModule& m = TestDriver();
    m.config = *config;
    // Carried over the reset because it counts objects that still exist; at zero, DllCanUnloadNow
    // could allow unloading with a driver alive.
    LONG live = m.report.liveObjects;
    m.report = TestAsioDriverReport{};
    m.report.liveObjects = live;
    m.captured[0].clear();
    m.captured[1].clear();
}

LONG TestAsioDriverSwitch(LONG count) {
    TestAsioDriver* driver;
    {
        std::lock_guard<std::mutex> lock(TestDriver().mutex);
        driver = TestDriver().live;
    }
    // Called without the module lock: Switch waits for the driver thread, and an UpdateReport call
    // there would block on that lock.
    return driver ? driver->Switch(count) : 0;
}

void TestAsioDriverReadReport(TestAsioDriverReport* report) {
    std::lock_guard<std::mutex> lock(TestDriver().mutex);
    *report = TestDriver().report;
}

LONG TestAsioDriverCaptured(LONG channel, void* buffer, LONG maxBytes) {
    if (channel < 0 || channel > 1) return 0;
    std::lock_guard<std::mutex> lock(TestDriver().mutex);
    const std::vector<unsigned char>& bytes = TestDriver().captured[channel];
    if (buffer && maxBytes > 0)
        std::memcpy(buffer, bytes.data(), std::min(bytes.size(), static_cast<size_t>(maxBytes)));
    // The whole captured size, not the bytes copied: with 4096 captured and maxBytes 1000, 1000
    // are copied and 4096 returned. A null buffer just asks for the size.
    return static_cast<LONG>(bytes.size());
}
