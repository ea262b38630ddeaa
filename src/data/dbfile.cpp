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

bool isdirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// ENOENT means "File not found" when the folder is there, else "Invalid filename".
FileError openerror(const std::string& path, int err) {
    if (err == ENOENT) {
        const auto slash = path.rfind('/');
        const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
        if (!isdirectory(folder)) {
            return FileError("Invalid filename");
        }
    }
    return fileerror(err);
}

// Where a field ends in [p, end): a comma, a CR or a LF; end when none.
const char* fieldend(const char* p, const char* end) {
    while (p != end && *p != ',' && *p != '\r' && *p != '\n') {
        ++p;
    }
    return p;
}

}  // namespace

std::string dbfilepath(std::string_view dbpath, std::string_view filename) {
    std::string path;
    path.reserve(dbpath.size() + filename.size());
    path += dbpath;
    path += filename;
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

namespace {

// A file descriptor that closes itself.
class Fd {
  public:
    // Opens a regular file only: a FIFO or a device named like a database file
    // would block the open or never end, so it is refused as access denied.
    explicit Fd(const std::string& path)
        : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {
        if (fd_ < 0) {
            throw openerror(path, errno);
        }
        struct stat st {};
        if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
            const int err = S_ISDIR(st.st_mode) ? EISDIR : EACCES;
            ::close(fd_);
            throw fileerror(err);
        }
    }
    ~Fd() { ::close(fd_); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int release() { return std::exchange(fd_, -1); }
    int get() const { return fd_; }

  private:
    int fd_;
};

// Reads up to size bytes at offset; throws FileError.
std::size_t readat(int fd, char* into, std::size_t size, std::uint64_t offset) {
    ssize_t n = 0;
    do {
        n = ::pread(fd, into, size, static_cast<off_t>(offset));
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        throw fileerror(errno);
    }
    return static_cast<std::size_t>(n);
}

}  // namespace

DbFile::DbFile(const std::string& path, ByteRange range)
    : fd_(Fd(path).release()),
      offset_(range.begin),
      limit_(range.end),
      buf_(kBlockSize + kScanPad) {}

DbFile::~DbFile() {
    ::close(fd_);
}

bool DbFile::fill() {
    lineend_ = kNoLineEnd;
    if (eof_) {
        return false;
    }
    const std::size_t want =
        static_cast<std::size_t>(std::min<std::uint64_t>(kBlockSize, limit_ - offset_));
    const std::size_t n = want == 0 ? 0 : readat(fd_, buf_.data(), want, offset_);
    offset_ += n;
    pos_ = 0;
    end_ = n;
    if (n == 0) {
        eof_ = true;
        return false;
    }
    // Nothing past the first end-of-file mark is ever looked at.
    if (const void* mark = std::memchr(buf_.data(), kEndOfFile, end_)) {
        end_ = static_cast<std::size_t>(static_cast<const char*>(mark) - buf_.data());
        eof_ = true;
        endmark_ = true;
    }
    return end_ != 0;
}

namespace {

// The first byte in [p, end) that may end a field or start "//": a comma, a
// CR, a LF or a slash; end when there is none. Reads up to 15 bytes past end.
const char* nextspecial(const char* p, const char* end) {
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

std::string_view DbFile::readfield() {
    // The common case, a field wholly inside the block, in one scan.
    const char* const base = buf_.data();
    const char* const begin = base + pos_;
    const char* const end = base + end_;
    bool slashes = false;
    for (const char* p = nextspecial(begin, end); p != end; p = nextspecial(p + 1, end)) {
        if (*p == '/') {
            slashes = slashes || (p + 1 != end && p[1] == '/');
            continue;
        }
        // A LF ends the field but stays for skipline.
        pos_ = static_cast<std::size_t>(p - base) + (*p == '\n' ? 0 : 1);
        if (p == begin || slashes) {
            return "0";
        }
        return {begin, static_cast<std::size_t>(p - begin)};
    }
    return spannedfield();
}

namespace {

// Where the fields and the lines end in one 64-byte chunk, one bit per byte,
// the first byte lowest.
struct ChunkMasks {
    std::uint64_t ends;     // a comma, a CR or a LF
    std::uint64_t lfs;      // a LF
    std::uint64_t slashes;  // a slash
};

ChunkMasks chunkmasks(const char* p) {
    const __m128i comma = _mm_set1_epi8(',');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i slash = _mm_set1_epi8('/');
    ChunkMasks masks{0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        const __m128i lfhit = _mm_cmpeq_epi8(v, lf);
        const __m128i endhit =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, comma), _mm_cmpeq_epi8(v, cr)), lfhit);
        const int shift = 16 * i;
        masks.ends |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(endhit))} << shift;
        masks.lfs |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(lfhit))} << shift;
        masks.slashes |=
            std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, slash)))}
            << shift;
    }
    return masks;
}

// The "0" that readfields gives, padded as the block is.
constexpr std::array<char, DbFile::kFieldPad> kZeroField = {'0'};

}  // namespace

