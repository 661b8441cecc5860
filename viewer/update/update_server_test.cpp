/*
 * Checks that the update host from the settings replaces the built-in host only when it holds
 * text. Also checks that every server address is built from the given host.
 */
#include "viewer/update/update_server.hpp"

#include <gtest/gtest.h>

#include "common/install_record.hpp"
#include "common/testing/memory_key_value_store.hpp"

namespace karvelo {
namespace {

TEST(UpdateServer, SettingsValueReplacesTheBuiltInHost) {
    testing::MemoryKeyValueStore store;
    HelperError error;
    RegistryHelper registry{store, error};
    EXPECT_EQ(updateHost(registry), builtInUpdateHost());
    // Reading a value that does not exist must leave no error behind, since updateHost clears it.
    EXPECT_EQ(registry.HelperLastError(), "");

    registry.RegistryCreateKey(kCurrentUser, record::kProgramKey);
    // An empty value still falls back to the built-in host.
    registry.RegistryWriteText(kCurrentUser, record::kProgramKey, kValueUpdateHost, "");
    EXPECT_EQ(updateHost(registry), builtInUpdateHost());
    registry.RegistryWriteText(kCurrentUser, record::kProgramKey, kValueUpdateHost,
                               "127.0.0.1:8080");
    EXPECT_EQ(updateHost(registry), "127.0.0.1:8080");
}

TEST(UpdateServer, AddressesOfTheSetupAndTheCounter) {
    const auto a = updateAddresses("127.0.0.1:8080");
    EXPECT_EQ(a.setupFile, "http://127.0.0.1:8080/Programme/windows/setup_karvelo.exe");
    EXPECT_EQ(a.counterData, "http://127.0.0.1:8080/dlct/data/counter.txt");
    EXPECT_EQ(a.counterScript, "http://127.0.0.1:8080/dlct/count.php?id=9");
    EXPECT_EQ(a.signature, "http://127.0.0.1:8080/Programme/windows/setup_karvelo.exe.sig");
    // Built for a reserved example domain unless the build names the maker's server.
    EXPECT_FALSE(builtInUpdateHost().empty());
}

}  // namespace
}  // namespace karvelo
