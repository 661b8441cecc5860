#pragma once
// Row colours of the to-do and change-log tables.
#include <optional>

#include "common/colour.hpp"

namespace karvelo {

// A part left empty keeps the table's colour as it is.
struct RowColours {
    std::optional<Colour> background;
    std::optional<Colour> text;
    friend bool operator==(const RowColours&, const RowColours&) = default;
};

}  // namespace karvelo
