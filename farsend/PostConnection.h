#pragma once
// The WinINet handles of one post: session (agent "Korvel Technoligies..",
// as the service knows it), connection to the host on port 80, and the
// POST request with its accepted types.
#include "mfc/String.h"

#include <windows.h>
#include <wininet.h>

#include <string>

inline constexpr char kPostAgent[] = "Korvel Technoligies..";

class CPostConnection {
public:
    CPostConnection() = default;
    ~CPostConnection() { Disconnect(); }
    CPostConnection(const CPostConnection&) = delete;
    CPostConnection& operator=(const CPostConnection&) = delete;

    // False when the session or the connection could not be opened.
    bool Connect(const CString& host, DWORD_PTR context);
    // lastAcceptType ends the list of accepted types (after the images).
    HINTERNET OpenRequest(const CString& path, const char* lastAcceptType, DWORD_PTR context);
    void Disconnect();

private:
    HINTERNET m_session = nullptr;
    HINTERNET m_connection = nullptr;
};

// The reply read in pieces of 4,096 bytes until a read fails or gives 0
// bytes. complete is false when a read failed or the reply passed
// kMaxReplyBytes (the text then holds what came before).
std::string ReadPostReply(HINTERNET request, bool& complete);
