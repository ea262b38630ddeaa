#pragma once
// The Monsters page: the monster picker, the drops of the monster picked with
// their chances, its description, search by ID and the drops' popup menu.

#include <QWidget>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shell/anchoredplacement.h"
#include "shell/database.h"
#include "shell/namefind.h"
#include "views/monsterview.h"

class QComboBox;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace velmora {

class Dialogs;
class ErrorGuard;
class PickerModel;
class RowsModel;

class MonstersPage final : public QWidget, public NameSearchSource {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MonstersPage)

  public:
    // rates gives the rates at the moment a view is built.
    MonstersPage(Database& database, Dialogs& dialogs, ErrorGuard& guard,
                 std::function<Rates()> rates, QWidget* parent = nullptr);
    ~MonstersPage() override;

    // Loads the monster table of the database folder and lists whatever the
    // load read, also when it failed.
    void loadMonsters();
    void setDatabaseControlsEnabled(bool enabled);
    void focusPicker();
    // Places the controls for the room the page has over its design size.
    void setGrowth(QSize growth);

    // The view of the monster picked; asks to choose one when none is.
    void showPickedMonster();
    void askMonsterId();
    void showMonsterWithId(const std::string& idText);
    // Asks for the item of the drop selected: itemWanted with its ID text.
    void openItemOfSelectedDrop();
    void copySelectedDrop();
    void copyAllDrops();

    // The monster shown, to be shown again after a reload: found by ID, or
    // the view emptied when the new tables lack it.
    std::optional<std::int32_t> shownMonsterId() const;
    void reshowMonster(std::optional<std::int32_t> id);

    const std::vector<Row>& dropRows() const;

    bool searchable() const override;
    QString searchCaption() const override;
    std::shared_ptr<const NameIndex> nameIndex() override;
    std::string entryAt(std::size_t position) const override;
    void showEntryAt(std::size_t position) override;

  Q_SIGNALS:
    void itemWanted(const std::string& idText);

  private:
    std::string pickedEntry() const;
    void listMonsters();
    void anchorControls();

    Database& database_;
    Dialogs& dialogs_;
    ErrorGuard& guard_;
    std::function<Rates()> rates_;
    KeptNameIndex nameIndex_;
    AnchoredPlacement placement_;

    PickerModel* pickerModel_;
    RowsModel* dropsModel_;
    QComboBox* monsterPicker_;
    QPushButton* searchMonsterIdButton_;
    QTableView* dropsGrid_;
    QPlainTextEdit* monsterDescription_;
    QMenu* dropsMenu_;
};

}  // namespace velmora
