/*
 * Builds the about dialog at a fixed size, with labels, a picture and a button at fixed pixel
 * rectangles, and fills in the texts once every widget exists. showModal centres the dialog over
 * another window the first time it is given one and then runs it modally until the button or the
 * close box ends it. showAboutUnlessSplash does nothing while the splash window is visible.
 */
#include "shell/about.h"

#include <QLabel>
#include <QPushButton>

#include "shell/appimages.h"
#include "shell/fonts.h"
#include "shell/splash.h"

namespace velmora {
namespace {

const QColor navy(0, 0, 128);
const QColor grey(128, 128, 128);

// Labels draw their text in WindowText and push buttons in ButtonText, so setting both lets one
// helper colour either kind of widget.
void setTextColour(QWidget& widget, const QColor& color) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::ButtonText, color);
    widget.setPalette(palette);
}

// Plain text keeps any markup in the texts from being interpreted; the fixed bounds plus word wrap
// decide where long lines break.
QLabel* wrappedLabel(QWidget* parent, const QRect& bounds) {
    auto* label = new QLabel(parent);
    label->setGeometry(bounds);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The lines of a text whose breaks are LF CR, as a label shows them: a label
// would draw each CR as a blank at the start of the next line.
QString shownLines(const QString& text) {
    // The copy is replaced in place: "A\n\rB" becomes "A\nB", and a text without "\n\r" comes back
    // unchanged.
    return QString(text).replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
}

}  // namespace

const QString AboutWindow::kHeaderText =
    QStringLiteral("Velmora DataBase Viewer\n\rprogrammed by Ranwick");
const QString AboutWindow::kBodyText = QStringLiteral(
    "Use this program for your personal needs only :)\n\rI tried to make this program to be "
    "useful, and fast accessible (check out all the hotkeys)\n\rIf you want to report bugs, or "
    "share ideas about the program, please do so to the following email: ");
const QString AboutWindow::kNoteText = QStringLiteral(
    "All the database files are from Velmora.\n\r The \"Orvel Corporation\" name is "
    "fictional,\n\rit's only an alias I use.");
const QString AboutWindow::kContactText = QStringLiteral("ranwick@example.org");

AboutWindow::AboutWindow(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("About..."));
    // Every child below is placed at absolute pixels inside this 356 x 192 area, so a change of
    // size means moving them by hand.
    setFixedSize(356, 192);
    setFont(sansFont(11));

    headerLabel = wrappedLabel(this, {8, 8, 273, 33});
    headerLabel->setFont(sansFont(13));
    setTextColour(*headerLabel, navy);
    bodyLabel = wrappedLabel(this, {8, 53, 257, 73});

    picture = new QLabel(this);
    picture->setGeometry(294, 33, 36, 83);
    picture->setScaledContents(true);
    // The label stretches its pixmap to 36 x 83. sharpPicture hands it a pixmap enlarged by the
    // whole device pixel ratio, so the stretch does not blur it.
    picture->setPixmap(sharpPicture(aboutPicture(), devicePixelRatio()));

    contactLabel = new QLabel(this);
    // Only moved, not sized: init sizes it to the address with adjustSize once the text is set.
    contactLabel->move(152, 125);
    contactLabel->setFont(sansFont(11, true));
    setTextColour(*contactLabel, navy);

    okButton = new QPushButton(QStringLiteral("Orvel"), this);
    okButton->setGeometry(280, 136, 65, 25);
    setTextColour(*okButton, navy);
    // accept ends the exec call in showModal.
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

    noteLabel = wrappedLabel(this, {24, 148, 241, 45});
    setTextColour(*noteLabel, grey);

    // Must run after every label above is created, because init dereferences each label pointer.
    init();
}

void AboutWindow::init() {
    headerLabel->setText(shownLines(kHeaderText));
    bodyLabel->setText(shownLines(kBodyText));
    contactLabel->setText(kContactText);
    contactLabel->adjustSize();
    noteLabel->setText(shownLines(kNoteText));
}

void AboutWindow::showModal(const QWidget* over) {
    // placed_ is set only when a window is given, so a call with null still leaves the first real
    // call to do the centring.
    if (!placed_ && over) {
        placed_ = true;
        // A rectangle of the dialog's size is centred on the other window's geometry and then
        // becomes this dialog's geometry.
        QRect bounds(QPoint(), size());
        bounds.moveCenter(over->geometry().center());
        setGeometry(bounds);
    }
    exec();
}

void showAboutUnlessSplash(AboutWindow& about, const SplashWindow& splash, const QWidget* over) {
    if (!splash.isVisible()) {
        about.showModal(over);
    }
}

}  // namespace velmora
