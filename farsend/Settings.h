#pragma once
// The wizard's settings under HKEY_LOCAL_MACHINE "Software\Korvel
// Technologies, Inc.\<application>\<section>", and the stored form of the
// login password.
#include "mfc/String.h"

// Settings are read up to this many bytes; a longer value reads as the
// default.
inline constexpr unsigned kSettingMaxBytes = 260;
// The stored password is longer: the protected form of even a short
// password is some 350 hex digits.
inline constexpr unsigned kStoredPasswordMaxBytes = 4096;

// The stored text, or defaultText when the key or value is missing, cannot
// be read or is longer than maxBytes. Never creates the key.
CString ReadSetting(const CString& application, const CString& section, const CString& value,
                    const CString& defaultText, unsigned maxBytes = kSettingMaxBytes);
// Creates the key when needed; TRUE when the value was written.
BOOL WriteSetting(const CString& application, const CString& section, const CString& value, const char* text);

// The password in its stored form: protected for the current user by the
// platform's data protection, two lower-case hex digits per protected byte.
void ScramblePassword(CString& text);
// Back to the password from the stored form, or from the older form (the
// password's bytes through the track-information table's inverse, two hex
// digits each). A stored form that cannot be unprotected gives "".
void UnscramblePassword(CString& text);

// The last login's password, as the wizards keep it under "Korvel
// Online\User\Password" in its stored form.
CString ReadStoredPassword();
BOOL WriteStoredPassword(const CString& password);
