/*
 * Implements the --toggle channel with POSIX calls: the private folder of the socket, a flock
 * start lock, a client that connects, checks the peer's user id and waits for the reply, and a
 * listening socket that claims its path or takes over a stale one. Every socket is non-blocking,
 * and each wait is bounded by a steady-clock deadline that leftMs turns into the time left for
 * each retry or poll. ListeningSocket records the device and inode of the socket file it bound, so
 * that closing it can tell its own file from a newer one.
 */
#include "shell/instancechannel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <utility>

#include "shell/channelmessages.h"

namespace velmora {
namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds left until deadline, at least 0.
int leftMs(Clock::time_point deadline) {
    // A steady clock, so a change of the wall clock neither shortens nor stretches a wait; a
    // deadline 150 ms past gives 0, which poll takes as no wait.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Why folder, lstat gave st, is not private; empty when it is.
std::string notPrivate(const struct stat& st) {
    // The caller uses lstat, so a link is seen as itself rather than as the folder it leads to.
    if (S_ISLNK(st.st_mode)) {
        return "it is a symbolic link";
    }
    if (!S_ISDIR(st.st_mode)) {
        return "it is not a folder";
    }
    if (st.st_uid != ::geteuid()) {
        return "it belongs to another user";
    }
    // The mode must be exactly 0700, special bits included: 0750 gives "its mode is 0750, not
    // 0700".
    if ((st.st_mode & 07777) != 0700) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
        return std::string("its mode is ") + mode + ", not 0700";
    }
    return {};
}

bool socketAddress(const std::string& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    // sun_path must keep a terminating NUL, which the zeroed address supplies; a path of sizeof
    // sun_path bytes or more is refused, as is an empty one.
    if (path.empty() || path.size() >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path, path.data(), path.size());
    return true;
}

// A socket connected to path, or -1 with errno set; retries while the
// listener's queue is full, until deadline.
int connectTo(const std::string& path, Clock::time_point deadline) {
    sockaddr_un address{};
    if (!socketAddress(path, address)) {
        errno = ENAMETOOLONG;
        return -1;
    }
    for (;;) {
        // A new socket for each attempt, closed again when its connect fails.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        // A failed socket() is returned as -1 with its own errno.
        if (fd < 0 ||
            ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            return fd;
        }
        const int err = errno;
        ::close(fd);
        // Only a full queue (EAGAIN) is retried, every 20 ms until the deadline; ENOENT,
        // ECONNREFUSED and the rest end at once.
        if (err != EAGAIN || leftMs(deadline) == 0) {
            errno = err;
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// Reads the reply on fd until it is whole, refused, or the deadline passes.
ReplyState awaitReply(int fd, Clock::time_point deadline) {
    std::string received;
    for (;;) {
        pollfd ready{fd, POLLIN, 0};
        // A timeout and a failed poll both count as refused.
        if (::poll(&ready, 1, leftMs(deadline)) <= 0) {
            return ReplyState::kRefused;  // the deadline passed
        }
        // At most one byte past the reply: enough to see that it is not one.
        char buffer[kToggleReply.size() + 1];
        // Reads only the bytes still missing plus one, so the total never exceeds the reply's
        // length by more than a byte.
        const auto n = ::read(fd, buffer, sizeof buffer - received.size());
        // End of file refuses; EINTR and EAGAIN loop again, appending nothing, since the count is
        // raised to 0.
        if (n <= 0 && !(n < 0 && (errno == EINTR || errno == EAGAIN))) {
            return ReplyState::kRefused;
        }
        received.append(buffer, static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
        const ReplyState state = readReply(received);
        if (state != ReplyState::kIncomplete) {
            return state;
        }
    }
}

}  // namespace

long peerUid(int fd) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    // SO_PEERCRED gives the credentials of the peer process of a local socket.
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) {
        return -1;
    }
    return static_cast<long>(credentials.uid);
}

std::string channelFolder(const std::string& runtimeDir, const std::string& tempDir) {
    // An absolute runtime folder is used as it is, without the privacy check below.
    if (runtimeDir.starts_with('/')) {
        return runtimeDir;
    }
    const std::string base = tempDir.empty() ? "/tmp" : tempDir;
    // One folder per user: user id 1000 with no tempDir gives /tmp/velmora-viewer-1000.
    const std::string folder = base + "/velmora-viewer-" + std::to_string(::geteuid());
    // An existing entry is accepted here, and only the lstat and notPrivate below decide whether
    // it may be used.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        throw ChannelError("cannot make the folder " + folder + ": " + std::strerror(errno));
    }
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0) {
        throw ChannelError("cannot use the folder " + folder + ": " + std::strerror(errno));
    }
    if (const std::string why = notPrivate(st); !why.empty()) {
        throw ChannelError("refusing the folder " + folder + " for --toggle: " + why);
    }
    return folder;
}

