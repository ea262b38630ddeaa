#pragma once
// The search by name: a small modal popup with a text field, the picker
// entries whose names hold the text, and how many they are. It lists, it does
// not select: choosing an entry (Enter, a double-click) hands its picker
// position back and closes the popup; Escape closes it and changes nothing.

#include <QDialog>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "views/namesearch.h"

class QLabel;
class QLineEdit;
class QListView;

namespace velmora {

class MatchModel;
class PickerModel;

// What a page offers the search by name: its picker.
class NameSearchSource {
  public:
    virtual ~NameSearchSource() = default;
    // Whether the picker can be searched now: it is enabled.
    virtual bool searchable() const = 0;
    // The popup's caption.
    virtual QString searchCaption() const = 0;
    // The picker's names, folded once and kept until the picker is rebuilt.
    virtual std::shared_ptr<const NameIndex> nameIndex() = 0;
    // The entry at a picker position, as bytes.
    virtual std::string entryAt(std::size_t position) const = 0;
    // Selects the entry at a picker position and runs its view, as a pick does.
    virtual void showEntryAt(std::size_t position) = 0;
};

// A picker's name index, built at the first search and dropped when the
// picker is rebuilt (a load, a filter or an order change), which always comes
// before any change to its table.
class KeptNameIndex {
  public:
    std::shared_ptr<const NameIndex> keep(PickerModel& picker, std::function<NameIndex()> build);

  private:
    std::shared_ptr<const NameIndex> index_;
};

class NameFind final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NameFind)

  public:
    // The picker positions whose names hold a text, in picker order.
    using Search = std::function<std::vector<std::size_t>(const NameQuery&)>;
    // The entry at a picker position, as bytes.
    using EntryAt = std::function<std::string(std::size_t)>;
    // Runs with the chosen picker position.
    using Choose = std::function<void(std::size_t)>;

    explicit NameFind(QWidget* parent);
    ~NameFind() override;

    // Opens over the parent window with an empty text, listing every entry,
    // and returns at once.
    void start(const QString& caption, Search search, EntryAt entryAt, Choose choose);

    // The picker positions listed now.
    const std::vector<std::size_t>& listed() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void update();
    void chooseCurrent();

    QLineEdit* searchText_ = nullptr;
    QListView* matchList_ = nullptr;
    QLabel* matchCount_ = nullptr;
    MatchModel* model_ = nullptr;
    Search search_;
    Choose choose_;
};

}  // namespace velmora
