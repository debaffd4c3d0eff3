#include "farsend/Settings.h"

#include "common/TrackInfoBlock.h"
#include "farsend/HexText.h"

#include <windows.h>
#include <wincrypt.h>

#include <string>
#include <vector>

namespace {

CString SettingKeyPath(const CString& application, const CString& section) {
    return CString("Software\\Korvel Technologies, Inc.\\") + application + "\\" + section;
}

// Protected data starts with its version, 1, as a little-endian 32-bit
// word, and no protected password is shorter than some 100 bytes (headers,
// salt, signature). An older-form text of that length starting with these
// digits would need a password of 60 bytes or more whose first four the
// table maps onto exactly them.
constexpr char kProtectedVersion[] = "01000000";
constexpr size_t kMinProtectedDigits = 120;

bool IsProtectedForm(const std::string& stored) {
    return stored.size() >= kMinProtectedDigits && stored.compare(0, 8, kProtectedVersion) == 0;
}

CString Unprotect(const std::string& stored) {
    std::string bytes;
    if (!FromHex(stored, bytes)) return CString();
    DATA_BLOB in{(DWORD)bytes.size(), (BYTE*)bytes.data()}, out{};
    if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) return CString();
    CString plain((const char*)out.pbData, (int)out.cbData);
    SecureZeroMemory(out.pbData, out.cbData);
    LocalFree(out.pbData);
    return plain;
}

}  // namespace

CString ReadSetting(const CString& application, const CString& section, const CString& value,
                    const CString& defaultText, unsigned maxBytes) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, SettingKeyPath(application, section), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return defaultText;
    // Room for a terminator the system may add to a value stored without one.
    std::vector<char> buffer(maxBytes + 2, '\0');
    DWORD size = maxBytes + 1;
    const LONG status = RegQueryValueExA(key, value, nullptr, nullptr, (BYTE*)buffer.data(), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) return defaultText;
    if (size > 0 && buffer[size - 1] == '\0') --size;
    if (size > maxBytes) return defaultText;
    buffer[size] = '\0';  // a value stored without its terminator ends at its length
    return CString(buffer.data());
}

BOOL WriteSetting(const CString& application, const CString& section, const CString& value, const char* text) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, SettingKeyPath(application, section), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return FALSE;
    const LONG status = RegSetValueExA(key, value, 0, REG_SZ, (const BYTE*)text, (DWORD)strlen(text));
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

void ScramblePassword(CString& text) {
    if (text.IsEmpty()) return;
    DATA_BLOB in{(DWORD)text.GetLength(), (BYTE*)text.GetBuffer(0)}, out{};
    const BOOL ok = CryptProtectData(&in, L"", nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out);
    text.ReleaseBuffer(in.cbData);
    if (!ok) {
        text.Empty();  // never keep the password in the clear
        return;
    }
    text = CString(ToHex(out.pbData, out.cbData));
    LocalFree(out.pbData);
}

void UnscramblePassword(CString& text) {
    const std::string& stored = text.str();
    if (IsProtectedForm(stored)) {
        text = Unprotect(stored);
        return;
    }
    text = CString(UnscrambleTrackInfo(stored));
}

CString ReadStoredPassword() {
    CString text = ReadSetting("Korvel Online", "User", "Password", "", kStoredPasswordMaxBytes);
    UnscramblePassword(text);
    return text;
}

BOOL WriteStoredPassword(const CString& password) {
    CString stored = password;
    ScramblePassword(stored);
    return WriteSetting("Korvel Online", "User", "Password", stored);
}
