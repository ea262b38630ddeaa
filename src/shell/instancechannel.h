#pragma once
// The --toggle channel below Qt (standard library and POSIX): its private
// folder, the lock a start takes while it claims the socket, the client's
// question and the listening socket. Works before any QCoreApplication exists.

#include <sys/types.h>

#include <stdexcept>
#include <string>

namespace velmora {

// A channel that is not safe to use; the message is one line.
class ChannelError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The folder of the socket and its lock: runtimeDir when it is an absolute
// path, otherwise tempDir/velmora-viewer-UID, created with mode 0700 when
// missing. Throws ChannelError when that folder is a symbolic link, not a
// folder, not the user's own, or open to others.
std::string channelFolder(const std::string& runtimeDir, const std::string& tempDir);

// What became of asking the viewer at path to show or hide.
enum class Asked {
    kNoViewer,  // nothing listens there: the caller may start one
    kDone,      // the viewer showed or hid
    kNoAnswer,  // a viewer of the user listens but gave no answer in time
    kStranger,  // what listens there belongs to another user
};

// Connects to path, checks that the peer is a process of this user and asks
// it to show or hide; the whole answer must come within replyMs.
Asked askToggle(const std::string& path, int replyMs);

// A lock file held while alive, for the start that claims the socket. Opened
// so that whatever stands in its place never blocks: a symbolic link, a FIFO
// or a device there is refused with ChannelError.
class StartLock {
  public:
    // Waits up to waitMs for the lock; held() says whether it came.
    StartLock(const std::string& path, int waitMs);
    ~StartLock();
    StartLock(const StartLock&) = delete;
    StartLock& operator=(const StartLock&) = delete;

    bool held() const { return held_; }

  private:
    int fd_ = -1;
    bool held_ = false;
};

// The viewer's listening socket at a path. Closing it removes the socket
// file only while that file is still this socket, never one that another
// viewer has put there since.
class ListeningSocket {
  public:
    ListeningSocket() = default;
    ~ListeningSocket();
    ListeningSocket(ListeningSocket&& other) noexcept;
    ListeningSocket& operator=(ListeningSocket&& other) noexcept;
    ListeningSocket(const ListeningSocket&) = delete;
    ListeningSocket& operator=(const ListeningSocket&) = delete;

    // Listens at path, taking over a socket file that no viewer of the user
    // listens on; listens nowhere when one does or the socket cannot be made.
    static ListeningSocket claim(const std::string& path);

    int fd() const { return fd_; }
    bool listening() const { return fd_ >= 0; }

  private:
    void close();

    int fd_ = -1;
    std::string path_;
    dev_t device_ = 0;
    ino_t inode_ = 0;
};

// The user id of the process at the other end of a local socket; -1 when unknown.
long peerUid(int fd);

}  // namespace velmora
