#pragma once
// Sound files for tests.
#include <cstdint>
#include <string>

namespace testsupport {

// A PCM wave file of dataBytes bytes of silence.
void WriteWave(const std::string& path, int rate, int channels, int bits, uint32_t dataBytes);

}  // namespace testsupport
