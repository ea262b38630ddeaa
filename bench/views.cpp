// The monster and item views on the benchmark database (the plain linear scans
// of the tables), `velmora-query item ID` end to end against cat over both
// files, `velmora-query find items TEXT` against `velmora-query items`, and
// each velmora-query command as a program against cat and awk, with its peak
// memory.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "benchdb.h"
#include "cli/query.h"
#include "data/dbfile.h"
#include "data/intconv.h"
#include "data/tables.h"
#include "views/itemview.h"
#include "views/monsterview.h"
#include "views/namesearch.h"

namespace velmora {
namespace {

// Both tables, loaded once for the view benchmarks.
struct Tables {
    MonsterTable monsters;
    ItemTable items;
};

const Tables& tables() {
    static const Tables t = [] {
        Tables loaded;
        loadMonsters(benchDatabaseFolder(), loaded.monsters);
        loadItems(benchDatabaseFolder(), loaded.items);
        return loaded;
    }();
    return t;
}

// The monster with the most drop slots in use: the costliest monster view.
const MonsterRecord& busiestMonster(const MonsterTable& monsters) {
    const auto slotsUsed = [](const MonsterRecord& m) {
        int n = m.mvp != 0 ? 3 : 0;
        for (const auto& slot : m.drops) {
            n += slot.rate != 0 ? 1 : 0;
        }
        return n;
    };
    const MonsterRecord* best = &monsters.front();
    for (const auto& m : monsters) {
        best = slotsUsed(m) > slotsUsed(*best) ? &m : best;
    }
    return *best;
}

void BM_MonsterView(benchmark::State& state) {
    const Tables& t = tables();
    const MonsterRecord& monster = busiestMonster(t.monsters);
    for (auto _ : state) {
        const auto lines = monsterLines(monster, 1, 1);
        const auto rows = monsterRows(monster, t.items, 1, ".");
        benchmark::DoNotOptimize(lines.data());
        benchmark::DoNotOptimize(rows.data());
    }
}

void BM_ItemView(benchmark::State& state) {
    const Tables& t = tables();
    const ItemRecord* item = findItem(t.items, busiestMonster(t.monsters).drops[0].itemId);
    if (item == nullptr) {
        state.SkipWithError("no item for the first drop of the busiest monster");
        return;
    }
    for (auto _ : state) {
        const auto lines = itemLines(*item, ".");
        const auto rows = itemRows(item->id, t.monsters, 1, ".");
        benchmark::DoNotOptimize(lines.data());
        benchmark::DoNotOptimize(rows.data());
    }
}

// The search by name over the whole item picker: folding the names once, as
// the window does when its search opens, and one search over them, as each
// keystroke runs (a letter most names hold).
void BM_NameIndexBuild(benchmark::State& state, ItemOrder order) {
    const Tables& t = tables();
    const auto rows = itemPickerRows(t.items, ItemFilter{}, order);
    for (auto _ : state) {
        const NameIndex index(t.items, rows);
        benchmark::DoNotOptimize(&index);
    }
}

void BM_NameIndexFind(benchmark::State& state, const char* text) {
    const Tables& t = tables();
    const NameIndex index(t.items, itemPickerRows(t.items, ItemFilter{}, ItemOrder::Alphabetical));
    const NameQuery query(text);
    std::size_t found = 0;
    for (auto _ : state) {
        found = index.find(query).size();
    }
    state.counters["found"] = static_cast<double>(found);
}

// Output that goes nowhere, as to /dev/null.
class NullBuffer : public std::streambuf {
  protected:
    int_type overflow(int_type c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// The ID a search finds last: that of the item file's last row.
std::string lastItemId() {
    return std::to_string(tables().items.back().id);
}

// velmora-query item ID: folder check, both loads, the search by ID over the
// item picker, the view.
void BM_QueryItem(benchmark::State& state) {
    const std::string db = benchDatabaseFolder();
    const std::string id = lastItemId();
    NullBuffer nowhere;
    std::ostream out(&nowhere);
    const std::vector<const char*> argv = {"velmora-query", "--db", db.c_str(), "item", id.c_str()};
    int code = 0;
    runVersusCat(state, {databaseFilePath(db, "mob_db.txt"), databaseFilePath(db, "item_db.txt")},
                 [&] {
                     code = runQuery(static_cast<int>(argv.size()), argv.data(), out, out);
                     return code;
                 });
    if (code != kExitOk) {
        state.SkipWithError("velmora-query failed");
    }
}

// The ID of the first or the last data row of a file, read without loading
// it: the process that starts a program lends it its own peak memory.
std::string rowId(const std::string& path, bool last) {
    std::ifstream in(path);
    std::string line;
    std::string id;
    while (std::getline(in, line)) {
        const std::string first = line.substr(0, line.find(','));
        if (const auto value = tryToInt32(first); value && *value != 0) {
            id = first;
            if (!last) {
                break;
            }
        }
    }
    return id;
}

// A command of the velmora-query program as a user or a script runs it,
// against two peers over both files run the same way in the same run: `cat`
// (x_catcmd) and `awk -F, 'END{print NR}'` (x_awk), a program that only splits
// lines. peak_x_files: the command's peak resident memory over the two files'
// size. A program started by a process counts that process's peak memory as
// its own (the kernel keeps it over the exec), shown as floor_x_files: run
// these benchmarks alone (--benchmark_filter=BM_QueryCommand) for a floor of
// a few MB.
void BM_QueryCommand(benchmark::State& state, std::vector<std::string> args) {
    const std::string db = benchDatabaseFolder();
    const std::vector<std::string> files = {databaseFilePath(db, "mob_db.txt"),
                                            databaseFilePath(db, "item_db.txt")};
    for (std::string& arg : args) {
        if (arg == "LASTID") {
            arg = rowId(files[1], true);
        } else if (arg == "FIRSTMONSTER") {
            arg = rowId(files[0], false);
        }
    }
    std::vector<std::string> argv = {VELMORA_QUERY_PATH, "--db", db};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> awk = {"awk", "-F,", "END{print NR}"};
    awk.insert(awk.end(), files.begin(), files.end());
    const double cat = catCommandSeconds(files);
    const double awkSeconds = bestSeconds(awk);
    double total = 0;
    long peakKilobytes = 0;
    for (auto _ : state) {
        const Moment start = now();
        long kilobytes = 0;
        if (runProgram(argv, &kilobytes) != kExitOk) {
            state.SkipWithError("velmora-query failed");
            break;
        }
        const double took = since(start).wall;
        state.SetIterationTime(took);
        total += took;
        peakKilobytes = std::max(peakKilobytes, kilobytes);
    }
    const double mean = total / static_cast<double>(state.iterations());
    double fileBytes = 0;
    for (const auto& file : files) {
        fileBytes += static_cast<double>(std::filesystem::file_size(file));
    }
    state.counters["x_catcmd"] = mean / cat;
    state.counters["x_awk"] = mean / awkSeconds;
    state.counters["peak_x_files"] = static_cast<double>(peakKilobytes) * 1024 / fileBytes;
    rusage self{};
    ::getrusage(RUSAGE_SELF, &self);
    state.counters["floor_x_files"] = static_cast<double>(self.ru_maxrss) * 1024 / fileBytes;
}

// velmora-query find items TEXT as a program, against velmora-query items on
// the same database run right before it in each iteration, so that both meet
// the same load of the machine (x_items; target: at most 1.1).
void BM_QueryFindItemsCommand(benchmark::State& state, const char* text) {
    const std::string db = benchDatabaseFolder();
    runVersusProgram(state, {VELMORA_QUERY_PATH, "--db", db, "items"},
                     {VELMORA_QUERY_PATH, "--db", db, "find", "items", text}, "x_items");
}

BENCHMARK(BM_MonsterView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ItemView)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NameIndexBuild, database, ItemOrder::Database)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NameIndexBuild, alphabetical, ItemOrder::Alphabetical)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NameIndexFind, letter, "e")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NameIndexFind, word, "sporeclaw")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueryItem)->Unit(benchmark::kMillisecond)->UseManualTime();
// A letter most names hold (most of the list printed), and a word.
BENCHMARK_CAPTURE(BM_QueryFindItemsCommand, letter, "e")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_QueryFindItemsCommand, word, "sporeclaw")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
void configureCommand(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
}
BENCHMARK_CAPTURE(BM_QueryCommand, item, {"item", "LASTID"})->Apply(configureCommand);
BENCHMARK_CAPTURE(BM_QueryCommand, items, {"items"})->Apply(configureCommand);
BENCHMARK_CAPTURE(BM_QueryCommand, items_alpha, {"items", "--sort", "alpha"})
    ->Apply(configureCommand);
BENCHMARK_CAPTURE(BM_QueryCommand, monsters, {"monsters"})->Apply(configureCommand);
BENCHMARK_CAPTURE(BM_QueryCommand, monster, {"monster", "FIRSTMONSTER"})->Apply(configureCommand);
BENCHMARK_CAPTURE(BM_QueryCommand, report_item, {"report", "item", "LASTID"})
    ->Apply(configureCommand);
BENCHMARK_CAPTURE(BM_QueryCommand, find_items, {"find", "items", "a"})->Apply(configureCommand);
BENCHMARK_CAPTURE(BM_QueryCommand, find_monsters, {"find", "monsters", "a"})
    ->Apply(configureCommand);

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
    return velmora::benchMain(argc, argv);
}
