#pragma once
// A window that plays the main window for the controller bridge: every
// message passes the bridge first, and the key messages it receives are
// recorded with the number of StartPlayback calls made before each.
#include "util/USBController.h"

#include <vector>

struct ReceivedKey {
    UINT message;
    WPARAM key;
    size_t playbackCallsBefore;
};

class ControllerWindow {
public:
    explicit ControllerWindow(CUSBController* bridge);
    ~ControllerWindow();
    HWND hwnd() const { return m_hwnd; }
    // Dispatches everything waiting in the thread's queue.
    void Pump();

    CUSBController* bridge;
    std::vector<ReceivedKey> keys;
    std::vector<int> driverResults;  // OnDriverMessage answers for controller messages

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    HWND m_hwnd;
};
