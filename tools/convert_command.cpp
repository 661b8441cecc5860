#include "tools/convert_command.hpp"

#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/product.hpp"
#include "common/text.hpp"
#include "tools/background_writer.hpp"
#include "tools/read_ahead.hpp"
#include "viewer/core/alarm_log.hpp"
#include "viewer/core/alarm_statistics.hpp"
#include "viewer/core/converted_text.hpp"
#include "viewer/core/csv_export.hpp"
#include "viewer/core/log_comparison.hpp"
#include "viewer/core/log_file_check.hpp"

namespace karvelo {
namespace {

constexpr std::string_view kUsage =
    "Aufruf: karvelo-convert [-o ORDNER] [--csv] DATEI.com ...\n"
    "        karvelo-convert --stdout [--csv] DATEI.com\n"
    "        karvelo-convert --stats [--csv] DATEI.com\n"
    "        karvelo-convert --compare [--csv] [-o DATEI] VORHER.com NACHHER.com\n"
    "\n"
    "Wandelt Fehlerprotokolldateien (*.com) in umformatierte *.txt Dateien um.\n"
    "Jede DATEI.com wird als ORDNER + Dateiname ohne Endung + .txt gespeichert;\n"
    "ohne -o im Ordner der Quelldatei.\n"
    "Ein Aufruf \xFC"
    "berschreibt keine Datei, die er selbst geschrieben hat (Gro\xDF"
    "-/\n"
    "Kleinschreibung z\xE4"
    "hlt nicht): Liefern mehrere Steuerungen ihr Alarmlog.com, wird\n"
    "das zweite als Alarmlog_2.txt gespeichert, das dritte als Alarmlog_3.txt usw.;\n"
    "eine Meldung nennt beide Namen.\n"
    "\n"
    "  -o ORDNER   Zielordner der *.txt Dateien\n"
    "  --stdout    die umformatierte Datei auf die Standardausgabe schreiben\n"
    "  --csv       statt der *.txt Datei eine *.csv Datei f\xFC"
    "r Tabellenprogramme schreiben\n"
    "              (Trennzeichen \";\", Windows-1252, eine Zeile je Meldung, Spaltentitel\n"
    "              in der ersten Zeile)\n"
    "  --stats     die Statistik der Fehlermeldungen auf die Standardausgabe schreiben:\n"
    "              je Fehlernummer Anzahl, erstes und letztes Auftreten, Gesamtdauer\n"
    "              und l\xE4"
    "ngste Dauer (Gehen - Kommen) und der letzte Fehlertext;\n"
    "              mit --csv als CSV\n"
    "  --compare   zwei Protokolle vergleichen: je Fehlernummer die Anzahl vorher und\n"
    "              nachher, die Differenz, die Gesamtdauer vorher und nachher und der\n"
    "              letzte Fehlertext; \"vorher\" ist das Protokoll mit dem fr\xFC"
    "heren\n"
    "              ersten Kommen (ohne lesbare Zeiten das erstgenannte); mit --csv als\n"
    "              CSV, mit -o DATEI in diese Datei statt auf die Standardausgabe\n"
    "  --help      diese Hilfe\n"
    "  --version   Programmversion\n"
    "\n"
    "R\xFC"
    "ckgabewert: 0 alle Dateien umgewandelt, 1 mindestens eine Datei fehlerhaft,\n"
    "2 falscher Aufruf, 130 abgebrochen (Strg+C).\n";

// The same file for Windows: letters in any case, '/' or '\\' between the names.
std::string targetKey(std::string_view path) {
    std::string key = upperAnsi(path);
    for (char& c : key) {
        if (c == '/') c = '\\';
    }
    return key;
}

struct Options {
    std::optional<std::string> folder;  // with --compare: the file the table goes to
    bool toStdout = false;
    bool csv = false;
    bool stats = false;
    bool compare = false;
    std::vector<std::string_view> inputs;
};

// Parses the arguments; nothing when they are not a valid call (the reason is in `why`).
std::optional<Options> parseOptions(std::span<const std::string_view> args, std::string& why) {
    Options o;
    bool onlyFiles = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        if (onlyFiles || a.empty() || a[0] != '-' || a == "-") {
            o.inputs.push_back(a);
        } else if (a == "--") {
            onlyFiles = true;
        } else if (a == "-o") {
            if (i + 1 >= args.size()) {
                why = "-o ohne Ordner";
                return std::nullopt;
            }
            o.folder = std::string(args[++i]);
        } else if (a == "--stdout") {
            o.toStdout = true;
        } else if (a == "--csv") {
            o.csv = true;
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a == "--compare") {
            o.compare = true;
        } else {
            why = "unbekannte Option " + std::string(a);
            return std::nullopt;
        }
    }
    if (o.compare) {
        if (o.inputs.size() != 2 || o.toStdout || o.stats) {
            why = "--compare verlangt genau zwei Dateien (ohne --stdout und --stats)";
            return std::nullopt;
        }
        // The table would replace one of the logs it was made from.
        if (o.folder && (targetKey(*o.folder) == targetKey(o.inputs[0]) ||
                         targetKey(*o.folder) == targetKey(o.inputs[1]))) {
            why = "-o nennt eine der verglichenen Dateien";
            return std::nullopt;
        }
        return o;
    }
    if (o.inputs.empty()) {
        why = "keine Datei angegeben";
        return std::nullopt;
    }
    if (o.toStdout && (o.inputs.size() != 1 || o.folder)) {
        why = "--stdout verlangt genau eine Datei und kein -o";
        return std::nullopt;
    }
    if (o.stats && (o.inputs.size() != 1 || o.folder)) {
        why = "--stats verlangt genau eine Datei und kein -o";
        return std::nullopt;
    }
    return o;
}

std::string withSeparator(std::string folder) {
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') {
        folder += folder.find('\\') != std::string::npos ? '\\' : '/';
    }
    return folder;
}

