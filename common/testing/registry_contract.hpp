/*
 * Defines one parameterized gtest suite of registry helper cases, run once for each backend
 * factory given as a parameter. SetUp builds a fresh backend and a RegistryHelper over its store,
 * and both share one HelperError. Tests arrange and inspect data through the store directly and
 * call the helper only for the behaviour under check. expectCalls runs a table of calls, each
 * after planting a stale error message, and compares both the result as text and what
 * HelperLastError returns. TearDown deletes the keys made below HKEY_CLASSES_ROOT, deepest first,
 * and, when the backend can count them, requires every opened key to have been closed.
 */
#pragma once
// One table of registry helper cases, run against every key-value store: the in-memory
// fake natively and the real registry under Wine. A test program includes this header once
// and instantiates RegistryContract with its backends.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/registry_helper.hpp"
#include "common/testing/memory_key_value_store.hpp"

namespace karvelo::testing {

// Everything a test needs from one backend; SetUp calls the factory for every test, so no state
// carries over between tests.
struct RegistryBackend {
    std::unique_ptr<KeyValueStore> store;
    // An existing, empty key below HKEY_CURRENT_USER, ending in "\" and unique to the test.
    std::string base;
    // Makes a key below HKEY_CURRENT_USER readable only; false when the backend cannot.
    std::function<bool(const std::string& subkey)> denyWrites;
    // Keys opened and not closed yet, where the backend can tell.
    std::function<std::size_t()> openKeys;
    // Removes what the test left behind once the last owner lets go of it.
    std::shared_ptr<void> cleanup;
};

using RegistryBackendFactory = std::function<RegistryBackend()>;

// The parameter pairs a label with a factory; the fixture itself uses only the factory.
class RegistryContract
    : public ::testing::TestWithParam<std::pair<const char*, RegistryBackendFactory>> {
  protected:
    // One call of the helper with its result written as text and the message it leaves.
    struct Call {
        const char* name;
        // Returns the helper's result already turned into text, so calls returning numbers and
        // calls returning text fit in one table.
        std::function<std::string()> run;
        // Expected result as text; number results are compared through their decimal form.
        std::string result;
        // Expected HelperLastError after the call; an empty text means the call cleared the
        // planted stale message and left none of its own.
        std::string error;
    };

    void SetUp() override {
        // A new backend per test, so keys and open-key counts from earlier tests cannot affect
        // this one.
        b_ = GetParam().second();
        // The helper holds the store and error_, and the store exists only once the factory has
        // run, which is why the helper sits in an optional filled here.
        helper_.emplace(*b_.store, error_);
    }

    void TearDown() override {
        // Reverse creation order removes children before their parents, because a key that still
        // has subkeys cannot be deleted. Keys below base are left to the backend's cleanup.
        for (auto it = classKeys_.rbegin(); it != classKeys_.rend(); ++it) {
            b_.store->deleteKey(kClassesRoot, *it);
        }
        if (b_.openKeys) {
            // Fails the test when the helper or the arranging code opened a handle it never
            // closed; backends without a counter skip the check.
            EXPECT_EQ(b_.openKeys(), 0u) << "a key was left open";
        }
    }

    RegistryHelper& reg() { return *helper_; }
    // The full path below the test's base: at("") is the base key itself, and at("A\B\") is a key
    // two levels below it.
    std::string at(std::string_view subkey) const { return b_.base + std::string(subkey); }
    // The same path written with the one leading "\" that callers may add.
    std::string withBackslash(std::string_view subkey) const {
        // For a base of X\T\, withBackslash("Sub") gives \X\T\Sub.
        std::string path = "\\";
        return path += at(subkey);
    }
    // The last name of the base key, to make names elsewhere in the registry unique too.
    std::string tag() const {
        const std::string path = b_.base.substr(0, b_.base.size() - 1);
        return path.substr(path.rfind('\\') + 1);
    }

    // Arranging and inspecting go to the store directly, not through the helper under test.
    void makeKey(RootKey root, const std::string& subkey) {
        // An ASSERT inside a void helper returns only from that helper, so a failed creation
        // records a fatal failure but the calling test keeps running.
        ASSERT_TRUE(b_.store->createKey(root, subkey)) << subkey;
        // Only HKEY_CLASSES_ROOT keys are recorded, parents first as callers create them, for
        // TearDown to remove.
        if (root == kClassesRoot) classKeys_.push_back(subkey);
    }
    void putValue(RootKey root, const std::string& subkey, std::string_view name,
                  std::uint32_t type, std::string_view bytes) {
        // Some tests call putValue repeatedly on one key, so the store's createKey must also
        // succeed on a key that already exists.
        makeKey(root, subkey);
        // Bytes are stored exactly as given and no terminator is added, so callers append '\0'
        // themselves whenever a text should have one.
        ASSERT_TRUE(b_.store->openKey(root, subkey, KeyAccess::Full).set(name, type, bytes));
    }
    void putValue(std::string_view subkey, std::string_view name, std::uint32_t type,
                  std::string_view bytes) {
        // Shorthand for a value below the test's base key in HKEY_CURRENT_USER.
        putValue(kCurrentUser, at(subkey), name, type, bytes);
    }
    // Reads past the helper with a limit of 1 << 20 bytes, so the stored type and exact bytes,
    // terminator included, can be checked.
    std::optional<ValueData> storedValue(std::string_view subkey, std::string_view name) {
        return b_.store->openKey(kCurrentUser, at(subkey), KeyAccess::Read).read(name, 1 << 20);
    }

    void expectCalls(const std::vector<Call>& calls) {
        for (const Call& call : calls) {
            SCOPED_TRACE(call.name);
            // Planting a message first proves that every call sets or clears the error itself
            // rather than leaving an earlier message in place.
            error_.set("stale message");
            EXPECT_EQ(call.run(), call.result);
            // Reading HelperLastError after every call also takes the message away, as
            // HelperLastErrorHandsOutTheMessageOnce shows.
            EXPECT_EQ(reg().HelperLastError(), call.error);
        }
    }

    // Turns numeric results into text so they compare against the table strings; 1 becomes "1".
    static std::string text(std::int64_t number) { return std::to_string(number); }

    // Shared by the helper and by the tests, which plant stale messages in it directly.
    HelperError error_;
    RegistryBackend b_;
    std::optional<RegistryHelper> helper_;
    std::vector<std::string> classKeys_;  // below HKEY_CLASSES_ROOT, parents first
};

// Each case breaks one argument and also leaves the later ones wrong, so the reported message
// shows which check runs first: the root, then the subkey, then the value name, then whether the
// key exists.
TEST_P(RegistryContract, ArgumentsAreCheckedInOrder) {
    // A key below base that no case creates; the check after the table confirms that none of the
    // failed writes created it.
    const std::string missing = at("Missing\\");
    const std::string base = at("");
    // clang-format off
    expectCalls({
        {"root 0", [&] { return text(reg().RegistryKeyExists(0, "Software\\")); }, "0", "ERROR, #HKEY is empty"},
        {"root after the last", [&] { return text(reg().RegistryCreateKey(0x80000007u, base)); }, "0", "ERROR, #HKEY is empty"},
        {"root before subkey", [&] { return text(reg().RegistryReadNumber(0, "", "")); }, "0", "ERROR, #HKEY is empty"},
        {"root of a text read", [&] { return reg().RegistryReadText(0x7FFFFFFFu, base, "x"); }, "", "ERROR, #HKEY is empty"},
        {"empty subkey, exists", [&] { return text(reg().RegistryKeyExists(kCurrentUser, "")); }, "0", "ERROR, subkeyname is empty"},
        {"empty subkey, create", [&] { return text(reg().RegistryCreateKey(kCurrentUser, "")); }, "0", "ERROR, subkeyname is empty"},
        {"subkey before value name", [&] { return text(reg().RegistryWriteNumber(kCurrentUser, "", "", 1)); }, "0", "ERROR, subkeyname is empty"},
        {"empty subkey, delete value", [&] { return text(reg().RegistryDeleteValue(kCurrentUser, "", "x")); }, "0", "ERROR, subkeyname is empty"},
        {"empty subkey, delete key", [&] { return text(reg().RegistryDeleteKey(kCurrentUser, "")); }, "0", "ERROR, subkeyname is empty"},
        {"value name before key", [&] { return text(reg().RegistryWriteNumber(kCurrentUser, missing, "", 1)); }, "0", "ERROR, valuename is empty"},
        {"number read without name", [&] { return text(reg().RegistryReadNumber(kCurrentUser, base, "")); }, "0", "ERROR, valuename is empty"},
        {"missing key, exists", [&] { return text(reg().RegistryKeyExists(kCurrentUser, missing)); }, "0", "ERROR, sub key not found"},
        {"missing key, write text", [&] { return text(reg().RegistryWriteText(kCurrentUser, missing, "", "x")); }, "0", "ERROR, sub key dont exist"},
        {"missing key, read text", [&] { return reg().RegistryReadText(kCurrentUser, missing, "x"); }, "", "ERROR, sub key dont exist"},
        {"missing key, write number", [&] { return text(reg().RegistryWriteNumber(kCurrentUser, missing, "n", 1)); }, "0", "ERROR, sub key dont exist"},
        {"missing key, read number", [&] { return text(reg().RegistryReadNumber(kCurrentUser, missing, "n")); }, "0", "ERROR, sub key dont exist"},
        {"missing key, delete value", [&] { return text(reg().RegistryDeleteValue(kCurrentUser, missing, "x")); }, "0", "ERROR, sub key dont exist"},
        {"missing key, delete key", [&] { return text(reg().RegistryDeleteKey(kCurrentUser, missing)); }, "0", "ERROR, sub key dont exist"},
    });
    // clang-format on
    EXPECT_FALSE(b_.store->openKey(kCurrentUser, missing, KeyAccess::Read))
        << "a write created the missing key";
}

// Writes each text through the helper, checks that the store holds it typed as text with one '\0'
// appended, then reads it back through the helper.
TEST_P(RegistryContract, TextsAreStoredWithTheirTerminatorAndReadBack) {
    const struct {
        const char* name;
        std::string valueName;
        std::string text;
    } cases[] = {
        {"folder", "SetPath", "C:\\PROGRAMME\\KARVELO\\"},
        {"ANSI letters", "Text", "Löschen Änderung can´t"},
        {"empty text", "Empty", ""},
        {"default value", "", "\"C:\\Programme\\Karvelo\\KarveloRead.exe\" \"%1\""},
        {"longer than the scratch buffers", "Long", std::string(5000, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A message is planted before the write and again before the read, so each of them must
        // clear it on success.
        error_.set("stale message");
        EXPECT_EQ(reg().RegistryWriteText(kCurrentUser, at(""), c.valueName, c.text), 1);
        EXPECT_EQ(reg().HelperLastError(), "");
        const auto stored = storedValue("", c.valueName);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->type, kTextValue);
        // A text of n characters is stored as n + 1 bytes; the empty text is stored as the single
        // byte '\0'.
        EXPECT_EQ(stored->bytes, c.text + '\0');
        error_.set("stale message");
        EXPECT_EQ(reg().RegistryReadText(kCurrentUser, at(""), c.valueName), c.text);
        EXPECT_EQ(reg().HelperLastError(), "");
    }
    // A shorter text replaces the whole longer one.
    EXPECT_EQ(reg().RegistryWriteText(kCurrentUser, at(""), "Long", "short"), 1);
    EXPECT_EQ(reg().RegistryReadText(kCurrentUser, at(""), "Long"), "short");
}

// Numbers are stored as the four bytes of their 32-bit two's-complement form, lowest byte first.
TEST_P(RegistryContract, NumbersAreStoredAsFourBytesAndReadBack) {
    const std::int32_t cases[] = {0,
                                  1,
                                  -1,
                                  0x12345678,
                                  std::numeric_limits<std::int32_t>::min(),
                                  std::numeric_limits<std::int32_t>::max()};
    for (const std::int32_t number : cases) {
        SCOPED_TRACE(number);
        EXPECT_EQ(reg().RegistryWriteNumber(kCurrentUser, at(""), "Number", number), 1);
        const auto stored = storedValue("", "Number");
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->type, kNumberValue);
        // The cast to unsigned keeps the two's-complement bits, so -1 becomes 0xFFFFFFFF and is
        // expected as four 0xFF bytes.
        const auto bits = static_cast<std::uint32_t>(number);
        // Lowest byte first: 0x12345678 is expected as the bytes 78 56 34 12.
        EXPECT_EQ(stored->bytes,
                  std::string({static_cast<char>(bits), static_cast<char>(bits >> 8),
                               static_cast<char>(bits >> 16), static_cast<char>(bits >> 24)}));
        error_.set("stale message");
        EXPECT_EQ(reg().RegistryReadNumber(kCurrentUser, at(""), "Number"), number);
        EXPECT_EQ(reg().HelperLastError(), "");
    }
}

TEST_P(RegistryContract, ReadsCheckTypeAndPresence) {
    // "abc" with a length of 4 includes the string literal's own terminator.
    putValue("Values\\", "Text", kTextValue, std::string("abc", 4));
    // Three bytes and no '\0', yet the text read must still return abc.
    putValue("Values\\", "Unterminated", kTextValue, "abc");
    putValue("Values\\", "Empty", kTextValue, std::string(1, '\0'));
    // The number 7 as four bytes, lowest byte first.
    putValue("Values\\", "Number", kNumberValue, std::string("\x07\0\0\0", 4));
    // A number-typed value of eight bytes, which the number read rejects with "reading key" rather
    // than "false type".
    putValue("Values\\", "Wide", kNumberValue, std::string("\x07\0\0\0\0\0\0\0", 8));
    // A value of type 3 holding 5000 bytes, larger than the number read takes, so the read reports
    // the not-specified message instead of a type mismatch.
    putValue("Values\\", "Big", 3, std::string(5000, '\x01'));
    const std::string key = at("Values\\");
    // Each returned call captures name by value; key and the fixture are captured by reference and
    // both outlive expectCalls.
    const auto readText = [&](const char* name) {
        return [&, name] { return reg().RegistryReadText(kCurrentUser, key, name); };
    };
    const auto readNumber = [&](const char* name) {
        return [&, name] { return text(reg().RegistryReadNumber(kCurrentUser, key, name)); };
    };
    // Names are written in a different case than they were stored with, because value names ignore
    // letter case; a default value that was never set reads as missing.
    expectCalls({
        {"text", readText("TEXT"), "abc", ""},
        {"text without terminator", readText("Unterminated"), "abc", ""},
        {"empty text", readText("Empty"), "", ""},
        {"number as text", readText("Number"), "", "ERROR, false type"},
        {"missing text", readText("Missing"), "", "ERROR, not specified message"},
        {"default value never set", readText(""), "", "ERROR, not specified message"},
        {"number", readNumber("number"), "7", ""},
        {"text as number", readNumber("Text"), "0", "ERROR, false type"},
        {"missing number", readNumber("Missing"), "0", "ERROR, not specified message"},
        {"more than the probe holds", readNumber("Big"), "0", "ERROR, not specified message"},
        {"number of eight bytes", readNumber("Wide"), "0", "ERROR, reading key"},
    });
}

TEST_P(RegistryContract, SubkeySpellingsAddressTheSameKey) {
    ASSERT_EQ(reg().RegistryCreateKey(kCurrentUser, at("Sub\\")), 1);
    ASSERT_EQ(reg().RegistryWriteText(kCurrentUser, withBackslash("Sub\\"), "Name", "value"), 1);
    std::string upper = at("SUB\\");
    // The whole path is upper-cased, base included, so case-insensitivity is checked at every
    // level. The cast to unsigned char keeps toupper defined for bytes above 127.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const std::string& spelling : {at("Sub\\"), at("Sub"), withBackslash("sub"), upper}) {
        SCOPED_TRACE(spelling);
        EXPECT_EQ(reg().RegistryReadText(kCurrentUser, spelling, "NAME"), "value");
    }
}

