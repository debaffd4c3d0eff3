// Preference defaults and the samples folder from the registry and the disk.
#include "model/Preferences.h"
#include "model/PreferencesDefaults.h"
#include "util/Files.h"
#include "util/Registry.h"

#include <windows.h>

namespace {

// An empty path becomes a lone backslash; a path that already ends in one comes back unchanged.
CString WithBackslash(CString path) {
    if (path.IsEmpty() || path.Right(1) != "\\") path += '\\';
    return path;
}

CString ContentRoot(const char* defaultRoot) {
    return WithBackslash(ReadProductRegistryString("Path", "", defaultRoot));
}

// A program path of a shell command: its arguments dropped and its
// environment strings ("%SystemRoot%") expanded.
CString ProgramPath(const CString& command) {
    const CString program = CommandProgram(command);
    char expanded[MAX_PATH * 4] = "";
    // The call returns the length it needs, terminating zero included, so a result above the
    // buffer size means the text did not fit. In that case, or on a zero result, the unexpanded
    // path is returned.
    const DWORD length = ExpandEnvironmentStringsA(program, expanded, sizeof expanded);
    return length > 0 && length <= sizeof expanded ? CString(expanded) : program;
}

CString ShellCommand(const char* keyPath) { return ReadRegistryString(HKEY_CLASSES_ROOT, keyPath, "", ""); }

}  // namespace

void LoadPreferenceDefaults(const char* defaultRoot, const char* cdTracksFolder) {
    PreferenceDefaults& d = g_PreferenceDefaults;
    d.SetContentRoot(ContentRoot(defaultRoot));
    d.cdTracksFolder = cdTracksFolder;
    const CString wavClass = ShellCommand(".wav");
    // The value under .wav names a file class, and that class's key holds the open command.
    // Without a class the sound editor keeps its earlier value.
    if (!wavClass.IsEmpty()) d.soundEditor = ProgramPath(ShellCommand(wavClass + "\\shell\\open\\command"));
    d.cdPlayer = ProgramPath(ShellCommand("AudioCD\\shell\\play\\command"));
    char directory[MAX_PATH] = "";
    // Only the first character is kept: C for C:\Music.
    if (GetCurrentDirectoryA(MAX_PATH, directory) && directory[0]) d.currentDrive = directory[0];
}

CString GetSamplesFolder() {
    if (g_pPreferences && IsExistingFolder(g_pPreferences->m_samplesFolder)) return g_pPreferences->m_samplesFolder;
    const CString folder = ContentRoot(g_PreferenceDefaults.contentRoot) + "Tracks\\Wav\\My Samples\\";
    EnsureDirectory(folder);
    // Remembered, so that the next call returns it at the top while the folder exists.
    if (g_pPreferences) g_pPreferences->m_samplesFolder = folder;
    return folder;
}
