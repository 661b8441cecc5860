// The file-system cases against the in-memory fake and the POSIX file system (in a fresh
// temporary folder per test).
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "common/file_system.hpp"
#include "common/testing/file_system_contract.hpp"
#include "common/testing/memory_file_system.hpp"
#include "common/testing/temp_folder.hpp"

namespace karvelo::testing {
namespace {

// Builds the contract backend on the in-memory fake; each hook reaches the fake through a raw
// pointer that stays valid only while the returned backend still owns the fake.
FileSystemBackend memoryBackend() {
    auto files = std::make_unique<MemoryFileSystem>();
    files->addFolder("C:\\Work\\");
    // The pointer is taken before the move below, which leaves the unique_ptr empty.
    auto* fake = files.get();
    FileSystemBackend b;
    b.files = std::move(files);
    b.folder = "C:\\Work\\";
    b.setReadOnly = [fake](const std::string& path) { fake->makeReadOnly(path); };
    b.withWriteLimit = [fake](std::size_t limit, const std::function<bool(FileSystem&)>& write) {
        // The limit covers only this one write and is reset to SIZE_MAX afterwards; unlike the
        // POSIX hook, this one always yields a verdict.
        fake->failWritesAfter(limit);
        const bool result = write(*fake);
        fake->failWritesAfter(SIZE_MAX);
        return std::optional<bool>(result);
    };
    // The marking stays: the file is not touched again by the test.
    b.holdOpen = [fake](const std::string& path) {
        fake->markInUse(path);
        return std::shared_ptr<void>();
    };
    b.readersHoldFiles = true;
    b.makePipeOrDevice = [fake] {
        fake->addDevice("C:\\Work\\COM1.com");
        return std::string("C:\\Work\\COM1.com");
    };
    // Links are left out: the fake's folders are names only, so nothing can point elsewhere.
    return b;
}

// Relative paths resolve against the current folder of the process; the test's folder
// takes its place until the owner is released.
std::shared_ptr<void> enterFolder(const std::string& folder) {
    // The path is held in a shared string so that the deleter's copy keeps it after this call
    // returns.
    auto previous = std::make_shared<std::string>(std::filesystem::current_path().string());
    if (::chdir(folder.c_str()) != 0) ADD_FAILURE() << "cannot enter " << folder;
    // A shared_ptr made from nullptr with a deleter still runs that deleter when its last copy is
    // released, and that release is what restores the folder.
    return std::shared_ptr<void>(nullptr, [previous](void*) {
        if (::chdir(previous->c_str()) != 0) ADD_FAILURE() << "cannot return to " << *previous;
    });
}

// A full disk, made real: a child process whose files cannot grow past `limit` bytes (the
// signal that would end it is ignored, so write() reports EFBIG instead).
std::optional<bool> inLimitedChild(FileSystem& files, std::size_t limit,
                                   const std::function<bool(FileSystem&)>& write) {
    // The size cap and the ignored signal are set in the forked child only, so the test process
    // keeps writing without limits.
    const pid_t child = ::fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limit are both set; if that fails the child exits with 2, which the parent
        // reads as no verdict rather than as a failed write.
        const rlimit cap{limit, limit};
        if (::setrlimit(RLIMIT_FSIZE, &cap) != 0) ::_exit(2);
        ::_exit(write(files) ? 1 : 0);
    }
    int status = 0;
    // Exit code 1 means the write succeeded and 0 that it failed; a failed wait, a death by signal
    // or any higher code gives nullopt.
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) > 1) {
        return std::nullopt;
    }
    return WEXITSTATUS(status) == 1;
}

FileSystemBackend posixBackend() {
    // Moved into cleanup at the end, so the temporary folder lasts as long as the backend holds
    // it.
    auto temp = std::make_shared<TempFolder>();
    FileSystemBackend b;
    b.files = makeSystemFileSystem();
    b.folder = temp->path();
    b.setReadOnly = setReadOnly;
    b.withWriteLimit = [files = b.files.get()](std::size_t limit,
                                               const std::function<bool(FileSystem&)>& write) {
        return inLimitedChild(*files, limit, write);
    };
    b.linkFolder = [](const std::string& link, const std::string& target) {
        return ::symlink(target.c_str(), link.c_str()) == 0;
    };
    b.makePipeOrDevice = [folder = b.folder] {
        const std::string fifo = folder + "Alarmlog.com";
        return ::mkfifo(fifo.c_str(), 0644) == 0 ? fifo : std::string();
    };
    b.enterFolder = [folder = b.folder] { return enterFolder(folder); };
    b.cleanup = std::move(temp);
    return b;
}

