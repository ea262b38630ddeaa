#include "data/dbfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "data/errors.h"
#include "data/intconv.h"

namespace velmora {
namespace {

constexpr std::size_t kBlockSize = std::size_t{1} << 17;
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

DbFile::DbFile(const std::string& path) : buf_(kBlockSize) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
        throw openerror(path, errno);
    }
}

DbFile::~DbFile() {
    ::close(fd_);
}

bool DbFile::fill() {
    if (eof_) {
        return false;
    }
    ssize_t n = 0;
    do {
        n = ::read(fd_, buf_.data(), buf_.size());
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        throw fileerror(errno);
    }
    pos_ = 0;
    end_ = static_cast<std::size_t>(n);
    if (n == 0) {
        eof_ = true;
        return false;
    }
    // Nothing past the first end-of-file mark is ever looked at.
    if (const void* mark = std::memchr(buf_.data(), kEndOfFile, end_)) {
        end_ = static_cast<std::size_t>(static_cast<const char*>(mark) - buf_.data());
        eof_ = true;
    }
    return end_ != 0;
}

std::string_view DbFile::readfield() {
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
        // A LF ends the field but stays for skipline.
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

bool DbFile::fastint(std::int32_t& value) {
    // Most numeric fields are short runs of digits: convert them in the scan.
    constexpr std::size_t kMaxDigits = 9;  // always within the 32-bit range
    const char* p = buf_.data() + pos_;
    const char* const end = buf_.data() + end_;
    const bool negative = p != end && *p == '-';
    p += negative ? 1 : 0;
    const char* const digits = p;
    std::int32_t magnitude = 0;
    while (p != end && *p >= '0' && *p <= '9' && p - digits < static_cast<std::ptrdiff_t>(kMaxDigits)) {
        magnitude = magnitude * 10 + (*p - '0');
        ++p;
    }
    if (p == end || (*p != ',' && *p != '\r' && *p != '\n') || (negative && p == digits)) {
        return false;
    }
    value = negative ? -magnitude : magnitude;  // an empty field reads "0"
    pos_ = static_cast<std::size_t>(p - buf_.data()) + (*p == '\n' ? 0 : 1);
    return true;
}

std::int32_t DbFile::readint() {
    std::int32_t value = 0;
    if (fastint(value)) {
        return value;
    }
    return strtoint(readfield());
}

void DbFile::skipline() {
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

std::size_t countrows(std::string_view dbpath, std::string_view filename) {
    DbFile file(dbfilepath(dbpath, filename));
    std::size_t count = 0;
    do {
        if (file.readfield() != "0") {
            ++count;
        }
        file.skipline();
    } while (!file.atend());
    return count;
}

}  // namespace velmora
