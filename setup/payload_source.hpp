#pragma once
// The files the setup program carries inside itself, by resource number (see
// common/resources.hpp for the numbers).
#include <optional>
#include <string_view>

namespace karvelo::setup {

class PayloadSource {
  public:
    virtual ~PayloadSource() = default;
    // The payload's bytes, valid as long as the source lives; nothing when it is missing.
    virtual std::optional<std::string_view> payload(int id) = 0;
};

}  // namespace karvelo::setup
