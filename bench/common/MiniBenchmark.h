/*
 * Runs small functions many times over and prints their time per pass. BENCHMARK adds a Benchmark
 * to the registry during static initialisation; BENCHMARK_MAIN then walks the registry, applies
 * the filter and calls each function with growing iteration counts until one run lasts long enough
 * to report. A State carries the count and arguments into the function, and the measured time,
 * totals and label back out. Its range-for loop starts and stops the clock, so setup before the
 * loop and cleanup after it are not timed.
 */
#pragma once
// A small stand-in for Google Benchmark where that library is not available.
// Supported: BENCHMARK(fn) with ->Arg(n), ->Args({..}), ->Unit(unit),
// ->Iterations(n), ->MinTime(s), ->UseRealTime(); BENCHMARK_MAIN();
// benchmark::State with `for (auto _ : state)`, range(i), iterations(),
// PauseTiming/ResumeTiming, SetItemsProcessed, SetBytesProcessed, SetLabel;
// DoNotOptimize and ClobberMemory; the --benchmark_filter=<text> option
// (a plain substring, not a regular expression).
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace benchmark {

// The values index kUnits and kScale in Report, so all three must keep the same order.
enum TimeUnit { kNanosecond, kMicrosecond, kMillisecond, kSecond };

template <class T>
inline void DoNotOptimize(T const& value) {
    // The empty instruction takes the value as an input, so the compiler has to produce it; the
    // memory clobber keeps it from dropping or moving stores across this point.
    asm volatile("" : : "r,m"(value) : "memory");
}
inline void ClobberMemory() { asm volatile("" : : : "memory"); }

class State {
public:
    State(int64_t iterations, std::vector<int64_t> args) : max_(iterations), args_(std::move(args)) {}

    // Non-trivial, so that an unused loop variable draws no warning.
    struct Value {
        Value() {}
        ~Value() {}
    };
    class Iterator {
    public:
        Iterator(State* state, int64_t left) : state_(state), left_(left) {}
        Value operator*() const { return Value(); }
        Iterator& operator++() {
            --left_;
            return *this;
        }
        // The operand is ignored: the count alone ends the loop. The last comparison also stops
        // the clock, so a loop left early by break loses the time since the last start.
        bool operator!=(const Iterator&) {
            if (left_ > 0) return true;
            state_->Stop();
            return false;
        }

    private:
        State* state_;
        int64_t left_;
    };
    Iterator begin() {
        Start();
        return Iterator(this, max_);
    }
    Iterator end() { return Iterator(this, 0); }

    // An argument that was not given reads as 0.
    int64_t range(std::size_t i = 0) const { return i < args_.size() ? args_[i] : 0; }
    int64_t iterations() const { return max_; }
    // Banks the time since the clock last started. ResumeTiming must follow before the next pause
    // or the loop's end, or the same span is added twice.
    void PauseTiming() { elapsed_ += Now() - started_; }
    void ResumeTiming() { started_ = Now(); }
    void SetItemsProcessed(int64_t items) { items_ = items; }
    void SetBytesProcessed(int64_t bytes) { bytes_ = bytes; }
    void SetLabel(const std::string& label) { label_ = label; }

    double seconds() const { return elapsed_; }
    int64_t items() const { return items_; }
    int64_t bytes() const { return bytes_; }
    const std::string& label() const { return label_; }

private:
    static double Now() {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    void Start() {
        elapsed_ = 0;
        started_ = Now();
    }
    void Stop() { elapsed_ += Now() - started_; }

    int64_t max_;
    std::vector<int64_t> args_;
    double started_ = 0, elapsed_ = 0;
    int64_t items_ = 0, bytes_ = 0;
    std::string label_;
};

namespace internal {

typedef void (*Function)(State&);

class Benchmark {
public:
    Benchmark(const char* name, Function fn) : name_(name), fn_(fn) {}
    Benchmark* Arg(int64_t a) {
        argSets_.push_back({a});
        return this;
    }
    Benchmark* Args(std::initializer_list<int64_t> a) {
        argSets_.push_back(std::vector<int64_t>(a));
        return this;
    }
    Benchmark* Unit(TimeUnit unit) {
        unit_ = unit;
        return this;
    }
    Benchmark* Iterations(int64_t n) {
        iterations_ = n;
        return this;
    }
    Benchmark* MinTime(double seconds) {
        minTime_ = seconds;
        return this;
    }
    // Changes nothing, since State already measures with the wall clock.
    Benchmark* UseRealTime() { return this; }

    void RunAll(const char* filter) const {
        std::vector<std::vector<int64_t>> sets = argSets_;
        if (sets.empty()) sets.push_back({});
        for (const std::vector<int64_t>& args : sets) {
            std::string name = name_;
            // The arguments become part of the name, as in BM_Reverb/10, and the filter sees that
            // full text.
            for (int64_t a : args) name += "/" + std::to_string(a);
            if (filter && !std::strstr(name.c_str(), filter)) continue;
            RunOne(name, args);
        }
    }

private:
    void RunOne(const std::string& name, const std::vector<int64_t>& args) const {
        // A fixed count is run once and reported. Otherwise n grows from 1: with 0.5 s wanted and
        // 1 ms per pass, the runs are 1, 10, 100 and then about 700 passes, as 0.7 s / 0.1 s gives
        // 7.
        int64_t n = iterations_ > 0 ? iterations_ : 1;
        for (;;) {
            // Each attempt gets a fresh State and calls the whole function again, so only the last
            // run's totals are reported.
            State state(n, args);
            fn_(state);
            const double t = state.seconds();
            if (iterations_ > 0 || t >= minTime_ || n >= 1000000000) {
                Report(name, state, n);
                return;
            }
            // Aim past the minimum time in one more run, as Google Benchmark does.
            double scale = t > 0 ? (minTime_ * 1.4) / t : 10.0;
            if (scale > 10.0) scale = 10.0;
            // At least doubling guarantees progress: from n = 1 a scale of 1.5 would truncate back
            // to 1 and repeat forever.
            if (scale < 2.0) scale = 2.0;
            n = static_cast<int64_t>(static_cast<double>(n) * scale);
        }
    }

    void Report(const std::string& name, const State& state, int64_t n) const {
        static const char* const kUnits[] = {"ns", "us", "ms", "s"};
        static const double kScale[] = {1e9, 1e6, 1e3, 1.0};
        const double per = state.seconds() / static_cast<double>(n) * kScale[unit_];
        std::printf("%-48s %12.3f %-2s %10lld", name.c_str(), per, kUnits[unit_], static_cast<long long>(n));
        // Rates divide by the time of the whole run, so a benchmark must set totals over all
        // iterations. Items count in millions, bytes in units of 1,048,576.
        if (state.items() > 0 && state.seconds() > 0) {
            std::printf("  items_per_second=%.4gM/s", static_cast<double>(state.items()) / state.seconds() / 1e6);
        }
        if (state.bytes() > 0 && state.seconds() > 0) {
            std::printf("  bytes_per_second=%.4gM/s", static_cast<double>(state.bytes()) / state.seconds() / 1048576.0);
        }
        if (!state.label().empty()) std::printf("  %s", state.label().c_str());
        std::printf("\n");
    }

    std::string name_;
    Function fn_;
    std::vector<std::vector<int64_t>> argSets_;
    TimeUnit unit_ = kNanosecond;
    int64_t iterations_ = 0;
    double minTime_ = 0.5;
};

inline std::vector<Benchmark*>& Registry() {
    // Built on first use, so registrations from static initialisers work whatever order they run
    // in.
    static std::vector<Benchmark*> list;
    return list;
}

inline Benchmark* Register(const char* name, Function fn) {
    // The list holds pointers, so its growth never moves a Benchmark that a chained call is still
    // setting up. The objects live until the process ends.
    Registry().push_back(new Benchmark(name, fn));
    return Registry().back();
}

inline int RunAll(int argc, char** argv) {
    const char* filter = nullptr;
    const char* kFilter = "--benchmark_filter=";
    for (int i = 1; i < argc; ++i) {
        // Other arguments are ignored; a repeated filter replaces the earlier one.
        if (std::strncmp(argv[i], kFilter, std::strlen(kFilter)) == 0) filter = argv[i] + std::strlen(kFilter);
    }
    std::printf("%-48s %15s %10s\n", "Benchmark", "Time", "Iterations");
    for (const Benchmark* b : Registry()) b->RunAll(filter);
    return 0;
}

}  // namespace internal
}  // namespace benchmark

// The second level lets __LINE__ expand to its number before ## joins it to the name.
#define VELMARO_BENCH_CAT2(a, b) a##b
#define VELMARO_BENCH_CAT(a, b) VELMARO_BENCH_CAT2(a, b)
// The expansion ends in the Register call, so ->Arg(10) and the like can follow it; each setter
// returns the same pointer, which initialises the variable.
#define BENCHMARK(fn)                                                                         \
    static ::benchmark::internal::Benchmark* VELMARO_BENCH_CAT(velmaroBench_, __LINE__) \
        [[maybe_unused]] = ::benchmark::internal::Register(#fn, fn)
#define BENCHMARK_MAIN() \
    int main(int argc, char** argv) { return ::benchmark::internal::RunAll(argc, argv); }
