// The running viewer's socket (--toggle) and the choice of XWayland in a
// Wayland session.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <future>
#include <optional>

#include "shell/instance.h"
#include "shell/platform/session.h"

namespace velmora::test {
namespace {

// Runs sendToggle on another thread while this one serves the server's events.
bool toggle(const QString& name) {
    auto sent = std::async(std::launch::async, [name] { return sendToggle(name, 2000); });
    while (sent.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
        QCoreApplication::processEvents();
    }
    return sent.get();
}

class Instance : public testing::Test {
  protected:
    QTemporaryDir folder;
    const QString name = folder.filePath(QStringLiteral("viewer.socket"));
    int toggles = 0;
};

TEST_F(Instance, ToggleReachesTheRunningViewerOnly) {
    EXPECT_FALSE(toggle(name)) << "none runs: the caller starts one";
    InstanceServer first(name, [this] { ++toggles; });
    ASSERT_TRUE(first.listening());
    EXPECT_TRUE(toggle(name));
    EXPECT_TRUE(toggle(name));
    EXPECT_EQ(toggles, 2);

    InstanceServer second(name, [] { ADD_FAILURE() << "the second viewer was asked"; });
    EXPECT_FALSE(second.listening()) << "the first viewer keeps the socket";
    EXPECT_TRUE(toggle(name));
    EXPECT_EQ(toggles, 3);
}

TEST_F(Instance, OnlyTheToggleRequestIsHeard) {
    InstanceServer server(name, [this] { ++toggles; });
    for (const QByteArray& junk : {QByteArray("show\n"), QByteArray(4096, 'x'), QByteArray()}) {
        QLocalSocket socket;
        socket.connectToServer(name);
        ASSERT_TRUE(socket.waitForConnected(1000));
        socket.write(junk);
        socket.waitForBytesWritten(1000);
        const QDeadlineTimer deadline(200);
        while (!deadline.hasExpired()) {
            QCoreApplication::processEvents();
        }
    }
    EXPECT_EQ(toggles, 0);
    EXPECT_TRUE(toggle(name)) << "the server still answers";
}

// A viewer that died leaves its socket file behind; the next one takes it over.
TEST_F(Instance, ASocketLeftByADeadViewerIsTakenOver) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(name);
    std::copy(path.begin(), path.end(), address.sun_path);
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    ASSERT_TRUE(QFile::exists(name));

    InstanceServer server(name, [this] { ++toggles; });
    EXPECT_TRUE(server.listening());
    EXPECT_TRUE(toggle(name));
    EXPECT_EQ(toggles, 1);
}

TEST(InstanceName, LivesInTheUsersRuntimeFolder) {
    EXPECT_EQ(instanceName(),
              qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/velmora-viewer.socket"));
}

// Sets the variables for the test's length, then puts the old values back.
class Environment {
  public:
    explicit Environment(std::initializer_list<std::pair<const char*, const char*>> values) {
        for (const auto& [name, value] : values) {
            saved_.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name))
                                                                      : std::nullopt);
            value ? qputenv(name, value) : qunsetenv(name);
        }
    }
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
        EXPECT_EQ(waylandSession(), c.wayland != nullptr);
    }
}

}  // namespace
}  // namespace velmora::test
