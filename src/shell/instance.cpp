#include "shell/instance.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

namespace velmora {
namespace {

constexpr char request[] = "toggle\n";
constexpr char reply[] = "done\n";

// The peer's user id, from the kernel (SO_PEERCRED); -1 when unknown.
long peerUid(const QLocalSocket& socket) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED,
                   &credentials, &size) != 0) {
        return -1;
    }
    return static_cast<long>(credentials.uid);
}

}  // namespace

QString instanceName() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime)) {
        return QDir(runtime).filePath(QStringLiteral("velmora-viewer.socket"));
    }
    return QDir::temp().filePath(QStringLiteral("velmora-viewer-%1.socket").arg(getuid()));
}

bool sendToggle(const QString& name, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs)) {
        return false;
    }
    socket.write(request);
    if (!socket.waitForBytesWritten(timeoutMs)) {
        return false;
    }
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(timeoutMs)) {
            return false;
        }
    }
    return socket.readLine() == reply;
}

ToggleStart::ToggleStart(const QString& name, int waitMs) {
    if (sendToggle(name)) {
        delivered_ = true;
        return;
    }
    // Whoever holds the lock is starting the viewer: once it listens, or
    // after waitMs, ask again. A lock that cannot be had is no reason not to
    // start: this process then starts a viewer as it would have.
    lock_ = std::make_unique<QLockFile>(name + QStringLiteral(".lock"));
    lock_->tryLock(waitMs);
    delivered_ = sendToggle(name);
}

ToggleStart::~ToggleStart() = default;

void ToggleStart::listening() {
    lock_.reset();  // unlocks
}

InstanceServer::InstanceServer(const QString& name, std::function<void()> onToggle, QObject* parent)
    : QObject(parent), server_(new QLocalServer(this)), onToggle_(std::move(onToggle)) {
    // Asked first: with the access option, listening would replace the other's socket.
    QLocalSocket probe;
    probe.connectToServer(name);
    if (probe.waitForConnected(1000)) {
        return;
    }
    QLocalServer::removeServer(name);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    server_->listen(name);
    connect(server_, &QLocalServer::newConnection, this, &InstanceServer::accept);
}

InstanceServer::~InstanceServer() {
    server_->close();
}

bool InstanceServer::listening() const {
    return server_->isListening();
}

void InstanceServer::accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (peerUid(*socket) != static_cast<long>(getuid())) {
            socket->disconnectFromServer();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            while (socket->canReadLine()) {
                if (socket->readLine() == request && onToggle_) {
                    onToggle_();
                    socket->write(reply);
                }
            }
            if (socket->bytesAvailable() > static_cast<qint64>(sizeof request)) {
                socket->abort();  // no request is that long
            }
        });
    }
}

}  // namespace velmora
