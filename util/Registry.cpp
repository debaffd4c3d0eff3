/*
 * Reads and writes text values in the Windows registry. The product variants join the company key,
 * the product name held in g_productKeyName and a subkey into a path, then call the general
 * functions with HKEY_LOCAL_MACHINE. The name is looked up on each call, so SetProductKeyName has
 * to run before them. Every function that opens a key also closes it before returning.
 */
#include "util/Registry.h"

#include <string>
#include <vector>

namespace {

const int kMaxValueChars = 2048;
const char kCompanyKey[] = "Software\\Korvel Technologies, Inc.\\";
// A class identifier of the studio's own, used only to test write access.
const char kWriteTestKey[] = "CLSID\\{6A1C2E40-7B9D-4F3A-9C51-2D7E8B4F0A13}";

std::string g_productKeyName;

// The value's text when it is a text value; false when missing or not text.
bool QueryText(HKEY key, const char* valueName, std::string* text) {
    DWORD type = 0, size = 0;
    // Without a buffer this call only fetches the type and the size in bytes.
    if (::RegQueryValueExA(key, valueName, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return false;
    // Text of the expandable type is accepted as stored; references such as %TEMP% are not
    // replaced.
    if (type != REG_SZ && type != REG_EXPAND_SZ) return false;
    // The extra byte is for a terminator, which stored text may lack: "abc" kept as 3 bytes gets a
    // buffer of 4 and its zero at index 3.
    std::vector<char> buffer(size + 1, 0);
    DWORD read = size;
    // A value that has grown since the size was asked no longer fits, so the call fails and the
    // value counts as missing.
    if (::RegQueryValueExA(key, valueName, nullptr, &type, (LPBYTE)buffer.data(), &read) != ERROR_SUCCESS)
        return false;
    buffer[read < size ? read : size] = 0;
    text->assign(buffer.data());  // up to the terminator
    if ((int)text->size() > kMaxValueChars) text->resize(kMaxValueChars);
    return true;
}

}  // namespace

void SetProductKeyName(const char* name) { g_productKeyName = name ? name : ""; }

CString ProductKeyPath(const char* subkey) {
    return CString((std::string(kCompanyKey) + g_productKeyName + "\\" + (subkey ? subkey : "")).c_str());
}

CString ReadRegistryString(HKEY root, const char* keyPath, const char* valueName, const char* defaultText) {
    HKEY key;
    if (::RegOpenKeyExA(root, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return CString(defaultText);
    std::string text;
    bool found = QueryText(key, valueName && *valueName ? valueName : nullptr, &text);
    ::RegCloseKey(key);
    return found ? CString(text.c_str()) : CString(defaultText);
}

CString ReadProductRegistryString(const char* subkey, const char* valueName, const char* defaultText) {
    return ReadRegistryString(HKEY_LOCAL_MACHINE, ProductKeyPath(subkey), valueName, defaultText);
}

int WriteRegistryString(HKEY root, const char* keyPath, const char* valueName, const char* text) {
    HKEY key;
    if (::RegCreateKeyExA(root, keyPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key,
                          nullptr) != ERROR_SUCCESS)
        return 0;
    std::string value = text ? text : "";
    if ((int)value.size() > kMaxValueChars) value.resize(kMaxValueChars);
    // The size includes the terminator, as REG_SZ requires: "abc" is stored as 4 bytes.
    LONG status = ::RegSetValueExA(key, valueName && *valueName ? valueName : nullptr, 0, REG_SZ,
                                   (const BYTE*)value.c_str(), (DWORD)value.size() + 1);
    ::RegCloseKey(key);
    return status == ERROR_SUCCESS ? 1 : 0;
}

int WriteProductRegistryString(const char* subkey, const char* valueName, const char* text) {
    return WriteRegistryString(HKEY_LOCAL_MACHINE, ProductKeyPath(subkey), valueName, text);
}

// The result rests on the create call alone; the delete is there to remove the trial key again.
int TestRegistryWrite() {
    HKEY key;
    if (::RegCreateKeyExA(HKEY_CLASSES_ROOT, kWriteTestKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                          nullptr, &key, nullptr) != ERROR_SUCCESS)
        return 0;
    ::RegDeleteKeyA(HKEY_CLASSES_ROOT, kWriteTestKey);
    ::RegCloseKey(key);
    return 1;
}
