#pragma once
// The programs the system registers for a file type or the audio CD.
#include "mfc/String.h"

// The program of a command line: the quoted text when it starts with a
// quote (to the next quote or the end), else the text up to the first
// space; white space around it removed.
CString ProgramOfCommand(const CString& command);
// The program that opens files of extension ("wav" or ".wav"); empty when
// the extension has no registered file type.
CString GetShellOpenProgram(const char* extension);
// The program that plays an audio CD; "CDPlayer.exe" when none is registered.
CString GetDefaultCdPlayer();
