// Audio objects over a local TCP stream: engine samples (32-bit, machine
// order) between a listening side and a connecting side on 127.0.0.1.
#include <winsock2.h>

#include <cstring>

#include "engine/DeviceHooks.h"

namespace {

// The stream carries bare samples with no framing, so both ends must stay aligned to this size;
// the carry bytes exist for that.
const int kSampleBytes = 4;

SOCKET AsSocket(uintptr_t value) { return static_cast<SOCKET>(value); }

// The peer address is kept in raw storage inside the object, so it lives from StartSockets until
// the later connect; the assertion stops the build if it would not fit.
sockaddr_in* PeerOf(AudioObject* object) {
    static_assert(sizeof(sockaddr_in) <= sizeof(AudioObject{}.peerAddress), "peer address must fit");
    return reinterpret_cast<sockaddr_in*>(object->peerAddress);
}

// Must be asked straight after the failing call, because another socket call may replace the
// thread's last error.
bool WouldBlock() { return WSAGetLastError() == WSAEWOULDBLOCK; }

AudioError StartSockets(AudioObject* object, int* port) {
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 0), &data) != 0) return AudioFailure;
    // WSAStartup can succeed with a lower version than requested; that success still has to be
    // balanced by WSACleanup.
    if (data.wVersion != MAKEWORD(2, 0)) {
        WSACleanup();
        return AudioFailure;
    }
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) return AudioFailure;
    // Both handles name the same socket until accept gives a listening object a separate data
    // socket. From here on SocketObjectRelease closes it, so the failures below just return.
    object->socket = object->dataSocket = static_cast<uintptr_t>(s);

    sockaddr_in* peer = PeerOf(object);
    std::memset(peer, 0, sizeof *peer);
    peer->sin_family = AF_INET;
    peer->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    peer->sin_port = htons(static_cast<u_short>(*port));
    if (!object->listening) return AudioOk;

    int length = sizeof *peer;
    // NewSocketObject passes port 0 for a listening object, so bind lets the system choose a free
    // port and getsockname reads it back for the caller.
    if (bind(s, reinterpret_cast<sockaddr*>(peer), sizeof *peer) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr*>(peer), &length) != 0 || listen(s, 1) != 0) {
        return AudioFailure;
    }
    *port = ntohs(peer->sin_port);
    return AudioOk;
}

// Returns null only for a missing argument or when the object itself cannot be allocated. Later
// failures return an object with the error in its status, which the caller must check.
AudioObject* NewSocketObject(int** port, const AudioFormat* format, AudioObjectType type) {
    if (!port || !format) return nullptr;
    AudioObject* object = static_cast<AudioObject*>(AudioCalloc(1, sizeof(AudioObject)));
    if (!object) return nullptr;
    // Zeroed memory is not an invalid handle, so this must be set before any early return; release
    // would otherwise try to close socket 0.
    object->socket = object->dataSocket = static_cast<uintptr_t>(INVALID_SOCKET);
    if (format->size != kSampleBytes) {
        object->status = AudioCallerError;
        return object;
    }
    object->format = AudioFormatClone(format);
    if (!object->format) {
        object->status = AudioOutOfMemory;
        return object;
    }
    object->type = type;
    AudioObjectSetup(object);
    object->carryCount = 0;
    // A null *port selects the listening side and receives a new int holding the chosen port; a
    // non-null one names the port to connect to.
    if (!*port) {
        *port = static_cast<int*>(AudioCalloc(1, sizeof(int)));
        if (!*port) {
            object->status = AudioOutOfMemory;
            return object;
        }
        object->listening = 1;
    }
    object->status = StartSockets(object, *port);
    if (object->status == AudioOk) object->open = 1;
    return object;
}

// The first read or write makes the connection, and that call may block until the peer arrives;
// transfers after it do not block.
AudioError EnsureConnected(AudioObject* object) {
    if (object->connected) return AudioOk;
    AudioError status = AudioObjectConnectSocket(object, 0);
    return status;
}

// Sends what it can without blocking; -1 on a socket error.
int SendSome(AudioObject* object, const char* bytes, int count) {
    int sent = send(AsSocket(object->dataSocket), bytes, count, 0);
    if (sent == SOCKET_ERROR) return WouldBlock() ? 0 : -1;
    return sent;
}

}  // namespace

AudioObject* AudioObjectNewSocketReader(int** port, const AudioFormat* format) {
    return NewSocketObject(port, format, AudioSocketReader);
}

AudioObject* AudioObjectNewSocketWriter(int** port, const AudioFormat* format) {
    return NewSocketObject(port, format, AudioSocketWriter);
}

