/*
 * Runs the extension's registration and unregistration and reads the result back through the plain
 * registry API. The registry is the state the tests share: each calls registerServer itself and so
 * does not need the other to run first, but the first leaves the extension registered. Both need
 * write access to HKEY_CLASSES_ROOT and HKEY_LOCAL_MACHINE. The second plants foreign entries
 * beside the extension's own, checks that they survive, and removes them again.
 */
#include "tests/korvelshell/ShellTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using shelltest::Shell;

// The class id is spelled out in three of these strings, which have to change together.
const char kClassKey[] = "CLSID\\{cc3ebf80-1a70-11d3-bdf2-00902745d0a9}";
const char kServerKey[] = "CLSID\\{cc3ebf80-1a70-11d3-bdf2-00902745d0a9}\\InProcServer32";
const char kHandlersKey[] = "Korvel.Trk\\shellex\\PropertySheetHandlers";
const char kHandlerKey[] = "Korvel.Trk\\shellex\\PropertySheetHandlers\\TrackInfo";
// Approvals are values named by class id inside this one key, not keys of their own.
const char kApprovedKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Shell Extensions\\Approved";
const char kClsid[] = "{cc3ebf80-1a70-11d3-bdf2-00902745d0a9}";

// The string value, or "<missing>".
std::string Value(HKEY root, const char* key, const char* name) {
    // A null name reads the key's default value. A key that exists without that value also gives
    // "<missing>", and so does data too long for this buffer.
    char text[1024] = "";
    DWORD size = sizeof text, type = 0;
    HKEY h;
    if (RegOpenKeyExA(root, key, 0, KEY_READ, &h) != ERROR_SUCCESS) return "<missing>";
    LONG result = RegQueryValueExA(h, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
    RegCloseKey(h);
    if (result != ERROR_SUCCESS) return "<missing>";
    EXPECT_EQ(type, DWORD(REG_SZ)) << key;
    // For example, "TrackInfo" has 9 characters and must be stored with size 10.
    EXPECT_EQ(size, strlen(text) + 1) << key << ": the size counts the terminating zero";
    return text;
}

// Unlike Value, this also finds a key that holds no values, which the checks for left-over empty
// keys need.
bool KeyExists(HKEY root, const char* key) {
    HKEY h;
    if (RegOpenKeyExA(root, key, 0, KEY_READ, &h) != ERROR_SUCCESS) return false;
    RegCloseKey(h);
    return true;
}

void SetValue(HKEY root, const char* key, const char* name, const char* text) {
    HKEY h;
    // Creates missing parent keys too, so planting one deep key can leave several to remove. A
    // failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(RegCreateKeyExA(root, key, 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr), ERROR_SUCCESS);
    RegSetValueExA(h, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), DWORD(strlen(text) + 1));
    RegCloseKey(h);
}

TEST(Registration, WritesTheSixEntriesWithTheFullPath) {
    ASSERT_EQ(Shell().registerServer(), S_OK);
    struct Entry {
        HKEY root;
        const char* key;
        const char* name;
        std::string data;
    };
    const Entry entries[] = {
        {HKEY_CLASSES_ROOT, kClassKey, nullptr, "Korvel Shell Extention"},
        {HKEY_CLASSES_ROOT, kServerKey, nullptr, shelltest::ShellPath()},
        {HKEY_CLASSES_ROOT, kServerKey, "ThreadingModel", "Apartment"},
        {HKEY_CLASSES_ROOT, kHandlersKey, nullptr, "TrackInfo"},
        {HKEY_CLASSES_ROOT, kHandlerKey, nullptr, kClsid},
        {HKEY_LOCAL_MACHINE, kApprovedKey, kClsid, "Korvel Shell Extention"},
    };
    for (const Entry& e : entries) {
        std::string got = Value(e.root, e.key, e.name);
        // Compared without regard to case, since Windows paths may differ in case and still name
        // the same file.
        EXPECT_EQ(_stricmp(got.c_str(), e.data.c_str()), 0) << e.key << " " << (e.name ? e.name : "(default)")
                                                              << ": " << got;
    }
    // The path the studio reads names this very file.
    char loaded[MAX_PATH] = "";
    GetModuleFileNameA(Shell().module, loaded, MAX_PATH);
    EXPECT_EQ(_stricmp(Value(HKEY_CLASSES_ROOT, kServerKey, nullptr).c_str(), loaded), 0);
    // Registering twice changes nothing.
    EXPECT_EQ(Shell().registerServer(), S_OK);
    EXPECT_EQ(Value(HKEY_CLASSES_ROOT, kHandlerKey, nullptr), kClsid);
}

