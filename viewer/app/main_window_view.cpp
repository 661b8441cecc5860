/*
 * AlarmTable displays one AlarmDocument at a time and registers itself with it as the display, so
 * the document can call documentGone when it goes; showSelectedRow fills the window's detail line
 * from the selected row's cells.
 */
#include "viewer/app/main_window_view.hpp"

namespace karvelo {

AlarmTable::~AlarmTable() {
    // Unregisters so the document never calls back into a destroyed table.
    if (document_) document_->setDisplay(nullptr);
}

void AlarmTable::show(AlarmDocument& document) {
    if (document_) document_->setDisplay(nullptr);
    document_ = &document;
    document.setDisplay(this);
    rowsChanged();
}

const AlarmDocument& AlarmTable::document() const {
    static const AlarmDocument kNone;
    return document_ ? *document_ : kNone;
}

void AlarmTable::documentGone() {
    document_ = nullptr;
    rowsChanged();
}

void showSelectedRow(MainWindowView& window) {
    AlarmTable& table = window.alarmTable();
    const AlarmDocument& document = table.document();
    const int row = table.selectedRow();
    // The alarm text is cut to kDetailTextLimit bytes; a 5 MB text reaches setDetail as 1024
    // bytes.
    window.setDetail(document.cell(row, 1), document.cell(row, 2),
                     document.cell(row, 6).substr(0, kDetailTextLimit));
}

}  // namespace karvelo
