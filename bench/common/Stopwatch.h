#pragma once
// Wall-clock timing of one job, for programs that time whole runs, and the
// processor time of the process, which other work on a busy machine
// disturbs far less.
#include <chrono>
#include <ctime>

namespace bench {

class Stopwatch {
public:
    Stopwatch() : start_(std::chrono::steady_clock::now()) {}
    void Restart() { start_ = std::chrono::steady_clock::now(); }
    double Seconds() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    std::chrono::steady_clock::time_point start_;
};

// Processor seconds the process spent since construction (std::clock: the
// process's CPU time on POSIX systems, elapsed time on Windows).
class CpuStopwatch {
public:
    CpuStopwatch() : start_(std::clock()) {}
    double Seconds() const { return static_cast<double>(std::clock() - start_) / CLOCKS_PER_SEC; }

private:
    std::clock_t start_;
};

}  // namespace bench