bool DbFile::readfields(std::span<std::string_view> fields) {
    // The ends of all the fields in a few wide scans, instead of a scan per
    // field that must wait for the one before it.
    const char* const base = buf_.data();
    const char* const end = base + end_;
    const char* start = base + pos_;
    std::string_view* out = fields.data();
    std::string_view* const last = out + fields.size();
    bool slashes = false;
    const char* linefeed = nullptr;
    for (const char* chunk = start; chunk < end && out != last; chunk += 64) {
        const auto left = static_cast<std::size_t>(end - chunk);
        const std::uint64_t valid = left >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << left) - 1;
        const ChunkMasks masks = chunkmasks(chunk);
        slashes = slashes || (masks.slashes & valid) != 0;
        const std::uint64_t lfs = masks.lfs & valid;
        if (lfs != 0) {
            linefeed = chunk + __builtin_ctzll(lfs);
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
            // for skipline.
            std::fill(out, last, std::string_view{kZeroField.data(), 1});
            out = last;
            --start;
        }
    }
    if (out != last) {
        return false;
    }
    pos_ = static_cast<std::size_t>(start - base);
    // The scan often saw the line's LF: skipline need not look for it.
    lineend_ = linefeed == nullptr ? kNoLineEnd : static_cast<std::size_t>(linefeed - base);
    if (slashes) {
        for (std::string_view& field : fields) {
            if (field.find("//") != std::string_view::npos) {
                field = {kZeroField.data(), 1};
            }
        }
    }
    return true;
}

std::string_view DbFile::spannedfield() {
    std::string_view field;
    bool spanned = false;
    scratch_.clear();
    while (pos_ != end_ || fill()) {
        const char* begin = buf_.data() + pos_;
        const char* stop = fieldend(begin, buf_.data() + end_);
        if (stop == buf_.data() + end_) {
            scratch_.append(begin, stop);
            spanned = true;
            pos_ = end_;
            continue;
        }
        pos_ = static_cast<std::size_t>(stop - buf_.data()) + (*stop == '\n' ? 0 : 1);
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
inline std::pair<std::int32_t, int> leadingdigits(const char* p) {
    std::uint64_t word = 0;
    std::memcpy(&word, p, sizeof word);  // the first character is the lowest byte
    const std::uint64_t value = word - 0x3030303030303030u;
    // A byte that is not a digit gets its high bit set (a borrow only runs
    // towards later bytes, past the first non-digit).
    const std::uint64_t nondigit = (value | (value + 0x7676767676767676u)) & 0x8080808080808080u;
    const int count = nondigit == 0 ? 8 : __builtin_ctzll(nondigit) / 8;
    if (count == 0 || count == 8) {
        return {0, count};
    }
    // Keep the digits, the first one highest.
    return {static_cast<std::int32_t>(digitsvalue(value << (8 * (8 - count)))), count};
}

bool endsfield(char c) {
    return c == ',' || c == '\r' || c == '\n';
}

}  // namespace

std::int32_t DbFile::readint() {
    // Most numeric fields are empty or a few digits wholly inside the block:
    // convert them in the scan; anything else goes the long way.
    const char* const base = buf_.data();
    const char* p = base + pos_;
    const char* const end = base + end_;
    if (p != end && (*p == ',' || *p == '\r')) {
        ++pos_;  // an empty field reads "0"
        return 0;
    }
    if (end - p >= 9) {  // a sign and 8 bytes are readable
        const bool negative = *p == '-';
        p += negative ? 1 : 0;
        const auto [magnitude, count] = leadingdigits(p);
        if (count < 8 && endsfield(p[count]) && !(negative && count == 0)) {
            p += count;
            pos_ = static_cast<std::size_t>(p - base) + (*p == '\n' ? 0 : 1);
            return negative ? -magnitude : magnitude;  // an empty field reads "0"
        }
    }
    return strtoint(readfield());
}

void DbFile::skipline() {
    if (lineend_ != kNoLineEnd) {
        pos_ = std::exchange(lineend_, kNoLineEnd) + 1;
        return;
    }
    while (pos_ != end_ || fill()) {
        const char* begin = buf_.data() + pos_;
        if (const void* lf = std::memchr(begin, '\n', end_ - pos_)) {
            pos_ = static_cast<std::size_t>(static_cast<const char*>(lf) - buf_.data()) + 1;
            return;
        }
        pos_ = end_;
    }
}

bool DbFile::atend() {
    return pos_ == end_ && !fill();
}

std::size_t countrows(const std::string& path, ByteRange range) {
    DbFile file(path, range);
    std::size_t count = 0;
    do {
        if (file.readfield() != "0") {
            ++count;
        }
        file.skipline();
    } while (!file.atend());
    return count;
}

std::size_t countrows(std::string_view dbpath, std::string_view filename) {
    return countrows(dbfilepath(dbpath, filename), ByteRange{});
}

std::vector<ByteRange> splitlines(const std::string& path, std::size_t parts,
                                  std::uint64_t minsize) {
    const Fd fd(path);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        throw fileerror(errno);
    }
    const auto size = static_cast<std::uint64_t>(st.st_size);
    std::vector<ByteRange> ranges;
    std::uint64_t begin = 0;
    std::vector<char> block(kBlockSize);
    for (std::size_t part = 1; part < parts && size >= minsize; ++part) {
        // The next range starts after the first LF at or past its share.
        std::uint64_t at = std::max(begin, size / parts * part);
        std::uint64_t start = 0;
        while (start == 0 && at < size) {
            const std::size_t n = readat(fd.get(), block.data(), block.size(), at);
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