// A lone "\" names the root of HKEY_CURRENT_USER: it exists, it can prefix a path, and deleting it
// fails. The final check confirms that base survived the attempt.
TEST_P(RegistryContract, SingleBackslashAddressesTheRootWhichIsNeverDeleted) {
    // clang-format off
    expectCalls({
        {"exists", [&] { return text(reg().RegistryKeyExists(kCurrentUser, "\\")); }, "1", ""},
        {"exists below", [&] { return text(reg().RegistryKeyExists(kCurrentUser, "\\Software")); }, "1", ""},
        {"delete", [&] { return text(reg().RegistryDeleteKey(kCurrentUser, "\\")); }, "0", "ERROR, can´t delete subkey"},
    });
    // clang-format on
    EXPECT_EQ(reg().RegistryKeyExists(kCurrentUser, at("")), 1);
}

// The second call spells the same path in lower case and must still return 1, since an existing
// key is accepted.
TEST_P(RegistryContract, CreateKeyMakesEveryMissingLevelAndAcceptsExistingKeys) {
    // clang-format off
    expectCalls({
        {"new path", [&] { return text(reg().RegistryCreateKey(kCurrentUser, at("A\\B\\C\\"))); }, "1", ""},
        {"existing", [&] { return text(reg().RegistryCreateKey(kCurrentUser, at("a\\b\\c\\"))); }, "1", ""},
        {"middle level", [&] { return text(reg().RegistryKeyExists(kCurrentUser, at("A\\B\\"))); }, "1", ""},
    });
    // clang-format on
}