// Bytes of the log read at a time.
constexpr std::size_t kReadChunk = 256 * 1024;
// Bytes of converted text handed to the writing thread at a time: large enough that the
// threads seldom wait for each other.
constexpr std::size_t kTextChunk = 1024 * 1024;

class Converter {
  public:
    Converter(FileSystem& files, Clock& clock, std::ostream& out, std::ostream& err,
              std::function<bool()> interrupted)
        : files_(files),
          clock_(clock),
          out_(out),
          err_(err),
          interrupted_(interrupted ? std::move(interrupted) : [] { return false; }) {}

    bool wasInterrupted() const { return stopped_; }

    // Converts one log; false (with a message naming the file) when it fails. Running out
    // of memory fails this file only.
    bool convert(std::string_view input, const Options& o) {
        try {
            return convertLog(input, o);
        } catch (const std::bad_alloc&) {
            return fail(input, kMsgOutOfMemory);
        }
    }

    // Compares two logs and writes the table to standard output or, all or nothing, to the
    // file of -o. Both logs are read before anything is written.
    bool compare(const Options& o) {
        try {
            std::optional<LogStatistics> stats[2];
            for (int i = 0; i < 2; ++i) {
                const auto reader = openLog(o.inputs[i]);
                if (reader) stats[i] = statisticsOf(o.inputs[i], *reader);
            }
            if (!stats[0] || !stats[1]) return false;
            const LogComparison comparison =
                compareLogs(*stats[0], *stats[1], o.inputs[0], o.inputs[1]);
            const std::string text =
                o.csv ? formatComparisonCsv(comparison) : formatComparisonTable(comparison, "\n");
            Output output(*this, o.inputs[0], o.folder.value_or(std::string()));
            if (!output.send(text)) return fail(output.written(), kMsgNotCreated);
            return output.finish();
        } catch (const std::bad_alloc&) {
            return fail(o.inputs[0], kMsgOutOfMemory);
        }
    }

  private:
    // Where a conversion goes: standard output (no target), or the target file. The file is
    // created with the first text sent, so that a log refused while it is read leaves
    // nothing behind; it replaces an older file only at the commit.
    class Output {
      public:
        Output(Converter& converter, std::string_view input, std::string target)
            : c_(converter), input_(input), target_(std::move(target)) {}

        bool send(std::string_view text) {
            if (target_.empty()) {
                c_.out_.write(text.data(), static_cast<std::streamsize>(text.size()));
                return c_.out_.good();
            }
            return open() && writer_->write(text);
        }
        // The same, but a file's writer may take the text's buffer (see BackgroundWriter).
        bool take(std::string& text) {
            if (target_.empty()) return send(text);
            return open() && writer_->take(text);
        }
        // The file a failed write is reported for.
        std::string_view written() const {
            return target_.empty() ? input_ : std::string_view(target_);
        }
        // Flushes standard output or commits the file; false, with a message, when that fails.
        bool finish() {
            if (target_.empty()) {
                c_.out_.flush();
                return c_.out_.good() || c_.fail(input_, kMsgNotCreated);
            }
            return (writer_ && writer_->commit()) || c_.fail(target_, kMsgNotCreated);
        }

