#pragma once
// Where a fuzz entry that must read by path keeps its one scratch file:
// memory-backed /dev/shm when there is one (a file per input would
// otherwise cost a disk write each time), else /tmp.
#include <unistd.h>

#include <string>

inline std::string FuzzScratchFolder() { return access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp"; }
