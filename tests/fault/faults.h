#pragma once
// Real file-system faults for the tests, as far as the machine allows them:
// the immutable flag, another user's rights, a file-size limit, a tiny tmpfs,
// and a process killed at its next rename. Each returns false (or the child
// exits with kUnsupported) where the machine does not allow it.

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>

namespace velmora::test {

// The user the tests act as when they run as root, so that rights apply.
inline constexpr uid_t kTestUser = 65534;
// The exit code of a child whose fault the machine does not allow.
inline constexpr int kUnsupported = 77;

// Sets or clears the immutable flag (chattr +i) of a file or folder.
bool setImmutable(const std::filesystem::path& path, bool on);

// Hands the folder and everything in it to the test user when running as root.
void giveToTestUser(const std::filesystem::path& folder);

// Acts as the test user (effective IDs only) while alive, when running as root.
class AsTestUser {
  public:
    AsTestUser();
    ~AsTestUser();
    AsTestUser(const AsTestUser&) = delete;
    AsTestUser& operator=(const AsTestUser&) = delete;

  private:
    bool switched_ = false;
};

// How a child process ended.
struct ChildEnd {
    int code = -1;   // the exit code when it exited
    int signal = 0;  // the signal that ended it, or 0
};

// Runs body in a child process and waits for it; the child exits with body's result.
ChildEnd inChild(const std::function<int()>& body);

// In a child: becomes the test user for good (real and effective IDs).
bool becomeTestUser();

// In a child: files may grow to at most bytes; writing past it fails with EFBIG.
bool limitFileSize(std::size_t bytes);

// In a child: mounts a tmpfs of 16 KiB over folder in a mount namespace of its
// own, copies name into it and fills the rest, so the next write finds the disk full.
bool fullDisk(const std::filesystem::path& folder, const std::string& name);

// In a child: the next rename kills the process with SIGKILL before it happens.
bool killAtRename();

// The whole content of a file ("" when it cannot be read).
std::string contents(const std::filesystem::path& path);

}  // namespace velmora::test
