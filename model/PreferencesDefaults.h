#pragma once
// The folder and program texts the default preferences are built from.
// Start-up fills them (LoadPreferenceDefaults on Windows: the content root
// from the registry, the CD tracks folder, the registered sound editor and
// CD player); a host build or a test sets them directly.
#include "mfc/String.h"

struct PreferenceDefaults {
    CString contentRoot;      // ends with a backslash
    CString cdTracksFolder;   // empty unless the tracks live on the content CD
    CString soundEditor;      // the program registered to open ".wav" files
    CString cdPlayer;         // the default CD player program
    char currentDrive = 'C';
    // The module-level folders of start-up, each ending with a backslash.
    CString mySamplesFolder;  // root + "Tracks\Wav\My Samples\"
    CString myTracksFolder;   // root + "Tracks\My Tracks\"
    CString tracksFolder;     // root + "Tracks\"
    CString tmxFolder;        // root + "TMX\"
    CString swevFolder;       // the real-time effect presets folder

    // Derives every folder from a content root (a missing trailing
    // backslash is added).
    void SetContentRoot(const char* root);
};

extern PreferenceDefaults g_PreferenceDefaults;

// The program of a shell command line, without its arguments: the quoted
// part, else the text up to the first ".exe", else the text before the first
// argument (" %", " /" or " -").
CString CommandProgram(const CString& command);

#ifdef _WIN32
// Reads the content root (registry subkey "Path", defaultRoot when missing)
// and the two programs into g_PreferenceDefaults, with the CD tracks folder
// start-up found (GetCdTracksFolder; empty when there is none).
void LoadPreferenceDefaults(const char* defaultRoot, const char* cdTracksFolder);
#endif
