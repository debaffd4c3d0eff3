#pragma once
// The test side of the fake taskbar: starts its program, asks its counters
// and posts rounds of the Windows key's message. Used by the shell
// extension's tests and the studio's lock test.
#include <windows.h>

#include <array>
#include <string>

#include "tests/korvelshell/FakeTaskbarProtocol.h"

class FakeTaskbarClient {
public:
    using Changes = std::array<LONG, kCounterCount>;
    using PumpFn = void (*)(int ms);

    FakeTaskbarClient() = default;
    FakeTaskbarClient(const FakeTaskbarClient&) = delete;
    FakeTaskbarClient& operator=(const FakeTaskbarClient&) = delete;
    ~FakeTaskbarClient() { Stop(); }

    // Starts the program; false unless its window is the first Shell_TrayWnd
    // (the lock hooks the first one found by its class).
    bool Start(const std::string& program)
    {
        std::string command = "\"" + program + "\"";
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                            &m_process))
            return false;
        for (int i = 0; i < 500 && !m_window; ++i) {
            HWND found = FindWindowA("Shell_TrayWnd", nullptr);
            DWORD pid = 0;
            if (found) GetWindowThreadProcessId(found, &pid);
            if (pid == m_process.dwProcessId)
                m_window = found;
            else
                Sleep(20);
        }
        return m_window != nullptr;
    }

    void Stop()
    {
        if (m_window) PostMessageA(m_window, WM_CLOSE, 0, 0);
        m_window = nullptr;
        if (!m_process.hProcess) return;
        if (WaitForSingleObject(m_process.hProcess, 5000) != WAIT_OBJECT_0) TerminateProcess(m_process.hProcess, 1);
        CloseHandle(m_process.hProcess);
        CloseHandle(m_process.hThread);
        m_process = {};
    }

    LONG Count(Counter counter) const
    {
        DWORD_PTR result = 0;
        SendMessageTimeoutA(m_window, kQueryCount, counter, 0, SMTO_NORMAL, 5000, &result);
        return LONG(result);
    }

    // Posts the Windows key's message, another one and a closing one, then
    // pumps until the taskbar has retrieved them; the counters' changes.
    Changes Round(PumpFn pump) const
    {
        Changes before;
        for (int c = 0; c < kCounterCount; ++c) before[c] = Count(Counter(c));
        PostMessageA(m_window, kTaskbarWindowsKeyMessage, kProbeWParam, 0);
        PostMessageA(m_window, kOtherMessage, kProbeWParam, 0);
        PostMessageA(m_window, kSyncMessage, kProbeWParam, 0);
        for (int i = 0; i < 250 && Count(kSyncs) == before[kSyncs]; ++i) pump(20);
        Changes change;
        for (int c = 0; c < kCounterCount; ++c) change[c] = Count(Counter(c)) - before[c];
        return change;
    }

private:
    PROCESS_INFORMATION m_process = {};
    HWND m_window = nullptr;
};
