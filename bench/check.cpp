// velmora-query check as a program, against velmora-query items on the same
// database run right before it in each iteration, so that both meet the same
// load of the machine (x_items; target: at most 1.5). The check in process too.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "benchdb.h"
#include "cli/query.h"
#include "data/check.h"

namespace velmora {
namespace {

// The wall seconds of one run of a program, or a negative value when its exit
// status is above worst.
double runSeconds(const std::vector<std::string>& argv, int worst) {
    const Moment start = now();
    const int status = runProgram(argv);
    return status >= 0 && status <= worst ? since(start).wall : -1;
}

void BM_QueryCheckCommand(benchmark::State& state) {
    const std::string db = benchDatabaseFolder();
    const std::vector<std::string> items = {VELMORA_QUERY_PATH, "--db", db, "items"};
    const std::vector<std::string> check = {VELMORA_QUERY_PATH, "--db", db, "check"};
    double itemsTotal = 0;
    double checkTotal = 0;
    for (auto _ : state) {
        const double listed = runSeconds(items, kExitOk);
        const double checked = runSeconds(check, kExitDataError);  // it finds what it finds
        if (listed < 0 || checked < 0) {
            state.SkipWithError("velmora-query failed");
            break;
        }
        state.SetIterationTime(checked);
        itemsTotal += listed;
        checkTotal += checked;
    }
    state.counters["x_items"] = checkTotal / itemsTotal;
}

void BM_CheckDatabase(benchmark::State& state) {
    const std::string db = benchDatabaseFolder();
    for (auto _ : state) {
        benchmark::DoNotOptimize(checkDatabase(db));
    }
}

BENCHMARK(BM_QueryCheckCommand)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_CheckDatabase)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
    return velmora::benchMain(argc, argv);
}
