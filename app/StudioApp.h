#pragma once
// The studio's application object: start-up in InitInstance, the song
// stepped between messages by OnIdle, shutdown in ExitInstance.
#include "mfc/WinApp.h"

class CStudioApp : public CWinApp {
public:
    BOOL InitInstance() override;
    BOOL OnIdle(LONG count) override;
    int ExitInstance() override;

    int GetStartupResult() const { return m_startupResult; }

private:
    char m_caption[260] = {};
    const char* m_className = nullptr;
    int m_startupResult = 0;
};

// Shutdown in its fixed order (only after a start-up that ran to its end).
void ShutdownStudio();
// The instance's last steps: bubble help, the Windows key (first instance
// only), the mutex. Safe to run more than once.
void ReleaseInstance();
// Opens the page a room asked for at exit; always 1.
int SpawnExitUrl();

// The idle pass: 1 when more idle time is wanted.
int StudioIdle();
// Polls the controller's crossfader, the XY pad and its preset buttons, and
// steps the song; code 26 queues no input. Always 1.
int PollInputDevices(int code, int kind);
// Forgets the last crossfader position seen (a new studio run).
void ResetInputPolling();

constexpr const char* kExitTracePath = "C:\\trace.txt";
constexpr const char* kStartTracePath = "C:\\trace1.txt";
constexpr int kMainIconId = 104;
