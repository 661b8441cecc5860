/*
 * Records the state of each file, folder, registry key and value before an installation step
 * changes it, and restores that state on undo. Each before* call and createdFolder appends one
 * Entry. The before* calls skip anything already recorded, so the state kept is the one before the
 * run's first change. undo walks the entries from newest to oldest, restores each one, reports it
 * to the note and then clears the journal.
 */
#include "setup/install_journal.hpp"

#include "common/text.hpp"

namespace karvelo::setup {
namespace {

std::string folderPath(std::string_view folder) {
    std::string out(folder);
    // A trailing backslash is added, so "C:\A" and "C:\A\" are kept as the same folder; an empty
    // path stays empty.
    if (!out.empty() && out.back() != '\\') out += '\\';
    return out;
}

}  // namespace

InstallJournal::Entry InstallJournal::entry(Entry::Kind kind, std::string path, RootKey root,
                                            std::string name) {
    Entry e;
    e.kind = kind;
    e.path = std::move(path);
    e.root = root;
    e.name = std::move(name);
    return e;
}

bool InstallJournal::seen(Entry::Kind kind, RootKey root, std::string_view path,
                          std::string_view name) const {
    // Paths and names are compared in upper case. A second call for the same thing spelled in
    // another case is therefore ignored, and the earlier state is kept.
    const std::string p = upperAnsi(path), n = upperAnsi(name);
    for (const Entry& e : entries_) {
        if (e.kind == kind && e.root == root && upperAnsi(e.path) == p && upperAnsi(e.name) == n)
            return true;
    }
    return false;
}

void InstallJournal::createdFolder(std::string_view path) {
    entries_.push_back(entry(Entry::Kind::Folder, folderPath(path)));
}

void InstallJournal::beforeFile(std::string_view path) {
    if (seen(Entry::Kind::File, 0, path, {})) return;
    Entry e = entry(Entry::Kind::File, std::string(path));
    // An absent file keeps no bytes and existed stays false, so undo just deletes the file the run
    // wrote. A present file whose read fails keeps existed true with no bytes; undo leaves that
    // file alone and reports a failure.
    e.bytes = files_.fileExists(path) ? files_.readFile(path) : std::nullopt;
    e.existed = files_.fileExists(path);
    entries_.push_back(std::move(e));
}

void InstallJournal::beforeFolderTree(std::string_view folder) {
    const std::string path = folderPath(folder);
    // A missing folder has nothing to restore and is not recorded. Files that cannot be read are
    // left out of the tree.
    if (!files_.folderExists(path) || seen(Entry::Kind::FolderTree, 0, path, {})) return;
    Entry e = entry(Entry::Kind::FolderTree, path);
    for (const std::string& name : files_.filesIn(path)) {
        if (auto bytes = files_.readFile(path + name)) e.tree.emplace_back(name, std::move(*bytes));
    }
    entries_.push_back(std::move(e));
}

void InstallJournal::beforeKey(RootKey root, std::string_view key) {
    if (seen(Entry::Kind::Key, root, key, {})) return;
    Entry e = entry(Entry::Kind::Key, std::string(key), root);
    e.existed = registry_.RegistryKeyExists(root, key) == 1;
    // The query's error is fetched and its result ignored: a missing key is an answer, not a
    // failure.
    registry_.HelperLastError();
    entries_.push_back(std::move(e));
}

void InstallJournal::beforeValue(RootKey root, std::string_view key, std::string_view name) {
    if (seen(Entry::Kind::Value, root, key, name)) return;
    Entry e = entry(Entry::Kind::Value, std::string(key), root, std::string(name));
    std::string text = registry_.RegistryReadText(root, key, name);
    // The value is read as text first. Only when that fails and the value has a name is it read as
    // a number. When both reads fail, nothing is kept, and undo deletes the value.
    if (registry_.HelperLastError().empty()) {
        e.bytes = std::move(text);
    } else if (!name.empty()) {
        const std::int32_t number = registry_.RegistryReadNumber(root, key, name);
        if (registry_.HelperLastError().empty()) e.number = number;
    }
    entries_.push_back(std::move(e));
}

bool InstallJournal::undo(const Entry& e) {
    switch (e.kind) {
        case Entry::Kind::Folder:
            // The folder counts as done when it was removed or is already gone.
            return files_.removeFolder(e.path) || !files_.folderExists(e.path);
        case Entry::Kind::File:
            // Bytes that could not be read cannot be put back: the file stays as it is.
            if (e.existed && !e.bytes) return false;
            // The newer file goes first, so that its space is free for the older bytes.
            if (files_.fileExists(e.path) && !files_.deleteFile(e.path)) return false;
            // A file that was absent has no bytes, so deleting it is the whole undo.
            return !e.bytes || files_.writeFile(e.path, *e.bytes);
        case Entry::Kind::FolderTree: {
            // Each write is called before the &&, so the remaining files are still written after
            // one fails; ok still ends false.
            bool ok = files_.folderExists(e.path) || files_.createFolder(e.path);
            for (const auto& [name, bytes] : e.tree)
                ok = files_.writeFile(e.path + name, bytes) && ok;
            return ok;
        }
        case Entry::Kind::Key:
            // Only a key that was absent before and exists now is deleted; any other key is left
            // as it is.
            if (e.existed || registry_.RegistryKeyExists(e.root, e.path) != 1) {
                registry_.HelperLastError();
                return true;
            }
            return registry_.RegistryDeleteKey(e.root, e.path) == 1;
        case Entry::Kind::Value:
            if (registry_.RegistryKeyExists(e.root, e.path) != 1) {
                // The key went with an undone key; an older value cannot have lived there.
                registry_.HelperLastError();
                return !e.bytes && !e.number;
            }
            if (e.bytes) return registry_.RegistryWriteText(e.root, e.path, e.name, *e.bytes) == 1;
            if (e.number)
                return registry_.RegistryWriteNumber(e.root, e.path, e.name, *e.number) == 1;
            registry_.RegistryDeleteValue(e.root, e.path,
                                          e.name);  // fails when it was never written
            registry_.HelperLastError();
            return true;
    }
    return false;
}

bool InstallJournal::undo(const Note& note) {
    bool all = true;
    // Newest first, so a value is put back or deleted before the key it lives in is removed. ok is
    // computed before the &&, so every entry is undone even after a failure.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        const bool ok = undo(*it);
        all = all && ok;
        if (note) {
            // A value is named by its key path followed by its name, or "(Standard)" for the
            // unnamed default value.
            const std::string what = it->kind == Entry::Kind::Value
                                         ? it->path + (it->name.empty() ? "(Standard)" : it->name)
                                         : it->path;
            note("Zurückgenommen: " + what + (ok ? " - OK" : " - FEHLER"));
        }
    }
    // The entries are cleared even after failures, so empty() is true and a second undo does
    // nothing.
    entries_.clear();
    return all;
}

}  // namespace karvelo::setup
