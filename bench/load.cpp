// Load speed of the two database files: the whole load as the viewer runs it,
// the counting pass alone, and a cat-like read of the same file as the floor
// (the target: a load takes at most 8 times as long as that read).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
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

constexpr const char* kMonsterFile = "mob_db.txt";
constexpr const char* kItemFile = "item_db.txt";

// Bytes per second (and decimal megabytes per second, "MB") of a benchmark that reads the whole
// file once per iteration.
void setBytes(benchmark::State& state, const std::string& path) {
    const auto bytes = std::filesystem::file_size(path);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(bytes));
    state.counters["MB"] = benchmark::Counter(static_cast<double>(bytes) / 1e6,
                                              benchmark::Counter::kIsIterationInvariantRate);
}

// Rows per second ("rows"), the row count and the bytes per second of a benchmark that handles rows
// rows of path per iteration.
void setRates(benchmark::State& state, std::size_t rows, const std::string& path) {
    setBytes(state, path);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(rows));
    state.counters["n_rows"] = static_cast<double>(rows);
    state.counters["rows"] = benchmark::Counter(static_cast<double>(rows),
                                                benchmark::Counter::kIsIterationInvariantRate);
}

// The picker entries of the rows, in the order given.
template <class Table>
std::vector<std::string> entries(const Table& table, const std::vector<std::size_t>& order) {
    std::vector<std::string> texts;
    texts.reserve(order.size());
    for (const std::size_t row : order) {
        texts.push_back(pickerEntry(table[row].name2(), table[row].id));
    }
    return texts;
}

// Runs load(db), which handles file of the benchmark database and returns what
// it loaded, once per iteration, against the cat floor, with rates.
template <class Load>
void runLoad(benchmark::State& state, const char* file, Load load) {
    const std::string db = benchDatabaseFolder();
    const std::string path = databaseFilePath(db, file);
    std::size_t rows = 0;
    runVersusCat(state, {path}, [&] {
        auto loaded = load(db);
        rows = loaded.size();
        return loaded;
    });
    setRates(state, rows, path);
}

// A loaded table with its picker rows.
template <class Table>
struct Loaded {
    Table table;
    std::vector<std::size_t> picker;
    std::size_t size() const { return table.size(); }
};

// The first monster load of the viewer: count, fill, the picker's rows in
// picker order (a list view over a model formats only the visible entries).
void BM_MonsterLoad(benchmark::State& state) {
    runLoad(state, kMonsterFile, [](const std::string& db) {
        Loaded<MonsterTable> loaded;
        loadMonsters(db, loaded.table);
        loaded.picker = monsterPickerRows(loaded.table);
        return loaded;
    });
}

// The first item load of the viewer: count, fill, the unfiltered picker's rows
// in file order.
void BM_ItemLoad(benchmark::State& state) {
    runLoad(state, kItemFile, [](const std::string& db) {
        Loaded<ItemTable> loaded;
        loadItems(db, loaded.table);
        loaded.picker = itemPickerRows(loaded.table, ItemFilter{}, ItemOrder::Database);
        return loaded;
    });
}

// A refresh of the item picker ("Refresh", a filter change): the same load
// into the table of the load before, whose memory it reuses.
void BM_ItemRefresh(benchmark::State& state) {
    struct Refreshed {
        std::vector<std::size_t> picker;
        std::size_t rows;
        std::size_t size() const { return rows; }
    };
    ItemTable items;
    loadItems(benchDatabaseFolder(), items);
    runLoad(state, kItemFile, [&items](const std::string& db) {
        loadItems(db, items);
        return Refreshed{itemPickerRows(items, ItemFilter{}, ItemOrder::Database), items.size()};
    });
}

// The counting pass alone, which every load runs first.
void BM_CountRows(benchmark::State& state, const char* file) {
    runLoad(state, file, [file](const std::string& db) {
        return std::vector<char>(countRows(db, file));  // a size to report
    });
}

// The picker steps alone, on a table loaded before, with every entry text
// made: where a load's time goes beyond reading (load = count + fill + picker).
void BM_MonsterPicker(benchmark::State& state) {
    MonsterTable monsters;
    loadMonsters(benchDatabaseFolder(), monsters);
    for (auto _ : state) {
        const auto picker = entries(monsters, monsterPickerRows(monsters));
        benchmark::DoNotOptimize(picker.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(monsters.size()));
}

void BM_ItemPicker(benchmark::State& state, ItemOrder order) {
    ItemTable items;
    loadItems(benchDatabaseFolder(), items);
    for (auto _ : state) {
        const auto picker = entries(items, itemPickerRows(items, ItemFilter{}, order));
        benchmark::DoNotOptimize(picker.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(items.size()));
}

// The floor: the file read as `cat FILE > /dev/null` reads it.
void BM_Cat(benchmark::State& state, const char* file) {
    const std::string path = databaseFilePath(benchDatabaseFolder(), file);
    for (auto _ : state) {
        catFile(path);
    }
    setBytes(state, path);
}

// Wall times and rates, as the user waits for them; the CPU column counts
// every thread of the process, for loaders that read with more than one.
void configure(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
}

// The same for the loads, timed by runVersusCat.
void configureLoad(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->UseManualTime()->MeasureProcessCPUTime();
}

BENCHMARK_CAPTURE(BM_Cat, mob_db, kMonsterFile)->Apply(configure);
BENCHMARK_CAPTURE(BM_CountRows, mob_db, kMonsterFile)->Apply(configureLoad);
BENCHMARK(BM_MonsterLoad)->Apply(configureLoad);
BENCHMARK_CAPTURE(BM_Cat, item_db, kItemFile)->Apply(configure);
BENCHMARK_CAPTURE(BM_CountRows, item_db, kItemFile)->Apply(configureLoad);
BENCHMARK(BM_ItemLoad)->Apply(configureLoad);
BENCHMARK(BM_ItemRefresh)->Apply(configureLoad);
BENCHMARK(BM_MonsterPicker)->Apply(configure);
BENCHMARK_CAPTURE(BM_ItemPicker, database, ItemOrder::Database)->Apply(configure);
BENCHMARK_CAPTURE(BM_ItemPicker, alphabetical, ItemOrder::Alphabetical)->Apply(configure);

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
    return velmora::benchMain(argc, argv);
}