// Each contract test runs once per backend and is named after the pair's label, for example
// Backends/FileSystemContract.X/Posix.
INSTANTIATE_TEST_SUITE_P(
    Backends, FileSystemContract,
    ::testing::Values(std::make_pair("Memory", FileSystemBackendFactory(memoryBackend)),
                      std::make_pair("Posix", FileSystemBackendFactory(posixBackend))),
    [](const auto& info) { return std::string(info.param.first); });

TEST(MemoryFileSystem, NamesAreCaseInsensitiveAndFailuresCanBeInjected) {
    MemoryFileSystem fs;
    fs.putFile("D:\\Logs\\Alarmlog.com", "x");
    // Letter case differs in every part and the separators are forward slashes, yet the same file
    // is found.
    EXPECT_EQ(fs.readFile("d:/LOGS/alarmlog.COM"), "x");
    fs.makeUnreadable("D:\\Logs\\Alarmlog.com");
    EXPECT_EQ(fs.readFile("D:\\Logs\\Alarmlog.com"), std::nullopt);
    EXPECT_EQ(fs.openForReading("D:\\Logs\\Alarmlog.com"), nullptr);
    fs.failWritesAfter(3);
    // With the threshold at 3 the four-byte text cannot be written, and the failed write leaves no
    // file.
    EXPECT_FALSE(fs.writeFile("D:\\Logs\\out.txt", "four"));
    EXPECT_FALSE(fs.fileExists("D:\\Logs\\out.txt"));
}

TEST(MemoryFileSystem, TemporaryFileSitsBesideTheTargetWhileWriting) {
    MemoryFileSystem fs;
    fs.addFolder("C:\\Temp\\");
    auto writer = fs.createFile("C:\\Temp\\Alarmlog.txt");
    ASSERT_NE(writer, nullptr);
    ASSERT_TRUE(writer->write("abc"));
    const auto names = fs.filesIn("C:\\Temp\\");
    // While the writer is open only the temporary file is listed, not the target name.
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(names[0].starts_with("~Alarmlog.txt.") && names[0].ends_with(".tmp")) << names[0];
}

TEST(MemoryFileSystem, RemoveFolderTreeRefusesADriveRoot) {
    MemoryFileSystem fs;
    fs.putFile("C:\\Karvelo\\karvelo.exe", "x");
    // The third spelling reaches the root only after ".." is resolved, and it is refused all the
    // same.
    for (const char* root : {"C:\\", "c:/", "C:\\Karvelo\\..\\"}) {
        SCOPED_TRACE(root);
        EXPECT_FALSE(fs.removeFolderTree(root));
        EXPECT_TRUE(fs.fileExists("C:\\Karvelo\\karvelo.exe"));
    }
}

TEST(ResolveDrivePath, JoinsSeparatorsAndResolvesDotSegments) {
    // Doubled separators collapse, forward slashes become backslashes with the drive letter's case
    // kept, and ".." stops at the root; a bare drive, a relative path and a UNC path yield
    // nothing.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"C:\\t\\ok\\\\", "C:\\t\\ok\\"},
        {"C:\\t\\ok", "C:\\t\\ok"},
        {"c:/a/./b/../c/", "c:\\a\\c\\"},
        {"C:\\..\\..\\x", "C:\\x"},
        {"C:\\", "C:\\"},
        {"C:", std::nullopt},
        {"t\\ok", std::nullopt},
        {"\\\\server\\share", std::nullopt},
    };
    for (const auto& [path, full] : cases) EXPECT_EQ(resolveDrivePath(path), full) << path;
}

TEST(TemporaryNameFor, SitsInTheTargetsFolder) {
    // The number is written in hexadecimal, 0xab12 as "ab12", and the folder part keeps its own
    // separator style.
    EXPECT_EQ(temporaryNameFor("C:\\Temp\\Alarmlog.txt", 0xab12),
              "C:\\Temp\\~Alarmlog.txt.ab12.tmp");
    EXPECT_EQ(temporaryNameFor("out/a.txt", 1), "out/~a.txt.1.tmp");
    EXPECT_EQ(temporaryNameFor("a.txt", 2), "~a.txt.2.tmp");
    EXPECT_NE(randomTemporaryNumber(), randomTemporaryNumber());
}

}  // namespace
}  // namespace karvelo::testing
