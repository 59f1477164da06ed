#include "features/navigation/page_host.h"

#include <QCoro/QCoroSignal>

namespace elmaro {

PageHost::PageHost(QObject* parent) : QObject(parent) {}

QCoro::Task<QVariant> PageHost::openPage(QUrl page, QVariantMap properties, bool fullscreen) {
    const int request = nextRequest_++;
    openPages_.insert(request);
    emit pageRequested(request, page, properties, fullscreen);
    while (!pageResults_.contains(request)) co_await qCoro(this, &PageHost::pageFinished);
    co_return pageResults_.take(request);
}

QCoro::Task<bool> PageHost::confirm(QString title, ConfirmOptions options) {
    const int request = nextRequest_++;
    openConfirms_.insert(request);
    emit confirmRequested(request, title, options.message, options.action, options.destructive, options.cancel);
    while (!confirmAnswers_.contains(request)) co_await qCoro(this, &PageHost::confirmFinished);
    co_return confirmAnswers_.take(request);
}

QCoro::Task<std::optional<QString>> PageHost::promptText(QString label, QString title, QString initial,
                                                        Qt::InputMethodHints keyboard) {
    const int request = nextRequest_++;
    openPrompts_.insert(request);
    emit promptRequested(request, label, title, initial, int(keyboard));
    while (!promptAnswers_.contains(request)) co_await qCoro(this, &PageHost::promptFinished);
    co_return promptAnswers_.take(request);
}

void PageHost::closeToFirstPage() { emit closeToFirstPageRequested(); }

void PageHost::toast(const QString& text) { emit toastRequested(text); }

QCoro::QmlTask PageHost::push(const QUrl& page, const QVariantMap& properties, bool fullscreen) {
    return openPage(page, properties, fullscreen);
}

QCoro::QmlTask PageHost::ask(const QString& title, const QString& message, const QString& action, bool destructive,
                             const QString& cancel) {
    return confirm(title, ConfirmOptions{message, action, destructive, cancel});
}

void PageHost::finishPage(int request, const QVariant& result) {
    if (!openPages_.remove(request)) return;
    // A JavaScript undefined or null is "no result".
    pageResults_.insert(request, result.isNull() ? QVariant() : result);
    emit pageFinished(request);
}

void PageHost::finishConfirm(int request, const QVariant& answer) {
    if (!openConfirms_.remove(request)) return;
    confirmAnswers_.insert(request, answer.typeId() == QMetaType::Bool && answer.toBool());
    emit confirmFinished(request);
}

void PageHost::finishPrompt(int request, const QVariant& text) {
    if (!openPrompts_.remove(request)) return;
    promptAnswers_.insert(request, text.typeId() == QMetaType::QString ? std::optional(text.toString()) : std::nullopt);
    emit promptFinished(request);
}

} // namespace elmaro
