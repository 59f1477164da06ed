/*
 * Keeps the record counts and sync state of the data page, and runs its exports and imports one at
 * a time. Each action goes through _run(), which marks the object busy, makes the Job shared with
 * the worker thread, and turns the result or exception into the message shown. File dialogs are
 * asked for by signal and answered by request number, while onWorker() takes reading, parsing and
 * file writing off the object's thread and sends progress back to it. Since the object can be
 * destroyed during a wait, the coroutines check a QPointer before using members again. An import
 * writes nothing until the user has confirmed it, and can't be cancelled once that writing begins.
 */
#include "features/data/data_view_model.h"

#include "core/utils/dates.h"
#include "core/utils/fmt.h"
#include "data/auth/me_provider.h"
#include "data/models/kind.h"
#include "features/navigation/app_services.h"

#include <QCoroFuture>
#include <QCoroSignal>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

namespace elmaro {

namespace {

// Built on the first call and shared from then on. A kind missing here needs handling by the
// caller, as kindLabel() and the import summary do.
const QHash<QString, QString>& labels() {
    static const QHash<QString, QString> map{
        {Kind::wallets, QStringLiteral("Wallets")},
        {Kind::categories, QStringLiteral("Categories")},
        {Kind::events, QStringLiteral("Events")},
        {Kind::people, QStringLiteral("People")},
        {Kind::messageSources, QStringLiteral("SMS senders")},
        {Kind::contactRules, QStringLiteral("Contact rules")},
        {Kind::transfers, QStringLiteral("Transfers")},
        {Kind::recurring, QStringLiteral("Bills & recurring")},
        {Kind::transactions, QStringLiteral("Transactions")},
        {Kind::pendingMessages, QStringLiteral("SMS messages")},
        {Kind::budgets, QStringLiteral("Budgets")},
        {Kind::goals, QStringLiteral("Goals")},
        {Kind::goalContributions, QStringLiteral("Goal deposits")},
        {Kind::debts, QStringLiteral("Debts")},
        {Kind::debtPayments, QStringLiteral("Debt payments")},
        {Kind::settings, QStringLiteral("Settings")},
    };
    return map;
}

// Settings are counted as one record once they have a sync id, and as none before that.
int countOf(const DataSet& set, const QString& kind) {
    if (kind == Kind::settings) return set.prefs().syncId().isEmpty() ? 0 : 1;
    return int(set.recordsOf(kind).liveCount());
}

} // namespace

// The state of one action, shared by its coroutine and its workers. The flag and the progress are
// atomic because two threads use them.
struct DataViewModel::Job {
    std::atomic<bool> cancel{false};
    // The last progress reported, in thousandths. It starts at -1 so that a first report of 0
    // still goes through.
    std::atomic<int> permille{-1};
    // The latest worker. An action can run several in turn, and onWorker() replaces this each
    // time, so the destructor waits for the current one.
    QFuture<void> running;
};

// A kind without a label shows under its own name.
QString DataViewModel::kindLabel(const QString& kind) {
    return labels().value(kind, kind);
}

// All kinds start selected. The services come later, from the other constructor or from
// classBegin(), and start() needs them.
DataViewModel::DataViewModel(QObject* parent) : QObject(parent) {
    for (const QString& k : Kind::all())
        selected_.insert(k);
}

DataViewModel::DataViewModel(AppServices& services, QObject* parent) : DataViewModel(parent) {
    services_ = &services;
    start();
}

DataViewModel::~DataViewModel() {
    // A worker still running reports to this object: stop it and let it end first.
    if (job_) {
        job_->cancel = true;
        job_->running.waitForFinished();
    }
}

void DataViewModel::classBegin() {
    services_ = AppServices::of(this);
    if (services_) start();
}

void DataViewModel::start() {
    connect(&services_->data(), &DataController::changed, this, &DataViewModel::rebuild);
    connect(&services_->sync(), &SyncController::statusChanged, this, &DataViewModel::rebuild);
    // The signals tell only of later changes, so the first fill is done by hand.
    rebuild();
}

void DataViewModel::rebuild() {
    const DataSet& set = *services_->data().state();
    chips_.clear();
    for (const QString& kind : Kind::all()) {
        const int count = countOf(set, kind);
        chips_.append(QVariantMap{{QStringLiteral("kind"), kind},
                                  {QStringLiteral("label"), kindLabel(kind) + QStringLiteral(" · ") + QString::number(count)},
                                  {QStringLiteral("count"), count},
                                  {QStringLiteral("selected"), selected_.contains(kind)}});
    }
    // No waiting changes counts as synced even before a first sync; the text then says "Not synced
    // yet".
    const int pending = set.pendingChanges();
    synced_ = pending == 0;
    if (synced_) {
        const auto& last = services_->sync().status().lastSyncedAt;
        statusText_ = last ? QStringLiteral("Synced ") + Fmt::dateTime(*last) : QStringLiteral("Not synced yet");
    } else {
        statusText_ = QString::number(pending) + QStringLiteral(" change(s) waiting to sync");
    }
    emit changed();
}

// Comparing sizes is enough because toggle() refuses unknown kinds, so the selection stays a
// subset of Kind::all().
bool DataViewModel::allSelected() const {
    return selected_.size() == Kind::all().size();
}

QString DataViewModel::selectLabel() const {
    return allSelected() ? QStringLiteral("Select none") : QStringLiteral("Select all");
}

void DataViewModel::toggle(const QString& kind) {
    // The selection is frozen during an action: a JSON export reads it after the file dialog
    // closes, and it has to be the one the user started with.
    if (busy_ || Kind::indexOf(kind) < 0) return;
    // remove() returns false when the kind was not selected, which is the case where it is
    // inserted.
    if (!selected_.remove(kind)) selected_.insert(kind);
    rebuild();
}

void DataViewModel::toggleAll() {
    if (busy_) return;
    if (allSelected()) {
        selected_.clear();
    } else {
        for (const QString& k : Kind::all())
            selected_.insert(k);
    }
    rebuild();
}

void DataViewModel::exportJson() {
    // An empty selection would leave nothing to export. The CSV export has no such test since it
    // does not use the selection.
    if (busy_ || selected_.isEmpty()) return;
    services_->detach(_run([this] { return _exportJson(); }));
}

void DataViewModel::exportCsv() {
    if (busy_) return;
    services_->detach(_run([this] { return _exportCsv(); }));
}

void DataViewModel::importFile() {
    if (busy_) return;
    services_->detach(_run([this] { return _import(); }));
}

// Raises a flag and returns at once; the work ends when it next looks at the flag. It does not
// close an open file dialog, but a flag raised meanwhile stays up for the worker that follows.
void DataViewModel::cancel() {
    if (job_ && cancellable_) job_->cancel = true;
}

void DataViewModel::setBusy(bool busy) {
    if (busy_ == busy) return;
    busy_ = busy;
    emit busyChanged();
}

void DataViewModel::setMessage(std::optional<QString> message) {
    if (message_ == message) return;
    message_ = std::move(message);
    emit messageChanged();
}

void DataViewModel::reportProgress(double share) {
    share = std::clamp(share, 0.0, 1.0);
    // Reports arrive through the event queue, so one can come after its action has ended; it is
    // dropped here.
    if (!busy_ || share == progress_) return;
    progress_ = share;
    emit progressChanged();
}

void DataViewModel::finishFileDialog(int request, const QUrl& file) {
    // Only the first answer to a request counts: a dialog closed after its answer (its "rejected" after
    // "accepted") neither replaces the answer nor wakes the waiting action a second time.
    if (!dialogAnswers_.contains(request) || !dialogAnswers_.value(request).isEmpty()) return;
    // An empty URL in dialogAnswers_ means "still waiting". A dismissed dialog is therefore stored
    // as about:none, or askForFile() would go on waiting; chosenPath() later reads that as no
    // file.
    dialogAnswers_.insert(request, file.isEmpty() ? QUrl(QStringLiteral("about:none")) : file);
    emit fileDialogFinished(request);
}

// Asks the page for a file and waits for finishFileDialog(). Saving repeats the dialog until the
// path is new, the user agrees to replace the file, or the dialog is dismissed. The name and
// filters are taken by value because they must outlast the suspensions.
QCoro::Task<std::optional<QString>> DataViewModel::askForFile(bool save, QString proposedName, QStringList filters) {
    QPointer<DataViewModel> guard(this);
    Preferences& preferences = services_->preferences();
    // An export opens where the last one went while that folder is still there, else in the documents.
    QString folderPath = services_->documentsFolder();
    if (save)
        if (const auto last = preferences.getString(lastExportFolderKey); last && QFileInfo(*last).isDir())
            folderPath = *last;
    for (;;) {
        const int request = nextRequest_++;
        // The entry has to be there before the signal goes out: finishFileDialog() ignores unknown
        // requests, and an answer can come while the signal is still being emitted.
        dialogAnswers_.insert(request, QUrl());
        const QUrl folder = folderPath.isEmpty() ? QUrl() : QUrl::fromLocalFile(folderPath);
        if (save) {
            const QUrl proposed = folderPath.isEmpty()
                                      ? QUrl::fromLocalFile(proposedName)
                                      : QUrl::fromLocalFile(QDir(folderPath).filePath(proposedName));
            emit saveFileRequested(request, folder, proposed, filters);
        } else {
            emit openFileRequested(request, folder, filters);
        }
        // The signal is emitted for any request, so the loop looks at this request's own answer
        // after each wake. An answer that came during the emit skips the wait altogether.
        while (guard && dialogAnswers_.value(request).isEmpty()) {
            auto finished = qCoro(this, &DataViewModel::fileDialogFinished);
            co_await finished;
        }
        if (!guard) co_return std::nullopt;
        // Taking the entry out closes the request: a late second answer finds nothing to fill.
        const std::optional<QString> path = chosenPath(dialogAnswers_.take(request), folderPath);
        // A dismissed dialog and a file to open both end here; only a save has to ask about
        // replacing.
        if (!path || !save) co_return path;
        const QFileInfo chosen(*path);
        if (chosen.exists()) {
            // The desktop's own question before a file is replaced; "Cancel" goes back to the dialog there.
            ConfirmOptions options;
            options.message =
                QStringLiteral(
                    "The file already exists in \u201C%1\u201D. Replacing it will overwrite its contents.")
                    .arg(chosen.dir().dirName());
            options.action = QStringLiteral("Replace");
            auto asking = services_->pages().confirm(
                QStringLiteral("A file named \u201C%1\u201D already exists. Do you want to replace it?")
                    .arg(chosen.fileName()),
                options);
            const bool replace = co_await asking;
            if (!guard) co_return std::nullopt;
            if (!replace) {
                // The next round opens where the user just was, with the name they chose, under a
                // new request number.
                folderPath = chosen.absolutePath();
                proposedName = chosen.fileName();
                continue;
            }
        }
        // Remembered once the path is settled, before anything is written to it.
        preferences.setString(lastExportFolderKey, chosen.absolutePath());
        co_return path;
    }
}

// Turns a dialog's answer into a path, or none for an empty answer or a scheme other than file.
// With the folder /docs/out, "a.json" gives /docs/out/a.json and "../a.json" gives /docs/a.json.
std::optional<QString> DataViewModel::chosenPath(const QUrl& answer, const QString& folder) {
    if (answer.isLocalFile()) return answer.toLocalFile();
    // A plain path (a name typed into the dialog, a platform's answer without a scheme) is a file too: a
    // relative one lies in the folder the dialog opened in.
    if (!answer.scheme().isEmpty() || answer.path().isEmpty()) return std::nullopt;
    const QString path = answer.path();
    if (QDir::isAbsolutePath(path) || folder.isEmpty()) return QDir::cleanPath(path);
    return QDir::cleanPath(QDir(folder).filePath(path));
}

// Runs the work on a pool thread, suspends the coroutine until it ends, then returns its value or
// rethrows its exception on the waiting side. Call it within _run(), which sets job_.
template <class T> QCoro::Task<T> DataViewModel::onWorker(std::function<T(const ExchangeProgress&)> work) {
    struct Outcome {
        std::optional<T> value;
        std::exception_ptr error;
    };
    // The worker holds its own references to the job and the outcome, so both live as long as it
    // does, even after _run() has reset job_.
    const std::shared_ptr<Job> job = job_;
    const auto outcome = std::make_shared<Outcome>();
    QFuture<void> future = QtConcurrent::run([this, job, outcome, work = std::move(work)] {
        // The object outlives the worker (its destructor waits for it); a report queued after it is gone
        // is dropped with it.
        ExchangeProgress progress{&job->cancel, [this, job](double share) {
                                      const int permille = int(share * 1000);
                                      // Repeated reports within one thousandth are dropped to
                                      // spare the event queue: 0.1234 and 0.1239 both give 123, so
                                      // the second is not sent.
                                      if (job->permille.exchange(permille) == permille) return;
                                      QMetaObject::invokeMethod(
                                          this, [this, share] { reportProgress(share); }, Qt::QueuedConnection);
                                  }};
        // The exception is carried across as it was thrown, so that _run() can still tell
        // ExchangeCancelled from a failure.
        try {
            outcome->value.emplace(work(progress));
        } catch (...) {
            outcome->error = std::current_exception();
        }
    });
    // Stored before the first suspension, so the destructor can't miss a worker that has started.
    job->running = future;
    auto finished = qCoro(future).waitForFinished();
    co_await finished;
    // The worker has finished by now, so the outcome is read without a lock.
    if (outcome->error) std::rethrow_exception(outcome->error);
    co_return std::move(*outcome->value);
}

// The frame around every action: it sets up the state, awaits the action and reports how it went.
// The action is taken by value so that its function object lives in this coroutine until the end.
QCoro::Task<> DataViewModel::_run(Action action) {
    if (busy_) co_return;
    QPointer<DataViewModel> guard(this);
    // A fresh job for each action, so an earlier cancel does not stop this one.
    job_ = std::make_shared<Job>();
    // Set before setBusy(), whose signal is also the one that announces a change of cancellable_.
    cancellable_ = true;
    progress_ = 0;
    emit progressChanged();
    setBusy(true);
    setMessage(std::nullopt);
    std::optional<QString> result;
    try {
        auto running = action();
        result = co_await running;
    } catch (const ExchangeCancelled&) {
        // Cancelling is no failure: the action ends without a message.
        result = std::nullopt;
    } catch (const std::exception& e) {
        result = QStringLiteral("Failed: ") + QString::fromUtf8(e.what());
    } catch (...) {
        result = QStringLiteral("Failed: ") + QStringLiteral("Something went wrong.");
    }
    if (!guard) co_return;
    job_.reset();
    // The message goes first, so whoever reacts to the end of the busy state already finds the
    // result.
    setMessage(std::move(result));
    setBusy(false);
}

QCoro::Task<std::optional<QString>> DataViewModel::_exportJson() {
    QPointer<DataViewModel> guard(this);
    // Taken once, before the dialog, so the proposed file name and the backup's contents carry the
    // same time.
    const QDateTime now = services_->clock().now();
    auto asking = askForFile(true, DataExchange::backupFileName(now), {QStringLiteral("JSON (*.json)")});
    const std::optional<QString> path = co_await asking;
    if (!guard || !path) co_return std::nullopt;
    // The snapshot is taken after the dialog has closed, so changes made while it was open are
    // included. The worker gets this and other captured values, not the view model.
    const DataSet::Ptr set = services_->data().state();
    const Lookups lookups = services_->lookups().state();
    const QSet<QString> kinds = selected_;
    const QString file = *path;
    BackupUser user;
    // Without a known user the backup is written with an empty one.
    if (const auto& me = services_->me().me()) user = {me->userOid, me->userName};
    auto writing = onWorker<int>([set, lookups, now, kinds, file, user](const ExchangeProgress& p) {
        // Building fills the first nine tenths of the bar, so half built shows as 0.45; the rest
        // is left for writing the file.
        ExchangeProgress building{p.cancel, [&p](double s) { p.at(s * 0.9); }};
        const ExportedFile out = DataExchange::exchangeJson(*set, lookups, now, kinds, building, user);
        DataExchange::writeFile(file, out.bytes, p);
        p.at(1);
        return out.count;
    });
    const int count = co_await writing;
    co_return QStringLiteral("Exported %1 records.").arg(count);
}

// Same path as the JSON export, but without the selected kinds, the lookups or the account.
QCoro::Task<std::optional<QString>> DataViewModel::_exportCsv() {
    QPointer<DataViewModel> guard(this);
    const QDateTime now = services_->clock().now();
    auto asking = askForFile(true, DataExchange::csvFileName(now), {QStringLiteral("CSV (*.csv)")});
    const std::optional<QString> path = co_await asking;
    if (!guard || !path) co_return std::nullopt;
    // Read after the dialog, as in _exportJson().
    const DataSet::Ptr set = services_->data().state();
    const QString file = *path;
    auto writing = onWorker<int>([set, file](const ExchangeProgress& p) {
        ExchangeProgress building{p.cancel, [&p](double s) { p.at(s * 0.9); }};
        const ExportedFile out = DataExchange::_exportCsv(*set, building);
        DataExchange::writeFile(file, out.bytes, p);
        p.at(1);
        return out.count;
    });
    const int count = co_await writing;
    co_return QStringLiteral("Exported %1 transactions.").arg(count);
}

namespace {
// What the reading worker hands back to _import(): the records, plus the facts the confirmation
// text is made from.
struct ReadFile {
    ExchangeContent content;
    CsvImport csv; // its saves moved to content
    bool windows1252 = false;
    bool malformed = false;
    // Per kind: how many records to save are new to this device, and how many replace one on it.
    QHash<QString, int> added, updated;
};

// Counts the records to save against the snapshot they are read over.
void countAgainst(ReadFile& read, const DataSet& set) {
    const QString settingsId = set.prefs().syncId();
    // Records come in runs of one kind: each run looks its ids up in its kind's table, without a copy of
    // the rows found.
    QString kind;
    RecordTable table;
    for (const RecordChange& c : read.content.saves) {
        // The first record loads a table, as kind starts empty. Three wallets followed by two
        // debts take two tables; a kind that returns later is looked up again.
        if (c.kind != kind) {
            kind = c.kind;
            table = set.recordsOf(kind);
        }
        // Settings are matched by this device's own settings id, whatever id the file gives them,
        // so they count as an update of the settings held here.
        const StoredRecord* stored = c.kind == Kind::settings && !settingsId.isEmpty()
                                         ? table.find(settingsId)
                                         : table.find(c.data.syncId());
        // A record deleted on this device counts as added, since for the user it comes back.
        ++(stored && !stored->deleted ? read.updated : read.added)[c.kind];
    }
}

int sum(const QHash<QString, int>& counts) {
    int n = 0;
    for (const int v : counts)
        n += v;
    return n;
}

QString fromTo(QDate first, QDate last) {
    return QStringLiteral("from %1 to %2").arg(Fmt::date(first.startOfDay()), Fmt::date(last.startOfDay()));
}

// What a backup says of the account it was made in, where that is not this one; none when nothing does.
std::optional<QString> otherAccountLine(const ExchangeContent& file, const DataSet& set,
                                        const std::optional<Me>& me) {
    QStringList why;
    // Accounts are compared when both ids are known; a file that names no user raises no doubt by
    // itself.
    const bool otherUser =
        !file.userOid.isEmpty() && me && !me->userOid.isEmpty() && file.userOid != me->userOid;
    if (otherUser)
        why << (file.userName.isEmpty() ? QStringLiteral("it was made by another user")
                                        : QStringLiteral("it was made by %1").arg(file.userName));
    const QString ownSettings = set.prefs().syncId();
    const bool otherSettings =
        !file.settingsSyncId.isEmpty() && !ownSettings.isEmpty() && file.settingsSyncId != ownSettings;
    // Another user's settings are to be expected in another user's file, so this reason is given
    // only when the user is not already one.
    if (otherSettings && !otherUser) why << QStringLiteral("its settings are another account's");
    const QString ownCurrency = set.prefs().baseCurrency();
    const bool otherCurrency = !file.baseCurrency.isEmpty() && file.baseCurrency != ownCurrency;
    if (otherCurrency)
        why << QStringLiteral("its base currency is %1, this account's is %2")
                   .arg(file.baseCurrency, ownCurrency);
    // A different currency alone does not make it another account's backup, so it gets a milder
    // line about amounts.
    if (!otherUser && !otherSettings) {
        if (!otherCurrency) return std::nullopt;
        return QStringLiteral(
                   "This backup's base currency is %1; this account's is %2. Amounts are not converted.")
            .arg(file.baseCurrency, ownCurrency);
    }
    return QStringLiteral("This backup is not from this account: ") + why.join(QStringLiteral("; ")) +
           QStringLiteral(". Its records are added to this account and sync with it.");
}
} // namespace

// Reads the chosen file, settles its date order if that is open, asks the user with a summary,
// then stamps and writes the records. Each question and each worker is a point where the action
// can still end without a change to the data.
QCoro::Task<std::optional<QString>> DataViewModel::_import() {
    QPointer<DataViewModel> guard(this);
    auto asking = askForFile(false, {}, {QStringLiteral("Elmaro backup or CSV (*.json *.csv)")});
    const std::optional<QString> path = co_await asking;
    if (!guard || !path) co_return std::nullopt;
    const QString name = QFileInfo(*path).fileName();
    // The extension picks the parser: any name not ending in .csv, in either case, is read as a
    // backup.
    const bool csv = name.toLower().endsWith(QLatin1String(".csv"));
    const DataSet::Ptr set = services_->data().state();
    const QString file = *path;
    // Makes the reading work for a given date order, so the file can be read a second time.
    // Without a value the parser settles the order itself.
    const auto readFile = [set, file, csv](std::optional<bool> monthFirst) {
        return [set, file, csv, monthFirst](const ExchangeProgress& p) {
            // Checked before opening, so a file over the limit is not loaded into memory.
            if (QFileInfo(file).size() > maxImportBytes)
                throw std::runtime_error(tooLargeMessage.toStdString());
            QFile f(file);
            if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error(f.errorString().toStdString());
            QByteArray bytes = f.readAll();
            f.close();
            p.at(0.1);
            ReadFile out;
            // Parsing covers the stretch from 0.15 to 0.95: half parsed shows as 0.55.
            ExchangeProgress parsing{p.cancel, [&p](double s) { p.at(0.15 + s * 0.8); }};
            DecodedText text = DataExchange::decodeText(bytes, csv ? TextFile::Csv : TextFile::Backup);
            out.windows1252 = text.windows1252;
            out.malformed = text.malformed;
            if (csv) {
                // The raw bytes are let go before parsing, so they are not held beside the decoded
                // text.
                bytes.clear();
                out.csv = DataExchange::_fromMoneyLoverCsv(text.text, *set, parsing, monthFirst);
                // From here the records are in content for both file types, which is where
                // countAgainst() looks; csv keeps its counters and dates.
                out.content.saves = std::move(out.csv.saves);
            } else if (!text.utf16 && !text.malformed) {
                // Valid UTF-8 is read as it is, without a second copy.
                text.text.clear();
                // The three bytes of the UTF-8 byte order mark are no part of the JSON text.
                if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
                out.content = DataExchange::_fromExchange(bytes, set->prefs().syncId(), parsing);
            } else {
                // UTF-16 or malformed input goes through the decoded text, since its bytes are not
                // valid UTF-8.
                bytes.clear();
                out.content = DataExchange::_fromExchange(text.text, set->prefs().syncId(), parsing);
            }
            countAgainst(out, *set);
            p.at(0.95);
            return out;
        };
    };
    auto reading = onWorker<ReadFile>(readFile(std::nullopt));
    ReadFile read = co_await reading;
    if (!guard) co_return std::nullopt;

    // Days that read either way: the user says which order the file writes them in.
    if (read.csv.eitherOrder) {
        // firstDay and lastDay belong to the order the file was read in, the "other" pair to the
        // opposite one. Both lines below pick their pair by this flag.
        const bool asRead = read.csv.monthFirst;
        const QString dayFirst = QStringLiteral("Day first (DD/MM): ") +
                                 fromTo(asRead ? read.csv.otherFirstDay : read.csv.firstDay,
                                        asRead ? read.csv.otherLastDay : read.csv.lastDay) +
                                 u'.';
        const QString monthFirst = QStringLiteral("Month first (MM/DD): ") +
                                   fromTo(asRead ? read.csv.firstDay : read.csv.otherFirstDay,
                                          asRead ? read.csv.lastDay : read.csv.otherLastDay) +
                                   u'.';
        ConfirmOptions order;
        order.message = QStringLiteral("No day in the file is above 12, so its dates read either way:\n") +
                        dayFirst + u'\n' + monthFirst;
        order.action = QStringLiteral("Day first");
        order.destructive = false;
        // The second button is an answer too: a false result means month first and does not stop
        // the import.
        order.cancel = QStringLiteral("Month first");
        auto choosing =
            services_->pages().confirm(QStringLiteral("How are the dates in ") + name + u'?', order);
        const bool wantDayFirst = co_await choosing;
        if (!guard) co_return std::nullopt;
        // True when the choice differs from the reading, as asRead means month first. Read month
        // first (true) and day first wanted (true) reads the file again; read day first (false)
        // and day first wanted (true) keeps it.
        if (wantDayFirst == asRead) {
            auto again = onWorker<ReadFile>(readFile(!wantDayFirst));
            read = co_await again;
            if (!guard) co_return std::nullopt;
        }
    }

    const QString skipped = DataExchange::skippedText(read.csv);
    QString matchedLine;
    if (read.csv.matched > 0) {
        matchedLine =
            QStringLiteral("%1 row(s) are transactions already on this device and are not added again.")
                .arg(read.csv.matched);
        if (read.csv.matchedUpdated > 0)
            matchedLine += QStringLiteral(" %1 of them change only whether they are excluded from reports.")
                               .arg(read.csv.matchedUpdated);
    }
    // With no records to save, the action ends with this text and asks nothing.
    if (read.content.saves.empty()) {
        QString text = QStringLiteral("Nothing to import in ") + name + u'.';
        if (!matchedLine.isEmpty()) text += u' ' + matchedLine;
        if (!skipped.isEmpty()) text += u' ' + skipped;
        co_return text;
    }

    // The hash has no order of its own, so this list keeps the kinds as they first appear in the
    // file.
    QStringList order;
    QHash<QString, int> counts;
    for (const RecordChange& c : read.content.saves) {
        if (!counts.contains(c.kind)) order << c.kind;
        ++counts[c.kind];
    }
    QStringList parts;
    for (const QString& kind : order)
        parts << QString::number(counts.value(kind)) + u' ' +
                     (labels().contains(kind) ? labels().value(kind).toLower() : kind);
    QStringList lines{parts.join(QStringLiteral(", ")) + u'.'};
    // The data can have changed while the questions were open, so the account and deletion lines
    // use a new snapshot. The added and updated counts still come from the one the file was read
    // over.
    const DataSet::Ptr now = services_->data().state();
    if (!csv)
        if (const auto other = otherAccountLine(read.content, *now, services_->me().me())) lines << *other;
    // What the import does with each record: added, or put in place of the one this device holds.
    const int added = sum(read.added), updated = sum(read.updated);
    if (updated == 0)
        lines << QStringLiteral("All of them are added: none is on this device yet.");
    else if (added == 0)
        lines << QStringLiteral("All of them are on this device already and are updated, not duplicated.");
    else
        lines << QStringLiteral(
                     "%1 are added; %2 are on this device already and are updated, not duplicated.")
                     .arg(added)
                     .arg(updated);
    if (!matchedLine.isEmpty()) lines << matchedLine;
    int deleting = 0;
    // Ids that are unknown here or already deleted are not counted, so the number is what the user
    // will see go.
    for (const RecordKey& k : read.content.deletes)
        if (const auto r = now->record(k.kind, k.syncId); r && !r->deleted) ++deleting;
    if (deleting > 0) lines << QStringLiteral("%1 record(s) on this device are deleted.").arg(deleting);
    if (read.csv.slashDays) {
        QString days = read.csv.monthFirst ? QStringLiteral("Dates read month first (MM/DD), %1.")
                                           : QStringLiteral("Dates read day first (DD/MM), %1.");
        lines << days.arg(fromTo(read.csv.firstDay, read.csv.lastDay));
    }
    const int rounded = read.csv.rounded + read.content.rounded;
    if (rounded > 0)
        lines
            << QStringLiteral("%1 amount(s) with more than two decimals are kept to the cent.").arg(rounded);
    if (!skipped.isEmpty()) lines << skipped;
    if (read.windows1252) lines << windows1252Note;
    if (read.malformed) lines << malformedNote;

    ConfirmOptions options;
    options.message = lines.join(u'\n');
    options.action = QStringLiteral("Import");
    options.destructive = false;
    auto asked = services_->pages().confirm(QStringLiteral("Import ") + name + u'?', options);
    const bool yes = co_await asked;
    if (!guard || !yes) co_return std::nullopt;

    // Counted now because the records are moved into the worker just below.
    const int saving = int(read.content.saves.size());
    // One time for the whole import, so its rows share the same stamp.
    const QString stampedAt = isoString(services_->clock().now());
    const bool dirty = services_->data().savesDirty();
    auto stamping = onWorker<std::vector<StoredRecord>>(
        [saves = std::move(read.content.saves), stampedAt, dirty](const ExchangeProgress& p) mutable {
            // The stamping call takes no progress object, so a cancel is looked for before it
            // starts.
            p.check();
            return DataController::stampChanges(std::move(saves), stampedAt, dirty);
        });
    std::vector<StoredRecord> rows = co_await stamping;
    if (!guard) co_return std::nullopt;
    // A cancel that came while the records were stamped still stops the import before it writes.
    if (job_ && job_->cancel) throw ExchangeCancelled{};
    // From here the rows are being written: the action runs to its end.
    cancellable_ = false;
    // cancellable_ changed while busy_ did not, so setBusy() would stay silent; the signal is
    // emitted here to refresh the page.
    emit busyChanged();
    auto writing = services_->data().writeBatch(std::move(read.content.deletes), std::move(rows));
    co_await writing;
    if (!guard) co_return std::nullopt;
    // Comes after the batch has been written, so the sync that follows finds the imported rows.
    services_->sync().scheduleSoon();
    QString text = QStringLiteral("Imported %1 records. They sync with your account automatically.").arg(saving);
    if (!matchedLine.isEmpty()) text += u' ' + matchedLine;
    if (!skipped.isEmpty()) text += u' ' + skipped;
    co_return text;
}

} // namespace elmaro
