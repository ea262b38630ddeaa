#pragma once
// The running viewer of a user, reachable through a local socket: a second
// start with --toggle asks it to show or hide instead of opening a window of
// its own.

#include <QObject>
#include <QString>
#include <functional>

class QLocalServer;

namespace velmora {

// The socket's name: in $XDG_RUNTIME_DIR (the user's own folder) when set,
// otherwise in the temporary folder with the user's id in the name.
QString instancename();

// Asks the viewer listening on name to show or hide; true once it has.
// Works before any QCoreApplication exists.
bool sendtoggle(const QString& name, int timeoutms = 3000);

// Listens on name, unless another viewer of the user already does; a socket
// left behind by a viewer that died is taken over. Every "toggle" from a
// process of the same user runs ontoggle; others are refused.
class InstanceServer final : public QObject {
  public:
    InstanceServer(const QString& name, std::function<void()> ontoggle, QObject* parent = nullptr);
    ~InstanceServer() override;
    Q_DISABLE_COPY_MOVE(InstanceServer)

    bool listening() const;

  private:
    void accept();

    QLocalServer* server_;
    std::function<void()> ontoggle_;
};

}  // namespace velmora
