// The manual pages stay true to the programs: every command and option that a
// program's --help lists has an entry of its own in the program's page.

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "runprogram.h"

namespace velmora::test {
namespace {

bool wordChar(char c) {
    return (c >= 'a' && c <= 'z') || c == '-';
}

// A roff line as it reads: "\-" is "-", font changes and quotes are gone.
std::string plain(const std::string& line) {
    std::string text;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line.compare(i, 2, "\\-") == 0) {
            text += '-';
            ++i;
        } else if (line.compare(i, 2, "\\f") == 0) {
            i += 2;
        } else if (line[i] != '"') {
            text += line[i];
        }
    }
    return text;
}

// The tag lines of the page's entries: the line after each ".TP", less its
// macro (".B", ".BI", ...).
std::vector<std::string> entrytags(const std::string& page) {
    std::ifstream in(page);
    std::vector<std::string> tags;
    std::string line;
    bool tag = false;
    while (std::getline(in, line)) {
        if (tag) {
            const auto blank = line.find(' ');
            tags.push_back(plain(line.starts_with(".") && blank != std::string::npos
                                     ? line.substr(blank + 1)
                                     : line));
        }
        tag = line == ".TP";
    }
    return tags;
}

// The word of text that starts at pos.
std::string wordat(const std::string& text, std::size_t pos) {
    std::size_t end = pos;
    while (end < text.size() && wordChar(text[end])) {
        ++end;
    }
    return text.substr(pos, end - pos);
}

// What --help lists: options ("--name") anywhere, and commands, the first
// word of a line that starts with two blanks and a lower-case letter.
std::set<std::string> listedoptions(const std::string& help) {
    std::set<std::string> names;
    for (auto pos = help.find("--"); pos != std::string::npos; pos = help.find("--", pos + 2)) {
        if (pos + 2 < help.size() && help[pos + 2] >= 'a' && help[pos + 2] <= 'z') {
            names.insert(wordat(help, pos));
        }
    }
    return names;
}

std::set<std::string> listedcommands(const std::string& help) {
    std::set<std::string> names;
    std::istringstream in(help);
    std::string line;
    while (std::getline(in, line)) {
        if (line.starts_with("  ") && line.size() > 2 && line[2] >= 'a' && line[2] <= 'z') {
            names.insert(wordat(line, 2));
        }
    }
    return names;
}

// Whether word stands in text as a word of its own (first: as its first word).
bool hasword(const std::string& text, const std::string& word, bool first) {
    for (auto pos = text.find(word); pos != std::string::npos; pos = text.find(word, pos + 1)) {
        const auto end = pos + word.size();
        if ((pos == 0 || (!first && !wordChar(text[pos - 1]))) &&
            (end == text.size() || !wordChar(text[end]))) {
            return true;
        }
    }
    return false;
}

TEST(ManualPages, DocumentWhatHelpLists) {
    struct Case {
        const char* program;
        const char* page;
    };
    const Case cases[] = {
        {VELMORA_VIEWER, "velmora-viewer.1"},
        {VELMORA_QUERY, "velmora-query.1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        const auto help = runProgram(std::string(c.program) + " --help");
        ASSERT_EQ(help.code, 0) << help.err;
        const auto tags = entrytags(std::string(VELMORA_SOURCE_DIR) + "/man/" + c.page);
        ASSERT_FALSE(tags.empty());
        const auto options = listedoptions(help.out);
        const auto commands = listedcommands(help.out);
        EXPECT_TRUE(options.contains("--help"));
        for (const auto& [names, first] : {std::pair{options, false}, std::pair{commands, true}}) {
            for (const auto& name : names) {
                bool found = false;
                for (const auto& tag : tags) {
                    found = found || hasword(tag, name, first);
                }
                EXPECT_TRUE(found) << name << " has no entry in " << c.page;
            }
        }
    }
}

}  // namespace
}  // namespace velmora::test
