/*
 * Finds registered programs by reading command lines from the registry and cutting the program out
 * of them. A file extension takes two lookups, first its file type and then that type's open
 * command, while the audio CD has one fixed key.
 */
#include "app/ProgramLookup.h"

#include "util/Registry.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

CString ClassesDefault(const CString& keyPath) {
    return ReadRegistryString(HKEY_CLASSES_ROOT, keyPath, "", "");
}

}  // namespace

// For example, "C:\My Apps\p.exe" /play with its quotes yields C:\My Apps\p.exe, and play.exe /x
// yields play.exe. An empty command yields an empty string.
CString ProgramOfCommand(const CString& command) {
    const char* text = command.GetString();
    while (IsBlank(*text)) ++text;
    const char* start = text;
    const char* end;
    if (*text == '"') {
        start = ++text;
        while (*text && *text != '"') ++text;
    } else {
        while (*text && *text != ' ') ++text;
    }
    end = text;
    while (end > start && IsBlank(end[-1])) --end;
    return CString(start, (int)(end - start));
}

CString GetShellOpenProgram(const char* extension) {
    CString key(extension ? extension : "");
    // Both "wav" and ".wav" lead to the key ".wav".
    if (key.IsEmpty() || key[0] != '.') key = "." + key;
    const CString fileType = ClassesDefault(key);
    if (fileType.IsEmpty()) return CString();
    return ProgramOfCommand(ClassesDefault(fileType + "\\shell\\open\\command"));
}

CString GetDefaultCdPlayer() {
    CString command = ReadRegistryString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\AudioCD\\shell\\play\\command", "", "");
    if (command.IsEmpty()) command = "CDPlayer.exe";
    return ProgramOfCommand(command);
}
