#pragma once
// Which table lines a print run prints, the question that confirms them, how many pages
// they take, and the behaviour of the range window ("Druckauswahl ...") without a window.
#include <optional>
#include <string>
#include <string_view>

namespace karvelo::print {

// Lines counted from 1 (line n is table row n - 1).
struct PrintRange {
    int from = 1;
    int to = 0;
    int count() const { return to - from + 1; }
    friend bool operator==(const PrintRange&, const PrintRange&) = default;
};

// The whole table.
PrintRange wholeTable(int rowCount);
// The typed range: `to` is cut to the last row. A `from` below 1 (an empty or zero field)
// starts at line 1; line 0 would address the row before the table and print the column
// titles as a data row.
PrintRange clampRange(int from, int to, int rowCount);

// Number of pages the range takes: 35 lines each, and always at least one page (a range
// whose `from` lies past `to` prints line `from` alone).
int pageCount(const PrintRange& range);

inline constexpr std::string_view kConfirmTitle = "Ausdruck starten?";
// The confirmation question: both line numbers whole, with at least three digits (padded
// with "0"), and the printer settings the form needs.
std::string confirmationText(const PrintRange& range);

// The two numbers typed into the range window, before clamping.
struct TypedRange {
    int from = 0;
    int to = 0;
    friend bool operator==(const TypedRange&, const TypedRange&) = default;
};

class RangeWindow {
  public:
    virtual ~RangeWindow() = default;
    // Runs the modal window until "Fertig" or "Abbrechen"; nothing when cancelled. The
    // fields are read with rangeFieldNumber.
    virtual std::optional<TypedRange> run() = 0;
};

inline constexpr std::string_view kRangeWindowTitle = "Druckauswahl ...";
inline constexpr std::string_view kRangeWindowHint =
    "Wählen Sie hier bitte die Start- und Endezeile für den Ausdruck aus.";
inline constexpr std::string_view kFromLabel = "ab  Zeile\t:";
inline constexpr std::string_view kToLabel = "bis Zeile\t:";
inline constexpr std::string_view kDoneButton = "Fertig";
inline constexpr std::string_view kCancelButton = "Abbrechen";

// What a field may take: digits, and the control keys of editing (backspace and the like).
bool isRangeFieldKey(char c);
// The number in a field: an empty field is 0. Fields hold digits only; anything after the
// first non-digit is ignored, and a number too large for a line number reads as the
// largest one (999999999).
int rangeFieldNumber(std::string_view text);

// The range window's four input controls; None for anything else (or nothing) in focus.
enum class RangeControl { None, FromField, ToField, DoneButton, CancelButton };

// The focus at the start.
inline constexpr RangeControl kRangeInitialFocus = RangeControl::FromField;

// The default-button rule and the Return key of the range window. The window remembers
// which of its input controls last had the focus and marks it as the default one; Return
// then acts on the remembered control.
class RangeWindowLogic {
  public:
    // A change of the default mark: the window unmarks `unmark` (back to a normal push
    // button) and marks `mark` as the default push button; None means nothing to do.
    struct MarkChange {
        RangeControl unmark = RangeControl::None;
        RangeControl mark = RangeControl::None;
        friend bool operator==(const MarkChange&, const MarkChange&) = default;
    };
    enum class Action { None, FocusToField, FocusDoneButton, Accept, Cancel };

    // Each pass of the window's event loop, with the control that has the focus now.
    MarkChange onFocus(RangeControl focused);
    Action onReturn() const;
    static Action onClick(RangeControl button);

    RangeControl remembered() const { return remembered_; }

  private:
    RangeControl remembered_ = RangeControl::None;
};

}  // namespace karvelo::print
