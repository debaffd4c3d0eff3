#pragma once
// Registry writes of the COM server: the handler class, the property-sheet
// handler of Track files and the shell's list of approved extensions.
#include <windows.h>

// Creates or opens key and sets the string value (valueName null: the
// default value); true when the value was set.
bool WriteRegString(HKEY root, const char* key, const char* valueName, const char* text);
// Deletes key with everything under it; true when it is gone.
bool DeleteRegKey(HKEY root, const char* key);

// Writes the six entries; InprocServer32 names the library's full path.
void RegisterKorvelShell(const char* libraryPath);
// Removes what RegisterKorvelShell wrote and nothing else: other handlers
// of Track files stay registered.
void UnregisterKorvelShell();
