// The running viewer's socket (--toggle) and the choice of XWayland in a
// Wayland session.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "shell/instance.h"
#include "shell/platform/session.h"

namespace velmora::test {
namespace {

// Runs askToggle on another thread while this one serves the server's events.
Asked toggle(const std::string& name, int replyMs = 2000) {
    // askToggle blocks for a reply, and the server in this process answers only while its events
    // are processed, so the request runs on another thread and this loop processes events every 5
    // ms until the answer is ready.
    auto sent =
        std::async(std::launch::async, [name, replyMs] { return askToggle(name, replyMs); });
    while (sent.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
        QCoreApplication::processEvents();
    }
    return sent.get();
}

// Each test gets a fresh temporary folder holding the socket path; toggles counts how often a
// server's toggle callback ran.
class Instance : public testing::Test {
  protected:
    QTemporaryDir folder;
    const std::string name = folder.filePath(QStringLiteral("viewer.socket")).toStdString();
    int toggles = 0;
};

TEST_F(Instance, ToggleReachesTheRunningViewerOnly) {
    // With no server listening, the result tells the caller to start a viewer.
    EXPECT_EQ(toggle(name), Asked::kNoViewer) << "none runs: the caller starts one";
    InstanceServer first(name, [this] { ++toggles; });
    ASSERT_TRUE(first.listening());
    EXPECT_EQ(toggle(name), Asked::kDone);
    EXPECT_EQ(toggle(name), Asked::kDone);
    EXPECT_EQ(toggles, 2);

    // A second server on the same name must fail to listen, and toggles keep reaching the first
    // one.
    InstanceServer second(name, [] { ADD_FAILURE() << "the second viewer was asked"; });
    EXPECT_FALSE(second.listening()) << "the first viewer keeps the socket";
    EXPECT_EQ(toggle(name), Asked::kDone);
    EXPECT_EQ(toggles, 3);
}

TEST_F(Instance, OnlyTheToggleRequestIsHeard) {
    InstanceServer server(name, [this] { ++toggles; });
    // Three payloads that are not the toggle request: another word, 4096 bytes with no line end,
    // and nothing at all; after each, 200 ms of event processing gives the server time to react,
    // yet the count must stay 0.
    for (const QByteArray& junk : {QByteArray("show\n"), QByteArray(4096, 'x'), QByteArray()}) {
        QLocalSocket socket;
        socket.connectToServer(QString::fromStdString(name));
        ASSERT_TRUE(socket.waitForConnected(1000));
        socket.write(junk);
        socket.waitForBytesWritten(1000);
        const QDeadlineTimer deadline(200);
        while (!deadline.hasExpired()) {
            QCoreApplication::processEvents();
        }
    }
    EXPECT_EQ(toggles, 0);
    EXPECT_EQ(toggle(name), Asked::kDone) << "the server still answers";
}

// Binds a socket file at path and closes it, as a viewer that died leaves it.
void leaveDeadSocket(const std::string& path) {
    // Binding creates the socket file, and closing without unlink leaves the file behind with no
    // listener, as a viewer that crashed would.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::copy(path.begin(), path.end(), address.sun_path);
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

// A viewer that died leaves its socket file behind; the next one takes it over.
TEST_F(Instance, ASocketLeftByADeadViewerIsTakenOver) {
    leaveDeadSocket(name);
    ASSERT_TRUE(QFile::exists(QString::fromStdString(name)));

    // The server must listen on the path despite the stale file and answer a toggle.
    InstanceServer server(name, [this] { ++toggles; });
    EXPECT_TRUE(server.listening());
    EXPECT_EQ(toggle(name), Asked::kDone);
    EXPECT_EQ(toggles, 1);
}

// Two starts that raced: the later one's socket replaced the earlier one's.
// The earlier viewer's exit leaves the later one reachable.
TEST_F(Instance, AViewerThatExitsLeavesAnotherViewersSocketAlone) {
    // The earlier server's file is unlinked and the later server binds a new file at the same
    // path; destroying the earlier server must not remove that file, so the toggle still reaches
    // the later one.
    auto earlier = std::make_unique<InstanceServer>(name, [] {});
    ASSERT_TRUE(earlier->listening());
    ASSERT_EQ(::unlink(name.c_str()), 0);
    InstanceServer later(name, [this] { ++toggles; });
    ASSERT_TRUE(later.listening());
    earlier.reset();
    EXPECT_EQ(toggle(name), Asked::kDone);
    EXPECT_EQ(toggles, 1);
}

// A viewer busy in its first load listens but does not serve yet: a --toggle
// then waits for its answer instead of starting a viewer of its own.
TEST_F(Instance, AToggleWaitsForABusyViewerAndStartsNoOther) {
    // claim listens without a handler, so connections wait; the ToggleStart on the worker thread
    // must still be waiting after 1500 ms, then answer once serve installs the handler, and must
    // not have claimed the socket itself.
    InstanceServer busy(ListeningSocket::claim(name));
    ASSERT_TRUE(busy.listening());
    auto start = std::async(std::launch::async, [this] {
        ToggleStart toggle(name, 2000, 10000);
        return std::pair(toggle.asked(), toggle.takeSocket().listening());
    });
    EXPECT_EQ(start.wait_for(std::chrono::milliseconds(1500)), std::future_status::timeout)
        << "it did not wait";
    busy.serve([this] { ++toggles; });
    while (start.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
        QCoreApplication::processEvents();
    }
    const auto [asked, listens] = start.get();
    EXPECT_EQ(asked, Asked::kDone);
    EXPECT_FALSE(listens) << "a second viewer would start";
    EXPECT_EQ(toggles, 1);
}

// Serves one connection at path on a thread of its own with what send does.
class RawServer {
  public:
    // A raw POSIX listener lets each case control byte by byte what the reply looks like; one
    // connection is accepted and handed to send, then closed.
    RawServer(const std::string& path, std::function<void(int)> send) {
        listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::copy(path.begin(), path.end(), address.sun_path);
        ::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        ::listen(listener_, 4);
        thread_ = std::thread([this, send = std::move(send)] {
            const int fd = ::accept(listener_, nullptr, nullptr);
            if (fd >= 0) {
                send(fd);
                ::close(fd);
            }
        });
    }
    // Shutting down the listener wakes an accept that no client reached, so join cannot hang.
    ~RawServer() {
        ::shutdown(listener_, SHUT_RDWR);
        thread_.join();
        ::close(listener_);
    }
    RawServer(const RawServer&) = delete;
    RawServer& operator=(const RawServer&) = delete;

  private:
    int listener_ = -1;
    std::thread thread_;
};

// A listener that never finishes its answer, or sends far too much, is given
// up on at one overall deadline.
TEST_F(Instance, AReplyHasOneDeadlineAndASizeCap) {
    // askToggle gets 400 ms and every case must finish within 1000 ms; the drip case would last 2
    // s if each byte renewed the wait, and the silence case sleeps 2 s, so both show that the
    // deadline covers the whole reply.
    const struct {
        const char* name;
        std::function<void(int)> send;
        Asked asked;
    } cases[] = {
        {"the reply", [](int fd) { ::send(fd, "done\n", 5, MSG_NOSIGNAL); }, Asked::kDone},
        {"a byte every 50 ms, no line end",
         [](int fd) {
             for (int i = 0; i < 40 && ::send(fd, "d", 1, MSG_NOSIGNAL) == 1; ++i) {
                 std::this_thread::sleep_for(std::chrono::milliseconds(50));
             }
         },
         Asked::kNoAnswer},
        {"a megabyte without a line end",
         [](int fd) {
             // One megabyte with MSG_DONTWAIT sends only what the buffer takes and never blocks
             // the sending thread.
             const std::string flood(1 << 20, 'x');
             ::send(fd, flood.data(), flood.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
         },
         Asked::kNoAnswer},
        {"silence", [](int) { std::this_thread::sleep_for(std::chrono::seconds(2)); },
         Asked::kNoAnswer},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ::unlink(name.c_str());
        const RawServer server(name, c.send);
        const auto before = std::chrono::steady_clock::now();
        EXPECT_EQ(askToggle(name, 400), c.asked);
        EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(1000));
    }
}

// Whatever stands where the lock goes, opening it never blocks; what is no
// regular file is refused.
TEST_F(Instance, TheStartLockRefusesWhatIsNoRegularFile) {
    // The lock sits beside the socket as name plus ".lock"; a FIFO, a symbolic link or a folder
    // there makes ToggleStart throw ChannelError.
    const std::string lock = name + ".lock";
    const struct {
        const char* name;
        std::function<int()> make;
    } cases[] = {
        {"a FIFO", [&] { return ::mkfifo(lock.c_str(), 0600); }},
        {"a symbolic link", [&] { return ::symlink("/dev/zero", lock.c_str()); }},
        {"a folder", [&] { return ::mkdir(lock.c_str(), 0700); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ::unlink(lock.c_str());
        ::rmdir(lock.c_str());
        ASSERT_EQ(c.make(), 0);
        EXPECT_THROW(ToggleStart(name, 100, 100), ChannelError);
    }
    ::rmdir(lock.c_str());
    // A regular file with junk in it must not act as a held lock: ToggleStart returns within a
    // second, and with no viewer running it ends up listening itself.
    std::ofstream(lock) << "junk left by anyone";
    const auto before = std::chrono::steady_clock::now();
    ToggleStart start(name, 5000, 100);
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(1))
        << "a lock file with junk in it is no lock";
    EXPECT_TRUE(start.takeSocket().listening());
}

TEST(InstanceName, LivesInTheUsersRuntimeFolder) {
    // The socket path is XDG_RUNTIME_DIR followed by "/velmora-viewer.socket".
    EXPECT_EQ(instanceName(), qgetenv("XDG_RUNTIME_DIR").toStdString() + "/velmora-viewer.socket");
}

// Without a runtime folder the socket lives in a folder of the user's own
// under the temporary folder, made private and checked before each use.
TEST(ChannelFolder, IsPrivateOrRefused) {
    // The fallback folder is velmora-viewer-<effective uid> under the given temporary folder; each
    // refusal text is appended to a fixed message naming the folder.
    const std::string uid = std::to_string(::geteuid());
    const struct {
        const char* name;
        std::function<bool(const std::string& folder)> make;  // false when it could not
        const char* refusal;                                  // nullptr when accepted
    } cases[] = {
        {"missing: made", [](const std::string&) { return true; }, nullptr},
        {"already private", [](const std::string& f) { return ::mkdir(f.c_str(), 0700) == 0; },
         nullptr},
        {"open to others",
         [](const std::string& f) {
             return ::mkdir(f.c_str(), 0700) == 0 && ::chmod(f.c_str(), 0755) == 0;
         },
         "its mode is 0755, not 0700"},
        {"a link to a private folder",
         [](const std::string& f) {
             return ::mkdir((f + "-real").c_str(), 0700) == 0 &&
                    ::symlink((f + "-real").c_str(), f.c_str()) == 0;
         },
         "it is a symbolic link"},
        {"a file", [](const std::string& f) { return static_cast<bool>(std::ofstream(f) << "x"); },
         "it is not a folder"},
        {"another user's",
         [](const std::string& f) {
             // Only root can hand the folder to another owner; without root the folder stays the
             // user's own, so that case expects acceptance.
             return ::mkdir(f.c_str(), 0700) == 0 &&
                    (::geteuid() != 0 || ::chown(f.c_str(), 65534, 65534) == 0);
         },
         ::geteuid() == 0 ? "it belongs to another user" : nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir temp;
        const std::string folder = temp.path().toStdString() + "/velmora-viewer-" + uid;
        ASSERT_TRUE(c.make(folder));
        if (!c.refusal) {
            EXPECT_EQ(channelFolder("", temp.path().toStdString()), folder);
            struct stat st {};
            // lstat does not follow links, so the check sees the folder itself, which must have
            // exactly mode 0700.
            ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0700u);
            continue;
        }
        try {
            channelFolder("", temp.path().toStdString());
            ADD_FAILURE() << "accepted";
        } catch (const ChannelError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "refusing the folder " + folder + " for --toggle: " + c.refusal);
        }
    }
    // When a runtime folder is given, it is used as it stands and no fallback is made.
    EXPECT_EQ(channelFolder("/run/user/1000", "/tmp"), "/run/user/1000");
}

// Sets the variables for the test's length, then puts the old values back.
class Environment {
  public:
    // Each variable's prior state, whether set and its value, is saved before the change; a null
    // value unsets the variable.
    explicit Environment(std::initializer_list<std::pair<const char*, const char*>> values) {
        for (const auto& [name, value] : values) {
            saved_.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name))
                                                                      : std::nullopt);
            value ? qputenv(name, value) : qunsetenv(name);
        }
    }
    // Variables set before are restored to their old values, and those that were unset are unset
    // again.
    ~Environment() {
        for (const auto& [name, value] : saved_) {
            value ? qputenv(name, *value) : qunsetenv(name);
        }
    }
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

