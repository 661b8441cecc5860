/*
 * Drives runConvert through a fixture that clears both streams and passes a hooked in-memory file
 * system and a fixed clock. Each test then checks the exit code, the exact messages on the error
 * stream and which files exist afterwards. Hooked readers fail part way through, or produce logs
 * of gigabytes on the fly without holding them. This lets the tests measure refusals, per-file
 * failure, interrupts and bounded memory.
 */
#include "tools/convert_command.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <sstream>
#include <type_traits>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "common/testing/fixed_clock.hpp"
#include "common/testing/memory_file_system.hpp"
#include "viewer/core/converted_text.hpp"
#include "viewer/core/testing/hooked_file_system.hpp"

namespace karvelo {
namespace {

// Four head lines, then one record: the alarm line with number, dates, clear key and text, and the
// line with its come and go times.
const std::string kLog =
    "Kopf\r\n2\r\n3\r\n4\r\n"
    "  700012 13.11.12 - 13.11.12  RESET      :   Schutzt\xFCr offen\r\n"
    "  08:15:00  08:20:30\r\n";

class ConvertCommand : public ::testing::Test {
  protected:
    // Both streams are emptied, so each call's output and messages can be compared whole; the file
    // system keeps its files across calls within a test.
    int run(std::vector<std::string_view> args) {
        out_.str("");
        err_.str("");
        return runConvert(args, hooked_, clock_, out_, err_);
    }
    // fs_ is the file system inside hooked_. Tests fill and inspect it directly, while runConvert
    // goes through the hooks, which reach it unless a test sets onFileInfo or onOpenForReading.
    testing::HookedFileSystem hooked_;
    testing::MemoryFileSystem& fs_ = hooked_.inner;
    // A fixed local time lets a test build the expected text with the same clock_.localTime() the
    // converter uses.
    testing::FixedClock clock_;
    std::ostringstream out_, err_;
};

TEST_F(ConvertCommand, WritesBesideTheSourceOrIntoTheFolderGiven) {
    fs_.putFile("D:\\Logs\\Alarmlog.com", kLog);
    fs_.putFile("D:\\Logs\\Zwei.COM", kLog);
    fs_.addFolder("C:\\Out");
    // Without -o the target is the source's folder plus its name with .txt.
    EXPECT_EQ(run({"D:\\Logs\\Alarmlog.com"}), kExitOk);
    EXPECT_TRUE(fs_.fileExists("D:\\Logs\\Alarmlog.txt"));
    // The extension check ignores case, so Zwei.COM converts too; the text names the source
    // folder, not the output folder.
    EXPECT_EQ(run({"-o", "C:\\Out", "D:\\Logs\\Alarmlog.com", "D:\\Logs\\Zwei.COM"}), kExitOk);
    const auto text = fs_.file("C:\\Out\\Alarmlog.txt");
    ASSERT_TRUE(text.has_value());
    EXPECT_NE(text->find("Fehlertext   : Schutzt\xFCr offen\r\n"), std::string::npos);
    EXPECT_NE(text->find("\r\nD:\\Logs\\\r\n"), std::string::npos);  // names the source folder
    EXPECT_TRUE(fs_.fileExists("C:\\Out\\Zwei.txt"));
    EXPECT_EQ(err_.str(), "");
}

TEST_F(ConvertCommand, StdoutGetsTheConvertedText) {
    fs_.putFile("D:\\Logs\\Alarmlog.com", kLog);
    EXPECT_EQ(run({"--stdout", "D:\\Logs\\Alarmlog.com"}), kExitOk);
    // The expected text is the viewer's own parse and format of the same file, so the tool's
    // streaming path must produce exactly that.
    const auto expected = formatConvertedText(
        "D:\\Logs\\Alarmlog.com",
        parseAlarmLog(readLogLines(fs_, "D:\\Logs\\Alarmlog.com").lines).records,
        clock_.localTime());
    EXPECT_EQ(out_.str(), expected);
    EXPECT_FALSE(fs_.fileExists("D:\\Logs\\Alarmlog.txt"));
}

TEST_F(ConvertCommand, FailedFilesAreNamedAndTheOthersStillConverted) {
    fs_.putFile("D:\\ok.com", kLog);
    fs_.putFile("D:\\kurz.com", "1\r\n2\r\n3\r\n");
    fs_.putFile("D:\\leer.com", "");
    fs_.putFile("D:\\gesperrt.com", kLog);
    fs_.makeUnreadable("D:\\gesperrt.com");
    fs_.putFile("D:\\log.txt", kLog);
    // Each input is reported once, in argument order, and a failed input does not stop the later
    // ones: ok.com is still converted. The missing fehlt.com gets the same message as the
    // unreadable file.
    EXPECT_EQ(run({"D:\\log.txt", "D:\\fehlt.com", "D:\\gesperrt.com", "D:\\kurz.com",
                   "D:\\leer.com", "D:\\ok.com"}),
              kExitSomeFailed);
    EXPECT_EQ(err_.str(),
              "karvelo-convert: D:\\log.txt: Das File ist keine *.com Datei.\n"
              "karvelo-convert: D:\\fehlt.com: File konnte nicht gelesen werden.\n"
              "karvelo-convert: D:\\gesperrt.com: File konnte nicht gelesen werden.\n"
              "karvelo-convert: D:\\kurz.com: Listeninhalt fehlerhaft\n"
              "karvelo-convert: D:\\leer.com: Listeninhalt fehlerhaft\n");
    EXPECT_TRUE(fs_.fileExists("D:\\ok.txt"));
}

TEST_F(ConvertCommand, UnwritableTargetFails) {
    fs_.putFile("D:\\ok.com", kLog);
    // Q:\fehlt was never added, so creating the target fails. The message names the target,
    // because output.written() gives the target when there is one.
    EXPECT_EQ(run({"-o", "Q:\\fehlt", "D:\\ok.com"}), kExitSomeFailed);
    EXPECT_EQ(err_.str(), "karvelo-convert: Q:\\fehlt\\ok.txt: File nicht erstellt.\n");
}

TEST_F(ConvertCommand, SameTargetTwiceGetsDistinctNames) {
    // Every control names its log the same; letter case and separators do not make a
    // different file on Windows.
    for (const char* path : {"D:\\m1\\Alarmlog.com", "D:\\m2\\ALARMLOG.com",
                             "D:\\m3\\Alarmlog_2.com", "D:\\m4\\alarmlog.com"}) {
        fs_.putFile(path, kLog);
    }
    fs_.addFolder("C:\\Out");
    // The folder is given with '/', so withSeparator appends '/' and the messages show forward
    // slashes. The checks below look the files up with backslashes.
    EXPECT_EQ(run({"-o", "C:/Out", "D:\\m1\\Alarmlog.com", "D:\\m2\\ALARMLOG.com",
                   "D:\\m3\\Alarmlog_2.com", "D:\\m4\\alarmlog.com"}),
              kExitOk);
    // Traced through claimTarget: m1 takes Alarmlog.txt. ALARMLOG.txt has the same key, so it
    // becomes _2. Alarmlog_2.txt now collides with that and becomes Alarmlog_2_2. alarmlog.txt
    // finds _2 taken and becomes _3.
    EXPECT_EQ(err_.str(),
              "karvelo-convert: D:\\m2\\ALARMLOG.com: C:/Out/ALARMLOG.txt ist in diesem Aufruf "
              "schon vergeben, "
              "gespeichert als C:/Out/ALARMLOG_2.txt\n"
              "karvelo-convert: D:\\m3\\Alarmlog_2.com: C:/Out/Alarmlog_2.txt ist in diesem Aufruf "
              "schon vergeben, "
              "gespeichert als C:/Out/Alarmlog_2_2.txt\n"
              "karvelo-convert: D:\\m4\\alarmlog.com: C:/Out/alarmlog.txt ist in diesem Aufruf "
              "schon vergeben, "
              "gespeichert als C:/Out/alarmlog_3.txt\n");
    // Each target holds the text of its own source, recognised by the source folder line the text
    // contains.
    const std::pair<const char*, const char*> written[] = {
        {"C:\\Out\\Alarmlog.txt", "D:\\m1\\"},
        {"C:\\Out\\Alarmlog_2.txt", "D:\\m2\\"},
        {"C:\\Out\\Alarmlog_2_2.txt", "D:\\m3\\"},
        {"C:\\Out\\Alarmlog_3.txt", "D:\\m4\\"}};
    for (const auto& [target, sourceFolder] : written) {
        const auto text = fs_.file(target);
        ASSERT_TRUE(text.has_value()) << target;
        EXPECT_NE(text->find("\r\n" + std::string(sourceFolder) + "\r\n"), std::string::npos)
            << target;
    }
}

// A log of many chunks, read ahead on one thread and written on another: the file and
// standard output get the whole text, in order.
TEST_F(ConvertCommand, ALargeLogComesOutWholeAndInOrder) {
    // About 40,000 records of roughly 85 bytes make some 3 MB. That is many 256 KiB read chunks
    // and several 1 MiB text chunks, so both the read-ahead thread and the writing thread hand
    // over many pieces.
    std::string log = "Kopf\r\n2\r\n3\r\n4\r\n";
    for (int i = 0; i < 40000; ++i) {
        log += "  700012 13.11.12 - 13.11.12  RESET      :   Meldung " + std::to_string(i) +
               "\r\n  08:15:00  08:20:30\r\n";
    }
    fs_.putFile("D:\\Alarmlog.com", log);
    // convertLogToText on the whole log is the reference; the file and standard output must equal
    // it byte for byte.
    const std::string expected =
        convertLogToText(LineList(log), "D:\\Alarmlog.com", clock_.localTime());
    EXPECT_EQ(run({"D:\\Alarmlog.com"}), kExitOk);
    EXPECT_EQ(fs_.file("D:\\Alarmlog.txt"), expected);
    EXPECT_EQ(run({"--stdout", "D:\\Alarmlog.com"}), kExitOk);
    EXPECT_EQ(out_.str(), expected);
    EXPECT_EQ(err_.str(), "");
}

// True once the memory file system has its own all-or-nothing writer; its whole-file
// fallback removes the older file when a write fails.
constexpr bool kFakeWritesAllOrNothing =
    !std::is_same_v<decltype(&testing::MemoryFileSystem::createFile),
                    decltype(&FileSystem::createFile)>;

TEST_F(ConvertCommand, FailedWriteNamesTheTargetAndKeepsTheOlderFile) {
    fs_.putFile("D:\\Alarmlog.com", kLog);
    fs_.putFile("D:\\Alarmlog.txt", "older good text");
    // Writes fail part way through the text, after the target was opened, so the failure comes
    // back through the background writer.
    fs_.failWritesAfter(100);  // disk full while writing
    EXPECT_EQ(run({"D:\\Alarmlog.com"}), kExitSomeFailed);
    // Reported for the target file, not for the log.
    EXPECT_EQ(err_.str(), "karvelo-convert: D:\\Alarmlog.txt: File nicht erstellt.\n");
    if (!kFakeWritesAllOrNothing)
        GTEST_SKIP() << "the memory file system has no all-or-nothing writer yet";
    EXPECT_EQ(fs_.file("D:\\Alarmlog.txt"), "older good text");
}

// Hands out the first `good` bytes of the log, then fails as a broken disk or network may.
class FailingReader final : public FileReader {
  public:
    FailingReader(std::string bytes, std::size_t good, bool outOfMemory)
        : bytes_(std::move(bytes)), good_(good), outOfMemory_(outOfMemory) {}
    std::optional<std::size_t> read(std::span<char> buffer) override {
        // Once `good` bytes have been handed out, every further read fails: with bad_alloc when
        // outOfMemory is set, otherwise with no value, which the converter reports as unreadable.
        if (given_ >= good_) {
            if (outOfMemory_) throw std::bad_alloc();
            return std::nullopt;
        }
        // Reads are capped at `good`, so a limit of 280,000 stops inside the 300,000-byte line of
        // the hostile log.
        const std::size_t n = std::min(buffer.size(), good_ - given_);
        bytes_.copy(buffer.data(), n, given_);
        given_ += n;
        return n;
    }

