#pragma once
// Where a table keeps the bytes of its rows' names: packed one after another
// in blocks that never move, so a row holds a pointer and a size per name
// instead of 50 bytes per name column, and a load makes no allocation per name.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace velmora {

inline constexpr std::size_t kNameMax = 50;  // a name keeps its first 50 bytes

// A block of name bytes, mapped with its pages already faulted in.
class NameBlock {
  public:
    explicit NameBlock(std::size_t size);  // throws std::bad_alloc
    ~NameBlock();
    NameBlock(NameBlock&& other) noexcept;
    NameBlock& operator=(NameBlock&& other) noexcept;
    NameBlock(const NameBlock&) = delete;
    NameBlock& operator=(const NameBlock&) = delete;

    char* data() const { return data_; }
    std::size_t size() const { return size_; }

  private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
};

// Appends the names of rows, one row at a time, into blocks of its own; one
// writer per thread. A row's names lie together in one block.
class NameWriter {
  public:
    // Room a row's names take at most, with the bytes a padded copy writes past them.
    static constexpr std::size_t kRowRoom = 3 * kNameMax + 64;

    NameWriter() = default;
    explicit NameWriter(std::vector<NameBlock> spares) : spares_(std::move(spares)) {}

    // Starts a row: where its names go, with kRowRoom bytes free.
    char* beginRow() {
        if (static_cast<std::size_t>(limit_ - cursor_) < kRowRoom) {
            nextBlock();
        }
        row_ = cursor_;
        return cursor_;
    }
    // Appends the next name of the row, the first kNameMax bytes of text, and
    // returns its size. A text with 64 readable bytes is copied at a fixed
    // size, as a load makes millions; the bytes past the name are overwritten
    // by the next one.
    std::uint8_t appendPadded(std::string_view text) {
        const std::size_t size = text.size() < kNameMax ? text.size() : kNameMax;
        copy64(text.data(), row_);
        row_ += size;
        return static_cast<std::uint8_t>(size);
    }
    std::uint8_t append(std::string_view text);
    // Keeps the row's names; a row never ended is overwritten by the next.
    void endRow() { cursor_ = row_; }

    // The blocks written, and the spares not needed.
    std::vector<NameBlock> takeBlocks() { return std::move(blocks_); }
    std::vector<NameBlock> takeSpares() { return std::move(spares_); }

  private:
    static void copy64(const char* from, char* to);
    void nextBlock();

    std::vector<NameBlock> blocks_;
    std::vector<NameBlock> spares_;  // blocks of an earlier load, written again first
    char* cursor_ = nullptr;         // where the next row's names go
    char* limit_ = nullptr;
    char* row_ = nullptr;      // where the row's next name goes
    std::size_t largest_ = 0;  // the size of the largest block written
};

// The name blocks of one table.
class NameStore {
  public:
    // Keeps the blocks a writer filled; the rows that point into them stay valid
    // as long as this store holds them.
    void adopt(NameWriter& writer);
    // Forgets every name, keeping the blocks for the writers of the next load.
    void recycle();
    // A writer for one of parts threads of a load, given its share of the
    // blocks kept; part counts from 0.
    NameWriter writer(std::size_t part, std::size_t parts);
    // Frees the kept blocks that no writer took back.
    void dropSpares() { spares_.clear(); }

    // The writer of rows added one at a time.
    NameWriter& appender() { return appender_; }

  private:
    std::vector<NameBlock> blocks_;
    std::vector<NameBlock> spares_;
    NameWriter appender_;
};

}  // namespace velmora
