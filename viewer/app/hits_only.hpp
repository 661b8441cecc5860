#pragma once
// The hits-only view: the alarm table shows only the rows that are marked (by a search or
// from the statistics), each with its running number of the log, until it is switched off,
// the marks are cleared or another log is loaded.
#include <string>
#include <string_view>

#include "viewer/app/main_window_view.hpp"
#include "viewer/app/messages.hpp"
#include "viewer/app/search.hpp"

namespace karvelo {

inline constexpr std::string_view kMsgNoMarkedRows =
    "Es sind keine Zeilen markiert.\rMarkieren Sie Zeilen mit der Suche (F2)\roder aus der "
    "Statistik (F7).";

// The status of the table while the view is on, and after it was switched off.
std::string hitsOnlyStatus(int shown, int total);
std::string allRowsStatus(int total);

class HitsOnlyView {
  public:
    HitsOnlyView(AlarmDocument& document, MainWindowView& window, Search& search,
                 ViewerMessages& messages);

    // "nur markierte Zeilen zeigen": on (when some row is marked) or off again.
    void toggle();
    // All rows again; nothing happens when they are shown already.
    void showAll();
    // A load has emptied the table: the menu item loses its tick.
    void resetForLoad();
    bool active() const;

  private:
    // Changes which rows the document shows, keeping the selected row and the search's place
    // on the same rows of the log.
    template <class Change>
    void renumber(Change&& change);

    AlarmDocument& document_;
    MainWindowView& window_;
    Search& search_;
    ViewerMessages& messages_;
};

}  // namespace karvelo
