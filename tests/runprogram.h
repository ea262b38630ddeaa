#pragma once
// Runs a shell command line and collects its exit code, stdout and stderr.

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "tempdir.h"

namespace velmora::test {

struct Ran {
    int code = -1;  // the exit code, -1 when the program did not exit (a signal)
    std::string out;
    std::string err;
};

inline Ran runProgram(const std::string& command) {
    TempDir tmp;
    const std::string errorFile = (tmp.path() / "err").string();
    const std::string line = command + " 2>'" + errorFile + "'";
    Ran r;
    FILE* pipe = ::popen(line.c_str(), "r");
    if (pipe == nullptr) {
        return r;
    }
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        r.out.append(buffer, n);
    }
    const int status = ::pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream err(errorFile, std::ios::binary);
    r.err.assign(std::istreambuf_iterator<char>(err), {});
    return r;
}

}  // namespace velmora::test