  private:
    std::vector<std::pair<const char*, std::optional<QByteArray>>> saved_;
};

// Wayland with DISPLAY and no platform, or an empty one, chooses XWayland and sets QT_QPA_PLATFORM
// to xcb; a named platform is left as it is; without DISPLAY or without WAYLAND_DISPLAY nothing is
// chosen and the variable stays unset. XDG_SESSION_TYPE is unset in every case.
TEST(Session, AWaylandSessionWithX11RunsThroughXWaylandUnlessThePlatformIsNamed) {
    const struct {
        const char* wayland;
        const char* display;
        const char* platform;
        bool xcb;
        const char* after;
    } cases[] = {
        {"wayland-0", ":0", nullptr, true, "xcb"},
        {"wayland-0", ":0", "", true, "xcb"},
        {"wayland-0", ":0", "wayland", false, "wayland"},
        {"wayland-0", nullptr, nullptr, false, nullptr},  // no XWayland: Qt's own choice
        {nullptr, ":0", nullptr, false, nullptr},         // plain X11
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wayland << " " << c.display << " " << c.platform);
        const Environment env{{"WAYLAND_DISPLAY", c.wayland},
                              {"DISPLAY", c.display},
                              {"QT_QPA_PLATFORM", c.platform},
                              {"XDG_SESSION_TYPE", nullptr}};
        EXPECT_EQ(preferXWayland(), c.xcb);
        EXPECT_EQ(qEnvironmentVariableIsSet("QT_QPA_PLATFORM") ? qgetenv("QT_QPA_PLATFORM")
                                                               : QByteArray(),
                  QByteArray(c.after));
        // waylandSession follows whether WAYLAND_DISPLAY is set, whichever platform is chosen.
        EXPECT_EQ(waylandSession(), c.wayland != nullptr);
    }
}

}  // namespace
}  // namespace velmora::test
