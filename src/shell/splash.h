#pragma once
// Tsplash: the picture shown for about a second at start-up and for three
// seconds whenever the user asks for it. It hides itself when its countdown ticks.

#include <QDialog>
#include <QTimer>

class QLabel;

namespace velmora {

class Tsplash final : public QDialog {
  public:
    explicit Tsplash(QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(Tsplash)

    // Shows the splash and waits until it has closed itself (start-up).
    void showmodal();
    // Shows the splash without waiting ("Splash!"); while it is visible, only
    // brings it to the front: the running countdown goes on.
    void shownonblocking();

    // The countdown's tick: stops the countdown, makes every later showing
    // last 3 s and closes the splash.
    void cloose();
    QTimer& countdown() { return countdown_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void FormShow();
    void placeonce();

    QLabel* orvel_;
    QTimer countdown_;
    bool placed_ = false;
};

}  // namespace velmora
