/*
 * Makes the start-up decisions as functions of their arguments alone, with no window and no stored
 * state. Names, switches and address schemes are matched on a copy changed to one case, so the
 * caller's text stays as it was. Versions are compared as numbers from VersionStringToNumber.
 */
#include "farsend/StartupRules.h"

#include "common/PathNames.h"
#include "farsend/VersionNumber.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

FarsendSwitches ParseSwitches(const char* commandLine) {
    CString text(commandLine);
    text.MakeLower();
    FarsendSwitches switches;
    switches.radio = text.Find("/radio") >= 0;
    switches.myHarbrel = text.Find("/myharbrel") >= 0;
    return switches;
}

bool HasOnlyLettersAndDigits(const CString& text) {
    for (unsigned char c : text.str()) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && !(c >= '0' && c <= '9')) return false;
    }
    return true;
}

StudioProduct IdentifyStudio(const CString& programPath, const CString& currentName) {
    // Only the file name is searched, so a folder called "Velmaro" does not count. "DJ TOLV" is
    // tested first and wins if both appear.
    CString file = GetPathFileName(programPath);
    file.MakeUpper();
    if (file.Find("DJ TOLV") >= 0) return {"DJ Tolvane Remixer", true};
    if (file.Find("VELMARO") >= 0) return {"Korvel Velmaro", false};
    return {currentName, false};
}

bool PassesVersionGate(double studioVersion) { return studioVersion >= VersionStringToNumber("4.0.20"); }

bool ShouldOfferStudioUpdate(bool sibling, const CString& noReminderVersion, const CString& newestVersion,
                             double studioVersion) {
    if (sibling || noReminderVersion == newestVersion) return false;
    return VersionStringToNumber(newestVersion) > studioVersion;
}

int ReadWizardNumberText(const CString& text) {
    // strtol reports overflow through errno but does not clear it on success, so an old ERANGE
    // would be mistaken for a new one.
    errno = 0;
    const long value = strtol(text, nullptr, 10);
    if (errno == ERANGE || value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return (int)value;
}

int WizardNumberOfVersion(const CString& fileVersion) {
    const int dot = fileVersion.ReverseFind('.');
    const CString last = dot >= 0 ? fileVersion.Mid(dot + 1) : fileVersion;
    // A sign is refused here although ReadWizardNumberText would take it: "1.0.-5" gives 0.
    if (last.IsEmpty() || last[0] < '0' || last[0] > '9') return 0;
    return ReadWizardNumberText(last);
}

bool IsWebAddress(const CString& address) {
    CString lower = address;
    lower.MakeLower();
    int hostStart = 0;
    if (strncmp(lower, "http://", 7) == 0) hostStart = 7;
    else if (strncmp(lower, "https://", 8) == 0) hostStart = 8;
    else return false;
    if (address.GetLength() <= hostStart || address[hostStart] == '/') return false;
    // With a signed char, bytes from 0x80 up would be negative and be refused as control
    // characters.
    for (unsigned char c : address.str())
        if (c < 0x20 || c == 0x7F) return false;
    return true;
}
