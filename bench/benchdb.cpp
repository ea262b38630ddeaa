/*
 * Shared helpers for the benchmark binaries: they find the database folder, run the registered
 * benchmarks only when its files are there, time an in-process cat-like read, and spawn programs
 * with stdout sent to /dev/null. now and since give paired wall and process-CPU deltas, and every
 * timing here is built from them. catSeconds and bestSeconds run once untimed to warm up, then
 * keep the best of five timed runs. runVersusProgram runs a yardstick program and the measured
 * program back to back in each iteration and reports the ratio of their totals.
 */
#include "benchdb.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <stdexcept>

#include <cstdio>
#include <cstdlib>

#include "data/folder.h"

namespace velmora {

std::string benchDatabaseFolder() {
    const char* env = std::getenv("VELMORA_BENCH_DB");
    // An empty variable counts as unset, so path is never empty and back() is valid; "db" becomes
    // "db/".
    std::string path = env != nullptr && *env != '\0' ? env : "build/benchdb";
    if (path.back() != '/') {
        path += '/';
    }
    return path;
}

int benchMain(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Bad flags fail the binary before the database is even looked at.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    const std::string db = benchDatabaseFolder();
    // A missing database returns 0 so that a build running every benchmark binary treats it as
    // skipped, not failed.
    if (!databaseFilesPresent(db)) {
        std::fprintf(stderr,
                     "%s: skipped: no mob_db.txt and item_db.txt in %s (set VELMORA_BENCH_DB, "
                     "or make one with tools/gen-db --monsters 100000 --items 1000000 --out %s)\n",
                     argv[0], db.c_str(), db.c_str());
        return 0;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

namespace {

// An open file descriptor, closed when it goes.
class FileDescriptor {
  public:
    FileDescriptor(const std::string& path, int flags)
        : fd_(::open(path.c_str(), flags | O_CLOEXEC)) {
        if (fd_ < 0) {
            throw std::runtime_error("cannot open " + path);
        }
    }
    ~FileDescriptor() { ::close(fd_); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

}  // namespace

void catFile(const std::string& path) {
    // One 128 KiB buffer (131072 bytes), allocated on the first call only, so timed calls never
    // allocate it.
    static std::vector<char> block(std::size_t{128} << 10);
    const FileDescriptor in(path, O_RDONLY);
    const FileDescriptor out("/dev/null", O_WRONLY);
    ssize_t n = 0;
    while ((n = ::read(in.get(), block.data(), block.size())) > 0) {
        // A short write is treated as a failure, like an error.
        if (::write(out.get(), block.data(), static_cast<std::size_t>(n)) != n) {
            throw std::runtime_error("write to /dev/null failed");
        }
    }
    // The loop stops on 0 at end of file or on a negative read; only the second throws.
    if (n < 0) {
        throw std::runtime_error("read failed: " + path);
    }
}

Moment now() {
    timespec ts{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    const auto wall = std::chrono::steady_clock::now().time_since_epoch();
    return {std::chrono::duration<double>(wall).count(),
            static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9};
}

Moment since(const Moment& start) {
    const Moment end = now();
    return {end.wall - start.wall, end.cpu - start.cpu};
}

Moment catSeconds(const std::vector<std::string>& paths) {
    const auto catAll = [&] {
        for (const auto& path : paths) {
            catFile(path);
        }
    };
    catAll();  // warms the files and the buffer
    // 1e9 seconds starts above any real run; wall and CPU minima are kept apart, so they may come
    // from different passes.
    Moment best{1e9, 1e9};
    for (int i = 0; i < 5; ++i) {
        const Moment start = now();
        catAll();
        const Moment t = since(start);
        best = {std::min(best.wall, t.wall), std::min(best.cpu, t.cpu)};
    }
    return best;
}

int runProgram(const std::vector<std::string>& argv, long* peakKilobytes) {
    std::vector<char*> args;
    for (const auto& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only stdout is redirected; stderr still reaches the terminal.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // posix_spawnp searches PATH for args[0] and reports failure by its return value, not errno.
    const int failed = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    // A child killed by a signal also yields -1; usage holds only this child's resources.
    if (failed != 0 || ::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status)) {
        return -1;
    }
    if (peakKilobytes != nullptr) {
        *peakKilobytes = usage.ru_maxrss;
    }
    return WEXITSTATUS(status);
}

namespace {

// The wall seconds of one run of a program, or a negative value when its exit
// status is not in 0..worstExit.
double runSeconds(const std::vector<std::string>& argv, int worstExit) {
    const Moment start = now();
    const int status = runProgram(argv);
    return status >= 0 && status <= worstExit ? since(start).wall : -1;
}

}  // namespace

void runVersusProgram(benchmark::State& state, const std::vector<std::string>& yardstick,
                      const std::vector<std::string>& measured, const char* counter,
                      int worstExit) {
    double yardstickTotal = 0;
    double measuredTotal = 0;
    for (auto _ : state) {
        // The yardstick may only exit 0, while measured may exit up to worstExit.
        const double before = runSeconds(yardstick, 0);
        const double took = runSeconds(measured, worstExit);
        if (before < 0 || took < 0) {
            state.SkipWithError("a program failed");
            break;
        }
        state.SetIterationTime(took);
        yardstickTotal += before;
        measuredTotal += took;
    }
    // Measured totals of 6 s against yardstick totals of 4 s give 1.5.
    state.counters[counter] = measuredTotal / yardstickTotal;
}

double bestSeconds(const std::vector<std::string>& argv) {
    // The warm-up's exit status is ignored; only the five timed runs must exit 0.
    runProgram(argv);  // warms the files
    double best = 1e9;
    for (int i = 0; i < 5; ++i) {
        const Moment start = now();
        if (runProgram(argv) != 0) {
            throw std::runtime_error(argv.front() + " failed");
        }
        best = std::min(best, since(start).wall);
    }
    return best;
}

double catCommandSeconds(const std::vector<std::string>& paths) {
    std::vector<std::string> argv = {"cat"};
    argv.insert(argv.end(), paths.begin(), paths.end());
    return bestSeconds(argv);
}

}  // namespace velmora
