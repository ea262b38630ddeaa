#pragma once
// The running viewer of a user, reachable through a local socket: a second
// start with --toggle asks it to show or hide instead of opening a window of
// its own.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QLocalServer;
class QLockFile;

namespace velmora {

// The socket's name: in $XDG_RUNTIME_DIR (the user's own folder) when set,
// otherwise in the temporary folder with the user's id in the name.
QString instanceName();

// Asks the viewer listening on name to show or hide; true once it has.
// Works before any QCoreApplication exists.
bool sendToggle(const QString& name, int timeoutMs = 3000);

// A start with --toggle: asks the running viewer to show or hide; when none
// runs, this process is to be the viewer. A second --toggle while this one
// starts (a key bound to it, pressed twice) waits for it and then asks it,
// rather than starting a viewer of its own. Works before any QCoreApplication
// exists.
class ToggleStart {
  public:
    explicit ToggleStart(const QString& name, int waitMs = 20000);
    ~ToggleStart();
    Q_DISABLE_COPY_MOVE(ToggleStart)

    // Whether a running viewer showed or hid: nothing is left to start.
    bool delivered() const { return delivered_; }
    // This viewer listens on name now: the next --toggle asks it.
    void listening();

  private:
    std::unique_ptr<QLockFile> lock_;  // held from the first ask until listening
    bool delivered_ = false;
};

// Listens on name, unless another viewer of the user already does; a socket
// left behind by a viewer that died is taken over. Every "toggle" from a
// process of the same user runs onToggle; others are refused.
class InstanceServer final : public QObject {
  public:
    InstanceServer(const QString& name, std::function<void()> onToggle, QObject* parent = nullptr);
    ~InstanceServer() override;
    Q_DISABLE_COPY_MOVE(InstanceServer)

    bool listening() const;

  private:
    void accept();

    QLocalServer* server_;
    std::function<void()> onToggle_;
};

}  // namespace velmora
