#pragma once
// The change log carried inside the viewer: the bytes of viewer/todo/changelog.tdl, a
// to-do list file whose done entries are the product's change history.
#include <string_view>

namespace karvelo {

std::string_view changeLogSnapshot();

}  // namespace karvelo
