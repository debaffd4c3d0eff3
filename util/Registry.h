#pragma once
// Text values of the studio's registry settings under
// HKEY_LOCAL_MACHINE "Software\Korvel Technologies, Inc.\<product>\".
#include "mfc/String.h"

#include <windows.h>

// The product key name; start-up sets it to the application caption.
void SetProductKeyName(const char* name);
// "Software\Korvel Technologies, Inc.\" + product key name + "\" + subkey.
CString ProductKeyPath(const char* subkey);

// The text of valueName under root\keyPath (an empty name reads the key's
// default value), cut to 2048 characters; defaultText when either is missing.
CString ReadRegistryString(HKEY root, const char* keyPath, const char* valueName, const char* defaultText);
CString ReadProductRegistryString(const char* subkey, const char* valueName, const char* defaultText);

// Creates the key when needed and stores text (up to 2048 characters); 1 on success.
int WriteRegistryString(HKEY root, const char* keyPath, const char* valueName, const char* text);
int WriteProductRegistryString(const char* subkey, const char* valueName, const char* text);

// 1 when a key of the studio's own can be created and deleted under
// HKEY_CLASSES_ROOT "CLSID\" (the registry may be written).
int TestRegistryWrite();
