// The --toggle channel against another user of the machine: a listener of
// theirs where the viewer's socket goes is never taken for the viewer.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "fault/faults.h"
#include "shell/instance.h"
#include "tempdir.h"

namespace velmora::test {
namespace {

// Listens at path as the test user in a child process, answering "done" to
// every connection, until killed. Returns the child's id, or -1.
pid_t plantListener(const std::string& path) {
    int ready[2];
    if (::pipe(ready) != 0) {
        return -1;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::copy(path.begin(), path.end(), address.sun_path);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (!becomeTestUser() ||
            ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(fd, 8) != 0 || ::write(ready[1], "x", 1) != 1) {
            ::_exit(kUnsupported);
        }
        for (;;) {
            const int client = ::accept(fd, nullptr, nullptr);
            ::send(client, "done\n", 5, MSG_NOSIGNAL);
            ::close(client);
        }
    }
    char byte = 0;
    const bool listening = pid > 0 && ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    ::close(ready[1]);
    return listening ? pid : -1;
}

TEST(ChannelStranger, AnotherUsersListenerIsNeverTakenForTheViewer) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "another user's process needs root to make";
    }
    TempDir shared;
    ASSERT_EQ(::chmod(shared.path().c_str(), 01777), 0);
    const std::string path = (shared.path() / "viewer.socket").string();
    const pid_t stranger = plantListener(path);
    ASSERT_GT(stranger, 0);

    EXPECT_EQ(askToggle(path, 1000), Asked::kStranger);
    ToggleStart start(path, 500, 500);
    EXPECT_EQ(start.asked(), Asked::kStranger) << "a --toggle took the stranger's word";

    ::kill(stranger, SIGKILL);
    ::waitpid(stranger, nullptr, 0);
}

}  // namespace
}  // namespace velmora::test
