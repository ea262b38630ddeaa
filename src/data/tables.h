#pragma once
// The monster and item tables, what loads them, and the picker entries.
//
// A load fills the table with exactly the complete rows it read, in file
// order: on success every data row, after an error the rows before the
// failing one (the error is then rethrown). Nothing of an earlier load stays.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace velmora {

inline constexpr std::size_t kNameMax = 50;  // a Name keeps its first 50 bytes

// A name column: the first 50 bytes of the field, held inline so that a table
// of a million rows is one block of memory with no allocation per name.
class Name {
  public:
    Name() = default;
    Name(std::string_view text) { assign(text); }  // NOLINT: a name is a text
    Name& operator=(std::string_view text) {
        assign(text);
        return *this;
    }

    // Assigns a text that has at least kNameMax readable bytes from its start:
    // a copy of fixed size, as a load makes millions. The bytes past the
    // name are copies too, never looked at.
    void assignpadded(std::string_view text) {
        size_ = static_cast<std::uint8_t>(std::min(text.size(), kNameMax));
        std::memcpy(text_.data(), text.data(), kNameMax);
    }

    operator std::string_view() const { return {text_.data(), size_}; }  // NOLINT
    std::string_view view() const { return *this; }
    std::string str() const { return std::string(view()); }
    const char* data() const { return text_.data(); }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    friend bool operator==(const Name& a, std::string_view b) { return a.view() == b; }
    friend std::ostream& operator<<(std::ostream& out, const Name& name) {
        return out << name.view();
    }

  private:
    // Every byte is written, so a name in a row that a load left uninitialised
    // is whole once assigned.
    void assign(std::string_view text) {
        size_ = static_cast<std::uint8_t>(std::min(text.size(), kNameMax));
        std::copy_n(text.data(), size_, text_.data());
        std::fill(text_.begin() + size_, text_.end(), '\0');
    }

    std::uint8_t size_ = 0;
    std::array<char, kNameMax> text_{};
};

struct TDropSlot {
    std::int32_t itemid = 0;
    std::int32_t rate = 0;  // hundredths of a percent; 10000 is 100 %
};

// One line of mob_db.txt, 53 columns.
struct TMobRec {
    std::int32_t id = 0;
    Name name1;
    Name name2;
    std::uint8_t level = 0;
    std::int32_t hp = 0;
    std::int32_t col6 = 0;
    std::int32_t baseexp = 0;
    std::int32_t jobexp = 0;
    std::uint8_t atkrange = 0;
    std::int32_t atk1 = 0;
    std::int32_t atk2 = 0;
    std::int32_t def = 0;
    std::int32_t mdef = 0;
    std::int32_t col14 = 0;
    std::int32_t col15 = 0;
    std::int32_t defplus = 0;
    std::int32_t mdefplus = 0;
    std::int32_t fleebase = 0;
    std::int32_t luk = 0;
    std::uint8_t col20 = 0;
    std::uint8_t col21 = 0;
    std::uint8_t size = 0;
    std::uint8_t col23 = 0;
    std::uint8_t col24 = 0;
    std::array<std::int32_t, 5> col25to29{};
    std::array<TDropSlot, 8> drops{};
    std::int32_t mvp = 0;
    std::int32_t col47 = 0;
    std::array<TDropSlot, 3> mvpdrops{};
};

// One line of item_db.txt, the 13 columns that are read.
struct TItemRec {
    std::int32_t id = 0;
    Name name1;
    Name name2;
    std::uint8_t itemtype = 0;
    std::int32_t price = 0;
    std::int32_t col6 = 0;
    std::int32_t weight = 0;  // tenths
    std::int32_t atk = 0;
    std::int32_t def = 0;
    std::uint8_t range = 0;
    std::uint8_t slots = 0;
    Name jobmask;  // the field's text, not converted
    std::uint8_t gender = 0;
};

// The allocator of the tables. Rows that a resize adds are left uninitialised
// (the records are aggregates, so their storage holds them as it is): a load
// writes every field of every row it keeps, on two threads, and zeroing a
// million rows first would fault in and write every page once more on one.
template <class T>
struct RowAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = RowAllocator<U>;
    };
    RowAllocator() = default;
    template <class U>
    RowAllocator(const RowAllocator<U>& /*other*/) noexcept {}  // NOLINT: rebinding

    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        if constexpr (sizeof...(Args) != 0) {
            ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
        }
    }
};

static_assert(std::is_aggregate_v<TMobRec> && std::is_trivially_destructible_v<TMobRec>);
static_assert(std::is_aggregate_v<TItemRec> && std::is_trivially_destructible_v<TItemRec>);

using MobTable = std::vector<TMobRec, RowAllocator<TMobRec>>;
using ItemTable = std::vector<TItemRec, RowAllocator<TItemRec>>;

// The names of the item types 0 to 10 (1 and 9 are both "Unknown").
extern const std::array<std::string_view, 11> itemtypes;

// Reads dbpath + "mob_db.txt" into mobs (every line whose first field is not "0").
// Throws FileError or ConvertError; mobs then holds the complete rows before it.
void monstaload(std::string_view dbpath, MobTable& mobs);

// Reads dbpath + "item_db.txt" into items, passing over its first line.
// Throws FileError or ConvertError; items then holds the complete rows before it.
void itemload(std::string_view dbpath, ItemTable& items);

// The six type filters of the item picker.
struct ItemFilter {
    bool consumable = true;  // types 0, 2
    bool armors = true;      // type 5
    bool weapons = true;     // types 4, 10
    bool cards = true;       // type 6
    bool etc = true;         // type 3
    bool pets = true;        // types 7, 8
};

// Whether an item of this type is listed under filter (types 1, 9, 11+ never are).
bool itemlisted(std::uint8_t itemtype, const ItemFilter& filter);

enum class ItemOrder { Database, Alphabetical };

// A picker entry: name2, " (", id in decimal, ")".
std::string pickerentry(std::string_view name2, std::int32_t id);

// Picker order of texts: bytes compared unsigned with A-Z folded to a-z,
// ties broken by the unfolded bytes.
bool pickerless(std::string_view a, std::string_view b);

// The row indexes of mobs in monster picker order (alphabetical).
std::vector<std::size_t> monsterpicker(const MobTable& mobs);

// The row indexes of the listed items, in file order or alphabetical.
std::vector<std::size_t> itempicker(const ItemTable& items, const ItemFilter& filter,
                                    ItemOrder order);

}  // namespace velmora
