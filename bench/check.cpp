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

void BM_QueryCheckCommand(benchmark::State& state) {
    const std::string db = benchDatabaseFolder();
    // The check exits 1 or 2 when it finds something: it still ran whole.
    runVersusProgram(state, {VELMORA_QUERY_PATH, "--db", db, "items"},
                     {VELMORA_QUERY_PATH, "--db", db, "check"}, "x_items", kExitDataError);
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
