/*
 * Adds the shell handler to the registry and takes it out again. Both directions build their key
 * paths from the same constants and ClassKey, so a changed name applies to writing and removal
 * alike. Removal deletes the handler's own keys first, then the shared parents from the inside
 * out, each only if nothing is left in it.
 */
#include "korvelshell/Registration.h"

#include "korvelshell/ShellServer.h"

#include <shlwapi.h>

#include <string>

namespace {

const char kFileTypeKey[] = "Korvel.Trk";
const char kHandlersKey[] = "Korvel.Trk\\shellex\\PropertySheetHandlers";
const char kHandlerName[] = "TrackInfo";
const char kApprovedKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Shell Extensions\\Approved";
const char kDescription[] = "Korvel Shell Extention";

std::string ClassKey() { return std::string("CLSID\\") + kKorvelShellClsidText; }

// A key that cannot be opened counts as empty, but one that opens and cannot be queried counts as
// filled, so doubt keeps it in place.
bool KeyHasContent(HKEY root, const char* key) {
    HKEY h;
    if (RegOpenKeyExA(root, key, 0, KEY_READ, &h) != ERROR_SUCCESS) return false;
    DWORD subkeys = 0, values = 0;
    LONG result = RegQueryInfoKeyA(h, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr,
                                   nullptr, nullptr, nullptr);
    RegCloseKey(h);
    return result != ERROR_SUCCESS || subkeys != 0 || values != 0;
}

// Deletes key when nothing is left in it.
void DeleteKeyIfEmpty(HKEY root, const char* key) {
    // RegDeleteKeyA refuses a key with subkeys but not one with values, hence the check of both
    // beforehand.
    if (!KeyHasContent(root, key)) RegDeleteKeyA(root, key);
}

std::string ReadDefaultValue(HKEY root, const char* key) {
    char text[MAX_PATH] = "";
    LONG size = sizeof text;
    if (RegQueryValueA(root, key, text, &size) != ERROR_SUCCESS) return "";
    return text;
}

}  // namespace

bool WriteRegString(HKEY root, const char* key, const char* valueName, const char* text) {
    HKEY h;
    DWORD disposition;
    if (RegCreateKeyExA(root, key, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &h, &disposition) !=
        ERROR_SUCCESS)
        return false;
    // The size of a REG_SZ value includes the terminating null: "Apartment" is written as 10
    // bytes.
    LONG result = RegSetValueExA(h, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), DWORD(strlen(text) + 1));
    RegCloseKey(h);
    return result == ERROR_SUCCESS;
}

bool DeleteRegKey(HKEY root, const char* key) {
    // The plain delete fails on a key that has subkeys, as the class key does with InProcServer32
    // below it; SHDeleteKeyA then removes the whole tree.
    if (RegDeleteKeyA(root, key) == ERROR_SUCCESS) return true;
    return SHDeleteKeyA(root, key) == ERROR_SUCCESS;
}

void RegisterKorvelShell(const char* libraryPath) {
    std::string classKey = ClassKey();
    std::string serverKey = classKey + "\\InProcServer32";
    std::string handlerKey = std::string(kHandlersKey) + "\\" + kHandlerName;
    WriteRegString(HKEY_CLASSES_ROOT, classKey.c_str(), nullptr, kDescription);
    WriteRegString(HKEY_CLASSES_ROOT, serverKey.c_str(), nullptr, libraryPath);
    // Tells COM to run the handler in a single-threaded apartment, so calls to an object arrive on
    // the thread that created it.
    WriteRegString(HKEY_CLASSES_ROOT, serverKey.c_str(), "ThreadingModel", "Apartment");
    WriteRegString(HKEY_CLASSES_ROOT, kHandlersKey, nullptr, kHandlerName);
    // The handler's subkey holds the class id as its default value, which leads the shell to the
    // CLSID entry above.
    WriteRegString(HKEY_CLASSES_ROOT, handlerKey.c_str(), nullptr, kKorvelShellClsidText);
    WriteRegString(HKEY_LOCAL_MACHINE, kApprovedKey, kKorvelShellClsidText, kDescription);
}

void UnregisterKorvelShell() {
    DeleteRegKey(HKEY_CLASSES_ROOT, ClassKey().c_str());

    std::string handlerKey = std::string(kHandlersKey) + "\\" + kHandlerName;
    // Must come before the empty checks: while this subkey exists, the handlers key and its
    // parents count as filled.
    DeleteRegKey(HKEY_CLASSES_ROOT, handlerKey.c_str());
    // The handlers key's default value names this handler only while it is
    // ours; the keys registration created go when nothing else is in them.
    if (ReadDefaultValue(HKEY_CLASSES_ROOT, kHandlersKey) == kHandlerName) {
        HKEY h;
        if (RegOpenKeyExA(HKEY_CLASSES_ROOT, kHandlersKey, 0, KEY_SET_VALUE, &h) == ERROR_SUCCESS) {
            RegDeleteValueA(h, nullptr);
            RegCloseKey(h);
        }
    }
    DeleteKeyIfEmpty(HKEY_CLASSES_ROOT, kHandlersKey);
    DeleteKeyIfEmpty(HKEY_CLASSES_ROOT, "Korvel.Trk\\shellex");
    // Reached last, because the file type key still has content as long as shellex is below it.
    DeleteKeyIfEmpty(HKEY_CLASSES_ROOT, kFileTypeKey);

    HKEY approved;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kApprovedKey, 0, KEY_ALL_ACCESS, &approved) == ERROR_SUCCESS) {
        // Only this handler's value goes; the key is shared with other shell extensions.
        RegDeleteValueA(approved, kKorvelShellClsidText);
        RegCloseKey(approved);
    }
}
