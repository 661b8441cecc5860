#include <gtest/gtest.h>

#include <cstdio>

#include "common/install_record.hpp"
#include "common/product.hpp"

namespace karvelo {
namespace {

// The version text and number are generated from the CMake project's version; the product
// compares versions by reading the text back, so both forms must agree with the project.
TEST(ProductVersion, TextAndNumberAgreeWithTheProjectVersion) {
    char text[32];
    std::snprintf(text, sizeof text, "V%03d.%03d.%03d", kVersionMajor, kVersionMinor,
                  kVersionPatch);
    EXPECT_EQ(kVersionText, text);
    EXPECT_EQ(kVersionNumber, kVersionMajor * 1000000LL + kVersionMinor * 1000LL + kVersionPatch);
    EXPECT_EQ(record::versionNumber(kVersionText), kVersionNumber);
    const record::VersionGroups groups = record::versionGroups(kVersionText);
    EXPECT_EQ(groups.major, kVersionMajor);
    EXPECT_EQ(groups.minor, kVersionMinor);
    EXPECT_EQ(groups.build, kVersionPatch);
    EXPECT_GT(record::releaseDateValue(kReleaseDate), 0) << kReleaseDate;
}

}  // namespace
}  // namespace karvelo
