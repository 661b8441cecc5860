/*
 * Shows a modal window with a folder tree that is filled lazily. The selected node's path goes
 * through selectPath to give the drive, folder and own-folder texts and the OK state. FolderTree
 * stores each node's full path in paths_ and keeps its index in the node's lParam. A child with
 * lParam kPlaceholder marks a folder not yet read, so the folder shows a "+" and is read when
 * first expanded. choose creates the controls, builds the tree, selects the start folder and runs
 * a modal loop until the outcome leaves Open; only Accepted with OK enabled yields a PathChoice.
 */
#include "setup/win32/path_window_win32.hpp"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/text.hpp"
#include "common/win32/controls.hpp"
#include "common/win32/modal_loop.hpp"
#include "common/win32/system_libraries.hpp"
#include "common/win32/window.hpp"
#include "common/win32/window_helpers.hpp"
#include "setup/modes.hpp"
#include "setup/win32/setup_windows_kit_win32.hpp"

namespace karvelo::setup {
namespace {

// Icon 1 is the program's own icon, shown in the system menu's place.
const win32::WindowClass kPathClass{"KarveloSetupPath", 0, true, 1};
// A captioned popup; its close command is removed later, so it is left only through its buttons
// and keys.
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
// The lParam of the placeholder child that gives an unread folder its "+" button.
constexpr LPARAM kPlaceholder = -1;

// The tree of drives and folders. Folders are read when their node is first opened.
class FolderTree {
  public:
    // The system's small icon list, fetched through a drive path, supplies every node's image.
    // Each drive from GetLogicalDriveStringsA becomes a root node with its own text as both name
    // and path.
    explicit FolderTree(HWND tree) : tree_(tree) {
        SHFILEINFOA info{};
        const auto images = reinterpret_cast<HIMAGELIST>(
            SHGetFileInfoA("C:\\", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
        if (images)
            SendMessageA(tree_, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images));
        char drives[512] = {};
        // The drive list is a run of null-terminated strings ending in an empty one. Passing one
        // byte less than the buffer keeps a final zero, and a length of 0 adds no drives.
        const DWORD length = GetLogicalDriveStringsA(sizeof drives - 1, drives);
        for (const char* drive = drives; length && *drive; drive += std::strlen(drive) + 1) {
            add(TVI_ROOT, drive, drive);
        }
    }

    // The full path of a node, ending in "\"; empty for none.
    const std::string& pathOf(HTREEITEM item) const {
        // A static empty string lets a missing node still be returned by reference.
        static const std::string none;
        const LPARAM index = paramOf(item);
        // The placeholder's -1 and any index outside paths_ both give the empty path.
        return index >= 0 && static_cast<std::size_t>(index) < paths_.size() ? paths_[index] : none;
    }

    // Reads the folders below `item` the first time it is opened.
    void expanding(HTREEITEM item) {
        const HTREEITEM first = child(item);
        // Only a folder whose first child is still the placeholder is read. Later expansions find
        // real children or none, and return.
        if (!first || paramOf(first) != kPlaceholder) return;
        // The placeholder is removed before the real children are added, so it never sits among
        // them.
        SendMessageA(tree_, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(first));
        const std::string parent = pathOf(item);
        std::vector<std::string> names;
        WIN32_FIND_DATAA found{};
        // The parent path ends in a backslash, so the pattern becomes for example C:\Programme\*.
        const HANDLE search = FindFirstFileA((parent + "*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                const std::string name = found.cFileName;
                // Only folders that are both hidden and system are skipped; a folder with just one
                // of these attributes is listed.
                const DWORD hidden = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
                if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                    (found.dwFileAttributes & hidden) != hidden && name != "." && name != "..") {
                    names.push_back(name);
                }
            } while (FindNextFileA(search, &found));
            FindClose(search);
        }
        // Names are sorted by their upper-case form, so the order ignores case.
        std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
            return upperAnsi(a) < upperAnsi(b);
        });
        // Each child is added with its own placeholder and a path ending in a backslash.
        for (const std::string& name : names) add(item, name, parent + name + "\\");
        // A folder without subfolders loses its "+" when its child count is set to 0.
        if (names.empty()) {
            TVITEMA none{};
            none.mask = TVIF_CHILDREN;
            none.hItem = item;
            none.cChildren = 0;
            SendMessageA(tree_, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&none));
        }
    }

    // Opens the tree down to `folder` as far as it exists and selects the deepest node found.
    void select(std::string_view folder) {
        // Both the wanted path and each node path are compared in upper case.
        const std::string wanted = upperAnsi(folder);
        HTREEITEM found = nullptr;
        for (HTREEITEM item = child(TVI_ROOT); item;) {
            std::string path = upperAnsi(pathOf(item));
            if (wanted.rfind(path, 0) == 0) {
                found = item;
                // A node whose path is as long as wanted is the folder itself, so the walk ends
                // there.
                if (path.size() >= wanted.size()) break;
                // The folders are read directly before TVM_EXPAND, so the children to descend into
                // exist at once.
                expanding(item);
                SendMessageA(tree_, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
                item = child(item);
            } else {
                // A node that does not match passes on to its next sibling; running out of
                // siblings ends the walk with the deepest match so far.
                item = reinterpret_cast<HTREEITEM>(SendMessageA(tree_, TVM_GETNEXTITEM, TVGN_NEXT,
                                                                reinterpret_cast<LPARAM>(item)));
            }
        }
        // When not even a drive matches, nothing is selected.
        if (!found) return;
        // Selecting notifies the window, which updates the path texts through show.
        SendMessageA(tree_, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(found));
        SendMessageA(tree_, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(found));
    }

  private:
    HTREEITEM child(HTREEITEM item) const {
        return reinterpret_cast<HTREEITEM>(
            SendMessageA(tree_, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item)));
    }
    // A null item or a failed query gives kPlaceholder, and so the empty path in pathOf.
    LPARAM paramOf(HTREEITEM item) const {
        TVITEMA data{};
        data.mask = TVIF_PARAM;
        data.hItem = item;
        if (!item || !SendMessageA(tree_, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&data)))
            return kPlaceholder;
        return data.lParam;
    }
    void add(HTREEITEM parent, const std::string& name, const std::string& path) {
        SHFILEINFOA info{};
        SHGetFileInfoA(path.c_str(), 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
        TVINSERTSTRUCTA insert{};
        insert.hParent = parent;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
        insert.item.pszText = const_cast<char*>(name.c_str());
        insert.item.iImage = insert.item.iSelectedImage = info.iIcon;
        // The node's lParam is the index its path gets in paths_. paths_ only grows, so earlier
        // indexes stay valid.
        insert.item.lParam = static_cast<LPARAM>(paths_.size());
        paths_.push_back(path);
        const auto item = reinterpret_cast<HTREEITEM>(
            SendMessageA(tree_, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
        // If the insert fails, the path stays stored but no placeholder is added.
        if (!item) return;
        // The empty placeholder child makes the tree draw a "+" before the folder has been read.
        TVINSERTSTRUCTA placeholder{};
        placeholder.hParent = item;
        placeholder.hInsertAfter = TVI_LAST;
        placeholder.item.mask = TVIF_PARAM;
        placeholder.item.lParam = kPlaceholder;
        SendMessageA(tree_, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&placeholder));
    }

    HWND tree_;
    std::vector<std::string> paths_;
};

}  // namespace

