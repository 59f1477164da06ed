#pragma once
// The paste sheet: the pasted block cut into single messages, how many of them are money messages, the
// clipboard, and the hand-over of every piece to the scanner's ingest. The count runs off the interface
// thread, one run at a time, so typing into a long paste never waits for it; a run that finds the text
// changed meanwhile starts once more on the newest text. A dismissed sheet stores and says nothing.

#include "data/sms/incoming_sms.h"

#include <QCoro/QCoroTask>
#include <QFutureWatcher>
#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace elmaro {

class AppServices;

class PasteSheetViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(int pieces READ pieces NOTIFY countChanged)
    Q_PROPERTY(int money READ money NOTIFY countChanged)
    Q_PROPERTY(QString countText READ countText NOTIFY countChanged)
    Q_PROPERTY(QString addLabel READ addLabel NOTIFY countChanged)
    Q_PROPERTY(bool canAdd READ canAdd NOTIFY countChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString intro READ intro CONSTANT)
    Q_PROPERTY(QString hint READ hint CONSTANT)
    Q_PROPERTY(QString pasteLabel READ pasteLabel CONSTANT)

public:
    explicit PasteSheetViewModel(QObject* parent = nullptr);
    // For tests: starts at once.
    explicit PasteSheetViewModel(AppServices& services, QObject* parent = nullptr);
    ~PasteSheetViewModel() override;

    static inline const QString titleText = QStringLiteral("Paste money messages");
    static inline const QString introText =
        QStringLiteral("Copy M-Pesa or bank SMS and paste them here - as many as you like.");
    static inline const QString hintText = QStringLiteral("UJGJCANQXW Confirmed. Ksh200.00 paid to \u2026");
    static inline const QString pasteText = QStringLiteral("Paste from clipboard");
    static inline const QString alreadyText = QStringLiteral("Those messages are already in the inbox.");
    // The toast after an add: the new messages, the texts merged into transfers and the messages posted
    // at once, each when there are any; the "already in the inbox" text when there is none of them.
    static QString resultText(const IngestResult& result);

    QString text() const { return text_; }
    void setText(const QString& text);
    int pieces() const { return pieces_; }
    int money() const { return money_; }
    QString countText() const;
    QString addLabel() const;
    bool canAdd() const { return money_ > 0 && !busy_; }
    bool busy() const { return busy_; }
    QString title() const { return titleText; }
    QString intro() const { return introText; }
    QString hint() const { return hintText; }
    QString pasteLabel() const { return pasteText; }
    // Whether the shown count is not yet the current text's (for tests).
    bool counting() const { return counting_; }

    // The sheet begins to rise: an empty field; from now on an add closes it with its toast.
    Q_INVOKABLE void opened();
    // Replaces the field's text with the clipboard's, when it holds text.
    Q_INVOKABLE void pasteFromClipboard();
    // Hands every piece to the ingest; when the sheet is still shown, asks it to close with the result.
    Q_INVOKABLE void add();
    // The sheet went, added or dismissed: the toast when it closed with a result, then an empty field.
    Q_INVOKABLE void closed();

    void classBegin() override;
    void componentComplete() override {}

signals:
    void textChanged();
    void countChanged();
    void busyChanged();
    // The ingest ended while the sheet was shown: the sheet closes, then calls closed().
    void closeRequested();

private:
    struct Counts {
        quint64 generation = 0;
        int pieces = 0;
        int money = 0;
    };
    void recount();
    void counted();
    void setBusy(bool on);
    QCoro::Task<> run(QList<IncomingSms> messages);

    AppServices* services_ = nullptr;
    QString text_;
    int pieces_ = 0, money_ = 0;
    quint64 generation_ = 0; // of the text; a count of an older text is not shown
    QFutureWatcher<Counts> watcher_;
    bool counting_ = false;
    bool busy_ = false;
    bool shown_ = false;
    std::optional<IngestResult> result_;
};

} // namespace elmaro
