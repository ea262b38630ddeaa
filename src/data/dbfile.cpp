#include "data/dbfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

#include "data/errors.h"
#include "data/intconv.h"

namespace velmora {
namespace {

constexpr std::size_t kBlockSize = std::size_t{1} << 17;
// Bytes after a block that a scan may load (and ignore): a 64-byte chunk.
constexpr std::size_t kScanPad = 64;
static_assert(kScanPad >= DbFile::kFieldPad);
constexpr char kEndOfFile = 26;

bool isDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// ENOENT means "File not found" when the folder is there, else "Invalid filename".
FileError openError(const std::string& path, int err) {
    if (err == ENOENT) {
        const auto slash = path.rfind('/');
        const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
        if (!isDirectory(folder)) {
            return FileError("Invalid filename");
        }
    }
    return fileError(err);
}

// Where a field ends in [p, end): a comma, a CR or a LF; end when none.
const char* fieldEnd(const char* p, const char* end) {
    while (p != end && *p != ',' && *p != '\r' && *p != '\n') {
        ++p;
    }
    return p;
}

}  // namespace

std::string databaseFilePath(std::string_view databaseFolder, std::string_view filename) {
    std::string path;
    path.reserve(databaseFolder.size() + filename.size());
    path += databaseFolder;
    path += filename;
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

namespace {

// A file descriptor that closes itself.
class FileDescriptor {
  public:
    // Opens a regular file only: a FIFO or a device named like a database file
    // would block the open or never end, so it is refused as access denied.
    explicit FileDescriptor(const std::string& path)
        : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {
        if (fd_ < 0) {
            throw openError(path, errno);
        }
        struct stat st {};
        if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
            const int err = S_ISDIR(st.st_mode) ? EISDIR : EACCES;
            ::close(fd_);
            throw fileError(err);
        }
    }
    ~FileDescriptor() { ::close(fd_); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int release() { return std::exchange(fd_, -1); }
    int get() const { return fd_; }

  private:
    int fd_;
};

// Reads up to size bytes at offset; throws FileError.
std::size_t readAt(int fd, char* into, std::size_t size, std::uint64_t offset) {
    ssize_t n = 0;
    do {
        n = ::pread(fd, into, size, static_cast<off_t>(offset));
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        throw fileError(errno);
    }
    return static_cast<std::size_t>(n);
}

// A file's modification time in nanoseconds.
std::int64_t modifiedNs(const struct stat& st) {
    return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

}  // namespace

OpenDbFile::OpenDbFile(const std::string& path) : fd_(FileDescriptor(path).release()) {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        const int err = errno;
        ::close(fd_);
        throw fileError(err);
    }
    size_ = st.st_size;
    modifiedNs_ = modifiedNs(st);
}

OpenDbFile::~OpenDbFile() {
    ::close(fd_);
}

bool OpenDbFile::changed() const {
    struct stat st {};
    return ::fstat(fd_, &st) != 0 || st.st_size != size_ || modifiedNs(st) != modifiedNs_;
}

FileError OpenDbFile::changedError() {
    return FileError("File changed while being read");
}

DbFile::DbFile(const std::string& path, ByteRange range)
    : fd_(FileDescriptor(path).release()),
      offset_(range.begin),
      limit_(range.end),
      buffer_(kBlockSize + kScanPad) {}

DbFile::DbFile(const OpenDbFile& file, ByteRange range)
    : fd_(::fcntl(file.fd(), F_DUPFD_CLOEXEC, 0)),
      offset_(range.begin),
      limit_(range.end),
      buffer_(kBlockSize + kScanPad) {
    if (fd_ < 0) {
        throw fileError(errno);
    }
}

DbFile::~DbFile() {
    ::close(fd_);
}

bool DbFile::fill() {
    lineEnd_ = kNoLineEnd;
    if (eof_) {
        return false;
    }
    const std::size_t want =
        static_cast<std::size_t>(std::min<std::uint64_t>(kBlockSize, limit_ - offset_));
    const std::size_t n = want == 0 ? 0 : readAt(fd_, buffer_.data(), want, offset_);
    offset_ += n;
    position_ = 0;
    end_ = n;
    if (n == 0) {
        eof_ = true;
        return false;
    }
    // Nothing past the first end-of-file mark is ever looked at.
    if (const void* mark = std::memchr(buffer_.data(), kEndOfFile, end_)) {
        end_ = static_cast<std::size_t>(static_cast<const char*>(mark) - buffer_.data());
        eof_ = true;
        endMark_ = true;
    }
    return end_ != 0;
}

namespace {

// The first byte in [p, end) that may end a field or start "//": a comma, a
// CR, a LF or a slash; end when there is none. Reads up to 15 bytes past end.
const char* nextSpecial(const char* p, const char* end) {
    const __m128i comma = _mm_set1_epi8(',');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i slash = _mm_set1_epi8('/');
    for (; p < end; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i hit =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, comma), _mm_cmpeq_epi8(v, cr)),
                         _mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, slash)));
        if (const int mask = _mm_movemask_epi8(hit); mask != 0) {
            return std::min(p + __builtin_ctz(static_cast<unsigned>(mask)), end);
        }
    }
    return end;
}

}  // namespace

