/*
 * Starts a private Xvfb server for the tests and stops it when the XServer object is destroyed.
 * start forks; the child sends its output to /dev/null and runs Xvfb with -displayfd, and the
 * parent reads the display number from that pipe to form a name such as ":1". On failure start
 * records an error text and returns false.
 */
#include "shell/hotkey_xserver.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace velmora::test {
namespace {

// Bounds each wait on the pipe: twenty seconds without a byte ends the read with an empty number.
constexpr int startWaitMs = 20000;

// Reads the display number Xvfb writes to its -displayfd pipe, up to the newline.
std::string readDisplayNumber(int fd) {
    std::string number;
    pollfd wait{fd, POLLIN, 0};
    char c = 0;
    while (poll(&wait, 1, startWaitMs) == 1 && read(fd, &c, 1) == 1) {
        if (c == '\n') {
            return number;
        }
        number += c;
    }
    return {};
}

}  // namespace

XServer::~XServer() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

bool XServer::start() {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        error_ = std::strerror(errno);
        return false;
    }
    pid_ = fork();
    if (pid_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlive a test that was killed
        close(pipeFds[0]);
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
        const std::string fd = std::to_string(pipeFds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten",
               "tcp", static_cast<char*>(nullptr));
        // Reached only if execlp fails; the parent reads status 127 as Xvfb not being installed.
        _exit(127);
    }
    // Without closing the parent's write end, a dead Xvfb would leave the pipe open and the read
    // would never see end of file.
    close(pipeFds[1]);
    if (pid_ < 0) {
        error_ = std::strerror(errno);
        close(pipeFds[0]);
        return false;
    }
    const std::string number = readDisplayNumber(pipeFds[0]);
    close(pipeFds[0]);
    if (number.empty()) {
        int status = 0;
        // WNOHANG keeps this from blocking: a child that is still running is killed and reaped
        // below.
        const bool ended = waitpid(pid_, &status, WNOHANG) == pid_;
        error_ = ended && WIFEXITED(status) && WEXITSTATUS(status) == 127
                     ? "Xvfb is not installed (Debian package xvfb)"
                     : "Xvfb did not start";
        if (!ended) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
        return false;
    }
    display_ = ":" + number;
    return true;
}

}  // namespace velmora::test
