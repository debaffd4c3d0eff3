#pragma once
// The wizard's start-up decisions that need no window: the command-line
// switches, the password characters, the studio's product from its file
// name, the studio version gate, the studio-update offer, the wizard number
// of a version text and which addresses may be opened in the browser.
#include "mfc/String.h"

// This wizard's own build number; a version file naming a larger one
// offers a newer wizard.
inline constexpr int kWizardNumber = 57;

struct FarsendSwitches {
    bool radio = false;      // "/radio" anywhere, any case
    bool myHarbrel = false;  // "/myharbrel" anywhere, any case
};
FarsendSwitches ParseSwitches(const char* commandLine);

// TRUE when every character is a-z, A-Z or 0-9 (an empty text too).
bool HasOnlyLettersAndDigits(const CString& text);

// The product the studio's program file name shows (upper-cased: "DJ TOLV"
// is the sibling product, "VELMARO" the studio); otherwise the product keeps
// the name it had.
struct StudioProduct {
    CString name;
    bool sibling = false;
};
StudioProduct IdentifyStudio(const CString& programPath, const CString& currentName);

// The lowest studio file version the wizard works with is 4.0.20.
bool PassesVersionGate(double studioVersion);

// Whether to offer the studio update: not for the sibling product, not for
// the version the user asked no more reminders about, and only for a newest
// version above the studio's own.
bool ShouldOfferStudioUpdate(bool sibling, const CString& noReminderVersion, const CString& newestVersion,
                             double studioVersion);

// The number a version file gives: optional blanks and sign, then digits;
// 0 without digits, held within an int.
int ReadWizardNumberText(const CString& text);
// The build number a program's file version names: its last dot field
// ("1.0.58" and "58" give 58); 0 without one.
int WizardNumberOfVersion(const CString& fileVersion);

// Only absolute web addresses are opened in the browser: "http://" or
// "https://" (any case) followed by a host, with no control characters.
bool IsWebAddress(const CString& address);
