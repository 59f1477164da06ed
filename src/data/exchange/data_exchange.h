#pragma once
// The data page's file formats as pure functions: the exchange backup (written and read), the transactions
// CSV export, and the import of another app's transactions CSV with its tokeniser, day and amount readers.
// They touch no page and no store, so the page runs them on a worker thread and tests call them directly.

#include "core/utils/clock.h"
#include "data/models/lookups.h"
#include "data/store/data_set.h"
#include "data/store/record_change.h"
#include "data/store/record_key.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <atomic>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace elmaro {

// A file the import cannot read; its text is shown after "Failed: ".
class ExchangeFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Raised by a long pass when its cancel flag is set.
struct ExchangeCancelled {};

// What a long pass is told and tells: the flag it checks, and its share done from 0 to 1.
struct ExchangeProgress {
    const std::atomic<bool>* cancel = nullptr;
    std::function<void(double)> report;
    void check() const {
        if (cancel && cancel->load(std::memory_order_relaxed)) throw ExchangeCancelled{};
    }
    void at(double share) const {
        check();
        if (report) report(share);
    }
};

// A file's bytes as text: UTF-16 (either order) after its byte-order mark, else UTF-8, with every malformed
// sequence read as U+FFFD. A CSV whose bytes hold no UTF-8 sequence of several bytes at all, and some byte
// that UTF-8 cannot start with, is Windows-1252 instead. The first byte-order mark is gone from the text.
enum class TextFile { Backup, Csv };
struct DecodedText {
    QString text;
    bool windows1252 = false;
    bool malformed = false; // some bytes became U+FFFD
    bool utf16 = false;
};

// What the exchange reader gives: records to save, records to delete, and what the file says of the
// account it was made in (empty where it says nothing).
struct ExchangeContent {
    std::vector<RecordChange> saves;
    std::vector<RecordKey> deletes;
    QString baseCurrency;
    QString settingsSyncId; // the backup's own settings record, before this account's id replaced it
    QString userOid, userName;
    int rounded = 0; // amounts with more than two decimals, kept to the cent when saved
};

// Who a backup is made for, as the file records it.
struct BackupUser {
    QString oid, name;
};

// Why CSV rows are left out, in the order the import tells them.
enum class CsvSkip { NoAmount, ZeroAmount, TooLarge, NoDate, OutOfRange };
inline constexpr int csvSkipReasons = 5;

// The rows skipped for one reason: how many, and the lines of the first few.
struct CsvSkipped {
    int count = 0;
    QList<int> lines;
};

// What the CSV import gives: records to save, rows skipped by reason, how the days written D/M/Y were read,
// and the first and last day imported (and as the other order would read them, when both could be right).
struct CsvImport {
    static constexpr int linesKept = 5;
    std::vector<RecordChange> saves;
    int skipped = 0;
    int outOfRange = 0; // among the skipped
    std::array<CsvSkipped, csvSkipReasons> skips;
    int rounded = 0;        // amounts with more than two decimals, kept to the cent
    bool ownExport = false; // the file is this program's own transactions export
    int matched = 0;        // rows of an own export that are transactions on this device already
    int matchedUpdated = 0; // among them, those whose "Excluded" differs and are saved again
    bool monthFirst = false;
    bool slashDays = false;   // some days were written D/M/Y or M/D/Y
    bool eitherOrder = false; // and every one of them reads as a day either way
    QDate firstDay, lastDay;
    QDate otherFirstDay, otherLastDay; // as the other order reads them, when eitherOrder
    void skip(CsvSkip why, int line);
};

// An export's UTF-8 bytes and the number of records they hold.
struct ExportedFile {
    QByteArray bytes;
    int count = 0;
};

