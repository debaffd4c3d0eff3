// Preference defaults and the samples folder from the registry and the disk.
#include "model/Preferences.h"
#include "model/PreferencesDefaults.h"
#include "util/Files.h"
#include "util/Registry.h"

#include <windows.h>

namespace {

CString WithBackslash(CString path) {
    if (path.IsEmpty() || path.Right(1) != "\\") path += '\\';
    return path;
}

CString ContentRoot(const char* defaultRoot) {
    return WithBackslash(ReadProductRegistryString("Path", "", defaultRoot));
}

// The program of a shell command line: the quoted part, or the text before
// the first argument marker.
CString CommandProgram(const CString& command) {
    std::string text = (LPCTSTR)command;
    if (!text.empty() && text[0] == '"') {
        const size_t close = text.find('"', 1);
        return text.substr(1, close == std::string::npos ? std::string::npos : close - 1).c_str();
    }
    const size_t argument = text.find(" %");
    return text.substr(0, argument).c_str();
}

CString ShellCommand(const char* keyPath) { return ReadRegistryString(HKEY_CLASSES_ROOT, keyPath, "", ""); }

}  // namespace

void LoadPreferenceDefaults(const char* defaultRoot, const char* cdTracksFolder) {
    PreferenceDefaults& d = g_PreferenceDefaults;
    d.SetContentRoot(ContentRoot(defaultRoot));
    d.cdTracksFolder = cdTracksFolder;
    const CString wavClass = ShellCommand(".wav");
    if (!wavClass.IsEmpty()) d.soundEditor = CommandProgram(ShellCommand(wavClass + "\\shell\\open\\command"));
    d.cdPlayer = CommandProgram(ShellCommand("AudioCD\\shell\\play\\command"));
    char directory[MAX_PATH] = "";
    if (GetCurrentDirectoryA(MAX_PATH, directory) && directory[0]) d.currentDrive = directory[0];
}

CString GetSamplesFolder() {
    if (g_pPreferences && IsExistingFolder(g_pPreferences->m_samplesFolder)) return g_pPreferences->m_samplesFolder;
    const CString folder = ContentRoot(g_PreferenceDefaults.contentRoot) + "Tracks\\Wav\\My Samples\\";
    EnsureDirectory(folder);
    if (g_pPreferences) g_pPreferences->m_samplesFolder = folder;
    return folder;
}
