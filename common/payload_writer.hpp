#pragma once
// Writing a payload (a file a program carries inside itself) to disk, with the share
// already on disk reported as it grows, for a progress bar.
#include <functional>
#include <string_view>

#include "common/file_system.hpp"

namespace karvelo {

// Called with 0 before the first byte and then with every whole percent from 1 to 100, in
// order and each once, however small or large the payload is.
using WriteProgress = std::function<void(int percent)>;

// Writes `bytes` to `path`, all or nothing: a file that could not be written completely
// keeps its earlier content (or stays absent). False when the file cannot be created or
// written; the progress then stops where the write failed. `progress` may be empty.
bool writePayload(FileSystem& files, std::string_view path, std::string_view bytes,
                  const WriteProgress& progress);

}  // namespace karvelo
