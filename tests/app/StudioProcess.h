#pragma once
// The real studio program (copied beside the test program) run as a child
// process, with this thread's messages pumped while it is waited for.
#include <windows.h>

#include <string>

// Starts the studio with arguments in the test program's folder; false when
// it could not be started.
bool StartStudio(const std::string& arguments, PROCESS_INFORMATION* process);
// Pumps this thread's messages until the process ends or ms pass; true when it ended.
bool WaitForStudio(const PROCESS_INFORMATION& process, DWORD ms);
// Its exit code, ending it first when it still runs; closes the handles.
DWORD EndStudio(PROCESS_INFORMATION* process);
