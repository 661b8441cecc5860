// "als *.csv speichern" in the comparison window: the rows as the window shows them, into
// "Vergleich_<earlier>_<later>.csv" in a folder the user chooses, with the messages of the
// other saves.
#include "viewer/app/compare_view.hpp"
#include "viewer/app/loading.hpp"
#include "viewer/core/log_file_check.hpp"

namespace karvelo {
namespace {

std::string withoutExtension(std::string_view name) {
    return std::string(name.substr(0, name.size() >= 4 ? name.size() - 4 : 0));
}

}  // namespace

std::string comparisonFileName(const LogComparison& comparison) {
    return "Vergleich_" + withoutExtension(comparison.before.name) + "_" +
           withoutExtension(comparison.after.name) + ".csv";
}

void LogLoader::saveComparisonAsCsv(const CompareView& view) {
    std::string start = loaded_.folder;
    if (start.size() > 3 && (start.back() == '\\' || start.back() == '/')) start.pop_back();
    std::string folder = ctx_.dialogs.chooseFolder(kCompareCsvDialogTitle, start);
    if (folder.empty()) {
        saveAbort(kMsgNoSaveFolder);
        return;
    }
    if (folder.back() != '\\' && folder.back() != '/') folder += '\\';
    // The file system writes it all or nothing.
    if (!ctx_.files.writeFile(folder + comparisonFileName(view.comparison()), view.csv())) {
        saveAbort(kMsgNotCreated);
    }
}

}  // namespace karvelo
