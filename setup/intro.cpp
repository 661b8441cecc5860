/*
 * Unpacks the three intro pictures from the program's payloads into a "qtvintro\" subfolder of the
 * temporary folder and deletes them again. It also builds the captions, the band text and the
 * layout of every frame. Writing and deleting share the paths from pictureFiles, whose order
 * matches kPictureIds.
 */
#include "setup/intro.hpp"

#include "common/product.hpp"
#include "common/resources.hpp"

namespace karvelo::setup::intro {
namespace {

constexpr std::string_view kFolder = "qtvintro\\";
constexpr std::string_view kFileNames[] = {"pic_001.bmp", "pic_002.bmp", "pic_003.bmp"};
// These ids line up with kFileNames by position: the payload at position i is written under the
// name at position i.
constexpr int kPictureIds[] = {resource::kIntroPicture1, resource::kIntroPicture2,
                               resource::kIntroPicture3};
constexpr int kBandMinWidth = 740;
constexpr int kBandMaxWidth = 744;
// A font that measures nothing would pad for ever.
constexpr std::size_t kBandMaxLength = 400;

}  // namespace

std::vector<std::string> pictureFiles(std::string_view temporaryFolder) {
    std::vector<std::string> paths;
    for (const std::string_view name : kFileNames)
        paths.push_back(std::string(temporaryFolder) + std::string(kFolder) + std::string(name));
    return paths;
}

bool writePictureFiles(FileSystem& files, PayloadSource& payloads,
                       std::string_view temporaryFolder) {
    // Without a temporary folder the names alone would land in the working folder.
    if (temporaryFolder.empty()) return false;
    const std::string folder = std::string(temporaryFolder) + std::string(kFolder);
    // An existing folder is reused, so the files of an earlier run are overwritten.
    if (!files.folderExists(folder) && !files.createFolder(folder)) return false;
    const std::vector<std::string> paths = pictureFiles(temporaryFolder);
    bool all = true;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const auto bytes = payloads.payload(kPictureIds[i]);
        // A failure does not stop the loop: the remaining pictures are still written, and only the
        // result turns false.
        if (!bytes || !files.writeFile(paths[i], *bytes)) all = false;
    }
    return all;
}

void deletePictureFiles(FileSystem& files, std::string_view temporaryFolder) {
    if (temporaryFolder.empty()) return;
    for (const std::string& path : pictureFiles(temporaryFolder)) files.deleteFile(path);
}

std::string title() {
    std::string text = "Karvelo ";
    text += kVersionText;
    return text;
}

std::string caption(bool ended) {
    std::string text = "Willkommen zu - Welcome to - ";
    text += title();
    text += ended ? " - Zum abbrechen <ESC> drücken, Fenster schließen oder Button betätigen"
                  : " - Zum abbrechen <ESC> drücken oder Fenster schließen";
    return text;
}

// Example with blanks 4 and letters 10 pixels wide: the 21 starting characters measure 198, and
// 136 blanks bring the width to 742. Shortening removes characters from the end, so it can cut
// into the title and can leave the band under 740.
std::string bandText(FontMeasure& bandFont) {
    std::string text = " ";
    text += title();
    while (bandFont.width(text) < kBandMinWidth && text.size() < kBandMaxLength) text += ' ';
    while (text.size() > 1 && bandFont.width(text) > kBandMaxWidth) text.pop_back();
    return text;
}

Frame frame(int index) {
    Frame f;
    // Phase 1 covers frames 0 to 200. Here l / 2 equals index, so the square grows from 26 to 226
    // while picture 1 slides 4 pixels a frame, from x 0 to 800.
    if (index < kPhase1Frames) {
        const int l = 2 * index;
        f.growingSize = l / 2 + 26;
        f.slidingPicture = Point{2 * l, 150};
        return f;
    }
    f.growingSize = 226;
    f.logo = true;
    // In phase 2, band A runs from x -860 to 32 and band B from y 10 to 456. The logo, switched on
    // above for phase 3, waits until the 300th frame of this phase.
    if (index < kPhase1Frames + kPhase2Frames) {
        const int m = index - kPhase1Frames;
        f.phase = 2;
        f.bandA = Point{2 * m - 860, 456};
        f.bandB = Point{30, m + 10};
        f.logo = m >= 300;
        return f;
    }
    f.phase = 3;
    f.bandB = Point{30, 457};
    return f;
}

}  // namespace karvelo::setup::intro
