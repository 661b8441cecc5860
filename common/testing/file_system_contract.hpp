#pragma once
// One table of file-system cases, run against every backend: the in-memory fake and the
// POSIX file system natively, the Win32 file system under Wine. A test program includes
// this header once and instantiates FileSystemContract with its backends.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/file_system.hpp"

namespace karvelo::testing {

struct FileSystemBackend {
    std::unique_ptr<FileSystem> files;
    // An existing, empty folder with an absolute path, ending in a separator.
    std::string folder;
    // Gives a file the read-only attribute (Windows) or mode (POSIX).
    std::function<void(const std::string& path)> setReadOnly;
    // Runs `write` in a world where every file stops growing after `limit` bytes, as on a
    // full disk, and hands back its result; nothing when the backend cannot do that.
    std::function<std::optional<bool>(std::size_t limit,
                                      const std::function<bool(FileSystem&)>& write)>
        withWriteLimit;
    // Keeps the file open as another program would, so that it can be neither replaced nor
    // deleted until the owner is released; empty when the backend has no such thing.
    std::function<std::shared_ptr<void>(const std::string& path)> holdOpen;
    // True where a file open through openForReading can be neither replaced nor deleted
    // until its reader is closed (Windows shares it for reading only).
    bool readersHoldFiles = false;
    // Makes `link` a link (symbolic link or junction) to the folder `target`; false when the
    // backend cannot.
    std::function<bool(const std::string& link, const std::string& target)> linkFolder;
    // False where such a link cannot be removed at all (under Wine a host link looks like
    // the folder it points to): the tree stays then, but what the link points to still must.
    bool linksRemovable = true;
    // Makes something in the folder that is neither a file nor a folder (a pipe or device)
    // and returns its path; empty when the backend cannot.
    std::function<std::string()> makePipeOrDevice;
    // Makes `folder` the current folder until the owner is released, so that relative paths
    // of a test stay inside it.
    std::function<std::shared_ptr<void>()> enterFolder;
    // Removes what the test left behind once the last owner lets go of it.
    std::shared_ptr<void> cleanup;
};

using FileSystemBackendFactory = std::function<FileSystemBackend()>;

class FileSystemContract
    : public ::testing::TestWithParam<std::pair<const char*, FileSystemBackendFactory>> {
  protected:
    void SetUp() override { b_ = GetParam().second(); }

    std::string at(std::string_view name) const { return b_.folder + std::string(name); }
    FileSystem& fs() { return *b_.files; }

    std::vector<std::string> sortedFilesIn(const std::string& folder) {
        auto names = fs().filesIn(folder);
        std::sort(names.begin(), names.end());
        return names;
    }

    // Runs a call that a faulty backend might never return from (a read from a pipe) on a
    // thread of its own; nothing when it did not return within a few seconds. The thread is
    // left behind then, so the test fails instead of hanging.
    template <typename Call>
    static auto within(Call call) -> std::optional<decltype(call())> {
        auto task = std::make_shared<std::packaged_task<decltype(call())()>>(std::move(call));
        auto result = task->get_future();
        std::thread([task] { (*task)(); }).detach();
        if (result.wait_for(std::chrono::seconds(5)) != std::future_status::ready)
            return std::nullopt;
        return result.get();
    }

    FileSystemBackend b_;
};

TEST_P(FileSystemContract, RoundTripsEveryByte) {
    std::string bytes = "L\xF6schen\r\n";
    bytes += std::string(1, '\0') + "\xFF\x80 end";
    bytes += std::string(200000, 'x');  // more than one read or write chunk
    ASSERT_TRUE(fs().writeFile(at("a.com"), bytes));
    EXPECT_TRUE(fs().fileExists(at("a.com")));
    EXPECT_EQ(fs().readFile(at("a.com")), bytes);
    EXPECT_EQ(fileSize(fs(), at("a.com")), bytes.size());
    EXPECT_EQ(sortedFilesIn(b_.folder), std::vector<std::string>{"a.com"})
        << "no temporary file left";
}

TEST_P(FileSystemContract, NamesInTheAnsiCodePage) {
    ASSERT_TRUE(fs().writeFile(at("L\xF6schen \xC4nderung.com"), "\xFC"));
    EXPECT_EQ(fs().readFile(at("L\xF6schen \xC4nderung.com")), "\xFC");
}

TEST_P(FileSystemContract, WriteReplacesExistingFile) {
    ASSERT_TRUE(fs().writeFile(at("b.txt"), "first and longer"));
    ASSERT_TRUE(fs().writeFile(at("b.txt"), "second"));
    EXPECT_EQ(fs().readFile(at("b.txt")), "second");
    ASSERT_TRUE(fs().writeFile(at("b.txt"), ""));
    EXPECT_EQ(fs().readFile(at("b.txt")), "");
    EXPECT_EQ(sortedFilesIn(b_.folder), std::vector<std::string>{"b.txt"});
}

TEST_P(FileSystemContract, MissingThingsFail) {
    EXPECT_EQ(fs().readFile(at("missing.com")), std::nullopt);
    EXPECT_EQ(fs().openForReading(at("missing.com")), nullptr);
    EXPECT_EQ(fs().fileInfo(at("missing.com")), std::nullopt);
    EXPECT_FALSE(fs().fileExists(at("missing.com")));
    EXPECT_FALSE(fs().deleteFile(at("missing.com")));
    EXPECT_FALSE(fs().writeFile(at("no-such-folder/x.txt"), "x"));
    EXPECT_EQ(fs().createFile(at("no-such-folder/x.txt")), nullptr);
}

TEST_P(FileSystemContract, DeleteRemovesFile) {
    ASSERT_TRUE(fs().writeFile(at("d.txt"), "x"));
    EXPECT_TRUE(fs().deleteFile(at("d.txt")));
    EXPECT_FALSE(fs().fileExists(at("d.txt")));
}

TEST_P(FileSystemContract, WriterPutsTheFileInPlaceOnlyOnCommit) {
    ASSERT_TRUE(fs().writeFile(at("Alarmlog.txt"), "old"));
    {
        auto writer = fs().createFile(at("Alarmlog.txt"));
        ASSERT_NE(writer, nullptr);
        EXPECT_TRUE(writer->write("new "));
        EXPECT_TRUE(writer->write("text"));
        EXPECT_EQ(fs().readFile(at("Alarmlog.txt")), "old") << "not before the commit";
    }  // interrupted: destroyed without commit
    EXPECT_EQ(fs().readFile(at("Alarmlog.txt")), "old");
    EXPECT_EQ(sortedFilesIn(b_.folder), std::vector<std::string>{"Alarmlog.txt"});

    auto writer = fs().createFile(at("Alarmlog.txt"));
    ASSERT_NE(writer, nullptr);
    EXPECT_TRUE(writer->write("new "));
    EXPECT_TRUE(writer->write("text"));
    EXPECT_TRUE(writer->commit());
    writer.reset();
    EXPECT_EQ(fs().readFile(at("Alarmlog.txt")), "new text");
    EXPECT_EQ(sortedFilesIn(b_.folder), std::vector<std::string>{"Alarmlog.txt"});

    auto fresh = fs().createFile(at("neu.txt"));
    ASSERT_NE(fresh, nullptr);
    fresh.reset();
    EXPECT_FALSE(fs().fileExists(at("neu.txt"))) << "an abandoned new file never appears";
}

// A disk that fills up part-way: the write fails and the earlier file stays as it was.
TEST_P(FileSystemContract, FailingWriteKeepsTheEarlierFile) {
    if (!b_.withWriteLimit) GTEST_SKIP() << "this backend cannot make a write fail part-way";
    ASSERT_TRUE(fs().writeFile(at("Alarmlog.txt"), "the earlier file"));
    const std::string big(100000, 'n');
    const std::string target = at("Alarmlog.txt");
    const auto result =
        b_.withWriteLimit(4096, [&](FileSystem& files) { return files.writeFile(target, big); });
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(*result) << "failure reported";
    const auto chunked = b_.withWriteLimit(4096, [&](FileSystem& files) {
        auto writer = files.createFile(target);
        if (!writer) return true;
        const bool wrote = writer->write(big);
        const bool later = writer->write("x");
        return wrote || later || writer->commit();
    });
    ASSERT_TRUE(chunked.has_value());
    EXPECT_FALSE(*chunked) << "the failed write, every later write and the commit fail";
    EXPECT_EQ(fs().readFile(target), "the earlier file");
    EXPECT_EQ(sortedFilesIn(b_.folder), std::vector<std::string>{"Alarmlog.txt"});
}

// A target another program holds open (Windows) cannot be replaced: the write reports that
// and the earlier file stays.
TEST_P(FileSystemContract, ReplacingAFileInUseFailsAndKeepsIt) {
    if (!b_.holdOpen) GTEST_SKIP() << "files in use do not resist replacing on this backend";
    ASSERT_TRUE(fs().writeFile(at("in use.txt"), "old"));
    {
        const auto held = b_.holdOpen(at("in use.txt"));
        EXPECT_FALSE(fs().writeFile(at("in use.txt"), "new"));
        EXPECT_EQ(sortedFilesIn(b_.folder), std::vector<std::string>{"in use.txt"});
    }
    EXPECT_EQ(fs().readFile(at("in use.txt")), "old");
}

// A checked file can be held until it is used: while its reader is open, nobody replaces or
// deletes it, and it can still be read.
TEST_P(FileSystemContract, AnOpenReaderHoldsItsFile) {
    if (!b_.readersHoldFiles) GTEST_SKIP() << "readers do not hold files on this backend";
    ASSERT_TRUE(fs().writeFile(at("setup.exe"), "checked"));
    {
        const auto reader = fs().openForReading(at("setup.exe"));
        ASSERT_NE(reader, nullptr);
        EXPECT_FALSE(fs().writeFile(at("setup.exe"), "other"));
        EXPECT_FALSE(fs().deleteFile(at("setup.exe")));
        EXPECT_EQ(fs().readFile(at("setup.exe")), "checked");
        EXPECT_EQ(sortedFilesIn(b_.folder), std::vector<std::string>{"setup.exe"});
    }
    EXPECT_TRUE(fs().writeFile(at("setup.exe"), "other"));
    EXPECT_TRUE(fs().deleteFile(at("setup.exe")));
}

// A held file gives its bytes whole and keeps them as they were while it is held: where
// readers hold files (Windows) nobody replaces it meanwhile; elsewhere a replacement is a
// new file beside the held one. Afterwards the file is free again.
TEST_P(FileSystemContract, AHeldFileKeepsItsBytes) {
    std::string bytes;
    for (int i = 0; i < 300000; ++i) bytes += static_cast<char>(i * 13);  // every byte value
    ASSERT_TRUE(fs().writeFile(at("Alarmlog.com"), bytes));
    {
        const auto held = fs().holdFile(at("Alarmlog.com"), bytes.size());
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(held->bytes(), bytes);
        EXPECT_EQ(fs().writeFile(at("Alarmlog.com"), "new"), !b_.readersHoldFiles);
        EXPECT_EQ(held->bytes(), bytes) << "the held bytes stay as they were";
        EXPECT_EQ(sortedFilesIn(b_.folder), std::vector<std::string>{"Alarmlog.com"});
    }
    EXPECT_TRUE(fs().writeFile(at("Alarmlog.com"), "after")) << "free again";
    EXPECT_TRUE(fs().deleteFile(at("Alarmlog.com")));

    struct Case {
        const char* name;
        std::uint64_t limit;
        std::optional<std::string> held;
    } cases[] = {
        {"empty.com", 10, ""},
        {"eleven.com", 11, "eleven byte"},
        {"eleven.com", 10, std::nullopt},  // larger than the limit
        {"missing.com", 10, std::nullopt},
        {"Ordner", 10, std::nullopt},
    };
    ASSERT_TRUE(fs().writeFile(at("empty.com"), ""));
    ASSERT_TRUE(fs().writeFile(at("eleven.com"), "eleven byte"));
    ASSERT_TRUE(fs().createFolder(at("Ordner")));
    for (const auto& c : cases) {
        const auto held = fs().holdFile(at(c.name), c.limit);
        ASSERT_EQ(held != nullptr, c.held.has_value()) << c.name << " " << c.limit;
        if (held) {
            EXPECT_EQ(held->bytes(), *c.held) << c.name;
        }
    }
}

TEST_P(FileSystemContract, ReadOnlyFileIsNotReplaced) {
    ASSERT_TRUE(fs().writeFile(at("fest.txt"), "old"));
    b_.setReadOnly(at("fest.txt"));
    EXPECT_FALSE(fs().writeFile(at("fest.txt"), "new"));
    EXPECT_EQ(fs().readFile(at("fest.txt")), "old");
    EXPECT_EQ(sortedFilesIn(b_.folder), std::vector<std::string>{"fest.txt"});
}

TEST_P(FileSystemContract, ReadsInChunks) {
    std::string bytes;
    for (int i = 0; i < 70000; ++i) bytes += static_cast<char>(i * 7);
    ASSERT_TRUE(fs().writeFile(at("gross.com"), bytes));
    auto reader = fs().openForReading(at("gross.com"));
    ASSERT_NE(reader, nullptr);
    std::string got;
    char buffer[4096];
    for (;;) {
        const auto n = reader->read(buffer);
        ASSERT_TRUE(n.has_value());
        if (*n == 0) break;
        ASSERT_LE(*n, sizeof buffer);
        got.append(buffer, *n);
    }
    EXPECT_EQ(got, bytes);
    EXPECT_EQ(reader->read(buffer), 0u) << "the end stays the end";
}

// A file of tens of megabytes written in chunks, as a conversion writes one (a writer may
// flush it to the disk along the way): it arrives whole on commit, and one abandoned
// part-way leaves nothing behind.
TEST_P(FileSystemContract, ALargeFileWrittenInChunks) {
    constexpr std::size_t kChunk = std::size_t{1} << 20, kChunks = 40;
    std::string chunk(kChunk, '\0');
    const auto fill = [&](std::size_t n) {
        for (std::size_t i = 0; i < kChunk; i += 4096) chunk[i] = static_cast<char>('A' + n % 26);
    };
    for (const bool commit : {false, true}) {
        auto writer = fs().createFile(at("Alarmlog.txt"));
        ASSERT_NE(writer, nullptr);
        for (std::size_t n = 0; n < kChunks; ++n) {
            fill(n);
            ASSERT_TRUE(writer->write(chunk));
        }
        if (commit) {
            EXPECT_TRUE(writer->commit());
        }
        writer.reset();
        EXPECT_EQ(sortedFilesIn(b_.folder),
                  commit ? std::vector<std::string>{"Alarmlog.txt"} : std::vector<std::string>{});
    }
    const auto got = fs().readFile(at("Alarmlog.txt"));
    ASSERT_TRUE(got.has_value());
    ASSERT_EQ(got->size(), kChunk * kChunks);
    for (std::size_t n = 0; n < kChunks; ++n) {
        fill(n);
        ASSERT_EQ(std::string_view(*got).substr(n * kChunk, kChunk), chunk) << "chunk " << n;
    }
}

TEST_P(FileSystemContract, FileInfoTellsFilesFromEverythingElse) {
    ASSERT_TRUE(fs().writeFile(at("a.com"), "12345"));
    ASSERT_TRUE(fs().createFolder(at("Ordner")));
    const auto file = fs().fileInfo(at("a.com"));
    ASSERT_TRUE(file.has_value());
    EXPECT_TRUE(file->regular);
    EXPECT_EQ(file->size, 5u);
    const auto folder = fs().fileInfo(at("Ordner"));
    ASSERT_TRUE(folder.has_value());
    EXPECT_FALSE(folder->regular);
    EXPECT_EQ(fileSize(fs(), at("a.com")), 5u);
    EXPECT_EQ(fileSize(fs(), at("Ordner")), std::nullopt);
    EXPECT_EQ(fileSize(fs(), at("missing.com")), std::nullopt);
    EXPECT_EQ(fs().openForReading(at("Ordner")), nullptr);
    EXPECT_EQ(fs().readFile(at("Ordner")), std::nullopt);
}

// A pipe or device named like a log file must neither pass as a file nor block the program
// that tries to open it.
TEST_P(FileSystemContract, PipesAndDevicesAreNoFilesAndDoNotBlock) {
    if (!b_.makePipeOrDevice) GTEST_SKIP() << "this backend has no pipes or devices";
    const std::string pipe = b_.makePipeOrDevice();
    ASSERT_FALSE(pipe.empty());
    FileSystem& files = fs();
    const auto info = within([&] { return files.fileInfo(pipe); });
    ASSERT_TRUE(info.has_value()) << "fileInfo blocked";
    EXPECT_FALSE(*info && (*info)->regular);
    const auto opened = within([&] { return files.openForReading(pipe) != nullptr; });
    ASSERT_TRUE(opened.has_value()) << "openForReading blocked";
    EXPECT_FALSE(*opened);
    const auto read = within([&] { return files.readFile(pipe).has_value(); });
    ASSERT_TRUE(read.has_value()) << "readFile blocked";
    EXPECT_FALSE(*read);
    const auto held = within([&] { return files.holdFile(pipe, 1000) != nullptr; });
    ASSERT_TRUE(held.has_value()) << "holdFile blocked";
    EXPECT_FALSE(*held);
}

TEST_P(FileSystemContract, FoldersAndTheirFiles) {
    const std::string sub = at("Karvelo");
    EXPECT_FALSE(fs().folderExists(sub));
    ASSERT_TRUE(fs().createFolder(sub));
    EXPECT_TRUE(fs().folderExists(sub + "/"));
    EXPECT_FALSE(fs().createFolder(sub));  // already there
    ASSERT_TRUE(fs().writeFile(sub + "/a.exe", "a"));
    ASSERT_TRUE(fs().writeFile(sub + "/B.chm", "b"));
    ASSERT_TRUE(fs().createFolder(sub + "/Eigene"));
    ASSERT_TRUE(fs().writeFile(sub + "/Eigene/c.txt", "c"));

    EXPECT_EQ(sortedFilesIn(sub), (std::vector<std::string>{"B.chm", "a.exe"}));  // no subfolders
    EXPECT_FALSE(fs().removeFolder(sub));                                         // not empty
    EXPECT_FALSE(fs().fileExists(sub));  // a folder is no file
    EXPECT_TRUE(fs().filesIn(at("missing")).empty());
}

TEST_P(FileSystemContract, RemoveFolderTreeTakesNestedAndReadOnlyFiles) {
    const std::string sub = at("Start Menu");
    ASSERT_TRUE(fs().createFolder(sub));
    ASSERT_TRUE(fs().createFolder(sub + "/deeper"));
    ASSERT_TRUE(fs().createFolder(sub + "/deeper/deepest"));
    ASSERT_TRUE(fs().writeFile(sub + "/deeper/Karvelo.lnk", "L"));
    ASSERT_TRUE(fs().writeFile(sub + "/deeper/deepest/Hilfe.lnk", "H"));
    ASSERT_TRUE(fs().writeFile(sub + "/UnInstall.lnk", "U"));
    b_.setReadOnly(sub + "/UnInstall.lnk");
    b_.setReadOnly(sub + "/deeper/deepest/Hilfe.lnk");
    EXPECT_TRUE(fs().removeFolderTree(sub));
    EXPECT_FALSE(fs().folderExists(sub));
    EXPECT_TRUE(fs().removeFolderTree(at("missing")));  // gone afterwards all the same
    ASSERT_TRUE(fs().createFolder(at("empty")));
    EXPECT_TRUE(fs().removeFolder(at("empty/")));
    EXPECT_FALSE(fs().folderExists(at("empty")));
}

// A link inside the tree is removed as a link: what it points to lies outside the tree and
// stays.
TEST_P(FileSystemContract, RemoveFolderTreeNeverFollowsLinks) {
    if (!b_.linkFolder) GTEST_SKIP() << "this backend has no links";
    ASSERT_TRUE(fs().createFolder(at("Daten")));
    ASSERT_TRUE(fs().writeFile(at("Daten/wichtig.txt"), "keep"));
    ASSERT_TRUE(fs().createFolder(at("Karvelo")));
    ASSERT_TRUE(fs().writeFile(at("Karvelo/a.lnk"), "a"));
    ASSERT_TRUE(b_.linkFolder(at("Karvelo/Verweis"), at("Daten")));
    ASSERT_TRUE(fs().folderExists(at("Karvelo/Verweis")));
    ASSERT_TRUE(b_.linkFolder(at("Verweis"), at("Daten")));

    const bool removed = fs().removeFolderTree(at("Karvelo"));
    EXPECT_EQ(fs().readFile(at("Daten/wichtig.txt")), "keep");
    EXPECT_FALSE(fs().fileExists(at("Karvelo/a.lnk")));
    EXPECT_EQ(removed, !fs().folderExists(at("Karvelo")));
    if (b_.linksRemovable) {
        EXPECT_TRUE(removed);
    }

    const bool linkRemoved = fs().removeFolderTree(at("Verweis"));  // the tree itself is a link
    EXPECT_EQ(fs().readFile(at("Daten/wichtig.txt")), "keep");
    EXPECT_EQ(linkRemoved, !fs().folderExists(at("Verweis")));
    if (b_.linksRemovable) {
        EXPECT_TRUE(linkRemoved);
    }
}

// An empty or relative path would name the current folder or something below it, wherever
// that happens to be: nothing is removed.
TEST_P(FileSystemContract, RemoveFolderTreeRefusesEmptyAndRelativePaths) {
    const auto inside = b_.enterFolder ? b_.enterFolder() : nullptr;
    ASSERT_TRUE(fs().writeFile("bleibt.txt", "keep"));
    ASSERT_TRUE(fs().createFolder("Karvelo"));
    ASSERT_TRUE(fs().writeFile("Karvelo/a.lnk", "a"));
    for (const char* path : {"", "Karvelo", "Karvelo/", ".", "./Karvelo"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(fs().removeFolderTree(path));
        EXPECT_EQ(fs().readFile("bleibt.txt"), "keep");
        EXPECT_EQ(fs().readFile("Karvelo/a.lnk"), "a");
    }
}

}  // namespace karvelo::testing