class DataExchange {
public:
    static inline const QString exchangeTag = QStringLiteral("kivora-exchange");
    static inline const QString notExchangeMessage =
        QStringLiteral("This is not an Elmaro Vendimo export (kivora-exchange JSON).");
    static inline const QString csvColumnsMessage = QStringLiteral("Expected a CSV with Amount and Date columns.");
    static inline const QString csvHeader =
        QStringLiteral("Date,Amount,Currency,Category,Parent category,Wallet,Note,Event,Person,Excluded,Code");

    static DecodedText decodeText(const QByteArray& bytes, TextFile file = TextFile::Csv);

    // Writes the file as a whole or not at all, readable by its owner only: a failure of any byte (a full
    // disk, a size limit) raises the system's reason and leaves an earlier file at that path as it was.
    static void writeFile(const QString& path, const QByteArray& bytes, const ExchangeProgress& progress = {});

    // The stamp of the exported files' names: 2025-03-07_1405.
    static QString stamp(const QDateTime& local);
    static QString backupFileName(const QDateTime& local);
    static QString csvFileName(const QDateTime& local);

    // The exchange backup of the ticked kinds.
    static ExportedFile exchangeJson(const DataSet& set, const Lookups& lookups, const QDateTime& exportedAt,
                                     const QSet<QString>& kinds, const ExchangeProgress& progress = {},
                                     const BackupUser& user = {});
    // Reads a backup: every item checked before anything is returned. `settingsSyncId` is this account's
    // settings record id (empty when none).
    static ExchangeContent _fromExchange(const QString& text, const QString& settingsSyncId,
                                         const ExchangeProgress& progress = {});
    static ExchangeContent _fromExchange(const QByteArray& utf8, const QString& settingsSyncId,
                                         const ExchangeProgress& progress = {});

    // Every live transaction as one line of the CSV, newest first.
    static ExportedFile _exportCsv(const DataSet& set, const ExchangeProgress& progress = {});
    static QString csvCell(const QString& text);

    // Rows of cells; a quote still open at the end raises ExchangeFormatError naming the line it opened on.
    // `separator`: the one character that ends a cell; none: ",", ";" and a tab all do. Control characters
    // other than tab and line breaks are left out of the cells. `rowLines`, when given, receives the line
    // each row begins on.
    static std::vector<QStringList> _parseCsv(const QString& text, const ExchangeProgress& progress = {},
                                              QChar separator = QChar(),
                                              std::vector<int>* rowLines = nullptr);
    // The separator a file's first line uses, when it uses one of ",", ";" and a tab only; else none.
    static QChar csvSeparator(const QString& text);
    // An ISO-8601 date-time as parsed, or D/M/Y (M/D/Y when `monthFirst`) at local noon; none when neither
    // or the date is impossible or before 1800.
    static std::optional<QDateTime> _parseDay(const QString& text, bool monthFirst = false);
    // Whether a day lies within the years that every list and picker shows, 2000 to 2100.
    static bool shownDay(const QDateTime& day);
    // An amount cell as spreadsheets write them: "1,200.50", "1.200,50", "1 200,50", "1200,5", with a minus
    // or in parentheses when negative; none when it is not one number (unreadable, or not finite).
    // `decimalHint`: the decimal mark the file's other cells show ("," or "."), for cells that do not.
    static std::optional<double> parseAmount(const QString& text, QChar decimalHint = QChar());
    // The decimal mark an amount cell shows for certain; none when it could be either or has no mark.
    static QChar decimalMarkOf(const QString& text);
    // The rows of another app's transactions CSV as records to save; `set` gives the wallets, categories
    // and events already on the device.
    // `order`: how D/M/Y days are read (true: month first); none reads them as the file's days show.
    static CsvImport _fromMoneyLoverCsv(const QString& text, const DataSet& set,
                                        const ExchangeProgress& progress = {},
                                        std::optional<bool> monthFirst = std::nullopt);
    // The text the import gives for its skipped rows, reason by reason with the first lines; empty when none.
    static QString skippedText(const CsvImport& read);
};

} // namespace elmaro
