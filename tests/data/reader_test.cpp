// Field and line rules of the database reader, and countRows.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "data/dbfile.h"
#include "data/errors.h"
#include "tempdir.h"

namespace velmora {
namespace {

using test::TempDir;

// Reads n fields in a row, never skipping a line.
std::vector<std::string> fields(std::string_view bytes, int n) {
    // Each call gets its own temporary folder, so the reader sees a file holding exactly these
    // bytes.
    TempDir dir;
    DbFile file(dir.write("f.txt", bytes).string());
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) {
        // Reads never skip a line, so the values read past a line end show what the reader returns
        // there ("0" in the cases below) instead of the next line's fields.
        out.emplace_back(file.readField());
    }
    return out;
}

// The first field of every line, as countRows and the loaders see them.
std::vector<std::string> firstFields(std::string_view bytes) {
    TempDir dir;
    DbFile file(dir.write("f.txt", bytes).string());
    std::vector<std::string> out;
    // The do-while reads one field before checking atEnd, so an empty file still yields a single
    // "0"; the loop ends once skipLine leaves the reader at the end.
    do {
        out.emplace_back(file.readField());
        file.skipLine();
    } while (!file.atEnd());
    return out;
}

// A label for SCOPED_TRACE, the file's bytes, and the fields expected in order.
struct FieldCase {
    const char* what;
    std::string bytes;
    std::vector<std::string> expected;
};

// In the first case the empty third field reads "0" and CR ends "5"; the reader then stays before
// the LF, so the next two reads give "0" rather than "2".
TEST(ReadField, FollowsTheFieldRules) {
    const std::vector<FieldCase> cases = {
        {"CR ends a field, LF stays for skipline",
         "1001,Alpha,,5\r\n2",
         {"1001", "Alpha", "0", "5", "0", "0"}},
        {"// anywhere reads as 0", "12//34,//,a/b,x", {"0", "0", "a/b", "x"}},
        {"LF alone ends a field (short lines read 0)", "a,b\nc,d\n", {"a", "b", "0", "0"}},
        {"CR alone ends a field", "a\rb,c", {"a", "b", "c"}},
        {"the end of the file ends a field", "abc", {"abc", "0", "0"}},
        {"an empty file reads 0", "", {"0", "0"}},
        {"blanks stay part of a field", " 12 , x", {" 12 ", " x"}},
        {"NUL bytes are ordinary characters",
         std::string("a\0b,c", 5),
         {std::string("a\0b", 3), "c"}},
        {"character 26 ends the file", "1,2\x1a,3", {"1", "2", "0", "0"}},
        {"8-bit bytes pass unchanged", "\xe9t\xe9,\xff", {"\xe9t\xe9", "\xff"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The number of fields read is the length of the expectation, so each case reads exactly
        // as many fields as it lists.
        EXPECT_EQ(fields(c.bytes, static_cast<int>(c.expected.size())), c.expected);
    }
}

TEST(ReadField, FieldLongerThanABlockIsWhole) {
    // A field of 3 MiB and 17 bytes must be joined across block reads into one string, and the
    // field after it must still be found.
    const std::string big(3 * 1024 * 1024 + 17, 'z');
    const auto got = fields(big + ",x\r\n", 2);
    EXPECT_EQ(got[0], big);
    EXPECT_EQ(got[1], "x");
}

// readFields must give what as many readField calls give, and leave the reader
// where they leave it. Walks a file with two readers, one of each kind, taking
// a varying number of fields at a time; counts in splits how often readFields
// could.
void compareSplit(std::string_view bytes, std::mt19937& random, int& splits) {
    TempDir dir;
    const std::string path = dir.write("f.txt", bytes).string();
    DbFile split(path);
    DbFile single(path);
    // Up to 60 views are requested at once; n runs from 1 to 60, so some batches run past a line's
    // end.
    std::vector<std::string_view> got(60);
    // Both readers take one field first, which loads the first block before readFields is ever
    // tried.
    EXPECT_EQ(split.readField(), single.readField());  // reads the first block
    while (!single.atEnd()) {
        const std::size_t n = 1 + random() % got.size();
        // When readFields declines, the same n fields are taken from the split reader one by one,
        // so both readers stay at the same position either way.
        if (split.readFields({got.data(), n})) {
            ++splits;
            for (std::size_t i = 0; i < n; ++i) {
                const std::string field(got[i]);
                // ASSERT stops the walk at the first disagreement and names the field's index
                // within the batch.
                ASSERT_EQ(field, single.readField()) << "field " << i << " of " << n;
            }
        } else {
            for (std::size_t i = 0; i < n; ++i) {
                ASSERT_EQ(split.readField(), single.readField());
            }
        }
        // About one batch in three is followed by skipping the rest of the line on both readers,
        // so batches begin at varied positions within lines.
        if (random() % 3 == 0) {
            split.skipLine();
            single.skipLine();
        }
        // The field read after each batch also advances the single reader, so the loop keeps
        // moving until that reader reaches the end.
        ASSERT_EQ(split.readField(), single.readField());
    }
    // Both readers must run out at the same point.
    EXPECT_TRUE(split.atEnd());
}

TEST(ReadFields, GivesWhatReadingFieldByFieldGives) {
    // The fixed seed makes every run use the same texts and batch sizes.
    std::mt19937 random(7);
    int splits = 0;
    // Lines of the shapes the files hold, and the edge cases of the rules.
    const std::vector<std::string> texts = {
        "// comment\r\n1001,Alpha,,5\r\n2,b\n3\r\n",
        "12//34,//,a/b,x/,/y\n//\n0,0\r\n00\r\n",
        "a\rb,c\r\r\n,,,\n\n\r\n" + std::string(70, ',') + "\n",
        "1," + std::string(63, 'n') + "/" + "/,2," + std::string(200, 'x') + ",3\r\n4\r\n",
        "1,2\x1a,3\r\n4\r\n",
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        compareSplit(text, random, splits);
    }
    // Random bytes from the characters the rules treat specially.
    const std::string alphabet = ",,,\r\n\n//0123-ab";
    for (int round = 0; round < 300; ++round) {
        std::string text(random() % 3000, ' ');
        for (char& c : text) {
            c = alphabet[random() % alphabet.size()];
        }
        SCOPED_TRACE(text);
        compareSplit(text, random, splits);
    }
    // Over 1000 accepted batches show that the batch path itself was compared, not only the
    // field-by-field fallback.
    EXPECT_GT(splits, 1000);  // the wide scan itself was compared, not only its fallback
}

// "x" is taken by readField, leaving eleven fields for readFields: nine values, then eleven
// digits, then the empty field before the LF.
TEST(ReadFields, SplitIntegersFollowTheIntegerSyntax) {
    TempDir dir;
    const std::string path = dir.write("f.txt",
                                       "x,7,-42,1234567,-1234567,12345678,2147483647,-0,0x1F,,"
                                       "99999999999,\n")
                                 .string();
    DbFile file(path);
    file.readField();
    std::vector<std::string_view> f(11);
    ASSERT_TRUE(file.readFields(f));
    const std::vector<std::int32_t> expected = {7,          -42, 1234567, -1234567, 12345678,
                                                2147483647, 0,   31,      0};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(DbFile::splitFieldToInt32(f[i]), expected[i]) << f[i];
    }
    // Eleven digits exceed INT32_MAX, so the conversion throws instead of wrapping.
    EXPECT_THROW(DbFile::splitFieldToInt32(f[9]), ConvertError);
    EXPECT_EQ(DbFile::splitFieldToInt32(f[10]), 0);  // past the line end
}

// Each case lists the first field of every line; comment and blank lines give "0", while "00"
// comes back as written, since readField returns text.
TEST(SkipLine, LineRules) {
    const std::vector<FieldCase> cases = {
        {"comment and blank lines read 0",
         "//c\r\n\r\n1,a\r\n0,b\r\n00,c\r\n",
         {"0", "0", "1", "0", "00"}},
        {"a CR alone does not end a line", "1,a\rb\r\n2\r\n", {"1", "2"}},
        {"LF-only lines", "1,a\n2,b\n3", {"1", "2", "3"}},
        {"no final line end", "1,a\r\n2,b", {"1", "2"}},
        {"character 26 ends the file mid-way",
         "1\r\n2\r\n\x1a"
         "3\r\n4\r\n",
         {"1", "2"}},
        {"a line of 100,000 commas", std::string(100000, ',') + "\n5\n", {"0", "5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(firstFields(c.bytes), c.expected);
    }
}

// A row is a line whose first field is not the text "0": in the third case "1" and "00" count,
// while the header, the blank line, "0" and "//2" do not, giving 2.
TEST(CountRows, CountsLinesWhoseFirstFieldIsNotZero) {
    const std::vector<std::pair<std::string, std::size_t>> cases = {
        {"", 0},
        {"\r\n", 0},
        {"// header\r\n1,a\r\n\r\n0,b\r\n00,c\r\n//2,d\r\n", 2},
        {"1,a\r\n2,b", 2},
        {"1,a\n2,b\n", 2},
        {"1\na//" + std::string(100, 'x') + ",b\n", 1},  // a long first field with "//"
        {"1\r\n2\r\n\x1a"
         "3\r\n",
         2},
    };
    // One folder serves every case; each write replaces mob_db.txt before it is counted.
    TempDir dir;
    for (const auto& [bytes, count] : cases) {
        SCOPED_TRACE(bytes);
        dir.write("mob_db.txt", bytes);
        // countRows takes the folder and the file name apart and joins them as databaseFilePath
        // does.
        EXPECT_EQ(countRows(dir.databaseFolder(), "mob_db.txt"), count);
    }
}

TEST(CountRows, SameAsReadingLineByLine) {
    // The count scans whole blocks; it must agree with the first field of
    // every line read one by one, including lines across block boundaries.
    std::mt19937 random(11);
    const std::string alphabet = ",,\r\n\n\n//0012ab";
    TempDir dir;
    for (int round = 0; round < 40; ++round) {
        // The first 30 rounds write up to 5000 bytes and the last ten up to 400000, so many lines
        // cross block boundaries.
        std::string text(random() % (round < 30 ? 5000 : 400000), ' ');
        for (char& c : text) {
            c = alphabet[random() % alphabet.size()];
        }
        // Every tenth round plants character 26 at a random offset; nothing after it may count.
        if (round % 10 == 9) {
            text[random() % text.size()] = '\x1a';
        }
        const std::string path = dir.write("mob_db.txt", text).string();
        // The expected count comes from the same readField and skipLine walk as firstFields,
        // counting first fields other than "0".
        std::size_t expected = 0;
        DbFile file(path);
        do {
            expected += file.readField() != "0" ? 1u : 0u;
            file.skipLine();
        } while (!file.atEnd());
        EXPECT_EQ(countRows(dir.databaseFolder(), "mob_db.txt"), expected) << "round " << round;
    }
}

// Backslashes become slashes and the two parts are concatenated without an added separator, so
// "db\Rc4" without its final backslash runs into the name, and an empty folder leaves the bare
// name.
TEST(DatabaseFilePath, JoinsAsTheyStandAndReadsBackslashAsSlash) {
    EXPECT_EQ(databaseFilePath("db\\Rc3\\", "mob_db.txt"), "db/Rc3/mob_db.txt");
    EXPECT_EQ(databaseFilePath("db\\Rc4", "mob_db.txt"), "db/Rc4mob_db.txt");
    EXPECT_EQ(databaseFilePath("", "item_db.txt"), "item_db.txt");
}

// Several causes share one message: EMFILE and ENFILE, and EACCES, EPERM and EISDIR; a cause with
// no text of its own, such as EIO, gives "I/O error" followed by its number.
TEST(FileErrors, MessagesByCause) {
    const std::vector<std::pair<int, std::string>> cases = {
        {ENOENT, "File not found"},      {ENOTDIR, "Invalid filename"},
        {EMFILE, "Too many open files"}, {ENFILE, "Too many open files"},
        {EACCES, "File access denied"},  {EPERM, "File access denied"},
        {EISDIR, "File access denied"},  {EIO, "I/O error " + std::to_string(EIO)},
    };
    for (const auto& [err, message] : cases) {
        EXPECT_EQ(std::string(fileError(err).what()), message);
    }
}

TEST(FileErrors, OpeningAndReading) {
    TempDir dir;
    dir.write("sub/file.txt", "x");
    // The lambda opens the file and reads one field, so failures in both steps arrive as
    // FileError; "no error" marks a path that opened and read.
    const auto message = [&](const std::string& path) -> std::string {
        try {
            DbFile file(path);
            file.readField();
            return "no error";
        } catch (const FileError& e) {
            return e.what();
        }
    };
    // A missing file in an existing folder reads "File not found", while a missing folder or a
    // path through a regular file reads "Invalid filename".
    EXPECT_EQ(message(dir.databaseFolder() + "sub/none.txt"), "File not found");
    EXPECT_EQ(message(dir.databaseFolder() + "nofolder/file.txt"), "Invalid filename");
    EXPECT_EQ(message(dir.databaseFolder() + "sub/file.txt/x"), "Invalid filename");
    // A directory is refused as "File access denied".
    EXPECT_EQ(message(dir.databaseFolder() + "sub"), "File access denied");
    // A FIFO would block the open and a device never end: only files are read.
    ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
    EXPECT_EQ(message(dir.databaseFolder() + "fifo"), "File access denied");
    // /dev/zero is a character device that never reaches an end.
    EXPECT_EQ(message("/dev/zero"), "File access denied");
}

}  // namespace
}  // namespace velmora
