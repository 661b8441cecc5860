/*
 * Tests the change-log path on an in-memory file system. It covers version normalisation, the
 * loading of a written fixture and its ordering into rows, the refusal when the temporary file
 * cannot be written, the round trip of the built-in snapshot, and the layout arithmetic.
 */
#include "viewer/todo/change_log.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/testing/memory_file_system.hpp"
#include "viewer/todo/changelog_snapshot.hpp"

namespace karvelo {
namespace {

using testing::MemoryFileSystem;

// Ends in a backslash because loadChangeLog appends the file name directly.
constexpr std::string_view kTemp = "C:\\TEMP\\";

// The cases show that a field longer than three digits is cut to three, that a lower-case "v" is
// left alone, and that a text without "V" is left alone.
TEST(ChangeLog, NormalisesVersions) {
    struct Case {
        const char* version;
        const char* expected;
    } cases[] = {
        {"V1.0.14", "V001.000.014"},
        {"V001.000.014", "V001.000.014"},
        {"V1.2", "V001.002.000"},
        {"V1234.5.6", "V123.005.006"},
        {"xV1.0.2", "xV001.000.002"},
        {"1.0.14", "1.0.14"},
        {"", ""},
        {"v1.0.14", "v1.0.14"},
    };
    for (const auto& c : cases) EXPECT_EQ(normaliseVersion(c.version), c.expected) << c.version;
}

// Every entry gets the same created time, so the rows differ only in id, done time, version and
// text.
ToDoEntry entry(std::int64_t id, std::string done, std::string version, std::string text,
                std::string priority = "erledigt") {
    return {id,
            "01.11.2011 - 08:00:00",
            std::move(done),
            std::move(version),
            std::move(text),
            std::move(priority)};
}

// A small list with every case the ordering must handle.
const std::vector<ToDoEntry> kFixture = {
    entry(20111101080000, "", "", "Starteintrag", "----"),
    entry(20111102080000, "07.12.2011 - 21:30:45", "V1.0.14", "alt, von Hand geschrieben"),
    entry(20111103080000, "20.12.2012 - 09:00:00", "V001.000.015", "spät fertig, kleine Id"),
    entry(20111104080000, "06.12.2011 - 10:00:00", "V001.000.014", "früher fertig"),
    entry(20111105080000, "", "V001.000.015", "offen, trägt aber eine Version", "hoch"),
    entry(20111106080000, "01.12.2012 - 09:00:00", "V001.000.015", "früh fertig, große Id"),
};

TEST(ChangeLog, GroupsByVersionNewestFirstAndLatestFinishedFirst) {
    MemoryFileSystem files;
    files.addFolder(kTemp);
    // The write date only reaches the header line, so it has no effect on the rows.
    const auto log = loadChangeLog(files, kTemp, toDoFileBytes(kFixture, {2012, 12, 27}));
    ASSERT_TRUE(log);
    EXPECT_EQ(log->versionText, "TDL-V-002");
    // Loading removes its temporary file again.
    EXPECT_FALSE(files.fileExists("C:\\TEMP\\Karvelochangelog.txt"));

    const RowColours header{kHeaderBackground, kHeaderText};
    const RowColours first{kFirstShade, std::nullopt}, second{kSecondShade, std::nullopt};
    const std::vector<ChangeLogRow> expected = {
        {{"", "", "", "Änderung", ""}, header},
        {{"", "", "", "in Version:", ""}, header},
        {{"20111103080000", "01.11.2011", "20.12.2012", "V001.000.015", "spät fertig, kleine Id"},
         first},
        {{"20111106080000", "01.11.2011", "01.12.2012", "V001.000.015", "früh fertig, große Id"},
         second},
        {{"", "", "", "Änderung", ""}, header},
        {{"", "", "", "in Version:", ""}, header},
        {{"20111102080000", "01.11.2011", "07.12.2011", "V001.000.014",
          "alt, von Hand geschrieben"},
         first},
        {{"20111104080000", "01.11.2011", "06.12.2011", "V001.000.014", "früher fertig"}, second},
    };
    EXPECT_EQ(changeLogRows(orderChangeLog(log->entries)), expected);
}

TEST(ChangeLog, NothingWhenTheTemporaryFileCannotBeWritten) {
    MemoryFileSystem files;
    // Without the folder, createFile fails, so nothing is loaded.
    EXPECT_FALSE(loadChangeLog(files, kTemp, changeLogSnapshot())) << "no temporary folder";
    // A file left by an earlier run that cannot be replaced is not taken for the snapshot.
    files.addFolder(kTemp);
    files.putFile("C:\\TEMP\\Karvelochangelog.txt", toDoFileBytes(kFixture, {2011, 1, 1}));
    // A read-only file at the temporary path makes the write fail, and the stale list is not
    // returned in place of the snapshot.
    files.makeReadOnly("C:\\TEMP\\Karvelochangelog.txt");
    EXPECT_FALSE(loadChangeLog(files, kTemp, changeLogSnapshot()));
}

// The snapshot is a real to-do file: the writer makes exactly its bytes from its entries.
TEST(ChangeLog, SnapshotIsAToDoFileWithTheProductsHistory) {
    const std::string_view snapshot = changeLogSnapshot();
    const ToDoFile file = parseToDoText(snapshot);
    EXPECT_EQ(file.versionText, "TDL-V-002");
    // Writing the parsed entries gives back exactly the snapshot bytes, so the snapshot is already
    // sorted by id and ends its lines with CR LF.
    EXPECT_EQ(toDoFileBytes(file.entries, {2026, 12, 12}), snapshot);

    MemoryFileSystem files;
    files.addFolder(kTemp);
    // Loads from scratch each time it is called, so comparing two calls checks that one load
    // leaves nothing behind that changes the next.
    const auto rows = [&] {
        return changeLogRows(orderChangeLog(loadChangeLog(files, kTemp, snapshot)->entries));
    };
    const auto shown = rows();
    EXPECT_EQ(rows(), shown) << "opening twice shows the same table";
    EXPECT_TRUE(files.filesIn(kTemp).empty());

    std::vector<std::string> versions;
    for (const auto& r : shown) {
        // Header rows have an empty created cell, so only entry rows are checked.
        if (r.cells[1].empty()) continue;
        if (versions.empty() || versions.back() != r.cells[3]) versions.push_back(r.cells[3]);
        EXPECT_FALSE(r.cells[2].empty()) << "only done entries are shown";
    }
    // Only the two versions appear, in descending order.
    EXPECT_EQ(versions, (std::vector<std::string>{"V001.000.015", "V001.000.014"}));
}

TEST(ChangeLog, WindowLayout) {
    EXPECT_EQ(changeLogTitle("TDL-V-002"),
              "Karvelo - Show-Change-Log [V006.121.114] / Fileversion: TDL-V-002");
    EXPECT_EQ(changeLogTableSize(976, 596, true), (TableSize{960, 520}));
    EXPECT_EQ(changeLogTableSize(976, 596, false), (TableSize{970, 590}));
    struct Case {
        int width, scrollBar, expected;
    } columns[] = {{976, 0, 626}, {976, 17, 609}, {975, 17, 610}, {600, 0, 610}, {1400, 17, 1033}};
    for (const auto& c : columns) {
        EXPECT_EQ(changeLogTextColumnWidth(c.width, c.scrollBar), c.expected) << c.width;
    }
    EXPECT_EQ(changeLogWidening(0, 17), WindowShift{});
    // Half of 17 rounds down to 8.
    EXPECT_EQ(changeLogWidening(17, 17), (WindowShift{8, 17}));
}

}  // namespace
}  // namespace karvelo
