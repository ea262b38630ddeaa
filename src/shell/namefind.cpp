/*
 * Implements the name search popup. MatchModel holds the matching picker positions and asks the
 * page's EntryAt for text only for the rows being painted. start stores the Search and Choose
 * callbacks, clears the text without emitting a signal, and then lists the matches once. Each
 * change to the text runs the search again, replaces the positions, updates the count and selects
 * the first match. Enter or a double-click turns the current row into its position, closes the
 * dialog and passes the position to choose_. KeptNameIndex caches a built NameIndex until its
 * picker model is next reset.
 */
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

#include "shell/displaytext.h"
#include "shell/models.h"

namespace velmora {

// The matches: picker positions, each shown as its entry. Texts are made only
// for the rows in sight, so a million matches cost a million indexes.
class MatchModel final : public QAbstractListModel {
  public:
    MatchModel(NameFind::EntryAt entryAt, QObject* parent)
        : QAbstractListModel(parent), entryAt_(std::move(entryAt)) {}

    void setEntryAt(NameFind::EntryAt entryAt) { entryAt_ = std::move(entryAt); }
    void setPositions(std::vector<std::size_t> positions) {
        // The reset brackets the swap, so the view never reads the new positions against the old
        // row count.
        beginResetModel();
        positions_ = std::move(positions);
        endResetModel();
    }
    const std::vector<std::size_t>& positions() const { return positions_; }

    int rowCount(const QModelIndex& parent = {}) const override {
        // A flat list: only the invisible root has rows.
        return parent.isValid() ? 0 : static_cast<int>(positions_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid()) {
            return {};
        }
        // The view row selects a picker position, and that position's entry bytes are converted
        // for display.
        return displayText(entryAt_(positions_[static_cast<std::size_t>(index.row())]));
    }

  private:
    NameFind::EntryAt entryAt_;
    std::vector<std::size_t> positions_;
};

namespace {

// The number of rows QListView lays out in each batch.
constexpr int kLayoutBatch = 100000;

QString countText(std::size_t count) {
    // For example, 1 gives "1 match", and 0 or 250 give "0 matches" or "250 matches".
    return count == 1 ? QStringLiteral("1 match") : QStringLiteral("%1 matches").arg(count);
}

}  // namespace

NameFind::NameFind(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("nameFind"));
    setModal(true);
    resize(320, 360);
    searchText_ = new QLineEdit(this);
    searchText_->setObjectName(QStringLiteral("searchText"));
    // The filter steers the list-navigation keys and Enter away from the line edit.
    searchText_->installEventFilter(this);
    model_ = new MatchModel({}, this);
    matchList_ = new QListView(this);
    matchList_->setObjectName(QStringLiteral("matchList"));
    matchList_->setModel(model_);
    matchList_->setUniformItemSizes(true);
    // A million matches are laid out a slice at a time after the first rows
    // show, so a keystroke never waits for the whole list.
    matchList_->setLayoutMode(QListView::Batched);
    matchList_->setBatchSize(kLayoutBatch);
    matchList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    matchList_->setSelectionMode(QAbstractItemView::SingleSelection);
    matchList_->setFocusPolicy(Qt::NoFocus);  // the keys go to the text; Up and Down move here
    matchCount_ = new QLabel(this);
    matchCount_->setObjectName(QStringLiteral("matchCount"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(searchText_);
    layout->addWidget(matchList_);
    layout->addWidget(matchCount_);
    connect(searchText_, &QLineEdit::textChanged, this, &NameFind::update);
    connect(matchList_, &QListView::doubleClicked, this, &NameFind::chooseCurrent);
    // The window it came from takes the keys again, where no window manager hands them back.
    connect(this, &QDialog::finished, this, [this] {
        // Up to a million positions and the names folded: not kept while closed.
        model_->setPositions({});
        // The search callback, and whatever it captures, is released while the popup is closed.
        search_ = nullptr;
        if (parentWidget() != nullptr) {
            parentWidget()->activateWindow();
        }
    });
}

NameFind::~NameFind() = default;

void NameFind::start(const QString& caption, Search search, EntryAt entryAt, Choose choose) {
    setWindowTitle(caption);
    search_ = std::move(search);
    choose_ = std::move(choose);
    model_->setPositions({});
    model_->setEntryAt(std::move(entryAt));
    // Signals are blocked so that clearing does not start a search, and the update call below then
    // lists the matches exactly once, even when the text was already empty.
    searchText_->blockSignals(true);
    searchText_->clear();
    searchText_->blockSignals(false);
    update();
    show();
    raise();
    activateWindow();
    searchText_->setFocus();
}

const std::vector<std::size_t>& NameFind::listed() const {
    return model_->positions();
}

void NameFind::update() {
    model_->setPositions(search_(NameQuery(byteText(searchText_->text()))));
    matchCount_->setText(countText(model_->positions().size()));
    // The first match is made current so that Enter chooses it right away.
    if (model_->rowCount() > 0) {
        matchList_->setCurrentIndex(model_->index(0));
    }
}

void NameFind::chooseCurrent() {
    const QModelIndex current = matchList_->currentIndex();
    if (!current.isValid()) {
        return;
    }
    // The position is read before accept, because accept emits finished, whose handler empties the
    // positions; choose_ is kept, so it can still run afterwards.
    const std::size_t position = model_->positions()[static_cast<std::size_t>(current.row())];
    accept();
    choose_(position);
}

bool NameFind::eventFilter(QObject* watched, QEvent* event) {
    if (watched == searchText_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        switch (key) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
                // The key event goes to the list so the current row moves, and returning true
                // keeps it from the line edit.
                QCoreApplication::sendEvent(matchList_, event);
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                // Returning true keeps Enter from the dialog's own default-button handling.
                chooseCurrent();
                return true;
            default:
                break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

std::shared_ptr<const NameIndex> KeptNameIndex::keep(PickerModel& picker,
                                                     std::function<NameIndex()> build) {
    // The index is built once and dropped at the picker's next reset through a single-shot
    // connection; the next keep call builds it again and reconnects. Holders of the old shared_ptr
    // keep their copy.
    if (!index_) {
        index_ = std::make_shared<const NameIndex>(build());
        QObject::connect(
            &picker, &QAbstractItemModel::modelAboutToBeReset, &picker, [this] { index_.reset(); },
            Qt::SingleShotConnection);
    }
    return index_;
}

}  // namespace velmora
