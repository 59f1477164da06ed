/*
 * Counts the money messages in a pasted text as it changes and, on request, sends its pieces to
 * one ingest. Each new text raises a generation number and asks for a count on a worker thread;
 * counted() publishes a result only if its generation is still the current one. add() cuts the
 * text afresh, and run() keeps the ingest's result in result_ until closed() turns it into a
 * toast. shown_, set by opened() and cleared by closed(), decides whether a finished ingest may
 * ask the sheet to close.
 */
#include "features/messages/paste_sheet_view_model.h"

#include "data/sms/sms_parser.h"
#include "features/navigation/app_services.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

namespace elmaro {

PasteSheetViewModel::PasteSheetViewModel(QObject* parent) : QObject(parent) {
    // The other constructor delegates here, so this one connection serves both.
    connect(&watcher_, &QFutureWatcher<Counts>::finished, this, &PasteSheetViewModel::counted);
}

PasteSheetViewModel::PasteSheetViewModel(AppServices& services, QObject* parent) : PasteSheetViewModel(parent) {
    services_ = &services;
}

PasteSheetViewModel::~PasteSheetViewModel() {
    // The count holds copies only; it is left to end on its own.
    watcher_.disconnect(this);
}

void PasteSheetViewModel::classBegin() { services_ = AppServices::of(this); }

// A zero count leaves its sentence out: added 2, merged 0, posted 1 gives "2 messages added for
// review. 1 posted automatically."
QString PasteSheetViewModel::resultText(const IngestResult& r) {
    if (r.nothing()) return alreadyText;
    QStringList parts;
    if (r.added > 0)
        parts << QString::number(r.added) + (r.added == 1 ? QStringLiteral(" message") : QStringLiteral(" messages")) +
                     QStringLiteral(" added for review.");
    if (r.merged > 0) parts << QString::number(r.merged) + QStringLiteral(" merged into a transfer.");
    if (r.posted > 0) parts << QString::number(r.posted) + QStringLiteral(" posted automatically.");
    return parts.join(u' ');
}

QString PasteSheetViewModel::countText() const {
    if (pieces_ <= 0) return {};
    return QString::number(money_) + QStringLiteral(" of ") + QString::number(pieces_) + QStringLiteral(" are money");
}

QString PasteSheetViewModel::addLabel() const {
    if (money_ <= 0) return QStringLiteral("Add to the inbox");
    return QStringLiteral("Add ") + QString::number(money_) + QStringLiteral(" to the inbox");
}

void PasteSheetViewModel::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    ++generation_;
    emit textChanged();
    recount();
}

void PasteSheetViewModel::recount() {
    if (text_.trimmed().isEmpty()) {
        // Nothing to cut: no run needed, and a run under way is not shown.
        counting_ = false;
        if (pieces_ != 0 || money_ != 0) {
            pieces_ = money_ = 0;
            emit countChanged();
        }
        return;
    }
    // Set before the running check: counted() drops a run that ends while this is false, and the
    // newest text would then get no count.
    counting_ = true;
    if (watcher_.isRunning()) return; // counted() starts again on the newest text
    // Read here on the interface thread and copied into the run, which then touches neither
    // services_ nor this object.
    std::optional<QString> name;
    if (services_)
        if (const auto& me = services_->me().me()) name = me->displayName;
    watcher_.setFuture(QtConcurrent::run([text = text_, name, generation = generation_] {
        Counts c{generation, 0, 0};
        const QStringList pieces = splitMessages(text);
        c.pieces = int(pieces.size());
        for (const QString& piece : pieces)
            if (parseSms(piece, name)) ++c.money;
        return c;
    }));
}

void PasteSheetViewModel::counted() {
    const Counts c = watcher_.result();
    if (!counting_) return; // the field was emptied meanwhile
    // However many edits came during the run, one more run covers them: a count of generation 4
    // with the text now at 7 is dropped, and 7 is counted.
    if (c.generation != generation_) {
        recount();
        return;
    }
    counting_ = false;
    if (c.pieces == pieces_ && c.money == money_) return;
    pieces_ = c.pieces;
    money_ = c.money;
    emit countChanged();
}

void PasteSheetViewModel::setBusy(bool on) {
    if (on == busy_) return;
    busy_ = on;
    emit busyChanged();
    emit countChanged(); // canAdd
}

void PasteSheetViewModel::opened() {
    shown_ = true;
    result_.reset();
    setText(QString());
}

void PasteSheetViewModel::pasteFromClipboard() {
    const QString clip = QGuiApplication::clipboard()->text();
    if (clip.isEmpty()) return;
    setText(clip);
}

void PasteSheetViewModel::add() {
    if (!services_ || busy_ || money_ <= 0) return;
    // One reading of the clock, so that the pieces of one paste share the same time.
    const QDateTime now = services_->clock().now();
    QList<IncomingSms> messages;
    for (const QString& piece : splitMessages(text_)) messages.append({piece, now, IncomingSms::pasted, std::nullopt});
    setBusy(true);
    services_->detach(run(std::move(messages)));
}

QCoro::Task<> PasteSheetViewModel::run(QList<IncomingSms> messages) {
    QPointer<PasteSheetViewModel> self(this);
    SmsScanner& scanner = services_->sms();
    IngestResult result;
    // A failed ingest must clear busy_ too, or add() would refuse from then on; the exception is
    // still passed on.
    try {
        auto ingesting = scanner.ingest(std::move(messages));
        result = co_await ingesting;
    } catch (...) {
        if (self) self->setBusy(false);
        throw;
    }
    if (!self) co_return;
    setBusy(false);
    // After a dismissal the result is dropped here, so no toast follows.
    if (!shown_) co_return;
    result_ = result;
    emit closeRequested();
}

void PasteSheetViewModel::closed() {
    if (!shown_) return;
    shown_ = false;
    if (result_ && services_) services_->pages().toast(resultText(*result_));
    result_.reset();
    setText(QString());
}

} // namespace elmaro