// A parent that has a subkey is refused and left intact; deleting the child first then lets the
// parent go, here addressed with a leading backslash and no trailing one.
TEST_P(RegistryContract, DeleteKeyOnlyWhenItHasNoSubkeys) {
    makeKey(kCurrentUser, at("Outer\\Inner\\"));
    putValue("Outer\\Inner\\", "Name", kTextValue, std::string("x", 2));
    // clang-format off
    expectCalls({
        {"with subkey", [&] { return text(reg().RegistryDeleteKey(kCurrentUser, at("Outer\\"))); }, "0", "ERROR, can´t delete subkey"},
        {"still there", [&] { return text(reg().RegistryKeyExists(kCurrentUser, at("Outer\\Inner\\"))); }, "1", ""},
        {"deepest first", [&] { return text(reg().RegistryDeleteKey(kCurrentUser, at("Outer\\Inner\\"))); }, "1", ""},
        {"then the parent", [&] { return text(reg().RegistryDeleteKey(kCurrentUser, withBackslash("Outer"))); }, "1", ""},
        {"gone", [&] { return text(reg().RegistryKeyExists(kCurrentUser, at("Outer\\"))); }, "0", "ERROR, sub key not found"},
    });
    // clang-format on
}

// Deleting by name ignores letter case, deleting an already removed value fails with its own
// message, and the empty name deletes the default value.
TEST_P(RegistryContract, DeleteValue) {
    putValue("", "Name", kTextValue, std::string("x", 2));
    // Eight bytes: "default" followed by its terminator.
    putValue("", "", kTextValue, std::string("default", 8));
    const std::string key = at("");
    // clang-format off
    expectCalls({
        {"existing", [&] { return text(reg().RegistryDeleteValue(kCurrentUser, key, "name")); }, "1", ""},
        {"gone", [&] { return reg().RegistryReadText(kCurrentUser, key, "Name"); }, "", "ERROR, not specified message"},
        {"missing", [&] { return text(reg().RegistryDeleteValue(kCurrentUser, key, "Name")); }, "0", "ERROR, can´t delete value"},
        {"default value", [&] { return text(reg().RegistryDeleteValue(kCurrentUser, key, "")); }, "1", ""},
    });
    // clang-format on
}

