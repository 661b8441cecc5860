/*
 * Checks Search against a fake main window, scripted message boxes and a scripted search dialog,
 * all built around one AlarmDocument by Rig. Each test loads rows, scripts the dialog's result and
 * the boxes' buttons, and calls the F-key methods. It then reads back the fake table's selection,
 * scrolls, row colours and redraw counts, the window's status and menu state, and the boxes shown.
 * Marks are read as the rows coloured kMarkingRed, so shading and marks are told apart by colour
 * alone.
 */
#include "viewer/app/search.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/testing/scripted_message_boxes.hpp"
#include "viewer/app/testing/fake_main_window.hpp"
#include "viewer/app/testing/fake_search_dialog.hpp"

namespace karvelo {
namespace {

constexpr std::uint32_t kQuestionFlags =
    mb::kIconQuestion | mb::kYesNo | mb::kTopmost;  // first button default
constexpr std::uint32_t kInformationFlags = mb::kIconInformation | mb::kTopmost;
// Spelled out apart from kMsgNoHit and kMsgSearchAgain, so a change to a shown message fails here.
const std::string kNoHitText = "Liste vollst\xE4ndig durchsucht.\rKeinen Eintrag gefunden.";
const std::string kAgainText =
    "Liste vollst\xE4ndig durchsucht.\rKein weiteres Ergebnis gefunden.\r\rSuche am Anfang des "
    "Dokuments\rerneut "
    "beginnen?";

struct Row {
    std::string alarmNo;
    std::string text;
};

// The main window with a loaded log, message boxes and the search dialog, all scripted.
struct Rig {
    testing::FakeMainWindow window;
    testing::FakeAlarmTable& table = window.table;
    testing::ScriptedMessageBoxes boxes;
    ViewerMessages messages{boxes};
    testing::ScriptedSearchDialog dialog;
    AlarmDocument document;
    // Declared last because members are built in declaration order, and Search keeps references to
    // the document, window, messages and dialog above it.
    Search search{document, window, messages, dialog};

    explicit Rig(const std::vector<Row>& rows = {}) {
        table.show(document);
        std::vector<AlarmRecord> records;
        for (const Row& r : rows) {
            // Each record's first field is its running number from 1; the times and state are the
            // same for every row.
            records.push_back({std::to_string(records.size() + 1), r.alarmNo, "01.02.12 / 10:00:00",
                               "01.02.12 / 10:05:00", "RESET", r.text});
        }
        document.setRecords(std::move(records));
    }

