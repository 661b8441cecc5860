#pragma once
// The viewer's platform in fakes, with its message state over the scripted boxes: what the
// viewer's tests build their commands, loaders and windows on.
#include "common/testing/platform_world.hpp"
#include "viewer/app/messages.hpp"

namespace karvelo::testing {

struct ViewerWorld : PlatformWorld {
    ViewerMessages messages{boxes};
};

}  // namespace karvelo::testing
