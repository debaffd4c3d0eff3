#include "engine/StreamUtil.h"

#include <sys/stat.h>

#include <climits>

long StreamFileSize(FILE* stream) {
    if (!stream) return -1;
    struct stat info;
    if (fstat(fileno(stream), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
    if (info.st_size > LONG_MAX) return LONG_MAX;
    return static_cast<long>(info.st_size);
}

long StreamBytesLeft(FILE* stream) {
    long size = StreamFileSize(stream);
    long position = size < 0 ? -1 : std::ftell(stream);
    if (size < 0 || position < 0) return -1;
    return size > position ? size - position : 0;
}

bool SkipStreamBytes(FILE* stream, uint32_t n) {
    long left = StreamBytesLeft(stream);
    if (left >= 0) {
        if (static_cast<unsigned long>(left) < n) {
            std::fseek(stream, 0, SEEK_END);
            std::fgetc(stream);  // sets the end-of-file indicator
            return false;
        }
        return std::fseek(stream, static_cast<long>(n), SEEK_CUR) == 0;
    }
    for (uint32_t i = 0; i < n; ++i) {
        if (std::fgetc(stream) == EOF) return false;
    }
    return true;
}

bool ReadStreamBytes(FILE* stream, void* bytes, size_t n) { return std::fread(bytes, 1, n, stream) == n; }

int32_t DataChunkSamples(FILE* stream, uint32_t bytes, int size) {
    if (size <= 0) return 0;
    long left = StreamBytesLeft(stream);
    if (left >= 0 && static_cast<unsigned long>(left) < bytes) bytes = static_cast<uint32_t>(left);
    uint32_t samples = bytes / static_cast<uint32_t>(size);
    return samples > INT32_MAX ? INT32_MAX : static_cast<int32_t>(samples);
}
