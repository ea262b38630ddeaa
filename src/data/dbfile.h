#pragma once
// Sequential reader of one database file, field by field.
//
// Field rules: a comma or a CR ends a field and is consumed; a LF ends a field
// too but is left for skipLine (so a short line reads its missing columns as
// "0" instead of running into the next line); the end of the file ends a
// field. A character 26 is the end of the file. A field that is empty or
// holds "//" anywhere reads as "0". Bytes are passed on unchanged.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/errors.h"
#include "data/intconv.h"

namespace velmora {

// The path of a database file: databaseFolder and the file name joined as they stand,
// every "\" read as "/".
std::string databaseFilePath(std::string_view databaseFolder, std::string_view filename);

// A byte range of a file, [begin, end).
struct ByteRange {
    std::uint64_t begin = 0;
    std::uint64_t end = UINT64_MAX;
};

// A database file opened once for a whole load. Every pass of the load reads
// this one descriptor, so a file renamed over the path meanwhile is never
// mixed in; changed() tells whether the file itself was written meanwhile.
class OpenDbFile {
  public:
    // Opens a regular file read-only; throws FileError when it cannot.
    explicit OpenDbFile(const std::string& path);
    ~OpenDbFile();
    OpenDbFile(const OpenDbFile&) = delete;
    OpenDbFile& operator=(const OpenDbFile&) = delete;

    int fd() const { return fd_; }
    // Whether the file's size or modification time differs from the open's.
    bool changed() const;
    // The error of a file that kept changing while it was read.
    static FileError changedError();

  private:
    int fd_ = -1;
    std::int64_t size_ = 0;
    std::int64_t modifiedNs_ = 0;
};

// Reads a file opened once: read(const OpenDbFile&) starts afresh at each
// call. A file written to meanwhile is read once more; when it changed again,
// discard() is called and changedError thrown, so what was read is never a mix
// of two versions. An error of read counts only when the file did not change.
template <class Read, class Discard>
void readUnchanged(const std::string& path, Read read, Discard discard) {
    for (int attempt = 0;; ++attempt) {
        const OpenDbFile file(path);
        std::exception_ptr error;
        try {
            read(file);
        } catch (...) {
            error = std::current_exception();
        }
        if (!file.changed()) {
            if (error) {
                std::rethrow_exception(error);
            }
            return;
        }
        if (attempt == 1) {
            discard();
            throw OpenDbFile::changedError();
        }
    }
}

class DbFile {
  public:
    // Opens path read-only for the bytes of range; throws FileError when it cannot.
    explicit DbFile(const std::string& path, ByteRange range = {});
    // Reads the bytes of range of an open file, through a descriptor of its own.
    DbFile(const OpenDbFile& file, ByteRange range);
    ~DbFile();
    DbFile(const DbFile&) = delete;
    DbFile& operator=(const DbFile&) = delete;

    // The next field; valid until the next call on this reader.
    std::string_view readField();
    // The next field through the integer syntax (toInt32); throws ConvertError.
    std::int32_t readInt();
    // Reads the next fields.size() fields at once, exactly as that many calls
    // of readField would, when they lie within the block read last; returns
    // false, having read nothing, when they do not. Valid until the next call.
    bool readFields(std::span<std::string_view> fields);
    // A field that readFields gives has this many readable bytes from its start.
    static constexpr std::size_t kFieldPad = 64;
    // How many fields the line held of those readFields gave last: fewer than
    // it was asked for when the line ended before them.
    std::size_t fieldsPresent() const { return fieldsPresent_; }
    // A field that readFields gave, through the integer syntax (toInt32),
    // converted in a few word operations when it is short; throws ConvertError.
    // Inline: a load converts millions of them.
    static std::int32_t splitFieldToInt32(std::string_view field);
    // Whether the line has ended: the next character is a LF, or none is left.
    // It may read the next block, which ends the life of a field read before.
    bool atLineEnd();
    // The same when the block read last tells: nothing when it is used up.
    std::optional<bool> atLineEndInBlock() const {
        return position_ == end_ ? std::nullopt : std::optional<bool>(buffer_[position_] == '\n');
    }
    // Moves past the next LF, or to the end of the file.
    void skipLine();
    // How many LFs skipLine has passed in this range: the line being read,
    // counted from 0 at the range's start.
    std::size_t linesPassed() const { return linesPassed_; }
    // True when no character is left before the end (or a character 26).
    bool atEnd();
    // Whether the reading stopped at a character 26.
    bool endMark() const { return endMark_; }

  private:
    bool fill();                      // reads the next block; false at the end of the file
    std::string_view spannedField();  // a field that runs past the block

    int fd_ = -1;
    std::uint64_t offset_ = 0;  // of the next block
    std::uint64_t limit_ = 0;   // where the range ends
    std::vector<char> buffer_;
    std::size_t position_ = 0;
    std::size_t end_ = 0;
    bool eof_ = false;
    bool endMark_ = false;
    std::string scratch_;  // a field that spans two blocks
    // Where in the block the LF of the line being read is, when readFields saw
    // it; it stays valid until skipLine, as no read passes a LF or refills
    // before the line is skipped.
    static constexpr std::size_t kNoLineEnd = SIZE_MAX;
    std::size_t lineEnd_ = kNoLineEnd;
    std::size_t linesPassed_ = 0;
    std::size_t fieldsPresent_ = 0;
};

// The value of eight digit values, one per byte, the first (highest) in the
// lowest byte: pairs, quads and octets folded in three multiplications.
inline std::uint64_t digitsValue(std::uint64_t v) {
    v = (v * 10 + (v >> 8)) & 0x00FF00FF00FF00FFu;
    v = (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFFu;
    return (v * 10000 + (v >> 32)) & 0xFFFFFFFFu;
}

// A field that readFields gave, when it is one to eight digits with or
// without a minus sign: its value, converted at once. The field's bytes are
// moved to the top of a word and '0's put before them, then checked and
// converted in a few word operations. False for any other field.
inline bool shortDecimal(std::string_view field, std::int32_t& value) {
    const bool negative = field.size() > 1 && field[0] == '-';
    const std::size_t digits = field.size() - (negative ? 1 : 0);
    if (digits < 1 || digits > 8) {
        return false;
    }
    std::uint64_t word = 0;
    std::memcpy(&word, field.data() + (negative ? 1 : 0), sizeof word);
    const auto shift = static_cast<unsigned>(8 * (8 - digits));
    word = word << shift | (0x3030303030303030u & ((std::uint64_t{1} << shift) - 1));
    const std::uint64_t digitValues = word - 0x3030303030303030u;
    if (((digitValues | (digitValues + 0x7676767676767676u)) & 0x8080808080808080u) != 0) {
        return false;
    }
    const auto magnitude = static_cast<std::int32_t>(digitsValue(digitValues));
    value = negative ? -magnitude : magnitude;
    return true;
}

inline std::int32_t DbFile::splitFieldToInt32(std::string_view field) {
    std::int32_t value = 0;
    return shortDecimal(field, value) ? value : toInt32(field);
}

// The number of lines of databaseFolder + filename whose first field is not "0".
std::size_t countRows(std::string_view databaseFolder, std::string_view filename);
// The same for the lines within one range of a file.
std::size_t countRows(const OpenDbFile& file, ByteRange range);

// The file cut into up to `parts` ranges at line starts, for reading them at
// the same time; one range for files under minSize. Throws FileError.
std::vector<ByteRange> splitLines(const OpenDbFile& file, std::size_t parts, std::uint64_t minSize);

}  // namespace velmora
