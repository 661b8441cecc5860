/*
 * Wraps the common open, save and folder dialogs, all owned by one window handle. Opening and
 * saving share one set-up: the caller's "description|pattern" filter is turned into the
 * NUL-separated list the dialogs expect, and the title, start folder, default extension and path
 * buffer are gathered in one struct that has to outlive the dialog call. The save dialog also
 * starts with a suggested file name and takes its default extension from the first pattern. The
 * folder dialog starts in the given folder through a callback and runs between CoInitialize and
 * CoUninitialize. Every method returns an empty string when the user cancels.
 */
#include "viewer/app/win32/file_dialogs_win32.hpp"

#include <commdlg.h>
#include <shlobj.h>

#include <algorithm>
#include <string>

namespace karvelo {
namespace {

// "description|pattern|..." becomes the NUL-separated list the dialogs expect.
std::string filterList(std::string_view filter) {
    // Copies first, since the view may not be changed; each '|' becomes a NUL in place, so
    // "CSV|*.csv" turns into "CSV\0*.csv".
    std::string filters(filter);
    for (char& c : filters) {
        if (c == '|') c = '\0';
    }
    // The list has to end in two NULs; with the appended pair, "CSV\0*.csv" becomes
    // "CSV\0*.csv\0\0", so the last pattern is still ended even when the filter has no trailing
    // '|'.
    filters.append(2, '\0');
    return filters;
}

int CALLBACK preselect(HWND dialog, UINT message, LPARAM, LPARAM data) {
    // The dialog calls this once it is ready; data is the start folder's text and TRUE says it is
    // a path, not an item list. A zero data, as for an empty start folder, leaves the dialog's own
    // choice.
    if (message == BFFM_INITIALIZED && data) SendMessageA(dialog, BFFM_SETSELECTIONA, TRUE, data);
    return 0;
}

// The texts one open or save dialog refers to, kept alive while it runs.
struct FileDialogTexts {
    std::string filters, title, folder, extension;
    // One byte more than MAX_PATH and zeroed, so a name copied in without a terminator still ends
    // in NUL, and the dialog starts with an empty name field.
    char path[MAX_PATH + 1] = {};
};

// The dialog's set-up shared by opening and saving: owner, filters, start folder, title.
OPENFILENAMEA fileDialogSetUp(HWND owner, FileDialogTexts& texts) {
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = texts.filters.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = texts.path;
    ofn.nMaxFile = sizeof texts.path;
    // An empty folder gives nullptr, which leaves the start folder to the dialog.
    ofn.lpstrInitialDir = texts.folder.empty() ? nullptr : texts.folder.c_str();
    ofn.lpstrTitle = texts.title.c_str();
    ofn.lpstrDefExt = texts.extension.empty() ? nullptr : texts.extension.c_str();
    // OFN_NOCHANGEDIR keeps the process's current folder where it was, so relative paths elsewhere
    // still resolve as before.
    ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
    return ofn;
}

}  // namespace

std::string Win32FileDialogs::openFile(std::string_view title, std::string_view filter,
                                       std::string_view startFolder) {
    FileDialogTexts texts{filterList(filter), std::string(title), std::string(startFolder), {}};
    OPENFILENAMEA ofn = fileDialogSetUp(owner_, texts);
    // GetOpenFileNameA returns zero on cancel as well as on error; both give an empty string.
    return GetOpenFileNameA(&ofn) ? std::string(texts.path) : std::string();
}

std::string Win32FileDialogs::saveFile(std::string_view title, std::string_view filter,
                                       std::string_view startFolder, std::string_view fileName) {
    // The extension of the first pattern ("*.csv" gives "csv") for a name typed without one.
    const std::size_t dot = filter.find("*.");
    FileDialogTexts texts{
        filterList(filter), std::string(title), std::string(startFolder),
        std::string(dot == std::string_view::npos
                        ? std::string_view()
                        : filter.substr(dot + 2, filter.find('|', dot) - dot - 2))};
    // At most MAX_PATH characters, copied without a terminator; the zeroed extra byte of the
    // buffer ends the text.
    fileName.copy(texts.path, std::min<std::size_t>(fileName.size(), MAX_PATH));
    OPENFILENAMEA ofn = fileDialogSetUp(owner_, texts);
    return GetSaveFileNameA(&ofn) ? std::string(texts.path) : std::string();
}

std::string Win32FileDialogs::chooseFolder(std::string_view title, std::string_view startFolder) {
    // S_FALSE (COM already started on this thread) counts as success too and must be balanced,
    // which the SUCCEEDED check at the end does.
    const HRESULT com = CoInitialize(nullptr);
    const std::string titleText(title);
    const std::string folder(startFolder);
    BROWSEINFOA info{};
    info.hwndOwner = owner_;
    info.lpszTitle = titleText.c_str();
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    info.lpfn = preselect;
    // Zero when there is no start folder, so preselect sends nothing.
    info.lParam = folder.empty() ? 0 : reinterpret_cast<LPARAM>(folder.c_str());
    std::string chosen;
    // SHBrowseForFolderA returns nullptr on cancel, so chosen stays empty.
    if (PIDLIST_ABSOLUTE list = SHBrowseForFolderA(&info)) {
        char path[MAX_PATH + 1] = {};
        // Fails for items that have no file-system path; chosen then stays empty.
        if (SHGetPathFromIDListA(list, path)) chosen = path;
        CoTaskMemFree(list);
    }
    if (SUCCEEDED(com)) CoUninitialize();
    // A chosen folder always ends in a backslash, so a file name can be appended directly; "C:"
    // becomes "C:\", while "C:\" stays as it is. Cancel still gives "".
    if (!chosen.empty() && chosen.back() != '\\') chosen += '\\';
    return chosen;
}

}  // namespace karvelo
