// Socket objects over 127.0.0.1.
#include <gtest/gtest.h>
#include <winsock2.h>

#include <cstring>
#include <vector>

#include "engine/AudioObject.h"

namespace {

// Rate, bytes per sample, style and channels. The size of 4 matters, because a socket object
// refuses 2-byte samples, as the last test shows.
AudioFormat Words() { return AudioFormat{44100.0f, 4, 2, 2}; }

// Reads until `count` samples arrived or the reader stays empty for long.
std::vector<int32_t> ReadUntil(AudioObject* reader, size_t count) {
    std::vector<int32_t> got;
    int32_t buffer[64];
    // Only empty reads count against the limit, and data does not reset it. 500 of them at 2 ms
    // each give up after about a second, and the caller then sees a short result.
    for (int idle = 0; got.size() < count && idle < 500;) {
        int read = 0;
        EXPECT_EQ(AudioObjectRead(reader, buffer, 64, &read), AudioOk);
        if (read == 0) {
            ++idle;
            Sleep(2);
            continue;
        }
        got.insert(got.end(), buffer, buffer + read);
    }
    return got;
}

// A plain client connected to a port on 127.0.0.1; INVALID_SOCKET on failure.
SOCKET ConnectToLoopback(int port) {
    SOCKET client = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    peer.sin_port = htons(static_cast<u_short>(port));
    if (connect(client, reinterpret_cast<sockaddr*>(&peer), sizeof peer) == 0) return client;
    closesocket(client);
    return INVALID_SOCKET;
}

TEST(SocketObjectTest, WriterToReaderRoundTrip) {
    AudioFormat f = Words();
    int* port = nullptr;
    // The null port makes the reader listen on a port of its own and hand the number back through
    // `port`, which the test must free.
    AudioObject* reader = AudioObjectNewSocketReader(&port, &f);
    ASSERT_EQ(AudioObjectGetError(reader), AudioOk);
    ASSERT_NE(port, nullptr);
    EXPECT_GT(*port, 0);
    // The port is set by now, so the writer connects to the reader instead of listening.
    AudioObject* writer = AudioObjectNewSocketWriter(&port, &f);
    ASSERT_EQ(AudioObjectGetError(writer), AudioOk);

    std::vector<int32_t> samples(1000);
    // Each step of 0x10001 changes both halves of the word, so lost, repeated or shifted bytes
    // can't go unnoticed.
    for (int i = 0; i < 1000; ++i) samples[i] = i * 0x10001 - 0x7000000;
    int written = 0;
    ASSERT_EQ(AudioObjectWrite(writer, samples.data(), 1000, &written), AudioOk);  // connects
    EXPECT_EQ(written, 1000);
    EXPECT_EQ(ReadUntil(reader, 1000), samples);  // accepts on the first read
    AudioObjectClose(writer);
    AudioObjectClose(reader);
    AudioFree(port);
}

TEST(SocketObjectTest, ASampleSplitAcrossSendsArrivesWhole) {
    AudioFormat f = Words();
    int* port = nullptr;
    AudioObject* reader = AudioObjectNewSocketReader(&port, &f);
    ASSERT_EQ(AudioObjectGetError(reader), AudioOk);

    // A plain client that cuts samples at odd byte counts.
    SOCKET client = ConnectToLoopback(*port);
    ASSERT_NE(client, INVALID_SOCKET);
    const int32_t samples[3] = {0x11223344, -0x55667788, 0x01020304};
    const char* bytes = reinterpret_cast<const char*>(samples);
    // Six bytes are the first sample and half of the second.
    ASSERT_EQ(send(client, bytes, 6, 0), 6);

    int32_t buffer[8];
    int read = 0;
    std::vector<int32_t> got;
    // Reads made before the bytes arrive return AudioOk with a count of zero, so the loop polls
    // until the first sample is there.
    for (int tries = 0; tries < 200 && got.empty(); ++tries, Sleep(2)) {
        ASSERT_EQ(AudioObjectRead(reader, buffer, 8, &read), AudioOk);
        got.insert(got.end(), buffer, buffer + read);
    }
    EXPECT_EQ(got, std::vector<int32_t>{samples[0]});  // the half sample waits

    // The last two bytes of the second sample, then the whole third one.
    ASSERT_EQ(send(client, bytes + 6, 6, 0), 6);
    std::vector<int32_t> rest = ReadUntil(reader, 2);
    EXPECT_EQ(rest, (std::vector<int32_t>{samples[1], samples[2]}));
    closesocket(client);
    AudioObjectClose(reader);
    AudioFree(port);
}

SOCKET ListenOnLoopback(int* port) {
    SOCKET server = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof address;
    // The port in `address` is still zero, so bind takes any free one. getsockname then writes the
    // chosen port into `address`, from where it is returned in host byte order.
    EXPECT_EQ(bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(getsockname(server, reinterpret_cast<sockaddr*>(&address), &length), 0);
    EXPECT_EQ(listen(server, 1), 0);
    *port = ntohs(address.sin_port);
    return server;
}

// Everything the peer sends until it closes.
std::vector<char> ReceiveAll(SOCKET s) {
    // recv fails after two seconds without data, which ends the loop as a close would. A peer that
    // never closes therefore can't hang the test.
    DWORD timeout = 2000;
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
    std::vector<char> all;
    char chunk[64];
    for (int got; (got = recv(s, chunk, sizeof chunk, 0)) > 0;) all.insert(all.end(), chunk, chunk + got);
    return all;
}

// At close only a writer finishes a cut sample: a connecting reader keeps
// the half sample it received to itself, and a listening writer sends the
// rest of its last sample like a connecting one.
TEST(SocketObjectTest, OnlyAWriterFinishesACutSampleAtClose) {
    AudioFormat f = Words();
    WSADATA data;
    // This test opens a plain socket before any audio object exists, so it starts Winsock itself.
    // The WSACleanup at the end balances this call.
    ASSERT_EQ(WSAStartup(MAKEWORD(2, 0), &data), 0);

    int serverPort = 0;
    SOCKET server = ListenOnLoopback(&serverPort);
    // Allocated with AudioCalloc because it is released with AudioFree. A port that is already set
    // makes the reader connect rather than listen.
    int* port = static_cast<int*>(AudioCalloc(1, sizeof(int)));
    *port = serverPort;
    AudioObject* reader = AudioObjectNewSocketReader(&port, &f);
    ASSERT_EQ(AudioObjectGetError(reader), AudioOk);
    int32_t buffer[4];
    int read = 0;
    ASSERT_EQ(AudioObjectRead(reader, buffer, 4, &read), AudioOk);  // connects
    // accept blocks until a client is there, so it comes after the read that connects. The listen
    // backlog lets that connect finish before accept is called.
    SOCKET peer = accept(server, nullptr, nullptr);
    ASSERT_NE(peer, INVALID_SOCKET);
    const char six[6] = {1, 2, 3, 4, 5, 6};
    ASSERT_EQ(send(peer, six, 6, 0), 6);
    // The connecting read found nothing, so `read` starts at zero here and the loop stops at the
    // first whole sample.
    for (int tries = 0; tries < 200 && read == 0; ++tries, Sleep(2)) {
        ASSERT_EQ(AudioObjectRead(reader, buffer, 4, &read), AudioOk);
    }
    EXPECT_EQ(read, 1);
    // Six bytes make one 4-byte sample and leave two in `carry`.
    EXPECT_EQ(reader->carryCount, 2);
    AudioObjectClose(reader);
    // Had the reader sent its two carried bytes at close, they would turn up here.
    EXPECT_TRUE(ReceiveAll(peer).empty());
    closesocket(peer);
    closesocket(server);
    AudioFree(port);

    // Null again, so this time the writer is the listening side.
    port = nullptr;
    AudioObject* writer = AudioObjectNewSocketWriter(&port, &f);
    ASSERT_EQ(AudioObjectGetError(writer), AudioOk);
    // The client has to be connected before the write below, which accepts it.
    SOCKET client = ConnectToLoopback(*port);
    ASSERT_NE(client, INVALID_SOCKET);
    const int32_t sample = 0x0A0B0C0D;
    int written = 0;
    ASSERT_EQ(AudioObjectWrite(writer, &sample, 1, &written), AudioOk);  // accepts
    // As a send that the socket cut after the first byte of the next sample
    // would leave it.
    const unsigned char rest[3] = {0x21, 0x22, 0x23};
    std::memcpy(writer->carry, rest, 3);
    writer->carryCount = 3;
    AudioObjectClose(writer);
    std::vector<char> got = ReceiveAll(client);
    // Four bytes of the written sample, then the three from `carry`. In a writer `carry` holds
    // bytes still to be sent, in a reader bytes already received.
    ASSERT_EQ(got.size(), 7u);
    EXPECT_EQ(std::memcmp(got.data() + 4, rest, 3), 0);
    closesocket(client);
    AudioFree(port);
    WSACleanup();
}

TEST(SocketObjectTest, OnlyWordSamplesAreAccepted) {
    // Differs from Words() only in the sample size, 2 instead of 4.
    AudioFormat f{44100.0f, 2, 2, 2};
    int* port = nullptr;
    AudioObject* reader = AudioObjectNewSocketReader(&port, &f);
    EXPECT_EQ(AudioObjectGetError(reader), AudioCallerError);
    // A refused format still yields an object that carries the error, and it is closed like any
    // other.
    AudioObjectClose(reader);
    AudioFree(port);
}

}  // namespace
