/*
 * Ties the --toggle channel to the viewer. instanceName picks the socket path, and ToggleStart
 * either asks a running viewer or claims the socket while holding the start lock. InstanceServer
 * takes the claimed socket, accepts clients through a Qt notifier and answers each toggle request.
 * The socket listens from the moment it is claimed but is served only once serve() enables the
 * notifier, so connections wait in the kernel's queue until then. Each accepted client's user id
 * is checked before any byte it sends is read.
 */
#include "shell/instance.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <ostream>
#include <string_view>

#include "shell/channelmessages.h"

namespace velmora {

// TMPDIR counts only when it is absolute; otherwise the empty string makes channelFolder fall back
// to /tmp.
std::string instanceName() {
    const QString temp = qEnvironmentVariable("TMPDIR");
    const std::string folder = channelFolder(qEnvironmentVariable("XDG_RUNTIME_DIR").toStdString(),
                                             QDir::isAbsolutePath(temp) ? temp.toStdString() : "");
    return folder + "/velmora-viewer.socket";
}

// The first question is asked without the lock, so a start with a viewer already running returns
// at once.
ToggleStart::ToggleStart(const std::string& name, int waitMs, int replyMs) {
    asked_ = askToggle(name, replyMs);
    if (asked_ != Asked::kNoViewer) {
        return;
    }
    // Whoever holds the lock is claiming the socket: once it has, ask again.
    // A lock that does not come in waitMs is no reason not to start.
    const StartLock lock(name + ".lock", waitMs);
    // Asked again under the lock: a start that held it may have claimed the socket in the
    // meantime.
    asked_ = askToggle(name, replyMs);
    if (asked_ == Asked::kNoViewer) {
        // Claimed while the lock is still held, so a start waiting on it asks only after this
        // socket listens.
        socket_ = ListeningSocket::claim(name);
    }
}

// kNoViewer also exits 0, since nothing went wrong.
int toggleEnd(Asked asked, const std::string& name, std::ostream& err) {
    switch (asked) {
        case Asked::kDone:
        case Asked::kNoViewer:
            return 0;
        case Asked::kNoAnswer:
            err << "velmora-viewer: the running viewer did not answer in time\n";
            return 1;
        case Asked::kStranger:
            err << "velmora-viewer: refusing " << name << ": another user listens there\n";
            return 1;
    }
    // Reached only for a value outside the enum.
    return 1;
}

// Waits up to 2000 ms for the lock, then claims whether or not the lock came.
ListeningSocket listenAt(const std::string& name) {
    const StartLock lock(name + ".lock", 2000);
    return ListeningSocket::claim(name);
}

InstanceServer::InstanceServer(ListeningSocket socket, QObject* parent)
    : QObject(parent), socket_(std::move(socket)) {
    if (socket_.listening()) {
        // Created disabled: until serve() runs, connections stay queued and their senders keep
        // waiting for the reply.
        notifier_ = new QSocketNotifier(socket_.fd(), QSocketNotifier::Read, this);
        notifier_->setEnabled(false);
        connect(notifier_, &QSocketNotifier::activated, this, &InstanceServer::accept);
    }
}

InstanceServer::InstanceServer(const std::string& name, std::function<void()> onToggle,
                               QObject* parent)
    : InstanceServer(listenAt(name), parent) {
    // The callback is set and the notifier enabled before the constructor returns.
    serve(std::move(onToggle));
}

InstanceServer::~InstanceServer() = default;

// With a socket that does not listen there is no notifier, and only the callback is stored.
void InstanceServer::serve(std::function<void()> onToggle) {
    onToggle_ = std::move(onToggle);
    if (notifier_) {
        notifier_->setEnabled(true);
    }
}

void InstanceServer::accept() {
    for (;;) {
        // The listening socket is non-blocking, so the loop drains every pending connection on one
        // activation and ends when accept4 fails.
        const int fd = ::accept4(socket_.fd(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            return;
        }
        // peerUid gives -1 when unknown, which never equals an id, so such a peer is closed
        // unheard.
        if (peerUid(fd) != static_cast<long>(::geteuid())) {
            ::close(fd);
            continue;
        }
        // Parented to the server and deleted once it disconnects, so an open client goes with the
        // server.
        auto* client = new QLocalSocket(this);
        client->setSocketDescriptor(fd);
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        connect(client, &QLocalSocket::readyRead, this, [this, client] {
            // Peeks and then skips only the consumed bytes, so a request cut across reads stays
            // buffered for the next readyRead.
            const QByteArray pending = client->peek(client->bytesAvailable());
            const RequestScan scan = scanRequests(
                std::string_view(pending.constData(), static_cast<std::size_t>(pending.size())));
            client->skip(static_cast<qint64>(scan.consumed));
            // One reply per toggle, sent even when no callback is set.
            for (std::size_t i = 0; i < scan.toggles; ++i) {
                if (onToggle_) {
                    onToggle_();
                }
                client->write(kToggleReply.data(), static_cast<qint64>(kToggleReply.size()));
            }
            // The connection is dropped after any replies already queued for the requests before
            // it.
            if (scan.refuse) {
                client->abort();
            }
        });
    }
}

}  // namespace velmora
