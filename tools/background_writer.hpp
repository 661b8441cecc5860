#pragma once
// A file writer that writes on a thread of its own, so that the converter goes on with the
// next chunk while the last one is being written.
#include <memory>

#include "common/file_system.hpp"

namespace karvelo {

// Wraps `writer` (which may be null: then so is the result). write() takes a copy of the
// bytes and returns at once while fewer than a few chunks wait; a failed write of the
// wrapped writer makes the next write or the commit fail. commit() waits for every write
// and then commits the wrapped writer. Destroyed without a commit, it drops what still
// waits and destroys the wrapped writer, which leaves no file behind.
std::unique_ptr<FileWriter> writeInBackground(std::unique_ptr<FileWriter> writer);

}  // namespace karvelo
