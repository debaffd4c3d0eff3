// Windows Sockets for the application (winsock2.h goes before windows.h).
#include <winsock2.h>

#include "mfc/WinApp.h"

BOOL AfxSocketInit()
{
    static const bool started = [] {
        WSADATA data{};
        return ::WSAStartup(MAKEWORD(1, 1), &data) == 0;
    }();
    return started;
}
