#pragma once
// What every benchmark binary shares: where the benchmark database lives and
// the main that skips cleanly when it is not there.

#include <string>

namespace velmora {

// The folder named by VELMORA_BENCH_DB (default "build/benchdb", relative to
// the current folder), always ending with "/".
std::string benchdbpath();

// The main of a benchmark binary: runs the registered benchmarks, or prints why
// it skips them and returns 0 when the database files are missing.
int benchmain(int argc, char** argv);

}  // namespace velmora
