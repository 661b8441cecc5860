#pragma once
// Controls made from a table, and their text and background colours.
#include <windows.h>

#include <map>
#include <optional>
#include <span>

#include "common/win32/gdi.hpp"

namespace karvelo::win32 {

// One control: WS_CHILD is added; WS_VISIBLE must be given for a control shown at once.
struct ControlDef {
    const char* className;
    const char* text;
    int id;  // -1 for a control nobody addresses
    int x, y, width, height;
    DWORD style;
    HFONT font = nullptr;
    std::optional<COLORREF> textColour = std::nullopt;
    std::optional<COLORREF> background = std::nullopt;
    DWORD exStyle = 0;
};

// Colours of the controls of one parent, answered to WM_CTLCOLOR*; owns one brush per colour.
class ControlColours {
  public:
    // Background of controls without their own; nothing = transparent text over `face`.
    explicit ControlColours(std::optional<COLORREF> background) : background_(background) {}
    void set(HWND control, std::optional<COLORREF> text, std::optional<COLORREF> background);
    // The answer to WM_CTLCOLORSTATIC / WM_CTLCOLORBTN / WM_CTLCOLOREDIT.
    LRESULT paint(HDC dc, HWND control);

  private:
    struct Colours {
        std::optional<COLORREF> text, background;
    };
    HBRUSH brush(COLORREF colour);

    std::optional<COLORREF> background_;
    std::map<HWND, Colours> controls_;
    std::map<COLORREF, Brush> brushes_;
};

// Creates every control of the table in `parent`; false when one could not be made. The
// colours given in the table go into `colours` when there is one.
bool createControls(HWND parent, std::span<const ControlDef> table,
                    ControlColours* colours = nullptr);

}  // namespace karvelo::win32
