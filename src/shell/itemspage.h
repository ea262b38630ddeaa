#pragma once
// The Items page: the item list under its filters and order, the monsters
// that drop the item shown with their chances, its description, search by
// ID, and the popup menus of the list and of the droppers. The page has two
// layouts of the same controls.

#include <QRect>
#include <QWidget>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/tables.h"
#include "shell/anchoredplacement.h"
#include "shell/database.h"
#include "shell/namefind.h"
#include "shell/settingkey.h"
#include "views/monsterview.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QListView;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace velmora {

class Dialogs;
class ErrorGuard;
class PickerModel;
class RowsModel;

// The page's two layouts, as stored in the settings ("ItemView"); any other
// stored number is kept as it is and shows the original layout.
enum class ItemTabLayout : std::uint8_t { Original = 1, Secondary = 2 };

// Where each control of the page stands in one layout.
struct ItemTabBounds {
    QRect itemPicker, showItemButton, searchItemIdButton, droppersGrid, itemDescription,
        refreshButton, filterGroup, sortGroup;
};
inline constexpr ItemTabBounds kOriginalBounds{
    {128, 6, 169, 187}, {318, 8, 73, 25},  {401, 8, 73, 25}, {312, 40, 169, 225},
    {8, 200, 289, 65},  {8, 173, 113, 20}, {8, 0, 113, 121}, {8, 120, 113, 49}};
inline constexpr ItemTabBounds kSecondaryBounds{
    {8, 6, 169, 238},    {16, 248, 71, 17},   {97, 248, 73, 17},  {184, 6, 177, 187},
    {184, 200, 305, 65}, {368, 173, 113, 20}, {368, 0, 113, 121}, {368, 120, 113, 49}};

class ItemsPage final : public QWidget, public NameSearchSource {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ItemsPage)

  public:
    // rates gives the rates at the moment a view is built; instantRefresh
    // whether a change of the filters or the order refreshes the list at once.
    ItemsPage(Database& database, Dialogs& dialogs, ErrorGuard& guard, std::function<Rates()> rates,
              std::function<bool()> instantRefresh, QWidget* parent = nullptr);
    ~ItemsPage() override;

    // Loads the item table of the database folder and lists what the filters
    // admit of whatever the load read, also when it failed.
    void refreshItemList();
    void setDatabaseControlsEnabled(bool enabled);
    void focusPicker();
    // Places the controls for the room the page has over its design size.
    void setGrowth(QSize growth);

    // The view of the item selected in the list; asks to select one when none is.
    void showPickedItem();
    // The view of an item entry, which need not be listed.
    void showItem(const std::string& entry);
    void askItemId();
    void showItemWithId(const std::string& idText);
    // Asks for the monster of the dropper selected: monsterWanted with its ID text.
    void openMonsterOfSelectedDropper();
    void copySelectedDropper();
    void copyAllDroppers();

    // A filter or the order changed: refresh now, or once the user asks.
    void itemListOptionsChanged();
    // The instant refresh was switched: a refresh that waits runs now.
    void instantRefreshToggled();

    // The layout as stored, and the one the controls stand in.
    ItemTabLayout itemTabLayout() const { return itemTabLayout_; }
    void useOriginalLayout();
    void useSecondaryLayout();
    // Places the controls as the stored layout says.
    void applyItemTabLayout();

    // "ItemView" in [Options], then the [Itemsort] keys.
    std::vector<SettingKey> settingKeys();
    // Defaults, in two steps the window runs apart: every filter on; then
    // database order and the original layout.
    void restoreDefaultFilters();
    void restoreDefaultOrderAndLayout();

    // The item shown, to be shown again after a reload: found by ID (also
    // when the filters now hide it), or the view emptied.
    const std::string& shownItemEntry() const { return shownItemEntry_; }
    void reshowItem(std::optional<std::int32_t> id);

    const std::vector<Row>& dropperRows() const;

    bool searchable() const override;
    QString searchCaption() const override;
    std::shared_ptr<const NameIndex> nameIndex() override;
    std::string entryAt(std::size_t position) const override;
    void showEntryAt(std::size_t position) override;

  Q_SIGNALS:
    void monsterWanted(const std::string& idText);
    // The controls now stand in this layout.
    void layoutApplied(ItemTabLayout layout);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildFilters();
    void buildMenus();
    void place(ItemTabLayout layout, const ItemTabBounds& bounds);
    void chainInReadingOrder(ItemTabLayout layout);
    void listItems();
    ItemFilter filter() const;
    int sortIndex() const;
    void setSortIndex(int index);
    void fitDroppers();

    Database& database_;
    Dialogs& dialogs_;
    ErrorGuard& guard_;
    std::function<Rates()> rates_;
    std::function<bool()> instantRefresh_;
    KeptNameIndex nameIndex_;
    AnchoredPlacement placement_;
    ItemTabLayout itemTabLayout_ = ItemTabLayout::Original;
    std::optional<ItemTabLayout> placedLayout_;
    std::string shownItemEntry_;

    PickerModel* pickerModel_;
    RowsModel* droppersModel_;
    QListView* itemPicker_;
    QTableView* droppersGrid_;
    QPlainTextEdit* itemDescription_;
    QPushButton* refreshButton_;
    QGroupBox* sortGroup_;
    QButtonGroup* sortButtons_;
    QGroupBox* filterGroup_;
    // Consumable, armors, weapons, cards, etc, pet eggs and armors.
    std::array<QCheckBox*, 6> filters_{};
    QPushButton* showItemButton_;
    QPushButton* searchItemIdButton_;
    QMenu* droppersMenu_ = nullptr;
    QMenu* itemPickerMenu_ = nullptr;
};

}  // namespace velmora
