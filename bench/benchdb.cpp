#include "benchdb.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "data/folder.h"

namespace velmora {

std::string benchdbpath() {
    const char* env = std::getenv("VELMORA_BENCH_DB");
    std::string path = env != nullptr && *env != '\0' ? env : "build/benchdb";
    if (path.back() != '/') {
        path += '/';
    }
    return path;
}

int benchmain(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    const std::string db = benchdbpath();
    if (!dbfilespresent(db)) {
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

}  // namespace velmora