    std::vector<int> markedRows() const {
        std::vector<int> marked;
        const std::vector<Colour> colours = table.colours();
        for (std::size_t i = 0; i < colours.size(); ++i) {
            if (colours[i] == kMarkingRed) marked.push_back(static_cast<int>(i));
        }
        return marked;
    }
    bool continueEnabled() { return window.enabled[MenuItem::ContinueSearch]; }
};

// Rows 1 and 3 contain "Achse".
const std::vector<Row> kAxisRows = {{"1", "Not-Aus"},
                                    {"2", "Achse nicht referenziert"},
                                    {"3", "Spindel"},
                                    {"4", "Achse 2 Schleppfehler"},
                                    {"5", "Ende"}};

// For "2000" compared case-sensitively, rows 1, 3 and 4 hold it in the alarm number or the text.
// Row 0's 10000 does not, and neither does row 5, which splits 200 and 0 over its two fields.
TEST(Search, NewSearchMarksEveryHitAndSelectsTheFirst) {
    Rig rig({{"10000", "Achse nicht referenziert"},
             {"20001", "Grenzwert"},
             {"5", "Text"},
             {"12000", ""},
             {"7", "Grenze 2000 erreicht"},
             {"200", "0 Teile"}});
    // A dialog closed with Done clears the marks first, so row 0 goes back to its mint shading.
    rig.document.setRowColour(0, kMarkingRed);  // a mark of an earlier search
    rig.dialog.done("2000", false);

    rig.search.newSearch();

    // No earlier search, so the dialog opens with an empty field.
    EXPECT_EQ(rig.dialog.presets, std::vector<std::string>{""});
    EXPECT_EQ(rig.markedRows(), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(rig.table.colours()[0], kMint);
    EXPECT_EQ(rig.table.colours()[5], kWhite);
    EXPECT_EQ(rig.table.selected, 1);
    EXPECT_TRUE(rig.table.focused);
    // markHits scrolls once, after colouring the other hits, to the first hit.
    EXPECT_EQ(rig.table.scrolls.back(), 1);
    EXPECT_TRUE(rig.boxes.shown.empty());
    EXPECT_TRUE(rig.continueEnabled());
    EXPECT_EQ(rig.window.searchText, "2000");

    // The table event that selecting the hit produces shows it; later events leave the status
    // alone.
    rig.search.onTableEvent();
    EXPECT_EQ(rig.window.searchStatus,
              "Suche erfolgreich auf Zeile: 2 / weiter suchen F3 / neue Suche F2 / oder Men\xFC");
    rig.window.searchStatus = "unchanged";
    rig.search.onTableEvent();
    EXPECT_EQ(rig.window.searchStatus, "unchanged");
}

TEST(Search, IgnoringCaseUpperCasesTheSearchTextWithAnsiRules) {
    struct Case {
        std::string typed;
        bool ignoreCase;
        int hit;  // -1: none
        std::string shown;
    };
    // A case-sensitive "achse" misses the capitalised row and gets the no-hit box. Ignoring case,
    // the text is kept upper-cased, including the byte above 127 in the third case, and then
    // matches the upper-case row.
    const Case cases[] = {
        {"achse", true, 0, "ACHSE"},
        {"achse", false, -1, "achse"},
        {"sp\xE4ne", true, 1, "SP\xC4NE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed + (c.ignoreCase ? " ignoring case" : ""));
        Rig rig({{"1", "Achse nicht referenziert"}, {"2", "SP\xC4NEF\xD6RDERER"}});
        rig.dialog.done(c.typed, c.ignoreCase);
        rig.search.newSearch();
        EXPECT_EQ(rig.table.selected, c.hit);
        EXPECT_EQ(rig.boxes.shown.size(), c.hit < 0 ? 1u : 0u);
        EXPECT_EQ(rig.window.searchText, c.shown);
        // The next dialog opens with the text as it is kept.
        rig.search.newSearch();
        EXPECT_EQ(rig.dialog.presets.back(), c.shown);
    }
}

// Walks the hits 1 and 3 of kAxisRows and then past the end, where the question box, with its
// first button default, decides whether the search wraps to the top.
TEST(Search, ContinueAsksToStartAgainAfterTheLastHit) {
    Rig rig(kAxisRows);
    rig.dialog.done("Achse", false);
    rig.search.newSearch();
    rig.search.continueSearch();
    EXPECT_EQ(rig.table.selected, 3);
    EXPECT_EQ(rig.markedRows(), (std::vector<int>{1, 3}));

    // Yes puts the position back before row 0, so the loop finds row 1 again; the marks stay as
    // they were.
    rig.boxes.answers = {mb::kIdYes};
    rig.search.continueSearch();
    ASSERT_EQ(rig.boxes.shown.size(), 1u);
    EXPECT_EQ(rig.boxes.shown[0].text, kAgainText);
    EXPECT_EQ(rig.boxes.shown[0].flags, kQuestionFlags);
    EXPECT_EQ(rig.table.selected, 1);
    EXPECT_EQ(rig.table.scrolls.back(), 1);
    EXPECT_EQ(rig.markedRows(), (std::vector<int>{1, 3}));
    rig.search.onTableEvent();
    // rfind at 0 checks only the start of the status.
    EXPECT_EQ(rig.window.searchStatus.rfind("Suche erfolgreich auf Zeile: 2 /", 0), 0u);

    rig.search.continueSearch();
    EXPECT_EQ(rig.table.selected, 3);
    rig.search.onTableEvent();
    // Saved to show that answering No changes no scroll, colour or selection.
    const auto scrolls = rig.table.scrolls;
    const auto colours = rig.table.colours();
    rig.window.searchStatus = "unchanged";
    rig.search.continueSearch();  // unscripted: No
    EXPECT_EQ(rig.boxes.shown.size(), 2u);
    EXPECT_EQ(rig.table.selected, 3);
    EXPECT_EQ(rig.table.scrolls, scrolls);
    EXPECT_EQ(rig.table.colours(), colours);
    rig.search.onTableEvent();
    // No hit was shown since the previous event cleared the flag, so the status stays.
    EXPECT_EQ(rig.window.searchStatus, "unchanged");
}

// A fresh Search has no text, and resetForLoad empties it, so continueSearch returns at once in
// both cases.
TEST(Search, ContinueDoesNothingBeforeAnySearchOrAfterALoad) {
    Rig fresh(kAxisRows);
    fresh.search.continueSearch();
    EXPECT_TRUE(fresh.boxes.shown.empty());
    EXPECT_TRUE(fresh.table.scrolls.empty());
    EXPECT_EQ(fresh.table.selected, -1);

    Rig loaded(kAxisRows);
    loaded.dialog.done("achse", true);
    loaded.search.newSearch();
    loaded.search.resetForLoad();
    EXPECT_EQ(loaded.search.searchText(), "");
    EXPECT_FALSE(loaded.search.ignoreCase());
    const auto scrolls = loaded.table.scrolls;
    loaded.search.continueSearch();
    EXPECT_TRUE(loaded.boxes.shown.empty());
    EXPECT_EQ(loaded.table.scrolls, scrolls);
    // The hit of the search before the load is not reported over the reset status.
    loaded.window.searchStatus = "Suchfunktion nicht aktiv";
    loaded.search.onTableEvent();
    EXPECT_EQ(loaded.window.searchStatus, "Suchfunktion nicht aktiv");
}

// 1000 rows with hits at 10, 500 and 999; after F3 the position is 500.
TEST(Search, CancelKeepsTheEarlierTextAndSearchesAgainOnlyTouchingTheHits) {
    std::vector<Row> rows(1000, Row{"1", "Spindel"});
    for (int hit : {10, 500, 999}) rows[hit].text = "Achse";
    Rig rig(rows);
    rig.dialog.done("Achse", false);
    rig.search.newSearch();
    rig.search.continueSearch();
    EXPECT_EQ(rig.table.selected, 500);

    rig.document.setRowColour(20, kMarkingRed);  // marks are not cleared by a cancelled dialog
    // Counters are reset so that only the cost of the second search is measured.
    rig.table.colourCalls = 0;
    rig.table.redraws = 0;
    rig.table.scrolls.clear();
    // Cancel hands back only its ignore-case box: the search reruns with the earlier "Achse" and
    // without clearMarks, so row 20 keeps its red.
    rig.dialog.cancel(false);
    rig.search.newSearch();

    EXPECT_EQ(rig.dialog.presets.back(), "Achse");
    EXPECT_EQ(rig.search.searchText(), "Achse");
    // The search runs again from the top, so the first hit, 10, is selected rather than the hit
    // after 500.
    EXPECT_EQ(rig.table.selected, 10);
    EXPECT_EQ(rig.markedRows(), (std::vector<int>{10, 20, 500, 999}));
    // Marking costs one row drawn (the first hit), one redraw of the others and one scroll,
    // not one per row or per hit.
    EXPECT_EQ(rig.table.colourCalls, 1);
    EXPECT_EQ(rig.table.redraws, 1);
    EXPECT_EQ(rig.table.scrolls, std::vector<int>{10});
    EXPECT_TRUE(rig.continueEnabled());
}

// A large log's rows are looked at in two halves on two threads: the marks are those the
// table's own cells give, also for texts joined from several lines and in the hits-only
// view, whose shown rows are only some of the log's.
TEST(Search, ALargeLogIsMarkedAsItsCellsRead) {
    // The log text begins with four lines ahead of the entries.
    std::string log = "Kopf\r\n2\r\n3\r\n4\r\n";
    const char* const texts[] = {"Achse X1 Schleppabstand zu gro\xDF, Regelkreis pr\xFC",
                                 "K\xFChlmitteldruck zu niedrig", "Spindel 1 Drehzahl"};
    char line[160];
    // 240000 entries of two lines each. The first line holds the alarm number (700000 plus i
    // modulo 977) and the first 30 characters of the text, the second the rest of the text, and
    // every fifth entry gets one more line.
    for (int i = 0; i < 240'000; ++i) {
        const char* text = texts[i % 3];
        std::snprintf(line, sizeof line, "%8d01.02.12 - 01.02.12  RESET      :   %.30s\r\n",
                      700000 + i % 977, text);
        log += line;
        std::snprintf(line, sizeof line, "  10:00:00  10:05:00%22s%s\r\n", "",
                      text + std::min<std::size_t>(30, std::strlen(text)));
        log += line;
        if (i % 5 == 0) log += std::string(41, ' ') + "fen (PLC)\r\n";
    }
    Rig rig;
    rig.document.load("D:\\Logs\\Gro\xDF.com", LineList(log));
    // The first text is written as two literals because a hex escape runs on through every hex
    // digit and would swallow the F. The searches cover an ignore-case text, an alarm number (976
    // is the largest remainder, so 700976 occurs) and a case-sensitive text.
    const struct {
        std::string text;
        bool ignoreCase;
    } searches[] = {{"PR\xDC"
                     "FEN",
                     true},
                    {"700976", false},
                    {"Regelkreis pr\xFC", false}};
    for (const bool hitsOnly : {false, true}) {
        if (hitsOnly) {
            std::vector<int> odd;
            // The hits-only view shows every odd log row, so shown row numbers differ from log
            // rows.
            for (int row = 1; row < rig.document.log().rowCount(); row += 2) odd.push_back(row);
            rig.document.showOnlyRows(std::move(odd));
        }
        for (const auto& s : searches) {
            rig.document.shade();
            rig.dialog.done(s.text, s.ignoreCase);
            rig.search.newSearch();
            // The expected marks come from the core matcher over the same cells the table shows.
            const SearchPattern pattern(s.text, s.ignoreCase);
            std::vector<int> expected;
            for (int row = 0; row < rig.document.rowCount(); ++row) {
                if (rowMatches(pattern, rig.document.cell(row, 2), rig.document.cell(row, 6)))
                    expected.push_back(row);
            }
            // More than 100 hits, and one of them past the middle, so rows from both halves must
            // have been searched.
            ASSERT_GT(expected.size(), 100u) << s.text;
            EXPECT_GT(expected.back(), rig.document.rowCount() / 2) << s.text;
            EXPECT_EQ(rig.markedRows(), expected) << s.text << (hitsOnly ? " (hits only)" : "");
        }
    }
}

// Cancelling without an earlier text, Done with an empty field, and a dialog that cannot open all
// leave no search: the menu item goes off and F3 does nothing.
TEST(Search, DialogWithoutTextEndsTheSearch) {
    struct Case {
        const char* name;
        void (*script)(testing::ScriptedSearchDialog&);
    };
    const Case cases[] = {
        {"cancelled, no earlier text", [](testing::ScriptedSearchDialog& d) { d.cancel(true); }},
        {"done with an empty field", [](testing::ScriptedSearchDialog& d) { d.done("", true); }},
        {"window not opened", [](testing::ScriptedSearchDialog& d) { d.failToOpen(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(kAxisRows);
        // Enabled beforehand so the check shows newSearch turning it off.
        rig.window.enabled[MenuItem::ContinueSearch] = true;
        c.script(rig.dialog);
        rig.search.newSearch();
        EXPECT_FALSE(rig.continueEnabled());
        EXPECT_EQ(rig.search.searchText(), "");
        EXPECT_TRUE(rig.boxes.shown.empty());
        EXPECT_EQ(rig.table.selected, -1);
        rig.search.continueSearch();
        EXPECT_TRUE(rig.boxes.shown.empty());
    }
}

// Without a hit, the loop ends with the position at the row count, so the one scroll goes to the
// end. The fake table then has its last rows in view, e.g. 30 rows leave row 10 at the top.
TEST(Search, NoHitIsReportedAndLeavesTheTableAtItsEnd) {
    for (int rowCount : {30, 0}) {
        SCOPED_TRACE(rowCount);
        Rig rig(std::vector<Row>(rowCount, Row{"1", "Spindel"}));
        rig.dialog.done("Achse", false);
        rig.search.newSearch();
        ASSERT_EQ(rig.boxes.shown.size(), 1u);
        EXPECT_EQ(rig.boxes.shown[0].text, kNoHitText);
        EXPECT_EQ(rig.boxes.shown[0].flags, kInformationFlags);
        EXPECT_EQ(rig.table.topRow, rowCount > 20 ? rowCount - 20 : 0);
        EXPECT_EQ(rig.table.selected, -1);
        EXPECT_TRUE(rig.markedRows().empty());
        rig.search.onTableEvent();
        // No hit was shown, so the status keeps its starting text.
        EXPECT_EQ(rig.window.searchStatus, "Suchfunktion nicht aktiv");
    }
}

// clearMarks restores the alternating shading but keeps the text and position, so F3 goes on from
// row 1 to row 3 and marks only that row.
TEST(Search, ClearMarksRestoresShadingAndContinueGoesOnFromTheLastHit) {
    Rig rig(kAxisRows);
    rig.dialog.done("Achse", false);
    rig.search.newSearch();
    rig.search.clearMarks();
    EXPECT_EQ(rig.table.colours(), (std::vector<Colour>{kMint, kWhite, kMint, kWhite, kMint}));
    EXPECT_EQ(rig.search.searchText(), "Achse");

    rig.search.continueSearch();
    EXPECT_EQ(rig.table.selected, 3);
    EXPECT_EQ(rig.markedRows(), std::vector<int>{3});
}

// Row 0 shares the first 50 characters of the long text, so a cut search text would match both
// rows; the whole text matches only row 1.
TEST(Search, PresetIsCutButATakenOverTextIsSearchedWhole) {
    const std::string longText =
        "Achse 1 Konturueberwachung: Schleppabstand zu gross, Antrieb pruefen bitte jetzt";
    ASSERT_GT(longText.size(), 50u);
    const std::string first50 = longText.substr(0, 50);
    Rig rig({{"1", first50 + " anders"}, {"2", longText}});

    rig.table.selectRow(1);
    EXPECT_EQ(takeOverSelectedText(rig.table), longText);
    // With no selection the helper reads row -1, which gives the column title.
    rig.table.selectRow(-1);
    EXPECT_EQ(takeOverSelectedText(rig.table), "Fehlertext");

    rig.dialog.done(longText, false);
    rig.search.newSearch();
    EXPECT_EQ(rig.search.searchText(), longText);
    EXPECT_EQ(rig.markedRows(), std::vector<int>{1});

    rig.search.newSearch();
    // The preset is cut to kSearchTextMaxLength, 50 characters.
    EXPECT_EQ(rig.dialog.presets.back(), first50);
}

TEST(Search, ScrollingLeavesSelectionAndMarksAlone) {
    Rig rig(std::vector<Row>(10030, Row{"1", "Spindel"}));
    rig.table.selectRow(5);
    rig.document.setRowColour(7, kMarkingRed);
    const auto colours = rig.table.colours();

    // scrollToEnd asks for row max(10000, 10030) = 10030, and the fake shows the last 20 rows, so
    // the top row is 10010.
    rig.search.scrollToEnd();  // a log longer than 10000 rows reaches its end too
    EXPECT_EQ(rig.table.topRow, 10030 - 20);
    rig.search.scrollToTop();
    EXPECT_EQ(rig.table.topRow, 0);
    EXPECT_EQ(rig.table.selected, 5);
    EXPECT_EQ(rig.table.colours(), colours);
}

}  // namespace
}  // namespace karvelo
