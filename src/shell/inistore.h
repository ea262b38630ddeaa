#pragma once
// A line-based INI file with private-profile behaviour (standard library only).
//
// Section and key names match without regard to ASCII letter case. Every line
// the store does not own (unknown sections and keys, comments, blank lines,
// lines without "=") is kept verbatim and in place. A written value replaces
// its line in place; a missing key goes after the last non-blank line of its
// section, a missing section at the end of the file.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class IniStore {
  public:
    // Reads path when it exists; a missing or unreadable file reads as empty.
    // Creates nothing.
    explicit IniStore(std::string path);

    // The value of the first key in the first matching section, blanks around
    // it removed and cut to 2047 bytes; nothing when the key is absent.
    std::optional<std::string> read(std::string_view section, std::string_view key) const;

    // Sets key=value in section, creating the section and the key as needed.
    void write(std::string_view section, std::string_view key, std::string_view value);

    // Writes the whole file to a temporary file beside it, flushes it to disk
    // and renames it into place; where path is a symbolic link, the file the
    // link leads to is replaced and the link kept, but only where the kernel
    // would follow the link (not another user's link in a sticky world-writable
    // folder). A new file gets 0666 less the umask, a replaced one keeps its
    // mode. Where the folder takes no new file but the file is writable, the
    // file is written over in place. Throws AppError "Unable to write to PATH"
    // and leaves the old file whole when any step fails, and when the file
    // exists but could not be read (its lines would be lost).
    void save() const;

    // The file's lines as they will be written, without line ends.
    const std::vector<std::string>& lines() const { return lines_; }

  private:
    struct Place {
        std::size_t header;  // index of the section's header line
        std::size_t end;     // one past the section's last line
    };
    std::optional<Place> findSection(std::string_view section) const;
    std::optional<std::size_t> findKey(const Place& place, std::string_view key) const;

    std::string path_;
    std::vector<std::string> lines_;
    std::string eol_ = "\n";   // the file's own line end, kept for new lines
    bool unreadable_ = false;  // the file is there but its lines are not known
};

}  // namespace velmora
