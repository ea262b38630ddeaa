#pragma once
// AboutWindow: the program's name, author, a short note and a contact address.

#include <QDialog>

class QLabel;
class QPushButton;

namespace velmora {

class SplashWindow;

class AboutWindow final : public QDialog {
  public:
    // The header, body and note texts; every line break is "\n\r".
    static const QString kHeaderText;
    static const QString kBodyText;
    static const QString kNoteText;
    static const QString kContactText;

    explicit AboutWindow(QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(AboutWindow)

    // Shows the window and waits until it is closed: centred over the given
    // window the first time, afterwards where it was left.
    void showModal(const QWidget* over);

    QLabel* headerLabel = nullptr;  // header
    QLabel* bodyLabel = nullptr;    // body
    QLabel* picture = nullptr;
    QLabel* contactLabel = nullptr;  // contact address
    QPushButton* okButton = nullptr;
    QLabel* noteLabel = nullptr;  // note

  private:
    void init();
    bool placed_ = false;
};

// "Orvel...": nothing while the splash is visible, otherwise the about window, modal.
void showAboutUnlessSplash(AboutWindow& about, const SplashWindow& splash, const QWidget* over);

}  // namespace velmora