// A failed write leaves a message; the first read returns it and the second finds it cleared.
TEST_P(RegistryContract, HelperLastErrorHandsOutTheMessageOnce) {
    EXPECT_EQ(reg().RegistryWriteNumber(kCurrentUser, at(""), "", 1), 0);
    EXPECT_EQ(reg().HelperLastError(), "ERROR, valuename is empty");
    EXPECT_EQ(reg().HelperLastError(), "");
}

// A key that may be read but not written, as under HKEY_LOCAL_MACHINE for a user without
// administrator rights: every write must report its failure.
TEST_P(RegistryContract, KeyThatCannotBeWritten) {
    // The value is written before the key is locked, so the later reads have something to find.
    putValue("Locked\\", "Name", kTextValue, std::string("old", 4));
    // Backends without denyWrites, or whose denyWrites call fails, skip this test instead of
    // failing it.
    if (!b_.denyWrites || !b_.denyWrites(at("Locked\\"))) {
        GTEST_SKIP() << "this backend cannot deny writes";
    }
    const std::string key = at("Locked\\");
    // clang-format off
    expectCalls({
        {"exists", [&] { return text(reg().RegistryKeyExists(kCurrentUser, key)); }, "1", ""},
        {"read", [&] { return reg().RegistryReadText(kCurrentUser, key, "Name"); }, "old", ""},
        {"write text", [&] { return text(reg().RegistryWriteText(kCurrentUser, key, "Name", "new")); }, "0", "ERROR, can´t write value"},
        {"write number", [&] { return text(reg().RegistryWriteNumber(kCurrentUser, key, "N", 1)); }, "0", "ERROR, can´t write value"},
        {"delete value", [&] { return text(reg().RegistryDeleteValue(kCurrentUser, key, "Name")); }, "0", "ERROR, can´t delete value"},
        {"create", [&] { return text(reg().RegistryCreateKey(kCurrentUser, key)); }, "0", "ERROR, false type"},
        {"unchanged", [&] { return reg().RegistryReadText(kCurrentUser, key, "Name"); }, "old", ""},
    });
    // clang-format on
}

