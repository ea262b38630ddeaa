#pragma once
// Builders of database lines for test fixtures.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::test {

// The 53 columns of a plain monster line; change columns by index (0-based).
inline std::vector<std::string> monsterColumns(int id, std::string_view name) {
    std::vector<std::string> c(53, "0");
    c[0] = std::to_string(id);
    c[1] = std::string(name) + "_Aegis";
    c[2] = std::string(name);
    c[3] = "10";   // level
    c[4] = "500";  // hp
    c[6] = "100";  // baseExp
    c[7] = "60";   // jobExp
    c[8] = "1";    // atkRange
    return c;
}

// Sets drop slot k (1..8) of a monster's columns.
inline void setDrop(std::vector<std::string>& c, int k, int itemId, int rate) {
    c[static_cast<std::size_t>(28 + 2 * k) - 1] = std::to_string(itemId);
    c[static_cast<std::size_t>(29 + 2 * k) - 1] = std::to_string(rate);
}

// Sets MVP reward slot k (1..3); marks the monster as an MVP.
inline void setMvpDrop(std::vector<std::string>& c, int k, int itemId, int rate) {
    c[45] = "1";
    c[static_cast<std::size_t>(46 + 2 * k) - 1] = std::to_string(itemId);
    c[static_cast<std::size_t>(47 + 2 * k) - 1] = std::to_string(rate);
}

// The 13 read columns of an item line, followed by trailing columns as real files have.
inline std::vector<std::string> itemColumns(int id, std::string_view name, int type) {
    return {std::to_string(id),
            std::string(name) + "_Aegis",
            std::string(name),
            std::to_string(type),
            "100",
            "50",
            "10",
            "0",
            "0",
            "0",
            "0",
            "0xFFFFFFFF",
            "2",
            "2",
            "",
            "",
            "",
            "{ bonus bStr,1; }"};
}

inline std::string joinColumns(const std::vector<std::string>& c) {
    std::string line;
    for (std::size_t i = 0; i < c.size(); ++i) {
        if (i != 0) {
            line += ',';
        }
        line += c[i];
    }
    return line;
}

// A plain monster line, as monsterColumns gives it.
inline std::string monsterLine(int id, std::string_view name) {
    return joinColumns(monsterColumns(id, name));
}

// A plain item line, as itemColumns gives it.
inline std::string itemLine(int id, std::string_view name, int type) {
    return joinColumns(itemColumns(id, name, type));
}

// Lines joined with the line end, with a line end after the last.
inline std::string lines(const std::vector<std::string>& ls, std::string_view end = "\r\n") {
    std::string text;
    for (const auto& l : ls) {
        text += l;
        text += end;
    }
    return text;
}

}  // namespace velmora::test