  private:
    std::string bytes_;
    std::size_t good_, given_ = 0;
    bool outOfMemory_;
};

TEST_F(ConvertCommand, HostileInputFailsThatFileOnly) {
    // The first record, then a 300,000-byte line of 'x', then more lines; the readers below fail
    // at byte 280,000, inside that line.
    const std::string longLog = kLog + std::string(300'000, 'x') + "\r\n" + kLog.substr(4 * 3);
    fs_.putFile("D:\\ok.com", kLog);
    fs_.putFile("D:\\bricht.com", longLog);
    fs_.putFile("D:\\bricht.txt", "older good text");
    fs_.putFile("D:\\gross.com", longLog);
    // A folder named like a log gets the same message as the pipe.
    fs_.addFolder("D:\\ordner.com");
    // pipe.com reports as not regular, so openLog refuses it before opening; the open hook fails
    // the test if it is opened anyway.
    hooked_.onFileInfo = [&](std::string_view path) -> std::optional<FileInfo> {
        if (path == "D:\\pipe.com") return FileInfo{false, 0};
        return fs_.fileInfo(path);
    };
    hooked_.onOpenForReading = [&](std::string_view path) -> std::unique_ptr<FileReader> {
        EXPECT_NE(path, "D:\\pipe.com") << "a pipe must not be opened: it may block for ever";
        if (path == "D:\\bricht.com")
            return std::make_unique<FailingReader>(longLog, 280'000, false);
        if (path == "D:\\gross.com") return std::make_unique<FailingReader>(longLog, 280'000, true);
        return fs_.openForReading(path);
    };
    // A read error, or bad_alloc caught in convert, fails only that input; ok.com still converts
    // afterwards.
    EXPECT_EQ(
        run({"D:\\pipe.com", "D:\\ordner.com", "D:\\bricht.com", "D:\\gross.com", "D:\\ok.com"}),
        kExitSomeFailed);
    EXPECT_EQ(err_.str(),
              "karvelo-convert: D:\\pipe.com: File konnte nicht gelesen werden.\n"
              "karvelo-convert: D:\\ordner.com: File konnte nicht gelesen werden.\n"
              "karvelo-convert: D:\\bricht.com: File konnte nicht gelesen werden.\n"
              "karvelo-convert: D:\\gross.com: Nicht gen\xFCgend Arbeitsspeicher.\n");
    // The older bricht.txt survives, because a file replaces an older one only at the commit, and
    // gross.txt never appears.
    EXPECT_EQ(fs_.file("D:\\bricht.txt"), "older good text");
    EXPECT_FALSE(fs_.fileExists("D:\\gross.txt"));
    EXPECT_TRUE(fs_.fileExists("D:\\ok.txt"));
}

// Bytes of the heap in use now, where the C library can tell.
std::optional<std::size_t> heapInUse() {
#if defined(__GLIBC__)
    // uordblks is the bytes in use in the main heap and hblkhd the bytes in mmap'd blocks; their
    // sum is the heap in use.
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#else
    return std::nullopt;
#endif
}

// A log that is never held: `head`, then `count` bytes of `fill`, then `tail`, handed out
// as it is read. Counts the bytes read and samples the heap at every read.
class GeneratedReader final : public FileReader {
  public:
    struct Stats {
        std::uint64_t bytesRead = 0;
        std::size_t heapPeak = 0;
    };
    GeneratedReader(std::string head, std::uint64_t count, char fill, std::string tail,
                    Stats& stats)
        : head_(std::move(head)),
          tail_(std::move(tail)),
          count_(count),
          fill_(fill),
          stats_(stats) {}
    std::optional<std::size_t> read(std::span<char> buffer) override {
        // The heap is sampled at each read, so the peak covers what the converter holds between
        // reads.
        if (const auto heap = heapInUse()) stats_.heapPeak = std::max(stats_.heapPeak, *heap);
        std::size_t n = 0;
        // The buffer is filled from three regions by position: the head byte by byte, the fill in
        // one memset, then the tail byte by byte. It stops early only past the tail, where a read
        // returns 0.
        while (n < buffer.size()) {
            const std::uint64_t at = position_ + n;
            if (at < head_.size()) {
                buffer[n++] = head_[at];
            } else if (at < head_.size() + count_) {
                // The min is taken in 64 bits because count_ can be 5,000,000,000, more than a
                // 32-bit size_t holds. The result is at most the buffer size, so the cast keeps it
                // whole.
                const std::size_t run = static_cast<std::size_t>(
                    std::min<std::uint64_t>(buffer.size() - n, head_.size() + count_ - at));
                std::memset(buffer.data() + n, fill_, run);
                n += run;
            } else if (at < head_.size() + count_ + tail_.size()) {
                buffer[n++] = tail_[at - head_.size() - count_];
            } else {
                break;
            }
        }
        position_ += n;
        stats_.bytesRead += n;
        return n;
    }

  private:
    std::string head_, tail_;
    std::uint64_t count_;
    char fill_;
    Stats& stats_;
    std::uint64_t position_ = 0;
};

TEST_F(ConvertCommand, OverlongLinesAndNoRecordsRefuseTheFileEarlyWithBoundedMemory) {
    // An alarm line whose text starts at its end, so the fill that follows runs on as one endless
    // text line.
    const std::string firstLine = "  700012 13.11.12 - 13.11.12  RESET      :   ";
    const std::string refusedLine =
        ": Zeile 5: Zeile l\xE4nger als 4 MB, die Datei wird nicht umgewandelt.\n";
    const std::string noLog =
        ": Zeile 33554433: kein Fehlerprotokoll, in den ersten 32 MB steht kein Eintrag.\n";
    // Each case's reader yields head, then count bytes of fill, then CRLF; only the head, size and
    // fill differ.
    const struct {
        const char* name;
        std::vector<std::string_view> options;
        std::string head;
        std::uint64_t count;
        char fill;
        std::string message;
    } cases[] = {
        {"a text line of 800 MB",
         {},
         "Kopf\r\n2\r\n3\r\n4\r\n" + firstLine,
         800'000'000,
         'x',
         refusedLine},
        {"the same as CSV",
         {"--csv"},
         "Kopf\r\n2\r\n3\r\n4\r\n" + firstLine,
         800'000'000,
         'x',
         refusedLine},
        {"the same for statistics",
         {"--stats"},
         "Kopf\r\n2\r\n3\r\n4\r\n" + firstLine,
         800'000'000,
         'x',
         refusedLine},
        {"a head line of 800 MB",
         {},
         "",
         800'000'000,
         'K',
         ": Zeile 1: Zeile l\xE4nger als 4 MB, die Datei wird nicht umgewandelt.\n"},
        {"5 GB of NUL bytes", {}, "", 5'000'000'000, '\0', noLog},
        {"5 GB of NUL bytes as CSV", {"--csv"}, "", 5'000'000'000, '\0', noLog},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The empty file makes riesig.com appear in the folder listing; the hooks supply its size
        // and contents.
        fs_.putFile("D:\\Logs\\riesig.com", "");
        GeneratedReader::Stats stats;
        hooked_.onFileInfo = [&](std::string_view) -> std::optional<FileInfo> {
            // Head plus fill plus the closing CRLF.
            return FileInfo{true, c.head.size() + c.count + 2};
        };
        hooked_.onOpenForReading = [&](std::string_view) -> std::unique_ptr<FileReader> {
            return std::make_unique<GeneratedReader>(c.head, c.count, c.fill, "\r\n", stats);
        };
        std::vector<std::string_view> args = c.options;
        args.push_back("D:\\Logs\\riesig.com");
        EXPECT_EQ(run(args), kExitSomeFailed);
        EXPECT_EQ(err_.str(), "karvelo-convert: D:\\Logs\\riesig.com" + c.message);
        EXPECT_EQ(out_.str(), "");
        // Nothing is written, and no temporary file is left.
        EXPECT_EQ(fs_.filesIn("D:\\Logs"), std::vector<std::string>{"riesig.com"});
        // 40u << 20 is 41,943,040 bytes, a small part of the 800 MB or 5 GB a full read would
        // take, so the refusal must come while reading.
        EXPECT_LT(stats.bytesRead, 40u << 20) << "stopped early";
        if (heapInUse()) {
            // The peak stays under 64 MiB (67,108,864 bytes), far below the 800 MB line; checked
            // only where heapInUse can measure.
            EXPECT_LT(stats.heapPeak, 64u << 20);
        }
    }
}

TEST_F(ConvertCommand, LongTextsUpToTheLimitConvertAndLongerOnesAreRefused) {
    const std::string head =
        "Kopf\r\n2\r\n3\r\n4\r\n  700012 13.11.12 - 13.11.12  RESET      :   Anfang\r\n";
    // A text line holds its text from column 42.
    const std::string exactLine = std::string(41, ' ') + std::string((4u << 20) - 41, 'z');
    std::string manyLines = head;
    for (int i = 0; i < 2000; ++i)
        manyLines += std::string(41, ' ') + std::string(4000, 'y') + "\r\n";
    fs_.putFile("D:\\genau.com", head + exactLine + "\r\n");
    fs_.putFile("D:\\viele.com", manyLines);
    // genau.com converts and viele.com is refused, so the run exits with kExitSomeFailed and only
    // genau.csv is written.
    EXPECT_EQ(run({"--csv", "D:\\genau.com", "D:\\viele.com"}), kExitSomeFailed);
    // 6 + 1049 x 4000 bytes of text pass 4 MB on the 1049th text line, line 1054.
    EXPECT_EQ(err_.str(),
              "karvelo-convert: D:\\viele.com: Zeile 1054: Fehlertext l\xE4nger als 4 MB, die "
              "Datei wird nicht umgewandelt.\n");
    const auto csv = fs_.file("D:\\genau.csv");
    ASSERT_TRUE(csv.has_value());
    EXPECT_NE(csv->find(";Anfang" + std::string((4u << 20) - 41, 'z') + "\r\n"), std::string::npos);
    EXPECT_FALSE(fs_.fileExists("D:\\viele.csv"));
}

TEST_F(ConvertCommand, AnInterruptLeavesNoFileAndEndsTheRun) {
    std::string log = kLog;
    for (int i = 0; i < 80000; ++i) log += kLog.substr(4 * 3);  // about 5 MB
    fs_.putFile("D:\\Logs\\Alarmlog.com", log);
    fs_.putFile("D:\\Logs\\Zwei.com", kLog);
    // Both the text path and the CSV path must end on the interrupt.
    for (const bool csv : {false, true}) {
        SCOPED_TRACE(csv ? "CSV" : "text");
        // asked counts the interrupt checks; from the ninth on it answers true.
        int asked = 0;
        out_.str("");
        err_.str("");
        std::vector<std::string_view> args = {"D:\\Logs\\Alarmlog.com", "D:\\Logs\\Zwei.com"};
        if (csv) args.insert(args.begin(), "--csv");
        // The interrupt comes while the ninth chunk is due, after text has been written.
        EXPECT_EQ(runConvert(args, hooked_, clock_, out_, err_, [&] { return ++asked > 8; }),
                  kExitInterrupted);
        EXPECT_EQ(err_.str(), "karvelo-convert: D:\\Logs\\Alarmlog.com: Umwandlung abgebrochen.\n");
        // Neither the target nor its temporary file, and the second log is not begun.
        EXPECT_EQ(fs_.filesIn("D:\\Logs").size(), 2u);
        EXPECT_FALSE(fs_.fileExists("D:\\Logs\\Zwei.txt"));
    }
}

TEST_F(ConvertCommand, StaleTemporaryFilesOfTheTargetAreRemovedFirst) {
    fs_.putFile("D:\\Logs\\Alarmlog.com", kLog);
    // A temporary counts as stale only in the form ~Alarmlog.txt.<1 to 16 hex digits>.tmp, with
    // letters in any case. A missing or non-hex number, 17 digits, another extension, no tilde or
    // a trailing suffix keep the file.
    const struct {
        const char* name;
        bool stale;
    } files[] = {
        {"~Alarmlog.txt.1a2b.tmp", true},
        {"~ALARMLOG.TXT.FFFFFFFFFFFFFFFF.TMP", true},
        {"~Alarmlog.txt.tmp", false},  // no number
        {"~Alarmlog.txt.12g4.tmp", false},
        {"~Alarmlog.txt.10000000000000000.tmp", false},  // more than 16 digits
        {"~Alarmlog.csv.1a2b.tmp", false},               // another target
        {"Alarmlog.txt.1a2b.tmp", false},
        {"~Alarmlog.txt.1a2b.tmp.bak", false},
    };
    for (const auto& f : files) fs_.putFile(std::string("D:\\Logs\\") + f.name, "alt");
    EXPECT_EQ(run({"D:\\Logs\\Alarmlog.com"}), kExitOk);
    for (const auto& f : files)
        EXPECT_EQ(fs_.fileExists(std::string("D:\\Logs\\") + f.name), !f.stale) << f.name;
    EXPECT_TRUE(fs_.fileExists("D:\\Logs\\Alarmlog.txt"));
}

TEST_F(ConvertCommand, UsageErrors) {
    // Each call breaks one rule of parseOptions. The last names a compared file as -o; the two
    // paths match once targetKey folds case and '/'.
    const std::vector<std::vector<std::string_view>> calls = {
        {},
        {"-o"},
        {"-o", "C:\\"},
        {"--bogus", "a.com"},
        {"--stdout"},
        {"--stdout", "a.com", "b.com"},
        {"--stdout", "-o", "C:\\", "a.com"},
        {"--stats", "a.com", "b.com"},
        {"--stats", "-o", "C:\\", "a.com"},
        {"--compare", "a.com"},
        {"--compare", "a.com", "b.com", "c.com"},
        {"--compare", "--stats", "a.com", "b.com"},
        {"--compare", "--stdout", "a.com", "b.com"},
        {"--compare", "-o", "D:/LOGS/A.com", "D:\\Logs\\a.com", "b.com"},
    };
    for (const auto& call : calls) {
        EXPECT_EQ(run(call), kExitUsage) << ::testing::PrintToString(call);
        // A usage error prints the reason and then the whole usage text.
        EXPECT_NE(err_.str().find("Aufruf: karvelo-convert"), std::string::npos);
    }
}

TEST_F(ConvertCommand, CsvAndStatistics) {
    // Here the alarm number runs into the come date, as in 70001213.11.12. The last record has no
    // go date and no time line, so its times stay empty in the CSV.
    const std::string log =
        "Kopf\r\n2\r\n3\r\n4\r\n"
        "  70001213.11.12 - 13.11.12  RESET      :   Schutzt\xFCr offen\r\n"
        "  08:15:00  08:20:30\r\n"
        "   2500013.11.12 - 14.11.12  POWER ON   :   =Achse X1; Geber\r\n"
        "  23:00:00  01:30:00\r\n"
        "  70001213.11.12             RESET      :   Schutzt\xFCr \"B\"\r\n";
    // Fields holding ';' or '"' are quoted, with inner quotes doubled, and a text starting with
    // '=' gets a leading apostrophe.
    const std::string csv =
        "Lfd.-Nr.;Fehler-Nr.;Kommen Datum;Kommen Zeit;Gehen Datum;Gehen Zeit;L\xF6schen;"
        "Fehlertext\r\n"
        "1;700012;13.11.12;08:15:00;13.11.12;08:20:30;RESET;Schutzt\xFCr offen\r\n"
        "2;25000;13.11.12;23:00:00;14.11.12;01:30:00;POWER ON;\"'=Achse X1; Geber\"\r\n"
        "3;700012;13.11.12;;;;RESET;\"Schutzt\xFCr \"\"B\"\"\"\r\n";
    // For 700012, 08:15:00 to 08:20:30 gives 0:05:30, and the record without times adds nothing,
    // so the total and the longest are both 0:05:30. 25000 runs from 23:00 to 01:30 the next day,
    // 2:30:00. The period from 08:15:00 to 01:30:00 the next day is 17:15:00.
    const std::string stats =
        "Fehler-Nr.  Anzahl  erstes Auftreten     letztes Auftreten    Gesamtdauer  l\xE4ngste "
        "Dauer  Fehlertext\n"
        "700012           2  13.11.12 / 08:15:00  13.11.12 / 08:15:00      0:05:30        0:05:30  "
        "Schutzt\xFCr offen\n"
        "25000            1  13.11.12 / 23:00:00  13.11.12 / 23:00:00      2:30:00        2:30:00  "
        "=Achse X1; Geber\n"
        "\n"
        "3 Eintr\xE4ge, 2 verschiedene Fehlernummern, Zeitraum: 13.11.12 / 08:15:00 bis 14.11.12 / "
        "01:30:00 "
        "(17:15:00)\n";
    const std::string statsCsv =
        "Fehler-Nr.;Anzahl;erstes Auftreten;letztes Auftreten;Gesamtdauer;l\xE4ngste "
        "Dauer;Fehlertext\r\n"
        "700012;2;13.11.12 / 08:15:00;13.11.12 / 08:15:00;0:05:30;0:05:30;Schutzt\xFCr offen\r\n"
        "25000;1;13.11.12 / 23:00:00;13.11.12 / 23:00:00;2:30:00;2:30:00;\"'=Achse X1; Geber\"\r\n";
    fs_.putFile("D:\\Logs\\Alarmlog.com", log);
    fs_.putFile("D:\\Logs\\kurz.com", "1\r\n2\r\n3\r\n");
    fs_.addFolder("C:\\Out");
    const struct {
        std::vector<std::string_view> args;
        int exit;
        std::string out, err;
        const char* written;  // file expected to hold `csv`
    } cases[] = {
        {{"--csv", "-o", "C:\\Out", "D:\\Logs\\Alarmlog.com"},
         kExitOk,
         "",
         "",
         "C:\\Out\\Alarmlog.csv"},
        {{"--csv", "D:\\Logs\\Alarmlog.com"}, kExitOk, "", "", "D:\\Logs\\Alarmlog.csv"},
        {{"--stdout", "--csv", "D:\\Logs\\Alarmlog.com"}, kExitOk, csv, "", nullptr},
        {{"--stats", "D:\\Logs\\Alarmlog.com"}, kExitOk, stats, "", nullptr},
        {{"--csv", "--stats", "D:\\Logs\\Alarmlog.com"}, kExitOk, statsCsv, "", nullptr},
        {{"--csv", "D:\\Logs\\kurz.com"},
         kExitSomeFailed,
         "",
         "karvelo-convert: D:\\Logs\\kurz.com: Listeninhalt fehlerhaft\n",
         nullptr},
        {{"--stats", "D:\\Logs\\kurz.com"},
         kExitSomeFailed,
         "",
         "karvelo-convert: D:\\Logs\\kurz.com: Listeninhalt fehlerhaft\n",
         nullptr},
        {{"--csv", "-o", "Q:\\fehlt", "D:\\Logs\\Alarmlog.com"},
         kExitSomeFailed,
         "",
         "karvelo-convert: Q:\\fehlt\\Alarmlog.csv: File nicht erstellt.\n",
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        EXPECT_EQ(run(c.args), c.exit);
        EXPECT_EQ(out_.str(), c.out);
        EXPECT_EQ(err_.str(), c.err);
        if (c.written) {
            EXPECT_EQ(fs_.file(c.written), csv);
            // Removed so that the next case finds the file only if it writes it again.
            fs_.deleteFile(c.written);
        }
        // No case writes a .txt, and the refused short log leaves no .csv.
        EXPECT_FALSE(fs_.fileExists("D:\\Logs\\Alarmlog.txt"));
        EXPECT_FALSE(fs_.fileExists("D:\\Logs\\kurz.csv"));
    }
}

TEST_F(ConvertCommand, CompareTwoLogs) {
    // later begins on 20.11.12 and earlier on 13.11.12, so earlier is "vorher" whichever is named
    // first.
    const std::string later =
        "Kopf\r\n2\r\n3\r\n4\r\n"
        "  70001220.11.12 - 20.11.12  RESET      :   Schutzt\xFCr zu\r\n"
        "  08:15:00  08:15:10\r\n"
        "     30020.11.12 - 20.11.12  RESET      :   =Druck\r\n"
        "  09:00:00  09:00:01\r\n";
    const std::string earlier =
        "Kopf\r\n2\r\n3\r\n4\r\n"
        "  70001213.11.12 - 13.11.12  RESET      :   Schutzt\xFCr offen\r\n"
        "  08:15:00  08:20:30\r\n"
        "  70001213.11.12 - 13.11.12  RESET      :   Schutzt\xFCr offen\r\n"
        "  09:15:00  09:15:30\r\n"
        "   2500013.11.12 - 13.11.12  POWER ON   :   Achse X1; Geber\r\n"
        "  23:00:00  23:30:00\r\n";
    fs_.putFile("D:\\vorher.com", earlier);
    fs_.putFile("D:\\nachher.com", later);
    fs_.putFile("D:\\kurz.com", "1\r\n2\r\n3\r\n");
    fs_.putFile("D:\\gesperrt.com", later);
    fs_.addFolder("C:\\");
    fs_.makeUnreadable("D:\\gesperrt.com");
    // Worked: 700012 before is 0:05:30 + 0:00:30 = 0:06:00, after 0:00:10, and the difference is 1
    // - 2 = -1. Rows are ordered by error number: 300, 25000, 700012.
    const std::string table =
        "Fehler-Nr.  vorher  nachher  Differenz  Gesamtdauer vorher  Gesamtdauer nachher  "
        "Fehlertext\n"
        "300              0        1          1                                  0:00:01  =Druck\n"
        "25000            1        0         -1             0:30:00                       "
        "Achse X1; Geber\n"
        "700012           2        1         -1             0:06:00              0:00:10  "
        "Schutzt\xFCr zu\n"
        "\n"
        "vorher:  D:\\vorher.com (3 Eintr\xE4ge, 13.11.12 / 08:15:00 bis 13.11.12 / 23:30:00)\n"
        "nachher: D:\\nachher.com (2 Eintr\xE4ge, 20.11.12 / 08:15:00 bis 20.11.12 / "
        "09:00:01)\n";
    const std::string csv =
        "Fehler-Nr.;vorher;nachher;Differenz;Gesamtdauer vorher;Gesamtdauer "
        "nachher;Fehlertext\r\n"
        "300;0;1;1;;0:00:01;'=Druck\r\n"
        "25000;1;0;-1;0:30:00;;\"Achse X1; Geber\"\r\n"
        "700012;2;1;-1;0:06:00;0:00:10;Schutzt\xFCr zu\r\n";
    // Both logs are read before any failure ends the comparison, so kurz.com and fehlt.com are
    // both reported. A failure leaves no C:\Vergleich.csv, and a target in a missing folder fails
    // alone.
    const struct {
        std::vector<std::string_view> args;
        int exit;
        std::string out, err;
        std::string written;  // expected in C:\\Vergleich.csv; empty: no such file
    } cases[] = {
        {{"--compare", "D:\\vorher.com", "D:\\nachher.com"}, kExitOk, table, "", ""},
        // The later log named first: the earlier is still "vorher".
        {{"--compare", "D:\\nachher.com", "D:\\vorher.com"}, kExitOk, table, "", ""},
        {{"--compare", "--csv", "-o", "C:\\Vergleich.csv", "D:\\vorher.com", "D:\\nachher.com"},
         kExitOk,
         "",
         "",
         csv},
        {{"--compare", "-o", "C:\\Vergleich.csv", "D:\\vorher.com", "D:\\gesperrt.com"},
         kExitSomeFailed,
         "",
         "karvelo-convert: D:\\gesperrt.com: File konnte nicht gelesen werden.\n",
         ""},
        {{"--compare", "D:\\kurz.com", "D:\\fehlt.com"},
         kExitSomeFailed,
         "",
         "karvelo-convert: D:\\kurz.com: Listeninhalt fehlerhaft\n"
         "karvelo-convert: D:\\fehlt.com: File konnte nicht gelesen werden.\n",
         ""},
        {{"--compare", "-o", "Q:\\fehlt\\v.txt", "D:\\vorher.com", "D:\\nachher.com"},
         kExitSomeFailed,
         "",
         "karvelo-convert: Q:\\fehlt\\v.txt: File nicht erstellt.\n",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        EXPECT_EQ(run(c.args), c.exit);
        EXPECT_EQ(out_.str(), c.out);
        EXPECT_EQ(err_.str(), c.err);
        if (c.written.empty()) {
            EXPECT_FALSE(fs_.fileExists("C:\\Vergleich.csv"));
        } else {
            EXPECT_EQ(fs_.file("C:\\Vergleich.csv"), c.written);
            fs_.deleteFile("C:\\Vergleich.csv");
        }
    }
}

TEST_F(ConvertCommand, HelpAndVersion) {
    // --help and --version are handled before parsing, wherever they stand before a "--".
    EXPECT_EQ(run({"--help"}), kExitOk);
    EXPECT_NE(out_.str().find("Aufruf: karvelo-convert"), std::string::npos);
    EXPECT_EQ(run({"--version"}), kExitOk);
    EXPECT_NE(out_.str().find("V001.000.015"), std::string::npos);
}

}  // namespace
}  // namespace karvelo