      private:
        bool open() {
            if (!writer_) {
                // Temporary files of this target left by an earlier run that was killed go
                // first; they are of no use to anyone.
                removeStaleTemporaries(c_.files_, target_);
                writer_ = writeInBackground(c_.files_.createFile(target_));
            }
            return writer_ != nullptr;
        }

        Converter& c_;
        std::string_view input_;
        std::string target_;
        std::unique_ptr<BackgroundWriter> writer_;
    };

    // Opens a log after the checks of the viewer's load; nothing (with a message) when it
    // is no readable *.com file.
    std::unique_ptr<FileReader> openLog(std::string_view input) {
        if (!hasComExtension(input)) {
            fail(input, kMsgNotComFile);
            return nullptr;
        }
        // Asked first, so that a pipe or device named like a log is never opened.
        const auto info = files_.fileInfo(input);
        auto reader = info && info->regular ? files_.openForReading(input) : nullptr;
        if (!reader) fail(input, kMsgNotReadable);
        return reader;
    }

    bool convertLog(std::string_view input, const Options& o) {
        const auto reader = openLog(input);
        if (!reader) return false;
        if (o.stats) return writeStatistics(input, *reader, o);
        if (o.csv) return convertToCsv(input, o, *reader);

        Output output(*this, input, o.toStdout ? std::string() : claimTarget(input, o));
        ConvertedTextStream stream(
            input, clock_.localTime(), [&](std::string& text) { return output.take(text); },
            kTextChunk);
        // The log is read and its line ends found on a second thread, and the text is
        // written on a third (see Output), while this one converts.
        ReadAhead chunks(*reader, kReadChunk);
        for (;;) {
            if (interrupted_()) return stop(input);
            const auto chunk = chunks.next();
            if (!chunk) return fail(input, kMsgNotReadable);
            if (chunk->bytes.empty()) break;
            if (!stream.feed(chunk->bytes, chunk->ends)) {
                return fail(output.written(), kMsgNotCreated);
            }
            if (stream.refusal()) return fail(input, refusalText(stream.refusal()));
        }
        stream.endOfLog();
        if (stream.refusal()) return fail(input, refusalText(stream.refusal()));
        if (stream.lineCount() < kMinLogLines) return fail(input, kMsgTooFewLines);
        if (!stream.flush()) return fail(output.written(), kMsgNotCreated);
        return output.finish();
    }

    // The log's records as CSV, to a file or standard output. Like the text, a file is
    // created only once the log has shown it is long enough, and appears only when complete.
    bool convertToCsv(std::string_view input, const Options& o, FileReader& reader) {
        Output output(*this, input, o.toStdout ? std::string() : claimTarget(input, o, ".csv"));
        std::string held;
        appendAlarmCsvHeader(held);
        std::string come, go;
        RecordParser parser([&](const RecordParts& p) {
            joinDateTime(come, p.comeDate, p.comeTime);
            joinDateTime(go, p.goDate, p.goTime);
            const std::string number = std::to_string(p.number);
            appendAlarmCsvRecord(held, number, p.alarmNo, come, go, p.clear, p.text);
        });
        LineSplitter splitter(kMaxRecordBytes);
        const auto onLine = [&](std::string_view line) { parser.line(line); };
        std::vector<char> buffer(kReadChunk);
        for (;;) {
            if (interrupted_()) return stop(input);
            const auto n = reader.read(buffer);
            if (!n) return fail(input, kMsgNotReadable);
            if (*n == 0) break;
            splitter.feed(std::string_view(buffer.data(), *n), onLine);
            if (splitter.holdsOverlongLine()) {
                return fail(input,
                            refusalText({RecordRefusal::Kind::longLine, parser.lineCount() + 1}));
            }
            if (parser.refusal()) return fail(input, refusalText(parser.refusal()));
            if (held.size() >= kReadChunk && parser.lineCount() >= kMinLogLines) {
                if (!output.send(held)) return fail(output.written(), kMsgNotCreated);
                held.clear();
            }
        }
        splitter.finish(onLine);
        parser.finish();
        if (parser.refusal()) return fail(input, refusalText(parser.refusal()));
        if (parser.lineCount() < kMinLogLines) return fail(input, kMsgTooFewLines);
        if (!output.send(held)) return fail(output.written(), kMsgNotCreated);
        return output.finish();
    }

