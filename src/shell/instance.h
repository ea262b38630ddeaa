#pragma once
// The running viewer of a user, reachable through a local socket in a folder
// of the user's own: a second start with --toggle asks it to show or hide
// instead of opening a window of its own.

#include <QObject>
#include <QString>
#include <functional>
#include <iosfwd>
#include <string>

#include "shell/instancechannel.h"

class QSocketNotifier;

namespace velmora {

// The socket's path: velmora-viewer.socket in $XDG_RUNTIME_DIR when set,
// otherwise in the user's private folder under the temporary folder (see
// channelFolder). Throws ChannelError when that folder is not private.
std::string instanceName();

// A start with --toggle: asks the running viewer to show or hide; when none
// runs, this process is to be the viewer and listens from here on, so a
// second --toggle while this one starts (a key bound to it, pressed twice)
// reaches it and waits for its answer rather than starting a viewer of its
// own. Works before any QCoreApplication exists. Throws ChannelError when the
// lock is not a regular file.
class ToggleStart {
  public:
    // How long a viewer that listens may take to answer: it may be loading a
    // large database from a slow folder.
    static constexpr int kReplyMs = 60000;

    explicit ToggleStart(const std::string& name, int waitMs = 20000, int replyMs = kReplyMs);

    // What the running viewer made of the question: kNoViewer when none
    // runs, and this process is to be the viewer.
    Asked asked() const { return asked_; }
    // The socket this process listens on, for its InstanceServer.
    ListeningSocket takeSocket() { return std::move(socket_); }

  private:
    Asked asked_ = Asked::kNoViewer;
    ListeningSocket socket_;
};

// Listens on the socket for "toggle" requests. Until serve() is called
// they wait in the socket's queue, their senders waiting for the answer.
// Only a process of the same user is heard.
class InstanceServer final : public QObject {
  public:
    explicit InstanceServer(ListeningSocket socket, QObject* parent = nullptr);
    // Listens on name (see ListeningSocket::claim) and serves onToggle at once.
    InstanceServer(const std::string& name, std::function<void()> onToggle,
                   QObject* parent = nullptr);
    ~InstanceServer() override;
    Q_DISABLE_COPY_MOVE(InstanceServer)

    bool listening() const { return socket_.listening(); }
    // Every "toggle" from now on runs onToggle.
    void serve(std::function<void()> onToggle);

  private:
    void accept();

    ListeningSocket socket_;
    QSocketNotifier* notifier_ = nullptr;
    std::function<void()> onToggle_;
};

// The exit code of a --toggle that reached something (asked is not
// kNoViewer), having said on err what went wrong, if anything.
int toggleEnd(Asked asked, const std::string& name, std::ostream& err);

// Listens on name, unless another viewer of the user already does, taking
// the start lock while it claims the socket.
ListeningSocket listenAt(const std::string& name);

}  // namespace velmora
