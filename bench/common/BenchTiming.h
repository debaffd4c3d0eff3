#pragma once
// The one include of every benchmark program. Benchmarks are written against
// the Google Benchmark API; where that library is absent (the Windows
// builds) MiniBenchmark.h supplies the subset listed there.
#if defined(VELMARO_GOOGLE_BENCHMARK)
#include <benchmark/benchmark.h>
#else
#include "bench/common/MiniBenchmark.h"
#endif

#include "bench/common/Stopwatch.h"
