/*
 * Measures text by summing fixed per-character widths, and hands out font measures that delegate
 * to the same sum.
 */
#include "common/testing/fake_text_measurer.hpp"

namespace karvelo::testing {
namespace {

class FakeFontMeasure final : public FontMeasure {
  public:
    // Holds a reference to its owner, so it must not outlive it, and it sees later changes to the
    // widths.
    explicit FakeFontMeasure(const FakeTextMeasuring& owner) : owner_(owner) {}
    int width(std::string_view text) override { return owner_.width(text); }

  private:
    const FakeTextMeasuring& owner_;
};

}  // namespace

int FakeTextMeasuring::width(std::string_view text) const {
    int total = 0;
    for (const char c : text) {
        const auto it = widths.find(c);
        // An entry in widths wins even for a blank; with the defaults, "ab c" measures 10+10+4+10
        // = 34.
        total += it != widths.end() ? it->second : c == ' ' ? blankWidth : letterWidth;
    }
    return total;
}

std::unique_ptr<FontMeasure> FakeTextMeasuring::openFont(std::string_view fontName, int pointSize,
                                                         FontStyle style) {
    // Each request is recorded, including those that then fail.
    requests.push_back({std::string(fontName), pointSize, style});
    if (!fontAvailable) return nullptr;
    return std::make_unique<FakeFontMeasure>(*this);
}

}  // namespace karvelo::testing
