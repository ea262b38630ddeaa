#include "shell/namefind.h"

#include <QAbstractListModel>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>

#include "shell/models.h"
#include "shell/platform/text.h"
#include "shell/smdb.h"

namespace velmora {

// The matches: picker positions, each shown as its entry. Texts are made only
// for the rows in sight, so a million matches cost a million indexes.
class MatchModel final : public QAbstractListModel {
  public:
    MatchModel(NameFind::EntryAt entryat, QObject* parent)
        : QAbstractListModel(parent), entryat_(std::move(entryat)) {}

    void setentryat(NameFind::EntryAt entryat) { entryat_ = std::move(entryat); }
    void setpositions(std::vector<std::size_t> positions) {
        beginResetModel();
        positions_ = std::move(positions);
        endResetModel();
    }
    const std::vector<std::size_t>& positions() const { return positions_; }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(positions_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid()) {
            return {};
        }
        return displaytext(entryat_(positions_[static_cast<std::size_t>(index.row())]));
    }

  private:
    NameFind::EntryAt entryat_;
    std::vector<std::size_t> positions_;
};

namespace {

constexpr int kLayoutBatch = 100000;

QString counttext(std::size_t count) {
    return count == 1 ? QStringLiteral("1 match") : QStringLiteral("%1 matches").arg(count);
}

}  // namespace

NameFind::NameFind(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("namefind"));
    setModal(true);
    resize(320, 360);
    text_ = new QLineEdit(this);
    text_->setObjectName(QStringLiteral("nametext"));
    text_->installEventFilter(this);
    model_ = new MatchModel({}, this);
    list_ = new QListView(this);
    list_->setObjectName(QStringLiteral("namelist"));
    list_->setModel(model_);
    list_->setUniformItemSizes(true);
    // A million matches are laid out a slice at a time after the first rows
    // show, so a keystroke never waits for the whole list.
    list_->setLayoutMode(QListView::Batched);
    list_->setBatchSize(kLayoutBatch);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setFocusPolicy(Qt::NoFocus);  // the keys go to the text; Up and Down move here
    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("namecount"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addWidget(list_);
    layout->addWidget(count_);
    connect(text_, &QLineEdit::textChanged, this, &NameFind::update);
    connect(list_, &QListView::doubleClicked, this, &NameFind::choosecurrent);
    // The window it came from takes the keys again, where no window manager hands them back.
    connect(this, &QDialog::finished, this, [this] {
        // Up to a million positions and the names folded: not kept while closed.
        model_->setpositions({});
        search_ = nullptr;
        if (parentWidget() != nullptr) {
            parentWidget()->activateWindow();
        }
    });
}

NameFind::~NameFind() = default;

void NameFind::start(const QString& caption, Search search, EntryAt entryat, Choose choose) {
    setWindowTitle(caption);
    search_ = std::move(search);
    choose_ = std::move(choose);
    model_->setpositions({});
    model_->setentryat(std::move(entryat));
    text_->blockSignals(true);
    text_->clear();
    text_->blockSignals(false);
    update();
    show();
    raise();
    activateWindow();
    text_->setFocus();
}

const std::vector<std::size_t>& NameFind::listed() const {
    return model_->positions();
}

void NameFind::update() {
    model_->setpositions(search_(NameQuery(bytetext(text_->text()))));
    count_->setText(counttext(model_->positions().size()));
    if (model_->rowCount() > 0) {
        list_->setCurrentIndex(model_->index(0));
    }
}

void NameFind::choosecurrent() {
    const QModelIndex current = list_->currentIndex();
    if (!current.isValid()) {
        return;
    }
    const std::size_t position = model_->positions()[static_cast<std::size_t>(current.row())];
    accept();
    choose_(position);
}

bool NameFind::eventFilter(QObject* watched, QEvent* event) {
    if (watched == text_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        switch (key) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
                QCoreApplication::sendEvent(list_, event);
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                choosecurrent();
                return true;
            default:
                break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The search over the picker of a tab, 0 the monsters' or 1 the items'; the
// entry chosen shows on that tab.
void Tmain::namesearch(int tab) {
    const bool items = tab == 1;
    if (!(items ? itmin->isEnabled() : monstain->isEnabled())) {
        return;
    }
    PickerModel* const model = items ? itemmodel_ : monstermodel_;
    // The names are folded once per picker, not at every opening: the index
    // is kept until the picker is rebuilt (a load, a filter or an order
    // change), which comes before any change to the table.
    std::shared_ptr<const NameIndex>& index = nameindexes_[static_cast<std::size_t>(tab)];
    if (!index) {
        index = std::make_shared<const NameIndex>(items ? NameIndex(items_, model->rows())
                                                        : NameIndex(mobs_, model->rows()));
        connect(
            model, &QAbstractItemModel::modelAboutToBeReset, this,
            [this, tab] { nameindexes_[static_cast<std::size_t>(tab)].reset(); },
            Qt::SingleShotConnection);
    }
    namefind_->start(
        items ? QStringLiteral("Search item by name") : QStringLiteral("Search monster by name"),
        [index](const NameQuery& query) { return index->find(query); },
        [model](std::size_t i) { return model->entry(i); },
        [this, items, tab](std::size_t i) {
            guarded([this, items, tab, i] {
                pagez->setCurrentIndex(tab);
                if (items) {
                    showitemat(i);
                } else {
                    showmonsterat(i);
                }
            });
        });
}

void Tmain::monsternameClick() {
    namesearch(0);
}

void Tmain::itemnameClick() {
    namesearch(1);
}

// Ctrl+F searches the picker of the tab in front.
void Tmain::findnameKey() {
    if (pagez->currentIndex() == 0 || pagez->currentIndex() == 1) {
        namesearch(pagez->currentIndex());
    }
}

}  // namespace velmora
