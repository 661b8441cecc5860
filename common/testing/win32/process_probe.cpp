// A program for tests that start processes. It waits up to 20 seconds for "go.txt" in its
// working folder (the test writes it only after the start returned, so a start that waited
// for the program would make it give up), then writes "probe.txt" there: "go" or "no go",
// the working folder, then each argument on a line of its own.
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv) {
    bool go = false;
    for (int i = 0; i < 400 && !go; ++i) {
        go = GetFileAttributesA("go.txt") != INVALID_FILE_ATTRIBUTES;
        if (!go) Sleep(50);
    }
    char folder[MAX_PATH + 1] = {};
    GetCurrentDirectoryA(sizeof folder, folder);
    // Written under another name first, so that the test never reads a half-written file.
    FILE* out = std::fopen("probe.tmp", "wb");
    if (!out) return 1;
    std::fprintf(out, "%s\n%s\n", go ? "go" : "no go", folder);
    for (int i = 1; i < argc; ++i) std::fprintf(out, "%s\n", argv[i]);
    std::fclose(out);
    return MoveFileA("probe.tmp", "probe.txt") ? 0 : 1;
}
