// The container layout our Windows Media runtime writes, read back by the
// reader written from the published layout.
#include "sdk/wmvcore/AsfLayout.h"
#include "tests/sdk/AsfReader.h"

#include <gtest/gtest.h>

namespace {

// Byte i is seed + 7 * i modulo 256, so Sample(300, 1) begins 1, 8, 15. A shifted or swapped
// sample therefore compares unequal.
asf::Bytes Sample(size_t n, uint8_t seed) {
    asf::Bytes out(n);
    for (size_t i = 0; i < n; ++i) out[i] = (uint8_t)(seed + i * 7);
    return out;
}

TEST(AsfLayout, HeaderAndPacketsReadBack) {
    asf::FileHeader h;
    h.title = u"Night";
    h.author = u"";
    h.copyright = u"(c) Us";
    h.profileId = u"{A9D4B819-16CC-4A59-9F37-693DBB0302D6}";
    // Little-endian fields: 0x44, 0xAC is 44100 Hz, and 0x10, 0xB1, 2, 0 is 0x2B110 = 176400, the
    // same rate as bytesPerSecond below.
    h.waveFormat = {1, 0, 2, 0, 0x44, 0xAC, 0, 0, 0x10, 0xB1, 2, 0, 4, 0, 16, 0, 0, 0};
    // Sized for the longest sample. The 120-byte one goes into an equally large packet, so the
    // reader has to discount its padding.
    h.packetSize = 300 + asf::kPacketOverhead;
    h.bytesPerSecond = 176400;
    const asf::Bytes samples[] = {Sample(300, 1), Sample(300, 9), Sample(120, 3)};
    const uint32_t times[] = {0, 1, 3};
    // The count must be set before BuildHeader runs, because ReadAsf compares it with the data
    // object that follows.
    h.packetCount = 3;
    h.duration = 123456;
    asf::Bytes file = asf::BuildHeader(h);
    for (int i = 0; i < 3; ++i) {
        const asf::Bytes packet = asf::BuildPacket(samples[i], h.packetSize, i, times[i], 1);
        ASSERT_EQ(packet.size(), h.packetSize);
        file.insert(file.end(), packet.begin(), packet.end());
    }

    const AsfContents read = ReadAsf(file);
    EXPECT_EQ(read.title, u"Night");
    EXPECT_EQ(read.author, u"");
    EXPECT_EQ(read.copyright, u"(c) Us");
    ASSERT_EQ(read.extended.size(), 1u);
    EXPECT_EQ(read.extended[0].first, u"ProfileID");
    EXPECT_EQ(read.extended[0].second, h.profileId);
    EXPECT_EQ(read.waveFormat, h.waveFormat);
    EXPECT_EQ(read.duration, 123456u);
    ASSERT_EQ(read.samples.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(read.samples[i].timeMs, times[i]);
        EXPECT_EQ(read.samples[i].bytes, samples[i]);
    }
}

TEST(AsfLayout, ReaderRefusesACutFile) {
    asf::FileHeader h;
    h.waveFormat.assign(18, 0);
    h.packetSize = 100;
    h.packetCount = 1;
    asf::Bytes file = asf::BuildHeader(h);
    const asf::Bytes packet = asf::BuildPacket(Sample(10, 0), 100, 0, 0, 0);
    // Leaving out the packet's last byte makes the file shorter than its stated sizes, which
    // ReadAsf must notice.
    file.insert(file.end(), packet.begin(), packet.end() - 1);
    EXPECT_THROW(ReadAsf(file), std::runtime_error);
}

}  // namespace
