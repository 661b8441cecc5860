/*
 * Creates a parent's child controls from a table and answers their colour messages. createControls
 * records each control's colours from the table in ControlColours. Its paint later resolves them
 * against the parent default and hands back a brush cached per colour.
 */
#include "common/win32/controls.hpp"

namespace karvelo::win32 {

void ControlColours::set(HWND control, std::optional<COLORREF> text,
                         std::optional<COLORREF> background) {
    controls_[control] = {text, background};
}

HBRUSH ControlColours::brush(COLORREF colour) {
    // A new colour gets an empty entry; its brush is made on first use and reused afterwards.
    Brush& brush = brushes_[colour];
    if (!brush) brush.reset(CreateSolidBrush(colour));
    return brush;
}

LRESULT ControlColours::paint(HDC dc, HWND control) {
    Colours colours{std::nullopt, background_};
    // A control's own background overrides the parent default; its text colour is never inherited.
    if (const auto found = controls_.find(control); found != controls_.end()) {
        colours.text = found->second.text;
        if (found->second.background) colours.background = found->second.background;
    }
    if (colours.text) SetTextColor(dc, *colours.text);
    // Without any background, the text is drawn transparently over the system button-face brush,
    // which is not cached here.
    if (!colours.background) {
        SetBkMode(dc, TRANSPARENT);
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    SetBkColor(dc, *colours.background);
    return reinterpret_cast<LRESULT>(brush(*colours.background));
}

bool createControls(HWND parent, std::span<const ControlDef> table, ControlColours* colours) {
    bool all = true;
    for (const ControlDef& c : table) {
        const HWND control =
            CreateWindowExA(c.exStyle, c.className, c.text, WS_CHILD | c.style, c.x, c.y, c.width,
                            c.height, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)),
                            GetModuleHandleA(nullptr), nullptr);
        if (!control) {
            all = false;
            continue;
        }
        if (c.font) SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(c.font), FALSE);
        if (colours && (c.textColour || c.background))
            colours->set(control, c.textColour, c.background);
    }
    return all;
}

}  // namespace karvelo::win32