TEST(Registration, UnregisteringKeepsOtherHandlersAndApprovals) {
    const char otherHandler[] = "Korvel.Trk\\shellex\\PropertySheetHandlers\\OtherInfo";
    const char otherMenu[] = "Korvel.Trk\\shellex\\ContextMenuHandlers\\Other";
    const char otherClsid[] = "{11111111-2222-3333-4444-555555555555}";
    ASSERT_EQ(Shell().registerServer(), S_OK);
    // Three kinds of neighbour: a second property sheet handler, a handler of another type under
    // the same shellex key, and another extension's approval.
    SetValue(HKEY_CLASSES_ROOT, otherHandler, nullptr, otherClsid);
    SetValue(HKEY_CLASSES_ROOT, otherMenu, nullptr, otherClsid);
    SetValue(HKEY_LOCAL_MACHINE, kApprovedKey, otherClsid, "Other");

    ASSERT_EQ(Shell().unregisterServer(), S_OK);
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, kClassKey));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, kHandlerKey));
    // The key itself has to stay, because OtherInfo lives in it; only its default value, which
    // named TrackInfo, is gone.
    EXPECT_EQ(Value(HKEY_CLASSES_ROOT, kHandlersKey, nullptr), "<missing>");
    EXPECT_EQ(Value(HKEY_LOCAL_MACHINE, kApprovedKey, kClsid), "<missing>");

    EXPECT_EQ(Value(HKEY_CLASSES_ROOT, otherHandler, nullptr), otherClsid);
    EXPECT_EQ(Value(HKEY_CLASSES_ROOT, otherMenu, nullptr), otherClsid);
    EXPECT_EQ(Value(HKEY_LOCAL_MACHINE, kApprovedKey, otherClsid), "Other");

    // Alone, the handler leaves no empty keys behind; unregistering again is
    // harmless.
    RegDeleteKeyA(HKEY_CLASSES_ROOT, otherHandler);
    // RegDeleteKeyA refuses a key that has subkeys, so the child goes before its parent
    // ContextMenuHandlers. With both gone, the next round of registering and unregistering can
    // empty the whole tree.
    RegDeleteKeyA(HKEY_CLASSES_ROOT, otherMenu);
    RegDeleteKeyA(HKEY_CLASSES_ROOT, "Korvel.Trk\\shellex\\ContextMenuHandlers");
    ASSERT_EQ(Shell().registerServer(), S_OK);
    ASSERT_EQ(Shell().unregisterServer(), S_OK);
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, "Korvel.Trk\\shellex"));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, "Korvel.Trk"));  // registration made it; nothing else is in it
    // Nothing is registered at this point, and the call must still report success.
    EXPECT_EQ(Shell().unregisterServer(), S_OK);

    // The file type key stays when something else lives in it (here its description).
    SetValue(HKEY_CLASSES_ROOT, "Korvel.Trk", nullptr, "Korvel Track");
    ASSERT_EQ(Shell().registerServer(), S_OK);
    ASSERT_EQ(Shell().unregisterServer(), S_OK);
    EXPECT_EQ(Value(HKEY_CLASSES_ROOT, "Korvel.Trk", nullptr), "Korvel Track");
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, "Korvel.Trk\\shellex"));
    // This can succeed only because shellex is already gone from inside the key.
    RegDeleteKeyA(HKEY_CLASSES_ROOT, "Korvel.Trk");
    HKEY approved;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kApprovedKey, 0, KEY_SET_VALUE, &approved), ERROR_SUCCESS);
    // Only the planted value is removed: the Approved key is shared with other shell extensions
    // and must stay.
    RegDeleteValueA(approved, otherClsid);
    RegCloseKey(approved);
}

}  // namespace