// A name one character longer than kMaxValueName cannot be stored, so both writes must return 0
// rather than report success.
TEST_P(RegistryContract, ValueThatCannotBeStoredIsNotReportedAsWritten) {
    const std::string tooLong(MemoryKeyValueStore::kMaxValueName + 1, 'n');
    // clang-format off
    expectCalls({
        {"text", [&] { return text(reg().RegistryWriteText(kCurrentUser, at(""), tooLong, "x")); }, "0", "ERROR, can´t write value"},
        {"number", [&] { return text(reg().RegistryWriteNumber(kCurrentUser, at(""), tooLong, 1)); }, "0", "ERROR, can´t write value"},
    });
    // clang-format on
}

// For each case, stores the class name as the default value of ".extension" in HKEY_CLASSES_ROOT,
// optionally adds the class's Shell\Open\Command default value, then asks the helper for the
// program.
TEST_P(RegistryContract, AssociatedProgramIsThePathOfTheOpenCommand) {
    const struct {
        const char* name;
        std::optional<std::string> fileClass;  // nothing: no class registered
        std::optional<std::string> command;    // nothing: the class has no open command
        std::string program;
    } cases[] = {
        {"quoted path with arguments", "Web", "\"C:\\Program Files\\Web\\web.exe\" -url \"%1\"",
         "C:\\Program Files\\Web\\web.exe"},
        {"unquoted path with arguments", "Web", "C:\\Web\\web.exe %1", "C:\\Web\\web.exe"},
        {"upper case, nothing after", "Web", "C:\\WEB\\WEB.EXE", "C:\\WEB\\WEB.EXE"},
        {"no program file", "Web", "\"web\" --url %1", "\"web\" --url %1"},
        {"class without command", "Web", std::nullopt, ""},
        {"empty class", "", std::nullopt, ""},
        {"no class", std::nullopt, std::nullopt, ""},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The extension and class names carry tag() and the case number so they collide neither
        // with other entries nor with earlier cases; case 2 with tag T7 uses kvtT72.
        const std::string extension = "kvt" + tag() + std::to_string(++n);
        if (c.fileClass) {
            // The "empty class" case stores only the terminator as the extension's default value.
            const std::string fileClass =
                c.fileClass->empty() ? "" : "Karvelo.Test" + tag() + std::to_string(n);
            putValue(kClassesRoot, "." + extension, "", kTextValue, fileClass + '\0');
            if (c.command) {
                // Each level is made separately so that classKeys_ lists parents before children
                // and TearDown can remove them bottom up.
                makeKey(kClassesRoot, fileClass);
                makeKey(kClassesRoot, fileClass + "\\Shell");
                makeKey(kClassesRoot, fileClass + "\\Shell\\Open");
                putValue(kClassesRoot, fileClass + "\\Shell\\Open\\Command", "", kTextValue,
                         *c.command + '\0');
            }
        }
        error_.set("stale message");
        EXPECT_EQ(reg().AssociatedProgram(extension), c.program);
        // Reads error_ directly rather than through HelperLastError, because the check is that
        // AssociatedProgram leaves the error text untouched even when it finds nothing.
        EXPECT_EQ(error_.text(), "stale message") << "the error text is not touched";
    }
}