AudioError AudioObjectConnectSocket(AudioObject* object, int leaveBlocking) {
    if (!object || AsSocket(object->socket) == INVALID_SOCKET) return AudioCallerError;
    if (object->listening) {
        SOCKET s = accept(AsSocket(object->socket), nullptr, nullptr);
        if (s == INVALID_SOCKET) return object->status = AudioFailure;
        object->dataSocket = static_cast<uintptr_t>(s);
    } else {
        sockaddr_in* peer = PeerOf(object);
        if (connect(AsSocket(object->socket), reinterpret_cast<sockaddr*>(peer), sizeof *peer) != 0) {
            return object->status = AudioFailure;
        }
    }
    object->connected = 1;
    // Switched only now, so that the accept or connect above could wait for its peer.
    if (!leaveBlocking) {
        u_long nonBlocking = 1;
        if (ioctlsocket(AsSocket(object->dataSocket), FIONBIO, &nonBlocking) != 0) return object->status = AudioFailure;
    }
    return AudioOk;
}

// A sample the socket takes only in part counts as written: its remaining
// bytes are kept and go out first on the next write (or at close).
AudioError SocketObjectWrite(AudioObject* object, const int32_t* samples, int count, int* written) {
    AudioError status = EnsureConnected(object);
    if (status != AudioOk) return status;
    // Bytes owed from a split sample must precede new data, or the reader would lose sample
    // alignment. If some still remain, none of the new samples are taken and *written keeps the
    // caller's value.
    if (object->carryCount > 0) {
        int sent = SendSome(object, reinterpret_cast<const char*>(object->carry), object->carryCount);
        if (sent < 0) return object->status = AudioFailure;
        std::memmove(object->carry, object->carry + sent, static_cast<size_t>(object->carryCount - sent));
        object->carryCount -= sent;
        if (object->carryCount > 0) return AudioOk;
    }
    const char* bytes = reinterpret_cast<const char*>(samples);
    int sent = SendSome(object, bytes, count * kSampleBytes);
    if (sent < 0) return object->status = AudioFailure;
    // With 10 bytes sent, whole is 2 and part is 2: the last 2 bytes of the third sample go into
    // carry, and 3 samples are reported.
    int whole = sent / kSampleBytes;
    int part = sent % kSampleBytes;
    if (part > 0) {
        object->carryCount = kSampleBytes - part;
        std::memcpy(object->carry, bytes + sent, static_cast<size_t>(object->carryCount));
        ++whole;
    }
    *written = whole;
    return AudioOk;
}

AudioError SocketObjectRead(AudioObject* object, int32_t* buffer, int count, int* read) {
    AudioError status = EnsureConnected(object);
    if (status != AudioOk) return status;
    char* bytes = reinterpret_cast<char*>(buffer);
    // The bytes left from the previous read go first and recv appends to them. With 2 held and 9
    // received, 11 bytes make 2 samples and 3 bytes are carried over.
    int held = object->carryCount;
    std::memcpy(bytes, object->carry, static_cast<size_t>(held));
    int got = recv(AsSocket(object->dataSocket), bytes + held, count * kSampleBytes - held, 0);
    if (got == SOCKET_ERROR) {
        if (!WouldBlock()) return object->status = AudioFailure;
        got = 0;
    }
    held += got;
    *read = held / kSampleBytes;
    object->carryCount = held % kSampleBytes;
    std::memcpy(object->carry, bytes + *read * kSampleBytes, static_cast<size_t>(object->carryCount));
    return AudioOk;
}

void SocketObjectRelease(AudioObject* object) {
    if (object->type == AudioSocketWriter && object->connected && object->carryCount > 0) {
        // Finish the last sample before the stream closes. (A reader's carry
        // is half a sample received, not owed to the peer.)
        u_long blocking = 0;
        // Back to blocking mode, so that send waits for room instead of giving up on a full
        // buffer.
        ioctlsocket(AsSocket(object->dataSocket), FIONBIO, &blocking);
        send(AsSocket(object->dataSocket), reinterpret_cast<const char*>(object->carry), object->carryCount, 0);
    }
    // An accepted connection has its own handle; the comparison avoids closing a shared handle
    // twice.
    if (object->listening && object->dataSocket != object->socket && AsSocket(object->dataSocket) != INVALID_SOCKET) {
        closesocket(AsSocket(object->dataSocket));
    }
    if (AsSocket(object->socket) != INVALID_SOCKET) {
        closesocket(AsSocket(object->socket));
        WSACleanup();
    }
}
