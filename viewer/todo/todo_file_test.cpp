#include "viewer/todo/todo_file.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "common/testing/memory_file_system.hpp"
#include "common/testing/temp_folder.hpp"

namespace karvelo {
namespace {

using testing::MemoryFileSystem;

// Every write below uses this one time, so the header's change line in the expected bytes can be
// written out literally.
const DateTime kWrittenOn{2012, 12, 27, 10, 53, 39};

// Ends each line with CR LF, the last one too, as the writer does; an empty vector gives an empty
// string.
std::string crlf(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\r\n";
    return out;
}

// A done entry with all six fields filled, its priority being the done marker.
const ToDoEntry kDone{20111031171500,
                      "31.10.2011 - 17:15:00",
                      "07.12.2011 - 21:30:45",
                      "V001.000.014",
                      "diverse Standardanpassungen vornehmen",
                      "erledigt"};
// An open entry with empty done and version fields, to check that empty lines survive; its umlauts
// check the byte encoding.
const ToDoEntry kOpen{20121227105339, "27.12.2012 - 10:53:39", "", "", "Größe prüfen", "hoch"};

TEST(ToDoFile, WritesTheLayoutWithEntriesInAscendingIdOrder) {
    // Six header lines, a row of 38 asterisks, the list between its markers with six lines per
    // entry, a second row of asterisks, then the end line.
    const std::string expected = crlf({
        "Karvelo - ToDoListe",
        "Karvelo - ein Werkzeug von Brenmoor für Servicetechniker",
        "V001.000.015",
        "zuletzt geändert: 20121227",
        "Karvelo_to_do_list.txt",
        "TDL-V-002",
        std::string(38, '*'),
        "BegListContents",
        "20111031171500",
        "31.10.2011 - 17:15:00",
        "07.12.2011 - 21:30:45",
        "V001.000.014",
        "diverse Standardanpassungen vornehmen",
        "erledigt",
        "20121227105339",
        "27.12.2012 - 10:53:39",
        "",
        "",
        "Größe prüfen",
        "hoch",
        "EndListContents",
        std::string(38, '*'),
        "End_of_File",
    });
    // The entries are passed in descending id order, yet they come out ascending, so the writer
    // sorts them itself.
    EXPECT_EQ(toDoFileBytes({kOpen, kDone}, kWrittenOn), expected);
    // Umlauts are single Windows-1252 bytes.
    EXPECT_NE(expected.find("Gr\xF6\xDF"
                            "e pr\xFC"
                            "fen\r\n"),
              std::string::npos);
}

TEST(ToDoFile, ReadsWhatItWrote) {
    // A third entry has the same id as kOpen and comes after it in the input, to show that the
    // sort is stable.
    ToDoEntry later = kOpen;
    later.text = "gleiche Id, später eingefügt";
    const std::vector<ToDoEntry> written = {kOpen, kDone, later};
    // This is a round trip through bytes only, with no file system involved.
    const ToDoFile file = parseToDoText(toDoFileBytes(written, kWrittenOn));
    EXPECT_TRUE(file.opened);
    EXPECT_EQ(file.versionText, "TDL-V-002");
    // The number in the version tag becomes formatVersion.
    EXPECT_EQ(file.formatVersion, 2);
    // Sorted by id; entries with equal ids keep their order.
    EXPECT_EQ(file.entries, (std::vector<ToDoEntry>{kDone, kOpen, later}));
}

TEST(ToDoFile, ReadsEveryFormatAndMarkerSpelling) {
    // The header lines before the tag are arbitrary here, so the reader does not check their
    // content.
    const std::vector<std::string> header = {"Karvelo - ToDoListe", "irgendwas", "V001.000.014"};
    // A version-1 entry has five lines, with no priority line.
    const std::vector<std::string> v1Entry = {"20111031171500", "31.10.2011 - 17:15:00",
                                              "07.12.2011 - 21:30:45", "V1.0.14", "alter Eintrag"};
    // Appends b to a copy of a, to build each case's lines.
    auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // This is how a five-line entry reads back: the priority stays empty.
    const ToDoEntry v1{20111031171500, "31.10.2011 - 17:15:00", "07.12.2011 - 21:30:45",
                       "V1.0.14",      "alter Eintrag",         ""};
    // In these cases, a line after the end marker (the "99") is ignored, and CR, LF and CR LF may
    // be mixed in one file. An entry cut short keeps its partial last line, and its later fields
    // stay empty. A file cut right after the begin marker has no entries.
    struct Case {
        const char* what;
        std::string bytes;
        std::string versionText;
        int formatVersion;
        std::vector<ToDoEntry> entries;
    } cases[] = {
        {"version 1: five lines per entry, no priority",
         crlf(join(join(join(header, {"TDL-V-001", "BegListContents"}), v1Entry),
                   {"EndListContents", "End_of_File"})),
         "TDL-V-001",
         1,
         {v1}},
        {"no tag: version 0, five lines per entry",
         crlf(join(join(join(header, {"BegListContents"}), v1Entry), {"EndListContents"})),
         "",
         0,
         {v1}},
        {"markers in any letter case",
         crlf(join(join(join(header, {"TDL-V-001", "beglistcontents"}), v1Entry),
                   {"ENDLISTCONTENTS", "99", "End_of_File"})),
         "TDL-V-001",
         1,
         {v1}},
        {"lines ended by LF or CR alone",
         "TDL-V-002\nBegListContents\r20121227105339\n27.12.2012 - 10:53:39\r\r\n\nGröße prüfen\r"
         "hoch\nEndListContents\n",
         "TDL-V-002",
         2,
         {kOpen}},
        {"an entry cut short keeps what was read",
         "TDL-V-002\r\nBegListContents\r\n20121227105339\r\n27.12.2012 - 10:53",
         "TDL-V-002",
         2,
         {{20121227105339, "27.12.2012 - 10:53", "", "", "", ""}}},
        {"cut after the begin marker", "TDL-V-002\r\nBegListContents\r\n", "TDL-V-002", 2, {}},
        {"empty file", "", "", 0, {}},
    };
    // Each case is parsed on its own; `what` labels any failure.
    for (const auto& c : cases) {
        const ToDoFile file = parseToDoText(c.bytes);
        EXPECT_EQ(file.versionText, c.versionText) << c.what;
        EXPECT_EQ(file.formatVersion, c.formatVersion) << c.what;
        EXPECT_EQ(file.entries, c.entries) << c.what;
    }
}

TEST(ToDoFile, VersionOneIsWrittenBackAsVersionTwo) {
    // The entry is five lines long, so "offen" is its text and it has no priority.
    const std::string v1 = crlf({"TDL-V-001", "BegListContents", "20111031171500",
                                 "31.10.2011 - 17:15:00", "", "", "offen", "EndListContents"});
    const std::string rewritten = toDoFileBytes(parseToDoText(v1).entries, kWrittenOn);
    // The rewrite carries the version-2 tag.
    EXPECT_NE(rewritten.find("\r\nTDL-V-002\r\n"), std::string::npos);
    // The empty priority is written as its own empty line after the text, so the entry has six
    // lines again.
    EXPECT_NE(rewritten.find("\r\noffen\r\n\r\nEndListContents\r\n"), std::string::npos);
    const ToDoFile file = parseToDoText(rewritten);
    ASSERT_EQ(file.entries.size(), 1u);
    EXPECT_EQ(file.entries[0].text, "offen");
}

TEST(ToDoFile, EmptyListHasNoListMarkersAndReadsEmpty) {
    const std::string bytes = toDoFileBytes({}, kWrittenOn);
    // With no entries, neither list marker is written.
    EXPECT_EQ(bytes.find("ListContents"), std::string::npos);
    // Such a file still reads as an empty list.
    EXPECT_TRUE(parseToDoText(bytes).entries.empty());
}

// A line break inside a field would shift every later line of the file and scramble the
// list on the next reading.
TEST(ToDoFile, LineBreakInsideAFieldIsWrittenAsABlank) {
    ToDoEntry e = kOpen;
    // Contains CR LF, a lone CR and a lone LF.
    e.text = "erste Zeile\r\nzweite\rdritte\nvierte";
    const ToDoFile file = parseToDoText(toDoFileBytes({e, kDone}, kWrittenOn));
    ASSERT_EQ(file.entries.size(), 2u);
    // Each break character becomes one blank, so CR LF gives two blanks and a lone CR or LF gives
    // one.
    EXPECT_EQ(file.entries[1].text, "erste Zeile  zweite dritte vierte");
    // The priority is still the entry's own, which shows that no later line was shifted.
    EXPECT_EQ(file.entries[1].priority, "hoch");
    // Reading sorts by id, and kDone's id is smaller, so kDone comes first.
    EXPECT_EQ(file.entries[0], kDone);
}

TEST(ToDoFile, LeadingNumber) {
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    // Leading blanks are skipped and one sign may directly precede the digits. Reading stops at
    // the first non-digit, and no digits give 0, so "- 5" gives 0. Values beyond the int64 range
    // clamp to its limits.
    struct Case {
        const char* text;
        std::int64_t expected;
    } cases[] = {
        {"20121227105339", 20121227105339},
        {"  42abc", 42},
        {"-7", -7},
        {"+5", 5},
        {"", 0},
        {"abc", 0},
        {"- 5", 0},
        {"9223372036854775807", kMax},
        {"99999999999999999999", kMax},
        {"-9223372036854775808", kMin},
        {"-99999999999999999999", kMin},
    };
    for (const auto& c : cases) EXPECT_EQ(leadingNumber(c.text), c.expected) << c.text;
}

TEST(ToDoFile, ReadingAndWritingThroughTheFileSystem) {
    MemoryFileSystem files;
    files.addFolder("C:\\Liste\\");
    // A missing file reads with opened false rather than failing.
    EXPECT_FALSE(readToDoFile(files, "C:\\Liste\\fehlt.txt").opened);
    // Writing into a folder that does not exist returns false.
    EXPECT_FALSE(writeToDoFile(files, "C:\\fehlt\\liste.txt", {kDone}, kWrittenOn));
    ASSERT_TRUE(writeToDoFile(files, "C:\\Liste\\liste.txt", {kDone}, kWrittenOn));
    const ToDoFile file = readToDoFile(files, "C:\\Liste\\liste.txt");
    EXPECT_TRUE(file.opened);
    EXPECT_EQ(file.entries, std::vector<ToDoEntry>{kDone});
}

// The list is read as "Karvelo_to_do_list.txt" and written as "karvelo_to_do_list.txt":
// one file on Windows, two on a file system that tells case apart.
TEST(ToDoFile, ListWrittenIsTheListReadAgain) {
    // Stands in for a case-insensitive file system, where both spellings name one file.
    MemoryFileSystem windowsLike;
    windowsLike.addFolder("C:\\Entwicklung\\Karvelo\\");
    // A real folder, where the two spellings may be two separate files.
    testing::TempFolder temp;
    auto real = makeSystemFileSystem();
    struct Case {
        const char* what;
        FileSystem& files;
        std::string folder;
    } cases[] = {{"case-insensitive", windowsLike, "C:\\Entwicklung\\Karvelo\\"},
                 {"real file system", *real, temp.path()}};
    for (const auto& c : cases) {
        // Before any list exists, the name to read is the capitalised spelling.
        EXPECT_EQ(toDoFileToRead(c.files, c.folder), c.folder + "Karvelo_to_do_list.txt") << c.what;
        // A list left under the documented spelling is found.
        ASSERT_TRUE(c.files.writeFile(c.folder + "Karvelo_to_do_list.txt",
                                      toDoFileBytes({kDone}, kWrittenOn)));
        EXPECT_EQ(readToDoFile(c.files, toDoFileToRead(c.files, c.folder)).entries,
                  std::vector<ToDoEntry>{kDone})
            << c.what;
        // After writing, the list written is read, not an older file of the other spelling.
        ASSERT_TRUE(writeToDoFile(c.files, toDoFileToWrite(c.folder), {kOpen}, kWrittenOn));
        EXPECT_EQ(readToDoFile(c.files, toDoFileToRead(c.files, c.folder)).entries,
                  std::vector<ToDoEntry>{kOpen})
            << c.what;
    }
}

TEST(ToDoFile, NewStartEntry) {
    // The id and created text come from the given time; the other fields are fixed, and the
    // priority is the start marker.
    const ToDoEntry e = newStartEntry({2012, 12, 27, 10, 53, 9});
    EXPECT_EQ(e, (ToDoEntry{20121227105309, "27.12.2012 - 10:53:09", "", "",
                            "Starteintrag - immer stehen lassen. Datei erstellt bei Version: "
                            "V001.000.015",
                            "----"}));
}

}  // namespace
}  // namespace karvelo
