// Load speed of the two database files: the whole load as the viewer runs it,
// the counting pass alone, and a cat-like read of the same file as the floor
// (the target: a load takes at most 8 times as long as that read).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "benchdb.h"
#include "data/dbfile.h"
#include "data/tables.h"

namespace velmora {
namespace {

constexpr const char* kMobFile = "mob_db.txt";
constexpr const char* kItemFile = "item_db.txt";

// An open file descriptor, closed when it goes.
class Fd {
  public:
    Fd(const std::string& path, int flags) : fd_(::open(path.c_str(), flags | O_CLOEXEC)) {
        if (fd_ < 0) {
            throw std::runtime_error("cannot open " + path);
        }
    }
    ~Fd() { ::close(fd_); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

// What `cat path > /dev/null` does: 128 KiB reads, each written out.
void catfile(const std::string& path) {
    static std::vector<char> block(std::size_t{128} << 10);
    const Fd in(path, O_RDONLY);
    const Fd out("/dev/null", O_WRONLY);
    ssize_t n = 0;
    while ((n = ::read(in.get(), block.data(), block.size())) > 0) {
        if (::write(out.get(), block.data(), static_cast<std::size_t>(n)) != n) {
            throw std::runtime_error("write to /dev/null failed");
        }
    }
    if (n < 0) {
        throw std::runtime_error("read failed: " + path);
    }
}

// CPU seconds of this thread, kernel time included: unlike the wall clock it
// does not count the time other programs hold the cores.
double cpuseconds() {
    timespec ts{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The best of a few warm cat-like reads of path, in CPU seconds.
double catseconds(const std::string& path) {
    catfile(path);  // warms the file and the buffer
    double best = 0;
    for (int i = 0; i < 5; ++i) {
        const double start = cpuseconds();
        catfile(path);
        const double t = cpuseconds() - start;
        best = i == 0 || t < best ? t : best;
    }
    return best;
}

// Bytes per second (and decimal megabytes per second, "MB") of a benchmark that reads the whole
// file once per iteration.
void setbytes(benchmark::State& state, const std::string& path) {
    const auto bytes = std::filesystem::file_size(path);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(bytes));
    state.counters["MB"] = benchmark::Counter(static_cast<double>(bytes) / 1e6,
                                              benchmark::Counter::kIsIterationInvariantRate);
}

// Rows per second ("rows"), the row count and the bytes per second of a benchmark that handles rows
// rows of path per iteration.
void setrates(benchmark::State& state, std::size_t rows, const std::string& path) {
    setbytes(state, path);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(rows));
    state.counters["n_rows"] = static_cast<double>(rows);
    state.counters["rows"] = benchmark::Counter(static_cast<double>(rows),
                                                benchmark::Counter::kIsIterationInvariantRate);
}

// Runs body once per iteration and adds x_cat: its mean CPU time over that of
// a warm cat-like read of path, measured just before in the same run.
template <class Body>
void runvscat(benchmark::State& state, const std::string& path, Body body) {
    const double cat = catseconds(path);
    const double start = cpuseconds();
    for (auto _ : state) {
        body();
    }
    const double each = (cpuseconds() - start) / static_cast<double>(state.iterations());
    state.counters["x_cat"] = each / cat;
}

// The picker entries of the rows, in the order given.
template <class Table>
std::vector<std::string> entries(const Table& table, const std::vector<std::size_t>& order) {
    std::vector<std::string> texts;
    texts.reserve(order.size());
    for (const std::size_t row : order) {
        texts.push_back(pickerentry(table[row].name2, table[row].id));
    }
    return texts;
}

// The monster load of the viewer: count, fill, picker entries in picker order.
void BM_MonsterLoad(benchmark::State& state) {
    const std::string db = benchdbpath();
    std::size_t rows = 0;
    runvscat(state, dbfilepath(db, kMobFile), [&] {
        MobTable mobs;
        monstaload(db, mobs);
        const auto picker = entries(mobs, monsterpicker(mobs));
        benchmark::DoNotOptimize(picker.data());
        rows = mobs.size();
    });
    setrates(state, rows, dbfilepath(db, kMobFile));
}

// The item refresh of the viewer: count, fill, the unfiltered picker in file
// order (its rows; a list view over a model formats only the visible entries).
void BM_ItemLoad(benchmark::State& state) {
    const std::string db = benchdbpath();
    std::size_t rows = 0;
    runvscat(state, dbfilepath(db, kItemFile), [&] {
        ItemTable items;
        itemload(db, items);
        const auto picker = itempicker(items, ItemFilter{}, ItemOrder::Database);
        benchmark::DoNotOptimize(picker.data());
        rows = items.size();
    });
    setrates(state, rows, dbfilepath(db, kItemFile));
}

// The counting pass alone, which every load runs first.
void BM_CountRows(benchmark::State& state, const char* file) {
    const std::string db = benchdbpath();
    std::size_t rows = 0;
    runvscat(state, dbfilepath(db, file), [&] {
        rows = countrows(db, file);
        benchmark::DoNotOptimize(rows);
    });
    setrates(state, rows, dbfilepath(db, file));
}

// The picker steps alone, on a table loaded before, with every entry text
// made: where a load's time goes beyond reading (load = count + fill + picker).
void BM_MonsterPicker(benchmark::State& state) {
    MobTable mobs;
    monstaload(benchdbpath(), mobs);
    for (auto _ : state) {
        const auto picker = entries(mobs, monsterpicker(mobs));
        benchmark::DoNotOptimize(picker.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(mobs.size()));
}

void BM_ItemPicker(benchmark::State& state, ItemOrder order) {
    ItemTable items;
    itemload(benchdbpath(), items);
    for (auto _ : state) {
        const auto picker = entries(items, itempicker(items, ItemFilter{}, order));
        benchmark::DoNotOptimize(picker.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(items.size()));
}

// The floor: the file read as `cat FILE > /dev/null` reads it.
void BM_Cat(benchmark::State& state, const char* file) {
    const std::string path = dbfilepath(benchdbpath(), file);
    for (auto _ : state) {
        catfile(path);
    }
    setbytes(state, path);
}

// Times in ms; rates per CPU second, so other programs on the machine do not skew them.
BENCHMARK_CAPTURE(BM_Cat, mob_db, kMobFile)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CountRows, mob_db, kMobFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MonsterLoad)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Cat, item_db, kItemFile)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CountRows, item_db, kItemFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ItemLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MonsterPicker)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ItemPicker, database, ItemOrder::Database)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ItemPicker, alphabetical, ItemOrder::Alphabetical)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
    return velmora::benchmain(argc, argv);
}
