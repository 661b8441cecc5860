/*
 * Checks writePayload against the in-memory file system: that the progress runs from 0 to 100
 * exactly once for any size, that a failed write leaves the earlier file and no temporary file
 * beside it, and that a missing folder or an empty callback is handled.
 */
#include "common/payload_writer.hpp"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "common/testing/memory_file_system.hpp"

namespace karvelo {
namespace {

constexpr const char* kTarget = "C:\\Programme\\Karvelo\\karvelo.exe";

std::vector<int> everyPercent() {
    std::vector<int> all(101);
    std::iota(all.begin(), all.end(), 0);
    return all;
}

TEST(WritePayload, ReportsEveryPercentOnceWhateverTheSize) {
    // The sizes cover no bytes, fewer bytes than percents, and large payloads. With 99 bytes, the
    // first percent ends at 99*1/100 = 0, so steps that carry no bytes are still reported; with
    // 14759 bytes, it ends at byte 147.
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{99},
                                   std::size_t{100}, std::size_t{14759}, std::size_t{544768}}) {
        SCOPED_TRACE(size);
        testing::MemoryFileSystem files;
        files.putFile(kTarget, "an older and different viewer");
        std::string bytes(size, '\0');
        // A varying pattern, so that a lost or misplaced piece shows up in the comparison.
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 31 + 7);
        std::vector<int> shown;
        EXPECT_TRUE(writePayload(files, kTarget, bytes, [&](int p) { shown.push_back(p); }));
        EXPECT_EQ(files.file(kTarget), bytes);
        EXPECT_EQ(shown, everyPercent());
    }
}

TEST(WritePayload, AFailedWriteKeepsTheEarlierFileAndStopsTheProgressShort) {
    struct Case {
        const char* name;
        void (*spoil)(testing::MemoryFileSystem&);
    };
    const Case cases[] = {
        {"in use", [](testing::MemoryFileSystem& f) { f.markInUse(kTarget); }},
        {"disk full", [](testing::MemoryFileSystem& f) { f.failWritesAfter(5000); }},
        {"read-only", [](testing::MemoryFileSystem& f) { f.makeReadOnly(kTarget); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::MemoryFileSystem files;
        files.putFile(kTarget, "old");
        // Each case spoils the file system before the write, and the old content must survive it.
        c.spoil(files);
        std::vector<int> shown;
        EXPECT_FALSE(writePayload(files, kTarget, std::string(20000, 'V'),
                                  [&](int p) { shown.push_back(p); }));
        EXPECT_EQ(files.file(kTarget), "old");
        EXPECT_TRUE(shown.empty() || shown.back() < 100) << shown.back();
        EXPECT_EQ(files.filesIn("C:\\Programme\\Karvelo\\"),
                  std::vector<std::string>{"karvelo.exe"})
            << "no temporary file left";
    }
}

TEST(WritePayload, NoFolderNoFileAndNoProgress) {
    testing::MemoryFileSystem files;
    int calls = 0;
    // The folder is missing, so creating the file fails before the 0 is reported.
    EXPECT_FALSE(writePayload(files, "C:\\Fehlt\\karvelo.exe", "V", [&](int) { ++calls; }));
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(writePayload(files, "Karvelo.chm", "H", {})) << "no progress wanted";
    EXPECT_EQ(files.file("Karvelo.chm"), "H");
}

}  // namespace
}  // namespace karvelo
