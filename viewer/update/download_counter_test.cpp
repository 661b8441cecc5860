/*
 * Checks the counter id rule and the line lookup through tables of cases. It then runs
 * readDownloadCounter and downloadFile against a local test server serving a counter file and a
 * 3000-byte setup file, with an in-memory file system and a scripted progress window. The server's
 * request log shows the order of the calls: the data file's header, its GET, then the script's
 * header.
 */
#include "viewer/update/download_counter.hpp"

#include <gtest/gtest.h>

#include "common/testing/memory_file_system.hpp"
#include "viewer/update/testing/scripted_progress.hpp"
#include "viewer/update/testing/test_server.hpp"

namespace karvelo {
namespace {

// Without "?id=" the id starts at the fourth character; "ab" has none, so its id is empty.
TEST(CounterId, IsTheTextAfterTheFirstIdMark) {
    struct Case {
        const char* url;
        const char* id;
    } cases[] = {
        {"http://www.example.com/dlct/count.php?id=9", "9"},
        {"http://www.example.com/dlct/count.php?id=12?id=3", "12?id=3"},
        {"http://www.example.com/dlct/count.php?id=", ""},
        {"http://www.example.com/dlct/count.php", "p://www.example.com/dlct/count.php"},
        {"ab", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(counterIdOf(c.url), c.id) << c.url;
}

// Lines may end in CR LF, LF or CR. "9 " and "19" do not match "9", and a repeated id yields its
// last line. A two-field line leaves date and time empty. An empty file is read as one empty line,
// which matches only the empty id.
TEST(FindCounterLine, MatchesTheIdExactly) {
    const std::string kText = "27.12.2012 - 18:30:05 Uhr / Anzahl der Downloads bisher: 42";
    struct Case {
        const char* data;
        const char* id;
        bool found;
        std::string text;
    } cases[] = {
        {"3|17|01.12.2012|10:00\r\n9|42|27.12.2012|18:30:05\r\n12|1|x|y\r\n", "9", true, kText},
        {"3|17|a|b\n9|42|27.12.2012|18:30:05\n12|1|x|y", "9", true, kText},
        {"3|17|a|b\r9|42|27.12.2012|18:30:05|more|fields", "9", true, kText},
        {"9 |42|27.12.2012|18:30:05\r\n", "9", false, ""},
        {"19|42|27.12.2012|18:30:05\r\n", "9", false, ""},
        {"3|17|a|b\r\n12|1|x|y\r\n", "9", false, ""},
        {"9|1|a|b\r\n9|2|c|d\r\n", "9", true, "c - d Uhr / Anzahl der Downloads bisher: 2"},
        {"9|5", "9", true, " -  Uhr / Anzahl der Downloads bisher: 5"},
        {"", "9", false, ""},
        {"", "", true, " -  Uhr / Anzahl der Downloads bisher: "},
    };
    for (const auto& c : cases) {
        const CounterLookup lookup = findCounterLine(c.data, c.id);
        EXPECT_EQ(lookup.found, c.found) << c.data;
        EXPECT_EQ(lookup.text, c.text) << c.data;
    }
}

// Ends in a backslash because paths are built as this folder followed directly by the file name.
constexpr const char* kTemp = "C:\\Temp\\";

class DownloadCounterTest : public ::testing::Test {
  protected:
    DownloadCounterTest() {
        server.putFile("dlct.txt",
                       "3|17|01.12.2012|10:00\r\n9|42|27.12.2012|18:30:05\r\n12|1|x|y\r\n");
        // Its 3000 bytes are the content length that downloadFile returns after saving.
        server.putFile("setup_karvelo.exe", std::string(3000, 'S'));
        files.addFolder(kTemp);
        context.limits = testing::kQuickLimits;
        context.progress = &progress;
    }
    // Reads the counter with the server's data file and the given script path as the script's
    // address.
    std::string read(const std::string& script) {
        return readDownloadCounter(context, server.url("/dlct.txt"), server.url(script));
    }

    testing::TestServer server{KARVELO_TEST_SERVER};
    std::unique_ptr<Network> network = makeSystemNetwork();
    std::unique_ptr<Clock> clock = makeSystemClock();
    testing::MemoryFileSystem files;
    testing::ScriptedProgress progress;
    HttpContext context{*network, files, *clock, kTemp, nullptr, {}};
};

TEST_F(DownloadCounterTest, ShowsTheLineOfThisProductAndRegistersTheDownload) {
    EXPECT_EQ(read("/dlct/count.php?id=9"),
              "27.12.2012 - 18:30:05 Uhr / Anzahl der Downloads bisher: 42");
    // The HEAD asks for the data file's size, the GET fetches it by its full address, and the last
    // HEAD registers the download.
    EXPECT_EQ(server.requests(), "HEAD /dlct.txt HTTP/1.1\nGET " + server.url("/dlct.txt") +
                                     " HTTP/1.0\nHEAD /dlct/count.php?id=9 HTTP/1.1\n");
    // The windowless counter fetch leaves no copy in the temp folder.
    EXPECT_FALSE(files.fileExists(std::string(kTemp) + "dlctfile.txt"));
    // No progress window call is made, because the counter file is fetched without a window.
    EXPECT_TRUE(progress.calls.empty());
}

TEST_F(DownloadCounterTest, RegistersAlsoWhenTheIdIsMissing) {
    // Failure 3 names the id cut from the fourth character of the address.
    EXPECT_EQ(read("/dlct/count.php"),
              "#False 3|Zähler ID nicht gefunden: p://127.0.0.1:" + std::to_string(server.port()) +
                  "/dlct/count.php\rBitte informieren Sie den Autor.");
    // The registering header request is sent even though no line matched.
    EXPECT_NE(server.requests().find("HEAD /dlct/count.php HTTP/1.1\n"), std::string::npos);
    EXPECT_FALSE(files.fileExists(std::string(kTemp) + "dlctfile.txt"));
}

TEST_F(DownloadCounterTest, GivesTheWindowItsText) {
    DownloadRequest request;
    request.url = server.url("/setup_karvelo.exe");
    request.counterDataUrl = server.url("/dlct.txt");
    request.counterScriptUrl = server.url("/dlct/count.php?id=12");
    request.fileName = "setup_karvelo.exe";
    EXPECT_EQ(downloadFile(context, request), "3000");
    // The script's id 12 picks the line "12|1|x|y", so the date is "x", the time "y" and the count
    // 1.
    EXPECT_EQ(progress.counterText, "x - y Uhr / Anzahl der Downloads bisher: 1");
    EXPECT_EQ(files.file(std::string(kTemp) + "setup_karvelo.exe"), std::string(3000, 'S'));
    EXPECT_FALSE(files.fileExists(std::string(kTemp) + "dlctfile.txt"));
}

}  // namespace
}  // namespace karvelo