Asked askToggle(const std::string& path, int replyMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(replyMs);
    const int fd = connectTo(path, deadline);
    if (fd < 0) {
        // EAGAIN means the queue stayed full until the deadline, so a viewer is there but did not
        // answer; any other failure means nothing listens.
        return errno == EAGAIN ? Asked::kNoAnswer : Asked::kNoViewer;
    }
    // Stays kStranger when the peer's id differs or is unknown, and then nothing is sent.
    Asked asked = Asked::kStranger;
    if (peerUid(fd) == static_cast<long>(::geteuid())) {
        // MSG_NOSIGNAL turns a peer that has closed into an error instead of SIGPIPE; a short send
        // counts as unsent.
        const bool sent = ::send(fd, kToggleRequest.data(), kToggleRequest.size(), MSG_NOSIGNAL) ==
                          static_cast<ssize_t>(kToggleRequest.size());
        asked =
            sent && awaitReply(fd, deadline) == ReplyState::kDone ? Asked::kDone : Asked::kNoAnswer;
    }
    ::close(fd);
    return asked;
}

StartLock::StartLock(const std::string& path, int waitMs) {
    // Not even opened unless it is a regular file: opening a device can act on it.
    struct stat st {};
    // A missing lock passes on to be created; anything else that is not a regular file is refused
    // unopened.
    if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        throw ChannelError("refusing the lock " + path + ": it is not a regular file");
    }
    // O_NOFOLLOW refuses a link put there since the lstat, O_NONBLOCK keeps a FIFO from blocking
    // the open, and the fstat below checks the file actually opened.
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd_ < 0 || ::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        const std::string why = fd_ < 0 ? std::strerror(errno) : "it is not a regular file";
        throw ChannelError("refusing the lock " + path + ": " + why);
    }
    // A lock of the kernel's: it goes with its process, so none is ever stale.
    const auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    // Tries without blocking every 20 ms; held_ keeps the last try's result, and waitMs 0 tries
    // once.
    while (!(held_ = ::flock(fd_, LOCK_EX | LOCK_NB) == 0) && leftMs(deadline) > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// Closing the descriptor also releases the flock.
StartLock::~StartLock() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

ListeningSocket::~ListeningSocket() {
    close();
}

// The moved-from socket keeps fd -1, so its destructor neither closes nor unlinks anything.
ListeningSocket::ListeningSocket(ListeningSocket&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      path_(std::move(other.path_)),
      device_(other.device_),
      inode_(other.inode_) {}

ListeningSocket& ListeningSocket::operator=(ListeningSocket&& other) noexcept {
    if (this != &other) {
        // This socket's own file is removed before the other's is taken over.
        close();
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
        device_ = other.device_;
        inode_ = other.inode_;
    }
    return *this;
}

ListeningSocket ListeningSocket::claim(const std::string& path) {
    ListeningSocket socket;
    sockaddr_un address{};
    if (!socketAddress(path, address)) {
        return socket;
    }
    // Two attempts: the second follows the removal of a stale socket file.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0) {
            return socket;
        }
        struct stat st {};
        // The stat follows bind, so it records the file this socket just made.
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
            ::listen(fd, 64) == 0 && ::stat(path.c_str(), &st) == 0) {
            socket.fd_ = fd;
            socket.path_ = path;
            socket.device_ = st.st_dev;
            socket.inode_ = st.st_ino;
            return socket;
        }
        const int err = errno;
        ::close(fd);
        // A socket file stays behind a viewer that died; one a viewer listens on is kept.
        if (err != EADDRINUSE || ::lstat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) {
            return socket;
        }
        // A connection, or a queue too full to take one, shows that a viewer listens, so its file
        // is kept; any other failure marks the file stale and it is removed.
        const int probe = connectTo(path, Clock::now() + std::chrono::seconds(1));
        if (probe >= 0 || errno == EAGAIN) {
            if (probe >= 0) {
                ::close(probe);
            }
            return socket;
        }
        ::unlink(path.c_str());
    }
    // Both attempts failed: the result listens nowhere.
    return socket;
}

void ListeningSocket::close() {
    if (fd_ < 0) {
        return;
    }
    struct stat st {};
    // A missing file or one with another device or inode is left alone; the descriptor is closed
    // either way.
    if (::stat(path_.c_str(), &st) == 0 && st.st_dev == device_ && st.st_ino == inode_) {
        ::unlink(path_.c_str());
    }
    ::close(std::exchange(fd_, -1));
}

}  // namespace velmora