    // The statistics of an opened log, read record by record; nothing (with a message)
    // when the log cannot be read or is too short.
    std::optional<LogStatistics> statisticsOf(std::string_view input, FileReader& reader) {
        StatisticsBuilder statistics;
        RecordParser parser([&](const RecordParts& p) { statistics.add(p); });
        LineSplitter splitter(kMaxRecordBytes);
        const auto onLine = [&](std::string_view line) { parser.line(line); };
        std::vector<char> buffer(kReadChunk);
        for (;;) {
            if (interrupted_()) {
                stop(input);
                return std::nullopt;
            }
            const auto n = reader.read(buffer);
            if (!n) {
                fail(input, kMsgNotReadable);
                return std::nullopt;
            }
            if (*n == 0) break;
            splitter.feed(std::string_view(buffer.data(), *n), onLine);
            if (splitter.holdsOverlongLine()) {
                fail(input, refusalText({RecordRefusal::Kind::longLine, parser.lineCount() + 1}));
                return std::nullopt;
            }
            if (parser.refusal()) {
                fail(input, refusalText(parser.refusal()));
                return std::nullopt;
            }
        }
        splitter.finish(onLine);
        parser.finish();
        if (parser.refusal()) {
            fail(input, refusalText(parser.refusal()));
            return std::nullopt;
        }
        if (parser.lineCount() < kMinLogLines) {
            fail(input, kMsgTooFewLines);
            return std::nullopt;
        }
        return statistics.finish();
    }

    // The statistics of one log to standard output, as a text table or CSV.
    bool writeStatistics(std::string_view input, FileReader& reader, const Options& o) {
        const auto stats = statisticsOf(input, reader);
        if (!stats) return false;
        Output output(*this, input, std::string());
        const std::string text =
            o.csv ? formatStatisticsCsv(*stats) : formatStatisticsTable(*stats, "\n");
        if (!output.send(text)) return fail(output.written(), kMsgNotCreated);
        return output.finish();
    }

    // The target of `input`, never one written before in this run: every control names
    // its log the same, and the first conversion must not be lost. A name already taken
    // gets "_2", "_3", ... before the extension.
    std::string claimTarget(std::string_view input, const Options& o,
                            std::string_view extension = ".txt") {
        const std::string folder =
            o.folder ? withSeparator(*o.folder) : std::string(folderPart(input));
        const std::string textName = convertedTextName(folder, input);
        const std::string stem = textName.substr(0, textName.size() - 4);  // without ".txt"
        const std::string natural = stem + std::string(extension);
        std::string target = natural;
        for (int n = 2; claimed_.count(targetKey(target)); ++n) {
            target = stem + "_" + std::to_string(n) + std::string(extension);
        }
        claimed_.insert(targetKey(target));
        if (target != natural) {
            err_ << "karvelo-convert: " << input << ": " << natural
                 << " ist in diesem Aufruf schon vergeben, gespeichert als " << target << '\n';
        }
        return target;
    }

    bool fail(std::string_view file, std::string_view message) {
        err_ << "karvelo-convert: " << file << ": " << message << '\n';
        return false;
    }

    // An interrupt ends the conversion where it stands; the unfinished file's writer, gone
    // with the stack, removes its temporary file.
    bool stop(std::string_view input) {
        stopped_ = true;
        return fail(input, kMsgInterrupted);
    }

    FileSystem& files_;
    Clock& clock_;
    std::ostream& out_;
    std::ostream& err_;
    std::function<bool()> interrupted_;
    bool stopped_ = false;
    std::set<std::string> claimed_;  // target keys of this run
};

}  // namespace

int runConvert(std::span<const std::string_view> args, FileSystem& files, Clock& clock,
               std::ostream& out, std::ostream& err, std::function<bool()> interrupted) {
    for (const auto a : args) {
        if (a == "--") break;
        if (a == "--help" || a == "-h") {
            out << kUsage;
            return kExitOk;
        }
        if (a == "--version") {
            out << "karvelo-convert (Karvelo " << kVersionText << ", " << kReleaseDate << ")\n";
            return kExitOk;
        }
    }
    std::string why;
    const auto options = parseOptions(args, why);
    if (!options) {
        err << "karvelo-convert: " << why << "\n\n" << kUsage;
        return kExitUsage;
    }
    Converter converter(files, clock, out, err, std::move(interrupted));
    if (options->compare) {
        const bool compared = converter.compare(*options);
        if (converter.wasInterrupted()) return kExitInterrupted;
        return compared ? kExitOk : kExitSomeFailed;
    }
    bool allConverted = true;
    for (const auto input : options->inputs) {
        allConverted = converter.convert(input, *options) && allConverted;
        if (converter.wasInterrupted()) return kExitInterrupted;
    }
    return allConverted ? kExitOk : kExitSomeFailed;
}

}  // namespace karvelo
