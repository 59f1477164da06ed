#pragma once
// "Import & export": the record counts and the kinds ticked for the backup, the sync line, and the three
// actions (backup, transactions CSV, import) run one at a time with a progress bar, a "Cancel" and their
// message. Reading, parsing, building and writing files run on a worker thread; the file dialogs are
// requests that the page (or a test) answers through finishFileDialog.

#include "data/exchange/data_exchange.h"

#include <QCoroTask>
#include <QFuture>
#include <QObject>
#include <QQmlParserStatus>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace elmaro {

class AppServices;

class DataViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QVariantList chips READ chips NOTIFY changed)
    Q_PROPERTY(bool allSelected READ allSelected NOTIFY changed)
    Q_PROPERTY(bool anySelected READ anySelected NOTIFY changed)
    Q_PROPERTY(QString selectLabel READ selectLabel NOTIFY changed)
    Q_PROPERTY(bool synced READ synced NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(bool cancellable READ cancellable NOTIFY busyChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
    Q_PROPERTY(bool messageFailed READ messageFailed NOTIFY messageChanged)

public:
    static constexpr qint64 maxImportBytes = 200LL * 1024 * 1024;
    static inline const QString tooLargeMessage =
        QStringLiteral("The file is too large to import (over 200 MB).");
    static inline const QString windows1252Note =
        QStringLiteral("The file is not UTF-8: its text was read as Windows-1252.");
    static inline const QString malformedNote =
        QStringLiteral("Some bytes of the file are not valid text: they read as \uFFFD.");
    static QString kindLabel(const QString& kind);
    // The device preference holding the folder the last export was saved in.
    static inline const QString lastExportFolderKey = QStringLiteral("last_export_folder");

    explicit DataViewModel(QObject* parent = nullptr);
    explicit DataViewModel(AppServices& services, QObject* parent = nullptr);
    ~DataViewModel() override;

    // Each chip: kind, label (with " · " and the count), count, selected.
    QVariantList chips() const { return chips_; }
    const QSet<QString>& selected() const { return selected_; }
    bool allSelected() const;
    bool anySelected() const { return !selected_.isEmpty(); }
    QString selectLabel() const;
    bool synced() const { return synced_; }
    QString statusText() const { return statusText_; }
    bool busy() const { return busy_; }
    bool cancellable() const { return busy_ && cancellable_; }
    double progress() const { return progress_; }
    QString message() const { return message_.value_or(QString()); }
    bool messageFailed() const { return message_ && message_->startsWith(QLatin1String("Failed")); }

    Q_INVOKABLE void toggle(const QString& kind);
    Q_INVOKABLE void toggleAll();
    Q_INVOKABLE void exportJson();
    Q_INVOKABLE void exportCsv();
    Q_INVOKABLE void importFile();
    // Stops the running action before it writes anything; it ends with no message and nothing changed.
    Q_INVOKABLE void cancel();
    // The answer to a file dialog: the chosen file, or an empty URL when the dialog was closed without one.
    Q_INVOKABLE void finishFileDialog(int request, const QUrl& file);

    using Action = std::function<QCoro::Task<std::optional<QString>>()>;
    [[nodiscard]] QCoro::Task<> _run(Action action);
    [[nodiscard]] QCoro::Task<std::optional<QString>> _exportJson();
    [[nodiscard]] QCoro::Task<std::optional<QString>> _exportCsv();
    [[nodiscard]] QCoro::Task<std::optional<QString>> _import();

    void classBegin() override;
    void componentComplete() override {}

signals:
    void changed();
    void busyChanged();
    void progressChanged();
    void messageChanged();
    // The page shows a file dialog in `folder` (the user's documents): to open one file of `filters`, or
    // to save, with `proposedFile` (a file of that folder) chosen to start with.
    void openFileRequested(int request, const QUrl& folder, const QStringList& filters);
    void saveFileRequested(int request, const QUrl& folder, const QUrl& proposedFile, const QStringList& filters);
    void fileDialogFinished(int request);

private:
    struct Job;
    void start();
    void rebuild();
    void setBusy(bool busy);
    void setMessage(std::optional<QString> message);
    QCoro::Task<std::optional<QString>> askForFile(bool save, QString proposedName, QStringList filters);
    // The local file a dialog's answer names; none for no answer or one that is no local file.
    static std::optional<QString> chosenPath(const QUrl& answer, const QString& folder);
    // Runs `work` on a worker thread with the job's cancel flag and progress; rethrows what it raised.
    template <class T> QCoro::Task<T> onWorker(std::function<T(const ExchangeProgress&)> work);
    void reportProgress(double share);

    AppServices* services_ = nullptr;
    QSet<QString> selected_;
    QVariantList chips_;
    bool synced_ = false;
    QString statusText_;
    bool busy_ = false;
    bool cancellable_ = false;
    double progress_ = 0;
    std::optional<QString> message_;
    int nextRequest_ = 1;
    QHash<int, QUrl> dialogAnswers_;
    std::shared_ptr<Job> job_;
};

} // namespace elmaro
