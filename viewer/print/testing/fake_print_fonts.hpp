#pragma once
// Print fonts with deterministic measures: a text is as wide as its characters times the
// slot's character width, and as high as the slot's height; by default both follow the
// created font's pixel height (height |h|, character width |h| / 2).
#include <map>
#include <set>
#include <string>
#include <vector>

#include "viewer/print/print_fonts.hpp"

namespace karvelo::print::testing {

class FakePrintFonts final : public PrintFonts {
  public:
    std::map<int, int> charWidths;          // per slot, overrides the default
    std::map<int, int> heights;             // per slot, overrides the default
    std::map<std::string, int> textWidths;  // exact texts, override everything else
    std::set<int> failingSlots;             // createFont fails for these
    std::vector<SlotFont> created;
    int measureCalls = 0;

    bool createFont(const SlotFont& wanted) override;
    int measureWidth(int slot, std::string_view text) override;
    int measureHeight(int slot, std::string_view text) override;

    // The measures without counting a call (for recording targets).
    int width(int slot, std::string_view text) const;
    int height(int slot) const;

  private:
    std::map<int, SlotFont> slots_;
};

}  // namespace karvelo::print::testing
