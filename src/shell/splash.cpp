#include "shell/splash.h"

#include <QLabel>
#include <QScreen>
#include <QShowEvent>

#include "shell/appimages.h"
#include "shell/platform/jpeg.h"

namespace velmora {
namespace {
constexpr int firstinterval = 1000;
constexpr int laterinterval = 3000;
}  // namespace

Tsplash::Tsplash(QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Dialog),
      orvel_(new QLabel(this)) {
    setFixedSize(404, 145);
    setCursor(Qt::WaitCursor);
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);

    orvel_->setGeometry(rect());
    orvel_->setAlignment(Qt::AlignCenter);
    orvel_->setPixmap(QPixmap::fromImage(decodejpeg(splashjpeg())));

    countdown_.setInterval(firstinterval);
    connect(&countdown_, &QTimer::timeout, this, [this] { cloose(); });
}

void Tsplash::showmodal() {
    if (isVisible()) {
        raise();
        return;
    }
    placeonce();
    exec();
}

void Tsplash::shownonblocking() {
    if (isVisible()) {
        raise();
        return;
    }
    setModal(false);
    placeonce();
    show();
}

void Tsplash::cloose() {
    countdown_.stop();
    countdown_.setInterval(laterinterval);
    close();
}

void Tsplash::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        FormShow();
    }
}

void Tsplash::hideEvent(QHideEvent* event) {
    // The countdown runs only while the splash is visible.
    if (!event->spontaneous()) {
        countdown_.stop();
    }
    QDialog::hideEvent(event);
}

void Tsplash::FormShow() {
    countdown_.start();
}

// Centred on the screen at its first showing; it stays there.
void Tsplash::placeonce() {
    if (placed_) {
        return;
    }
    placed_ = true;
    if (const QScreen* target = screen()) {
        move(target->availableGeometry().center() - rect().center());
    }
}

}  // namespace velmora
