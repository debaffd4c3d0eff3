// Socket objects over 127.0.0.1.
#include <gtest/gtest.h>
#include <winsock2.h>

#include <vector>

#include "engine/AudioObject.h"

namespace {

AudioFormat Words() { return AudioFormat{44100.0f, 4, 2, 2}; }

// Reads until `count` samples arrived or the reader stays empty for long.
std::vector<int32_t> ReadUntil(AudioObject* reader, size_t count) {
    std::vector<int32_t> got;
    int32_t buffer[64];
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

TEST(SocketObjectTest, WriterToReaderRoundTrip) {
    AudioFormat f = Words();
    int* port = nullptr;
    AudioObject* reader = AudioObjectNewSocketReader(&port, &f);
    ASSERT_EQ(AudioObjectGetError(reader), AudioOk);
    ASSERT_NE(port, nullptr);
    EXPECT_GT(*port, 0);
    AudioObject* writer = AudioObjectNewSocketWriter(&port, &f);
    ASSERT_EQ(AudioObjectGetError(writer), AudioOk);

    std::vector<int32_t> samples(1000);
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
    SOCKET client = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    peer.sin_port = htons(static_cast<u_short>(*port));
    ASSERT_EQ(connect(client, reinterpret_cast<sockaddr*>(&peer), sizeof peer), 0);
    const int32_t samples[3] = {0x11223344, -0x55667788, 0x01020304};
    const char* bytes = reinterpret_cast<const char*>(samples);
    ASSERT_EQ(send(client, bytes, 6, 0), 6);

    int32_t buffer[8];
    int read = 0;
    std::vector<int32_t> got;
    for (int tries = 0; tries < 200 && got.empty(); ++tries, Sleep(2)) {
        ASSERT_EQ(AudioObjectRead(reader, buffer, 8, &read), AudioOk);
        got.insert(got.end(), buffer, buffer + read);
    }
    EXPECT_EQ(got, std::vector<int32_t>{samples[0]});  // the half sample waits

    ASSERT_EQ(send(client, bytes + 6, 6, 0), 6);
    std::vector<int32_t> rest = ReadUntil(reader, 2);
    EXPECT_EQ(rest, (std::vector<int32_t>{samples[1], samples[2]}));
    closesocket(client);
    AudioObjectClose(reader);
    AudioFree(port);
}

TEST(SocketObjectTest, OnlyWordSamplesAreAccepted) {
    AudioFormat f{44100.0f, 2, 2, 2};
    int* port = nullptr;
    AudioObject* reader = AudioObjectNewSocketReader(&port, &f);
    EXPECT_EQ(AudioObjectGetError(reader), AudioCallerError);
    AudioObjectClose(reader);
    AudioFree(port);
}

}  // namespace