std::optional<PathChoice> Win32PathWindow::choose(int mode, std::string_view startFolder) {
    initCommonControls(ICC_TREEVIEW_CLASSES);

    enum class Outcome { Open, Accepted, Cancelled };
    Outcome outcome = Outcome::Open;
    win32::Window window;
    // The tree is built only after the controls exist; until then WM_NOTIFY ignores messages from
    // the tree.
    std::optional<FolderTree> tree;
    PathSelection selection;

    const auto item = [&](int id) { return GetDlgItem(window.handle(), id); };
    // Every selection change passes through here, so the texts and the OK button follow the
    // selected path.
    const auto show = [&](const std::string& path) {
        selection = selectPath(path);
        SetWindowTextA(item(kIdDrive), selection.drive.c_str());
        SetWindowTextA(item(kIdFolder), selection.folder.c_str());
        SetWindowTextA(item(kIdOwnFolder), selection.ownFolder.c_str());
        EnableWindow(item(kIdOk), selection.okEnabled);
    };
    window.on(WM_NOTIFY, [&](WPARAM, LPARAM lParam) -> win32::Answer {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (!tree || header->idFrom != kIdTree) return std::nullopt;
        const auto* change = reinterpret_cast<const NMTREEVIEWA*>(lParam);
        switch (header->code) {
            // Both the ANSI and the wide notification codes are handled, as either may arrive.
            case TVN_ITEMEXPANDINGA:
            case TVN_ITEMEXPANDINGW:
                if (change->action & TVE_EXPAND) tree->expanding(change->itemNew.hItem);
                // FALSE lets the expansion go ahead once the folders are read.
                return FALSE;
            case TVN_SELCHANGEDA:
            case TVN_SELCHANGEDW:
                show(tree->pathOf(change->itemNew.hItem));
                return 0;
        }
        return std::nullopt;
    });
    window.on(WM_COMMAND, [&](WPARAM wParam, LPARAM) -> win32::Answer {
        if (HIWORD(wParam) != BN_CLICKED) return std::nullopt;
        // IDOK counts as OK too, but only while the OK button is enabled.
        if ((LOWORD(wParam) == kIdOk || LOWORD(wParam) == IDOK) && IsWindowEnabled(item(kIdOk)))
            outcome = Outcome::Accepted;
        if (LOWORD(wParam) == kIdCancel || LOWORD(wParam) == IDCANCEL) outcome = Outcome::Cancelled;
        return 0;
    });
    window.on(WM_CLOSE, [&](WPARAM, LPARAM) -> win32::Answer {
        outcome = Outcome::Cancelled;
        return 0;
    });
    if (!window.create(kPathClass, win32::centredWindow("Installationspfad auswählen ...", kStyle,
                                                        kSetupWindowExStyle, 480, 360, owner_))) {
        return std::nullopt;
    }
    const HWND hwnd = window.handle();
    const PathBoxes boxes = pathBoxes(mode);
    constexpr DWORD kText = WS_VISIBLE | SS_LEFT | SS_NOPREFIX;
    constexpr DWORD kBox = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
    // OK starts disabled; show enables it once the selected path allows it.
    const win32::ControlDef controls[] = {
        {WC_TREEVIEWA, "", kIdTree, 10, 10, 460, 200,
         WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
             TVS_SHOWSELALWAYS,
         font_, std::nullopt, std::nullopt, WS_EX_CLIENTEDGE},
        {"STATIC", "Laufwerk", -1, 10, 220, 80, 14, kText, font_},
        {"STATIC", "", kIdDrive, 100, 220, 370, 14, kText, font_},
        {"STATIC", "Ordner", -1, 10, 240, 80, 14, kText, font_},
        {"STATIC", "", kIdFolder, 100, 240, 370, 14, kText | SS_PATHELLIPSIS, font_},
        {"STATIC", "eigener Ordner", -1, 10, 260, 80, 14, kText, font_},
        {"STATIC", "", kIdOwnFolder, 100, 260, 370, 14, kText, font_},
        {"BUTTON", "Desktop Link erstellen", kIdDesktopBox, 10, 280, 200, 14,
         kBox | (boxes.desktopEnabled ? 0 : WS_DISABLED), font_},
        {"BUTTON", "Dateityp anmelden", kIdFileTypeBox, 10, 300, 200, 14,
         kBox | (boxes.fileTypeEnabled ? 0 : WS_DISABLED), font_},
        {"BUTTON", "OK", kIdOk, 10, 330, 120, 24,
         WS_VISIBLE | WS_TABSTOP | WS_DISABLED | BS_DEFPUSHBUTTON, font_},
        {"BUTTON", "Abbrechen", kIdCancel, 350, 330, 120, 24,
         WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, font_},
    };
    if (!win32::createControls(hwnd, controls)) return std::nullopt;
    SendMessageA(item(kIdDesktopBox), BM_SETCHECK,
                 boxes.desktopTicked ? BST_CHECKED : BST_UNCHECKED, 0);
    SendMessageA(item(kIdFileTypeBox), BM_SETCHECK,
                 boxes.fileTypeTicked ? BST_CHECKED : BST_UNCHECKED, 0);

    // Left only through its buttons and keys: no close command, and it cannot be moved.
    DeleteMenu(GetSystemMenu(hwnd, FALSE), SC_CLOSE, MF_BYCOMMAND);
    win32::removeMoveCommand(hwnd);

    tree.emplace(item(kIdTree));
    // Selecting the start folder fills the texts and the OK state before the window is shown.
    tree->select(startFolder);

    ShowWindow(hwnd, SW_SHOW);
    SetForegroundWindow(hwnd);
    SetFocus(item(kIdTree));
    if (onShown) onShown(hwnd);

    win32::ModalHooks loop;
    loop.before = [&](MSG& msg) {
        // Messages for other windows pass on untouched.
        if (msg.hwnd != hwnd && !IsChild(hwnd, msg.hwnd)) return false;
        if (win32::isCancelKey(msg)) {
            outcome = Outcome::Cancelled;
            return true;
        }
        // IsDialogMessageA provides Tab moves between the controls and keyboard use of the
        // buttons.
        return IsDialogMessageA(hwnd, &msg) != FALSE;
    };
    win32::runModalLoop(
        hwnd, [&] { return outcome != Outcome::Open; }, loop);

    std::optional<PathChoice> choice;
    // Accepted gives a choice only while the selection still allows OK.
    if (outcome == Outcome::Accepted && selection.okEnabled) {
        // The boxes are read while the window still exists.
        choice = PathChoice{installPathOf(selection),
                            SendMessageA(item(kIdDesktopBox), BM_GETCHECK, 0, 0) == BST_CHECKED,
                            SendMessageA(item(kIdFileTypeBox), BM_GETCHECK, 0, 0) == BST_CHECKED};
    }
    // The tree object is released before the window that holds its control.
    tree.reset();
    window.destroy();
    return choice;
}

}  // namespace karvelo::setup
