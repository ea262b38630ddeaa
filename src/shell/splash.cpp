/*
 * Shows a frameless, always-on-top black dialog holding one picture, and closes it when its
 * countdown ticks. showEvent starts the countdown and hideEvent stops it, and both show methods
 * centre the window only before its first showing.
 */
#include "shell/splash.h"

#include <QLabel>
#include <QScreen>
#include <QShowEvent>

#include "shell/appimages.h"
#include "shell/jpegdecode.h"

namespace velmora {
namespace {
constexpr int firstInterval = 1000;
constexpr int laterInterval = 3000;
}  // namespace

SplashWindow::SplashWindow(QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Dialog),
      picture_(new QLabel(this)) {
    setFixedSize(404, 145);
    setCursor(Qt::WaitCursor);
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);

    // The label covers the whole fixed 404x145 area, and AlignCenter keeps a smaller picture
    // centred in it.
    picture_->setGeometry(rect());
    picture_->setAlignment(Qt::AlignCenter);
    picture_->setPixmap(
        sharpPicture(QPixmap::fromImage(decodeJpeg(splashJpeg())), devicePixelRatio()));

    countdown_.setInterval(firstInterval);
    connect(&countdown_, &QTimer::timeout, this, [this] { countdownElapsed(); });
}

void SplashWindow::showModal() {
    if (isVisible()) {
        raise();
        return;
    }
    placeOnce();
    exec();
}

void SplashWindow::showWithoutWaiting() {
    if (isVisible()) {
        raise();
        return;
    }
    setModal(false);
    placeOnce();
    show();
}

void SplashWindow::countdownElapsed() {
    // Stopping before setInterval keeps the timer stopped, since QTimer restarts an active timer
    // when its interval changes; close then hides the dialog, which also ends exec in showModal.
    countdown_.stop();
    countdown_.setInterval(laterInterval);
    close();
}

void SplashWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only shows the application asks for start the countdown; a spontaneous show from the window
    // system, such as un-minimising, leaves it as it is.
    if (!event->spontaneous()) {
        countdown_.start();
    }
}

void SplashWindow::hideEvent(QHideEvent* event) {
    // The countdown runs only while the splash is visible.
    if (!event->spontaneous()) {
        countdown_.stop();
    }
    QDialog::hideEvent(event);
}

// Centred on the screen at its first showing; it stays there.
void SplashWindow::placeOnce() {
    if (placed_) {
        return;
    }
    placed_ = true;
    if (const QScreen* target = screen()) {
        move(target->availableGeometry().center() - rect().center());
    }
}

}  // namespace velmora
