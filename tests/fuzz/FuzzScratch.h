#pragma once
// Where a fuzz entry that must read by path keeps its one scratch file:
// memory-backed /dev/shm when there is one (a file per input would
// otherwise cost a disk write each time), else /tmp.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

inline std::string FuzzScratchFolder() { return access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp"; }

// This process's scratch file for one topic, removed when the process ends.
// Call it once and keep the result.
inline std::string FuzzScratchPath(const char* topic) {
    static std::string* removeAtExit[4];
    static int count = 0;
    std::string path = FuzzScratchFolder() + "/velmaro-fuzz-" + topic + "-" + std::to_string(getpid());
    if (count < 4) {
        removeAtExit[count++] = new std::string(path);
        if (count == 1)
            std::atexit([] {
                for (int i = 0; i < count; ++i) std::remove(removeAtExit[i]->c_str());
            });
    }
    return path;
}
