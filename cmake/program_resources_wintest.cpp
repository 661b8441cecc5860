// The resources the build gives each program, read back from the .exe files: the
// application manifest with the rights the program asks for, and the version resource.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "common/product.hpp"

namespace karvelo {
namespace {

struct Program {
    const char* path;
    const char* level;
    bool versionResource;
};

const Program kPrograms[] = {
    {KARVELO_VIEWER_EXE, "asInvoker", true},
    {KARVELO_UNINSTALLER_EXE, "requireAdministrator", true},
    {KARVELO_CONVERTER_EXE, "asInvoker", false},
    {KARVELO_SETUP_EXE, "requireAdministrator", true},
};

// The manifest resource (RT_MANIFEST, id 1) of the program as text; empty when there is none.
std::string manifestOf(const char* path) {
    HMODULE module = LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) return {};
    std::string text;
    if (HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24))) {
        if (HGLOBAL loaded = LoadResource(module, found)) {
            text.assign(static_cast<const char*>(LockResource(loaded)),
                        SizeofResource(module, found));
        }
    }
    FreeLibrary(module);
    return text;
}

std::string fileVersionOf(const char* path) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path, &ignored);
    if (size == 0) return {};
    std::string data(size, '\0');
    if (!GetFileVersionInfoA(path, 0, size, data.data())) return {};
    char* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(data.data(), "\\StringFileInfo\\040704E4\\FileVersion",
                        reinterpret_cast<void**>(&value), &length) ||
        length == 0) {
        return {};
    }
    return std::string(value);
}

TEST(ProgramResources, EachProgramAsksForItsRightsAndCarriesTheProjectVersion) {
    for (const Program& p : kPrograms) {
        SCOPED_TRACE(p.path);
        const std::string manifest = manifestOf(p.path);
        ASSERT_FALSE(manifest.empty());
        EXPECT_NE(manifest.find(std::string("requestedExecutionLevel level=\"") + p.level + "\""),
                  std::string::npos)
            << manifest;
        // The classic controls: no request for common controls 6.
        EXPECT_EQ(manifest.find("Common-Controls"), std::string::npos);
        if (p.versionResource) {
            EXPECT_EQ(fileVersionOf(p.path), kVersionText);
        }
    }
}

}  // namespace
}  // namespace karvelo
