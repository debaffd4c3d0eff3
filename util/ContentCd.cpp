/*
 * Works out whether the Tracks live on a CD-ROM and, if so, waits for the disc. g_CdTracksFolder
 * has to be filled before CheckTracksCdPresent runs, as the check reads that global and does not
 * fetch the folder itself.
 */
#include "util/ContentCd.h"

#include "app/MainWindow.h"
#include "util/Files.h"
#include "util/MessageBoxes.h"
#include "util/Registry.h"
#include "util/ResStrings.h"
#include "util/UtilResources.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

char g_ContentCdDrive = 'D';
CString g_CdTracksFolder;

namespace {

const char kCdName[] = "Korvel Velmaro (Free Version)";

bool IsCdRomDrive(char letter) {
    char root[] = {letter, ':', '\\', 0};
    return ::GetDriveTypeA(root) == DRIVE_CDROM;
}

char CurrentDrive() {
    char folder[MAX_PATH] = "";
    ::GetCurrentDirectoryA(sizeof(folder), folder);
    return folder[0];
}

}  // namespace

int IsProgramOnCdRom() { return IsCdRomDrive(CurrentDrive()) ? 1 : 0; }

int IsCdRomPath(const char* path) {
    if (!path || !std::strchr(path, ':')) return 0;
    return IsCdRomDrive(path[0]) ? 1 : 0;
}

int IsCdInstall() {
    HKEY key;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, ProductKeyPath("CD"), 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
    ::RegCloseKey(key);
    return 1;
}

CString GetCdTracksFolder() {
    if (!IsCdInstall()) return CString();
    return ReadProductRegistryString("CD", "", "") + "data\\" + "Tracks\\";
}

void FindContentCd() {
    if (IsProgramOnCdRom()) return;
    // The lowest matching letter wins; with no CD-ROM drive the old value stays.
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if (IsCdRomDrive(letter)) {
            g_ContentCdDrive = letter;
            return;
        }
    }
}

int CheckTracksCdPresent() {
    if (!IsCdInstall() || !IsCdRomPath(g_CdTracksFolder.Left(3))) return 1;
    char format[kResTextSize];
    LoadResText(format, IDS_INSERT_TRACKS_CD);
    char text[512];
    // The resource text must take exactly two strings, the CD's name and then the drive, such as
    // D:.
    std::snprintf(text, sizeof(text), format, kCdName, g_CdTracksFolder.Left(2).GetString());
    // The folder is tested before each prompt, so a disc already inserted raises no message.
    while (!IsExistingFolder(g_CdTracksFolder)) {
        if (StudioMessageBox(g_hMainWnd, text, MB_RETRYCANCEL | MB_ICONINFORMATION) == IDCANCEL) return 0;
    }
    return 1;
}
