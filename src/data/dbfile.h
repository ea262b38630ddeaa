#pragma once
// Sequential reader of one database file, field by field.
//
// Field rules: a comma or a CR ends a field and is consumed; a LF ends a field
// too but is left for skipline (so a short line reads its missing columns as
// "0" instead of running into the next line); the end of the file ends a
// field. A character 26 is the end of the file. A field that is empty or
// holds "//" anywhere reads as "0". Bytes are passed on unchanged.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The path of a database file: dbpath and the file name joined as they stand,
// every "\" read as "/".
std::string dbfilepath(std::string_view dbpath, std::string_view filename);

// A byte range of a file, [begin, end).
struct ByteRange {
    std::uint64_t begin = 0;
    std::uint64_t end = UINT64_MAX;
};

class DbFile {
  public:
    // Opens path read-only for the bytes of range; throws FileError when it cannot.
    explicit DbFile(const std::string& path, ByteRange range = {});
    ~DbFile();
    DbFile(const DbFile&) = delete;
    DbFile& operator=(const DbFile&) = delete;

    // The next field; valid until the next call on this reader.
    std::string_view readfield();
    // The next field through the integer syntax (strtoint); throws ConvertError.
    std::int32_t readint();
    // Reads the next fields.size() fields at once, exactly as that many calls
    // of readfield would, when they lie within the block read last; returns
    // false, having read nothing, when they do not. Valid until the next call.
    bool readfields(std::span<std::string_view> fields);
    // A field that readfields gave, through the integer syntax (strtoint),
    // converted in a few word operations when it is short; throws ConvertError.
    static std::int32_t splitint(std::string_view field);
    // Moves past the next LF, or to the end of the file.
    void skipline();
    // True when no character is left before the end (or a character 26).
    bool atend();
    // Whether the reading stopped at a character 26.
    bool endmark() const { return endmark_; }

  private:
    bool fill();                      // reads the next block; false at the end of the file
    std::string_view spannedfield();  // a field that runs past the block

    int fd_ = -1;
    std::uint64_t offset_ = 0;  // of the next block
    std::uint64_t limit_ = 0;   // where the range ends
    std::vector<char> buf_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool eof_ = false;
    bool endmark_ = false;
    std::string scratch_;  // a field that spans two blocks
};

// The number of lines of dbpath + filename whose first field is not "0".
std::size_t countrows(std::string_view dbpath, std::string_view filename);
// The same for the lines within one range of a file.
std::size_t countrows(const std::string& path, ByteRange range);

// The file cut into up to `parts` ranges at line starts, for reading them at
// the same time; one range for files under minsize. Throws FileError.
std::vector<ByteRange> splitlines(const std::string& path, std::size_t parts,
                                  std::uint64_t minsize);

}  // namespace velmora
