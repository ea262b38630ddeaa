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

void settextcolor(QWidget& widget, const QColor& color) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::ButtonText, color);
    widget.setPalette(palette);
}

QLabel* wrappedlabel(QWidget* parent, const QRect& bounds) {
    auto* label = new QLabel(parent);
    label->setGeometry(bounds);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The lines of a text whose breaks are LF CR, as a label shows them: a label
// would draw each CR as a blank at the start of the next line.
QString shownlines(const QString& text) {
    return QString(text).replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
}

}  // namespace

const QString Taboutform::headertext =
    QStringLiteral("Velmora DataBase Viewer\n\rprogrammed by Ranwick");
const QString Taboutform::bodytext = QStringLiteral(
    "Use this program for your personal needs only :)\n\rI tried to make this program to be "
    "useful, and fast accessible (check out all the hotkeys)\n\rIf you want to report bugs, or "
    "share ideas about the program, please do so to the following email: ");
const QString Taboutform::notetext = QStringLiteral(
    "All the database files are from Velmora.\n\r The \"Orvel Corporation\" name is "
    "fictional,\n\rit's only an alias I use.");
const QString Taboutform::contacttext = QStringLiteral("ranwick@example.org");

Taboutform::Taboutform(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("About..."));
    setFixedSize(356, 192);
    setFont(sansfont(11));

    Label4 = wrappedlabel(this, {8, 8, 273, 33});
    Label4->setFont(sansfont(13));
    settextcolor(*Label4, navy);
    Label2 = wrappedlabel(this, {8, 53, 257, 73});

    orvel_spr = new QLabel(this);
    orvel_spr->setGeometry(294, 33, 36, 83);
    orvel_spr->setScaledContents(true);
    orvel_spr->setPixmap(aboutpicture());

    Label3 = new QLabel(this);
    Label3->move(152, 125);
    Label3->setFont(sansfont(11, true));
    settextcolor(*Label3, navy);

    Button1 = new QPushButton(QStringLiteral("Orvel"), this);
    Button1->setGeometry(280, 136, 65, 25);
    settextcolor(*Button1, navy);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);

    label1 = wrappedlabel(this, {24, 148, 241, 45});
    settextcolor(*label1, grey);

    init();
}

void Taboutform::init() {
    Label4->setText(shownlines(headertext));
    Label2->setText(shownlines(bodytext));
    Label3->setText(contacttext);
    Label3->adjustSize();
    label1->setText(shownlines(notetext));
}

void Taboutform::showmodal(const QWidget* over) {
    if (!placed_ && over) {
        placed_ = true;
        QRect bounds(QPoint(), size());
        bounds.moveCenter(over->geometry().center());
        setGeometry(bounds);
    }
    exec();
}

void About2Click(Taboutform& about, const Tsplash& splash, const QWidget* over) {
    if (!splash.isVisible()) {
        about.showmodal(over);
    }
}

}  // namespace velmora
