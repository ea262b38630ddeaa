#pragma once
// What every benchmark binary shares: where the benchmark database lives, the
// main that skips cleanly when it is not there, and the cat floor that load
// times are set against.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace velmora {

// The folder named by VELMORA_BENCH_DB (default "build/benchdb", relative to
// the current folder), always ending with "/".
std::string benchDatabaseFolder();

// The main of a benchmark binary: runs the registered benchmarks, or prints why
// it skips them and returns 0 when the database files are missing.
int benchMain(int argc, char** argv);

// What `cat path > /dev/null` does: 128 KiB reads, each written out.
void catFile(const std::string& path);

// A moment on two clocks: the wall clock, and the CPU time of every thread of
// this process (kernel time included), which other programs on the cores do
// not inflate.
struct Moment {
    double wall = 0;
    double cpu = 0;
};
Moment now();
Moment since(const Moment& start);

// The best wall and CPU seconds of a few warm cat-like reads of the files,
// one after the other.
Moment catSeconds(const std::vector<std::string>& paths);

// Runs a program with its output sent to /dev/null and waits for it; returns
// its exit status, or -1 when it could not run. peakKilobytes, when given, gets the
// program's peak resident memory in KiB.
int runProgram(const std::vector<std::string>& argv, long* peakKilobytes = nullptr);

// The best wall seconds of a few warm runs of a program, its output sent to /dev/null.
double bestSeconds(const std::vector<std::string>& argv);

// Runs the program yardstick, then the program measured, once per iteration,
// their output sent to /dev/null, so that both meet the same load of the
// machine; the iteration's time is measured's, and counter gets measured's
// total time over yardstick's. measured may exit with a status up to
// worstExit, yardstick only with 0.
void runVersusProgram(benchmark::State& state, const std::vector<std::string>& yardstick,
                      const std::vector<std::string>& measured, const char* counter,
                      int worstExit = 0);

// The best wall seconds of a few runs of `cat paths... > /dev/null` itself.
double catCommandSeconds(const std::vector<std::string>& paths);

// Runs body once per iteration and adds its mean time over that of a warm
// cat-like read of the files, measured just before in the same run: x_cat on
// the wall clock, x_cat_cpu on CPU time; x_catcmd over `cat` itself, run after. What body returns
// (a loaded table) is freed after the timed span: a load is over when its table is ready, and the
// viewer never frees one while it runs. Benchmarks that use it set
// UseManualTime.
template <class Body>
void runVersusCat(benchmark::State& state, const std::vector<std::string>& paths, Body body) {
    const Moment cat = catSeconds(paths);
    Moment total;
    for (auto _ : state) {
        const Moment start = now();
        const auto loaded = body();
        const Moment took = since(start);
        state.SetIterationTime(took.wall);
        total.wall += took.wall;
        total.cpu += took.cpu;
        benchmark::DoNotOptimize(&loaded);
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["x_cat"] = total.wall / iterations / cat.wall;
    state.counters["x_cat_cpu"] = total.cpu / iterations / cat.cpu;
    state.counters["x_catcmd"] = total.wall / iterations / catCommandSeconds(paths);
}

}  // namespace velmora
