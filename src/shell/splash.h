#pragma once
// SplashWindow: the picture shown for about a second at start-up and for three
// seconds whenever the user asks for it. It hides itself when its countdown ticks.

#include <QDialog>
#include <QTimer>

class QLabel;

namespace velmora {

class SplashWindow final : public QDialog {
  public:
    explicit SplashWindow(QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(SplashWindow)

    // Shows the splash and waits until it has closed itself (start-up).
    void showModal();
    // Shows the splash without waiting ("Splash!"); while it is visible, only
    // brings it to the front: the running countdown goes on.
    void showWithoutWaiting();

    // The countdown's tick: stops the countdown, makes every later showing
    // last 3 s and closes the splash.
    void countdownElapsed();
    QTimer& countdown() { return countdown_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void placeOnce();

    QLabel* picture_;
    QTimer countdown_;
    bool placed_ = false;
};

}  // namespace velmora
