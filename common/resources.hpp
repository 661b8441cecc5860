#pragma once
// Files a program carries inside itself as RCDATA resources (payloads), and writing them
// to disk. The resources are made by the CMake function karvelo_embed.
#include <optional>
#include <string_view>

#include "common/file_system.hpp"

namespace karvelo {

// Resource numbers of the payloads, the same in every program that carries them.
namespace resource {
inline constexpr int kUninstaller = 101;
inline constexpr int kViewer = 102;
inline constexpr int kHelp = 103;
// The setup program's pictures: the three intro pictures and the logo.
inline constexpr int kIntroPicture1 = 111;
inline constexpr int kIntroPicture2 = 112;
inline constexpr int kIntroPicture3 = 113;
inline constexpr int kLogo = 114;
// The viewer's update pictures (PNG with alpha): the search window's thirteen animation
// frames (kSearchFrame0 + 0 ... 12), the progress window's six frames (kProgressFrame0 + 0 ... 5)
// and the animated fallback picture of the progress window (GIF).
inline constexpr int kSearchFrame0 = 121;
inline constexpr int kSearchFrameCount = 13;
inline constexpr int kProgressFrame0 = 141;
inline constexpr int kProgressFrameCount = 6;
inline constexpr int kFallbackPicture = 150;
}  // namespace resource

// The bytes of this program's RCDATA resource `id`; nothing when it has none.
std::optional<std::string_view> embeddedResource(int id);

// Writes the RCDATA resource `id` to `path`, replacing an existing file. False when the
// program has no such resource or the file cannot be written completely.
bool writeEmbeddedResource(FileSystem& files, int id, std::string_view path);

}  // namespace karvelo