std::string_view DbFile::readField() {
    // The common case, a field wholly inside the block, in one scan.
    const char* const base = buffer_.data();
    const char* const begin = base + position_;
    const char* const end = base + end_;
    bool slashes = false;
    for (const char* p = nextSpecial(begin, end); p != end; p = nextSpecial(p + 1, end)) {
        if (*p == '/') {
            slashes = slashes || (p + 1 != end && p[1] == '/');
            continue;
        }
        // A LF ends the field but stays for skipLine.
        position_ = static_cast<std::size_t>(p - base) + (*p == '\n' ? 0 : 1);
        if (p == begin || slashes) {
            return "0";
        }
        return {begin, static_cast<std::size_t>(p - begin)};
    }
    return spannedField();
}

namespace {

// Where the fields and the lines end in one 64-byte chunk, one bit per byte,
// the first byte lowest.
struct ChunkMasks {
    std::uint64_t ends;     // a comma, a CR or a LF
    std::uint64_t lfs;      // a LF
    std::uint64_t slashes;  // a slash
};

ChunkMasks chunkMasks(const char* p) {
    const __m128i comma = _mm_set1_epi8(',');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i slash = _mm_set1_epi8('/');
    ChunkMasks masks{0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        const __m128i lfHit = _mm_cmpeq_epi8(v, lf);
        const __m128i endHit =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, comma), _mm_cmpeq_epi8(v, cr)), lfHit);
        const int shift = 16 * i;
        masks.ends |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(endHit))} << shift;
        masks.lfs |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(lfHit))} << shift;
        masks.slashes |=
            std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, slash)))}
            << shift;
    }
    return masks;
}

// The "0" that readFields gives, padded as the block is.
constexpr std::array<char, DbFile::kFieldPad> kZeroField = {'0'};

}  // namespace

bool DbFile::readFields(std::span<std::string_view> fields) {
    // The ends of all the fields in a few wide scans, instead of a scan per
    // field that must wait for the one before it.
    const char* const base = buffer_.data();
    const char* const end = base + end_;
    const char* start = base + position_;
    const char* const lineStart = start;
    std::string_view* out = fields.data();
    std::string_view* const last = out + fields.size();
    fieldsPresent_ = fields.size();
    bool slashes = false;
    const char* lineFeed = nullptr;
    for (const char* chunk = start; chunk < end && out != last; chunk += 64) {
        const auto left = static_cast<std::size_t>(end - chunk);
        const std::uint64_t valid = left >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << left) - 1;
        const ChunkMasks masks = chunkMasks(chunk);
        slashes = slashes || (masks.slashes & valid) != 0;
        const std::uint64_t lfs = masks.lfs & valid;
        if (lfs != 0) {
            lineFeed = chunk + __builtin_ctzll(lfs);
        }
        // The stops up to the line's LF, if it is in this chunk.
        std::uint64_t ends = masks.ends & valid & (lfs == 0 ? ~std::uint64_t{0} : lfs ^ (lfs - 1));
        for (; ends != 0 && out != last; ends &= ends - 1) {
            const char* const stop = chunk + __builtin_ctzll(ends);
            // An empty field reads "0"; chosen without a branch, as empty
            // fields come and go at random.
            const auto size = static_cast<std::size_t>(stop - start);
            *out++ = {size == 0 ? kZeroField.data() : start, size == 0 ? 1 : size};
            start = stop + 1;
        }
        if (lfs != 0 && ends == 0 && start[-1] == '\n') {
            // The line ended: the fields after it read "0", and the LF stays
            // for skipLine.
            // An empty field between a CR and the LF is no field of the line:
            // the CR ended the one before it.
            const bool afterCr = start - 1 > lineStart && start[-2] == '\r';
            fieldsPresent_ = static_cast<std::size_t>(out - fields.data()) - (afterCr ? 1 : 0);
            std::fill(out, last, std::string_view{kZeroField.data(), 1});
            out = last;
            --start;
        }
    }
    if (out != last) {
        return false;
    }
    position_ = static_cast<std::size_t>(start - base);
    // The scan often saw the line's LF: skipLine need not look for it.
    lineEnd_ = lineFeed == nullptr ? kNoLineEnd : static_cast<std::size_t>(lineFeed - base);
    if (slashes) {
        for (std::string_view& field : fields) {
            if (field.find("//") != std::string_view::npos) {
                field = {kZeroField.data(), 1};
            }
        }
    }
    return true;
}

