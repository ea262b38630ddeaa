#include "shell/inistore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <random>

#include "data/errors.h"

namespace velmora {

namespace {

constexpr std::size_t kValueMax = 2047;

std::string_view trimmed(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && blank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

bool sameName(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return std::ranges::equal(a, b, [&](char x, char y) { return lower(x) == lower(y); });
}

// The section name of a header line "[name]", or nothing.
std::optional<std::string_view> headerName(std::string_view line) {
    line = trimmed(line);
    const auto close = line.find(']');
    if (line.empty() || line.front() != '[' || close == std::string_view::npos) {
        return std::nullopt;
    }
    return trimmed(line.substr(1, close - 1));
}

struct KeyLine {
    std::string_view key;
    std::string_view value;
};

// The key and value of a "key=value" line, or nothing for other lines.
std::optional<KeyLine> keyLine(std::string_view line) {
    const auto eq = line.find('=');
    const auto text = trimmed(line);
    if (eq == std::string_view::npos || headerName(line) || text.starts_with(';')) {
        return std::nullopt;
    }
    return KeyLine{trimmed(line.substr(0, eq)), trimmed(line.substr(eq + 1))};
}

// Writes all of data to fd; false on any failure.
bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const auto n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

// Whether the kernel's protection of links in shared folders lets the user
// follow link (lstat gave linkStat): a link in a sticky world-writable folder
// is followed only when its owner is the user or the folder's owner. Checked
// here because the save reads links itself, which the kernel cannot guard.
bool mayFollow(const std::string& link, const struct stat& linkStat) {
    struct stat folder {};
    if (::stat(folderOf(link).c_str(), &folder) != 0) {
        return false;
    }
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return !shared || linkStat.st_uid == ::geteuid() || linkStat.st_uid == folder.st_uid;
}

// The file a save replaces: path itself, or the file its chain of symbolic
// links ends at (which need not exist yet), so the link stays a link. Nothing
// where the kernel would not follow a link of the chain.
std::optional<std::string> saveTarget(std::string path) {
    constexpr int kMaxLinks = 40;  // as the kernel's own limit on a lookup
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            return path;
        }
        std::string target(PATH_MAX, '\0');
        const auto n = ::readlink(path.c_str(), target.data(), target.size());
        if (!mayFollow(path, st) || n < 0) {
            return std::nullopt;
        }
        target.resize(static_cast<std::size_t>(n));
        path = target.starts_with('/') || path.find('/') == std::string::npos
                   ? target
                   : folderOf(path) + target;
    }
    return std::nullopt;
}

// Creates a new file named target plus a random suffix, with the mode any new
// file gets (0666 less the umask); -1 with errno set when it cannot.
int createBeside(const std::string& target, std::string& temp) {
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = target + '.';
        for (int i = 0; i < 6; ++i) {
            temp += kLetters[pick(random)];
        }
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

enum class Replaced { kDone, kFolderRefused, kFailed };

// Writes text to a new file beside target, flushes it and renames it over target.
Replaced replaceWhole(const std::string& target, std::string_view text) {
    std::string temp;
    const int fd = createBeside(target, temp);
    if (fd < 0) {
        return errno == EACCES || errno == EPERM ? Replaced::kFolderRefused : Replaced::kFailed;
    }
    struct stat old {};
    const bool keepMode = ::stat(target.c_str(), &old) == 0;
    const bool written = (!keepMode || ::fchmod(fd, old.st_mode & 07777) == 0) &&
                         writeAll(fd, text) && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !written || ::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        return Replaced::kFailed;
    }
    // Make the rename itself durable; a failure here loses nothing already written.
    const int dir = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return Replaced::kDone;
}

// Writes text over the file itself, for a folder that takes no new file. Not
// atomic: a crash midway leaves a mix; the room is taken first, so a full disk
// or a size limit refuses before a byte changes.
bool writeInPlace(const std::string& target, std::string_view text) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0) {
        return false;
    }
    struct stat st {};
    const auto size = static_cast<off_t>(text.size());
    const bool written = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                         (size <= st.st_size || ::posix_fallocate(fd, 0, size) == 0) &&
                         writeAll(fd, text) && ::ftruncate(fd, size) == 0 && ::fsync(fd) == 0;
    return ::close(fd) == 0 && written;
}

}  // namespace

IniStore::IniStore(std::string path) : path_(std::move(path)) {
    // Only a regular file is read: a FIFO in its place would block start-up.
    struct stat st {};
    if (::stat(path_.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return;
    }
    std::ifstream in(path_, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        lines_.push_back(line);
    }
    // Lines it could not read would be lost by a save: it refuses instead.
    unreadable_ = !in.is_open() || in.bad();
    if (!lines_.empty() && lines_.front().ends_with('\r')) {
        eol_ = "\r\n";
    }
}

std::optional<IniStore::Place> IniStore::findSection(std::string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const auto name = headerName(lines_[i]);
        if (name && sameName(*name, section)) {
            std::size_t end = i + 1;
            while (end < lines_.size() && !headerName(lines_[end])) {
                ++end;
            }
            return Place{i, end};
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> IniStore::findKey(const Place& place, std::string_view key) const {
    for (std::size_t i = place.header + 1; i < place.end; ++i) {
        const auto kv = keyLine(lines_[i]);
        if (kv && sameName(kv->key, key)) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::string> IniStore::read(std::string_view section, std::string_view key) const {
    const auto place = findSection(section);
    const auto at = place ? findKey(*place, key) : std::nullopt;
    if (!at) {
        return std::nullopt;
    }
    return std::string(keyLine(lines_[*at])->value.substr(0, kValueMax));
}

void IniStore::write(std::string_view section, std::string_view key, std::string_view value) {
    const auto joined = [](std::initializer_list<std::string_view> parts) {
        std::string text;
        for (const auto part : parts) {
            text.append(part);
        }
        return text;
    };
    const std::string_view cr = eol_ == "\r\n" ? "\r" : "";
    const auto place = findSection(section);
    if (!place) {
        lines_.push_back(joined({"[", section, "]", cr}));
        lines_.push_back(joined({key, "=", value, cr}));
        return;
    }
    if (const auto at = findKey(*place, key)) {
        lines_[*at] = joined({key, "=", value, lines_[*at].ends_with('\r') ? "\r" : ""});
        return;
    }
    std::size_t after = place->header + 1;
    for (std::size_t i = place->header + 1; i < place->end; ++i) {
        if (!trimmed(lines_[i]).empty()) {
            after = i + 1;
        }
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(after),
                  joined({key, "=", value, cr}));
}

void IniStore::save() const {
    std::string text;
    for (const auto& line : lines_) {
        text += line;
        text += '\n';
    }
    const auto fail = [&] { return AppError(std::string("Unable to write to ").append(path_)); };
    const std::optional<std::string> target = saveTarget(path_);
    // The rename would replace a file its user cannot write: refuse, as a write in place would.
    if (unreadable_ || !target ||
        (::faccessat(AT_FDCWD, target->c_str(), W_OK, AT_EACCESS) != 0 && errno != ENOENT)) {
        throw fail();
    }
    const Replaced replaced = replaceWhole(*target, text);
    if (replaced == Replaced::kFailed ||
        (replaced == Replaced::kFolderRefused && !writeInPlace(*target, text))) {
        throw fail();
    }
}

}  // namespace velmora
