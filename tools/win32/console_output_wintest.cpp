/*
 * Tests the choice between UTF-16 and byte output, and the handle stream buffer on both kinds of
 * handle. A file must receive the text byte for byte, even when the text is more than the buffer
 * holds. A console of the test's own must show the code-page-1252 bytes as the expected wide
 * characters. They are read back from the screen at the cursor position taken before writing.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "tools/console_output.hpp"
#include "tools/win32/handle_stream.hpp"

namespace karvelo {
namespace {

TEST(ConsoleOutput, ConsoleGetsUtf16OtherHandlesGetBytes) {
    EXPECT_EQ(chooseConsoleWrite(true), ConsoleWrite::Wide);
    EXPECT_EQ(chooseConsoleWrite(false), ConsoleWrite::Bytes);
}

// More than the stream's buffer, so that it is written in several pieces.
const std::string kText =
    "R\xFC"
    "ckgabewert: 0\r\n" +
    std::string(70'000, 'x') + "\n\xE4\xF6\xDF\x80\n";

TEST(HandleStream, FileGetsTheBytesUnchanged) {
    char folder[MAX_PATH];
    ASSERT_GT(GetTempPathA(MAX_PATH, folder), 0u);
    const std::string path = std::string(folder) + "karvelo_handle_stream.txt";
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    {
        // The inner block destroys the buffer before CloseHandle, so its final sync still writes
        // to an open handle.
        const auto buffer = makeHandleStreamBuf(file);
        std::ostream out(buffer.get());
        out << kText;
        EXPECT_TRUE(out.flush().good());
    }
    CloseHandle(file);
    std::ifstream in(path, std::ios::binary);
    const std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    DeleteFileA(path.c_str());
    EXPECT_EQ(got, kText);
}

TEST(HandleStream, ConsoleShowsTheCharactersMeant) {
    // A console of its own, whatever the test was started from (the last test here: the
    // standard handles may follow the new console).
    FreeConsole();
    // AllocConsole can fail where no console can be made; the test is then skipped rather than
    // failed.
    if (!AllocConsole()) GTEST_SKIP() << "no console here";
    const HANDLE console =
        CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE) GTEST_SKIP() << "no console output here";
    CONSOLE_SCREEN_BUFFER_INFO info{};
    // The cursor position before writing marks where the text will appear, so reading from it
    // compares exactly the characters written.
    ASSERT_TRUE(GetConsoleScreenBufferInfo(console, &info));
    {
        const auto buffer = makeHandleStreamBuf(console);
        std::ostream out(buffer.get());
        out << "R\xFC"
               "ckgabewert \xE4\xF6\xDF\x80";
        EXPECT_TRUE(out.flush().good());
    }
    // One wide character per byte written, so the expected length is also the number of screen
    // cells to read back.
    const std::wstring expected = L"R\u00FCckgabewert \u00E4\u00F6\u00DF\u20AC";
    std::wstring shown(expected.size(), L'\0');
    DWORD read = 0;
    ASSERT_TRUE(ReadConsoleOutputCharacterW(console, shown.data(), static_cast<DWORD>(shown.size()),
                                            info.dwCursorPosition, &read));
    CloseHandle(console);
    EXPECT_EQ(shown, expected);
}

}  // namespace
}  // namespace karvelo