std::string_view DbFile::spannedField() {
    std::string_view field;
    bool spanned = false;
    scratch_.clear();
    while (position_ != end_ || fill()) {
        const char* begin = buffer_.data() + position_;
        const char* stop = fieldEnd(begin, buffer_.data() + end_);
        if (stop == buffer_.data() + end_) {
            scratch_.append(begin, stop);
            spanned = true;
            position_ = end_;
            continue;
        }
        position_ = static_cast<std::size_t>(stop - buffer_.data()) + (*stop == '\n' ? 0 : 1);
        if (spanned) {
            scratch_.append(begin, stop);
        } else {
            field = std::string_view(begin, static_cast<std::size_t>(stop - begin));
        }
        break;
    }
    if (spanned) {
        field = scratch_;
    }
    if (field.empty() || field.find("//") != std::string_view::npos) {
        return "0";
    }
    return field;
}

namespace {

// The value of up to 7 leading decimal digits at p and how many there are,
// in a few word operations: p must have 8 readable bytes. A count of 8 means
// the digits may go on.
inline std::pair<std::int32_t, int> leadingDigits(const char* p) {
    std::uint64_t word = 0;
    std::memcpy(&word, p, sizeof word);  // the first character is the lowest byte
    const std::uint64_t value = word - 0x3030303030303030u;
    // A byte that is not a digit gets its high bit set (a borrow only runs
    // towards later bytes, past the first non-digit).
    const std::uint64_t nonDigit = (value | (value + 0x7676767676767676u)) & 0x8080808080808080u;
    const int count = nonDigit == 0 ? 8 : __builtin_ctzll(nonDigit) / 8;
    if (count == 0 || count == 8) {
        return {0, count};
    }
    // Keep the digits, the first one highest.
    return {static_cast<std::int32_t>(digitsValue(value << (8 * (8 - count)))), count};
}

bool endsField(char c) {
    return c == ',' || c == '\r' || c == '\n';
}

}  // namespace

std::int32_t DbFile::readInt() {
    // Most numeric fields are empty or a few digits wholly inside the block:
    // convert them in the scan; anything else goes the long way.
    const char* const base = buffer_.data();
    const char* p = base + position_;
    const char* const end = base + end_;
    if (p != end && (*p == ',' || *p == '\r')) {
        ++position_;  // an empty field reads "0"
        return 0;
    }
    if (end - p >= 9) {  // a sign and 8 bytes are readable
        const bool negative = *p == '-';
        p += negative ? 1 : 0;
        const auto [magnitude, count] = leadingDigits(p);
        if (count < 8 && endsField(p[count]) && !(negative && count == 0)) {
            p += count;
            position_ = static_cast<std::size_t>(p - base) + (*p == '\n' ? 0 : 1);
            return negative ? -magnitude : magnitude;  // an empty field reads "0"
        }
    }
    return toInt32(readField());
}

void DbFile::skipLine() {
    if (lineEnd_ != kNoLineEnd) {
        position_ = std::exchange(lineEnd_, kNoLineEnd) + 1;
        ++linesPassed_;
        return;
    }
    while (position_ != end_ || fill()) {
        const char* begin = buffer_.data() + position_;
        if (const void* lf = std::memchr(begin, '\n', end_ - position_)) {
            position_ = static_cast<std::size_t>(static_cast<const char*>(lf) - buffer_.data()) + 1;
            ++linesPassed_;
            return;
        }
        position_ = end_;
    }
}

bool DbFile::atLineEnd() {
    return atEnd() || buffer_[position_] == '\n';
}

bool DbFile::atEnd() {
    return position_ == end_ && !fill();
}

std::size_t countRows(const OpenDbFile& opened, ByteRange range) {
    DbFile file(opened, range);
    std::size_t count = 0;
    do {
        if (file.readField() != "0") {
            ++count;
        }
        file.skipLine();
    } while (!file.atEnd());
    return count;
}

std::size_t countRows(std::string_view databaseFolder, std::string_view filename) {
    return countRows(OpenDbFile(databaseFilePath(databaseFolder, filename)), ByteRange{});
}

std::vector<ByteRange> splitLines(const OpenDbFile& fd, std::size_t parts, std::uint64_t minSize) {
    struct stat st {};
    if (::fstat(fd.fd(), &st) != 0) {
        throw fileError(errno);
    }
    const auto size = static_cast<std::uint64_t>(st.st_size);
    std::vector<ByteRange> ranges;
    std::uint64_t begin = 0;
    std::vector<char> block(kBlockSize);
    for (std::size_t part = 1; part < parts && size >= minSize; ++part) {
        // The next range starts after the first LF at or past its share.
        std::uint64_t at = std::max(begin, size / parts * part);
        std::uint64_t start = 0;
        while (start == 0 && at < size) {
            const std::size_t n = readAt(fd.fd(), block.data(), block.size(), at);
            if (n == 0) {
                break;
            }
            if (const void* lf = std::memchr(block.data(), '\n', n)) {
                start = at +
                        static_cast<std::uint64_t>(static_cast<const char*>(lf) - block.data()) + 1;
            }
            at += n;
        }
        if (start == 0 || start >= size) {
            break;
        }
        ranges.push_back({begin, start});
        begin = start;
    }
    ranges.push_back({begin, UINT64_MAX});
    return ranges;
}

}  // namespace velmora
