#pragma once
// The intro before the setup dialog: its picture files in the temporary folder, its
// captions and band text, and the plan of its frames (what is drawn where in each one).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/file_system.hpp"
#include "common/text_measurer.hpp"
#include "setup/payload_source.hpp"

namespace karvelo::setup::intro {

inline constexpr int kWidth = 800;
inline constexpr int kHeight = 600;

// The picture files the intro reads, in the order of the pictures 1 to 3.
std::vector<std::string> pictureFiles(std::string_view temporaryFolder);

// Writes the pictures 1 to 3 into temporary folder + "qtvintro\" (made when missing). False
// when one could not be written; the intro then does not play.
bool writePictureFiles(FileSystem& files, PayloadSource& payloads,
                       std::string_view temporaryFolder);
// Deletes the three files; the folder stays.
void deletePictureFiles(FileSystem& files, std::string_view temporaryFolder);

// "Karvelo V001.000.015".
std::string title();
// The window's caption while the intro plays, and once it has ended.
std::string caption(bool ended);

// The text of a red band: a blank and the title, padded with blanks until it is at least
// 740 pixels wide in the band's font, then shortened while it is wider than 744.
std::string bandText(FontMeasure& bandFont);

struct Point {
    int x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

// What one frame shows over the background, the small title and the growing picture.
struct Frame {
    int phase = 1;
    int growingSize = 26;  // the growing picture is square, its top left corner at 30, 150
    std::optional<Point> slidingPicture;  // picture 1, 110 x 300
    std::optional<Point> bandA, bandB;
    bool logo = false;  // at 550, 150
    bool operator==(const Frame&) const = default;
};

inline constexpr int kPhase1Frames = 201;
inline constexpr int kPhase2Frames = 447;
inline constexpr int kPhase3Frames = 401;
inline constexpr int kFrameCount = kPhase1Frames + kPhase2Frames + kPhase3Frames;

// Frame `index`, 0 to kFrameCount - 1.
Frame frame(int index);

// The first frame is due this long after the start; each later one this long after the
// previous one began.
inline constexpr unsigned kFirstFrameMs = 100;
inline constexpr unsigned kFrameIntervalMs = 10;
// After the last frame the ended intro stays at most this long.
inline constexpr unsigned kEndedMs = 500;

}  // namespace karvelo::setup::intro
