#pragma once
// What the fuzz targets share: a failed invariant stops the run with a message,
// and the loaders read their input from a private folder.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

// An invariant broken: libFuzzer keeps the input that did it.
#define FUZZ_CHECK(condition)                                                                  \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (false)

namespace velmora::fuzz {

// A folder of this process's own, removed when the process ends normally.
class DbFolder {
  public:
    DbFolder() {
        std::string pattern = (scratch() / "velmora-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        path_ = pattern;
    }
    ~DbFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    DbFolder(const DbFolder&) = delete;
    DbFolder& operator=(const DbFolder&) = delete;

    // The folder as a database folder path, with its final "/".
    std::string databaseFolder() const { return path_.string() + "/"; }

    // Replaces the file name in the folder with the bytes; returns its path.
    std::string put(std::string_view name, const std::uint8_t* data, std::size_t size) const {
        const std::string file = (path_ / name).string();
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        FUZZ_CHECK(out.good());
        return file;
    }

  private:
    // Memory-backed where there is such a folder: the settings store syncs
    // every save to disk, which a disk makes a hundred times slower.
    static std::filesystem::path scratch() {
        std::error_code ec;
        if (std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0) {
            return "/dev/shm";
        }
        return std::filesystem::temp_directory_path();
    }

    std::filesystem::path path_;
};

}  // namespace velmora::fuzz
