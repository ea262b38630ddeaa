#pragma once
// The search by name: a small modal popup with a text field, the picker
// entries whose names hold the text, and how many they are. It lists, it does
// not select: choosing an entry (Enter, a double-click) hands its picker
// position back and closes the popup; Escape closes it and changes nothing.

#include <QDialog>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "views/namesearch.h"

class QLabel;
class QLineEdit;
class QListView;

namespace velmora {

class MatchModel;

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
    void start(const QString& caption, Search search, EntryAt entryat, Choose choose);

    // The picker positions listed now.
    const std::vector<std::size_t>& listed() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void update();
    void choosecurrent();

    QLineEdit* text_ = nullptr;
    QListView* list_ = nullptr;
    QLabel* count_ = nullptr;
    MatchModel* model_ = nullptr;
    Search search_;
    Choose choose_;
};

}  // namespace velmora
