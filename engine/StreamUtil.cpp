#include "engine/StreamUtil.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <map>
#include <mutex>

#include "common/Saturate.h"

namespace {

const size_t kSampleBufferBytes = 64 * 1024;

// The buffers given to open streams. Never destroyed: streams still open at
// exit are flushed after static destructors run, and need their buffers.
struct StreamBuffers {
    std::mutex lock;
    std::map<FILE*, char*> byStream;
};

StreamBuffers& Buffers() {
    static StreamBuffers* buffers = new StreamBuffers;
    return *buffers;
}

// Takes the stream's buffer out of the table; null when it has none.
char* TakeBuffer(StreamBuffers& buffers, FILE* stream) {
    auto found = buffers.byStream.find(stream);
    if (found == buffers.byStream.end()) return nullptr;
    char* buffer = found->second;
    buffers.byStream.erase(found);
    return buffer;
}

}  // namespace

FILE* WithSampleBuffer(FILE* stream) {
    if (!stream) return stream;
    char* buffer = static_cast<char*>(std::malloc(kSampleBufferBytes));
    // Without memory, or if stdio refuses, the stream keeps its own buffer.
    if (!buffer || std::setvbuf(stream, buffer, _IOFBF, kSampleBufferBytes) != 0) {
        std::free(buffer);
        return stream;
    }
    StreamBuffers& buffers = Buffers();
    std::lock_guard<std::mutex> hold(buffers.lock);
    // An entry left for this address belongs to a stream closed with plain
    // fclose, so its buffer is no longer in use.
    std::free(TakeBuffer(buffers, stream));
    buffers.byStream[stream] = buffer;
    return stream;
}

bool CloseStream(FILE* stream) {
    if (!stream) return false;
    char* buffer = nullptr;
    {
        StreamBuffers& buffers = Buffers();
        std::lock_guard<std::mutex> hold(buffers.lock);
        buffer = TakeBuffer(buffers, stream);
    }
    // The buffer is freed only once fclose has flushed it.
    const bool clean = std::fclose(stream) == 0;
    std::free(buffer);
    return clean;
}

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
    return ClampToInt32(samples);
}