// Reads a text of 0 and 1 digits with spaces skipped, leftmost digit most significant. No digits,
// more than 32 digits, or any other character gives 0 and an error.
TEST(RegistryHelperBinaryText, LeftmostDigitIsTheMostSignificantBit) {
    MemoryKeyValueStore store;
    HelperError error;
    RegistryHelper reg(store, error);
    std::string spacedOnes;
    // 32 ones, each preceded by a space: 64 characters but only 32 digits, giving 4294967295.
    for (int i = 0; i < 32; ++i) spacedOnes += " 1";
    // number is 64 bits wide because results reach 2^32 - 1; for example, 1 followed by 31 zeros
    // is 2147483648.
    const struct {
        std::string text;
        std::int64_t number;
        std::string error;
    } cases[] = {
        {"1 0 1", 5, ""},
        {"0", 0, ""},
        {std::string("1").append(31, '0'), 2147483648, ""},
        {spacedOnes, 4294967295, ""},
        {"", 0, "ERROR, string to long or empty"},
        {"   ", 0, "ERROR, string to long or empty"},
        {std::string(33, '1'), 0, "ERROR, string to long or empty"},
        {"1 0 2", 0, "ERROR, false sign into the string"},
        {"1\t0", 0, "ERROR, false sign into the string"},
    };
    for (const auto& c : cases) {
        // Prints the text quoted and escaped, so the blank, empty and tab cases can be told apart
        // in the trace.
        SCOPED_TRACE(::testing::PrintToString(c.text));
        error.set("stale message");
        EXPECT_EQ(reg.BinaryTextToNumber(c.text), c.number);
        EXPECT_EQ(reg.HelperLastError(), c.error);
    }
}

}  // namespace karvelo::testing
