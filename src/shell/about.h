#pragma once
// Taboutform: the program's name, author, a short note and a contact address.

#include <QDialog>

class QLabel;
class QPushButton;

namespace velmora {

class Tsplash;

class Taboutform final : public QDialog {
  public:
    // The header, body and note texts; every line break is "\n\r".
    static const QString headertext;
    static const QString bodytext;
    static const QString notetext;
    static const QString contacttext;

    explicit Taboutform(QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(Taboutform)

    // Shows the window and waits until it is closed: centred over the given
    // window the first time, afterwards where it was left.
    void showmodal(const QWidget* over);

    QLabel* Label4 = nullptr;  // header
    QLabel* Label2 = nullptr;  // body
    QLabel* orvel_spr = nullptr;
    QLabel* Label3 = nullptr;  // contact address
    QPushButton* Button1 = nullptr;
    QLabel* label1 = nullptr;  // note

  private:
    void init();
    bool placed_ = false;
};

// "Orvel...": nothing while the splash is visible, otherwise the about window, modal.
void About2Click(Taboutform& about, const Tsplash& splash, const QWidget* over);

}  // namespace velmora
