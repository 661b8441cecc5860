#pragma once
// What an installation run changed, kept so that a run that cannot finish puts the machine
// back as it found it: files and links it wrote or removed get their older bytes back (or
// go again), folders and registry keys it made are removed, registry values it wrote get
// their older value back (or go again).
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/file_system.hpp"
#include "common/registry_helper.hpp"

namespace karvelo::setup {

class InstallJournal {
  public:
    // `note` hears one line for each thing put back, for the run's log.
    using Note = std::function<void(std::string_view)>;

    InstallJournal(FileSystem& files, RegistryHelper& registry)
        : files_(files), registry_(registry) {}

    // A folder this run made (it is removed on undo when it is empty again).
    void createdFolder(std::string_view path);
    // Called before a file is written or deleted: keeps its bytes, or that there was none.
    // The first call for a path counts.
    void beforeFile(std::string_view path);
    // Called before a folder of links is removed with everything in it: keeps its files.
    void beforeFolderTree(std::string_view folder);
    // Called before a key is created: keeps whether it existed.
    void beforeKey(RootKey root, std::string_view key);
    // Called before a value is written or deleted: keeps its text or number, or its absence.
    void beforeValue(RootKey root, std::string_view key, std::string_view name);

    // Puts everything back, newest change first. True when every step worked.
    bool undo(const Note& note = {});
    bool empty() const { return entries_.empty(); }

  private:
    struct Entry {
        enum class Kind { Folder, File, FolderTree, Key, Value } kind = Kind::File;
        std::string path;  // file or folder; the key for keys and values
        RootKey root = 0;
        std::string name;                                       // value name
        std::optional<std::string> bytes;                       // older file bytes or text value
        std::optional<std::int32_t> number;                     // older number value
        std::vector<std::pair<std::string, std::string>> tree;  // file name, bytes
        bool existed = false;
    };
    static Entry entry(Entry::Kind kind, std::string path, RootKey root = 0, std::string name = {});
    bool undo(const Entry& e);
    bool seen(Entry::Kind kind, RootKey root, std::string_view path, std::string_view name) const;

    FileSystem& files_;
    RegistryHelper& registry_;
    std::vector<Entry> entries_;
};

}  // namespace karvelo::setup
