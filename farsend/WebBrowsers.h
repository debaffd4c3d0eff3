#pragma once
// Closing the running web browsers before the personal page is opened
// (Netscape and Internet Explorer processes ended, Internet Explorer and AOL
// browser windows asked to close), and the note left for the Beatnik player
// plug-in: "RestartBrowser" names the browser that was closed last.
#include <windows.h>

// Called once per process (task 0) and, on Windows NT, once per 16-bit task
// (its handle) of a 16-bit host process; FALSE stops the enumeration.
using ProcessVisitor = BOOL (*)(DWORD processId, WORD task, const char* modulePath, LPARAM context);

// FALSE when the platform offers no way to list the processes.
BOOL EnumerateProcesses(ProcessVisitor visitor, LPARAM context);

// A string value under the player plug-in's key (made volatile when new);
// failures are ignored.
void WriteBeatnikValue(const char* name, const char* text);

// Closes the browsers without asking and writes the note; always TRUE.
BOOL CloseWebBrowsers();
