/*
 * Turns requests to the interface into awaitable tasks. Each request takes a number from one
 * shared counter, enters an open set and is announced by a signal; the matching finish call
 * removes it from the set, stores the answer and wakes the one task waiting for that number. The
 * task then takes the answer out of its map, so nothing stays behind. The snack bar works without
 * tasks: it keeps its text and action as state and reports changes through snackChanged.
 */
#include "features/navigation/page_host.h"

#include <QCoro/QCoroSignal>

namespace elmaro {

PageHost::PageHost(QObject* parent) : QObject(parent) {}

QCoro::Task<> PageHost::ended(int request) {
    auto* signal = new RequestEnd(this);
    ends_.insert(request, signal);
    co_await qCoro(signal, &RequestEnd::ended);
    // Its own queued call is still being delivered.
    signal->deleteLater();
}

void PageHost::end(int request) {
    // Taking the entry out means a request wakes its task at most once. When nobody waits yet,
    // take() gives null and nothing is emitted.
    if (RequestEnd* signal = ends_.take(request)) emit signal->ended();
}

QCoro::Task<QVariant> PageHost::openPage(QUrl page, QVariantMap properties, bool fullscreen) {
    const int request = nextRequest_++;
    openPages_.insert(request);
    emit pageRequested(request, page, properties, fullscreen);
    // A listener may finish the request while the signal is still being emitted. The result is
    // then already in the map and end() found no one to wake, so waiting here would never finish.
    if (!pageResults_.contains(request)) {
        // A QCoro task runs at once up to its first suspension, so the RequestEnd is registered
        // before control returns to the event loop.
        auto ending = ended(request);
        co_await ending;
    }
    co_return pageResults_.take(request);
}

// The loop runs over a copy of the set because finishConfirm() removes from the original. If
// question 3 is open when question 4 is asked, 3 answers false before 4 gets its number.
QCoro::Task<bool> PageHost::confirm(QString title, ConfirmOptions options) {
    // The window has one question dialog: a new question takes it over, and the one it replaces answers no
    // rather than waiting for ever.
    for (const int showing : QSet<int>(openConfirms_)) finishConfirm(showing, false);
    const int request = nextRequest_++;
    openConfirms_.insert(request);
    emit askingChanged();
    emit confirmRequested(request, title, options.message, options.action, options.destructive, options.cancel);
    if (!confirmAnswers_.contains(request)) {
        auto ending = ended(request);
        co_await ending;
    }
    co_return confirmAnswers_.take(request);
}

QCoro::Task<std::optional<QString>> PageHost::promptText(QString label, QString title, QString initial,
                                                        Qt::InputMethodHints keyboard) {
    // Unlike confirm(), this leaves earlier prompts open; each waits for its own number.
    const int request = nextRequest_++;
    openPrompts_.insert(request);
    emit askingChanged();
    emit promptRequested(request, label, title, initial, int(keyboard));
    if (!promptAnswers_.contains(request)) {
        auto ending = ended(request);
        co_await ending;
    }
    co_return promptAnswers_.take(request);
}

void PageHost::closeToFirstPage() { emit closeToFirstPageRequested(); }

void PageHost::toast(const QString& text) {
    hideSnackBar();
    emit toastRequested(text);
}

void PageHost::showSnackBar(const QString& text, const QString& action, std::function<void()> onAction) {
    snackText_ = text;
    snackActionLabel_ = action;
    snackRun_ = std::move(onAction);
    snackShown_ = true;
    emit snackChanged();
}

void PageHost::hideSnackBar() {
    if (!snackShown_) return;
    snackShown_ = false;
    snackRun_ = nullptr;
    emit snackChanged();
}

void PageHost::tapSnackAction() {
    if (!snackShown_) return;
    // Moved out first because hideSnackBar() clears the stored action. Running it after the bar is
    // hidden lets the action show a new snack bar that stays.
    std::function<void()> run = std::move(snackRun_);
    hideSnackBar();
    if (run) run();
}

QCoro::QmlTask PageHost::push(const QUrl& page, const QVariantMap& properties, bool fullscreen) {
    return openPage(page, properties, fullscreen);
}

QCoro::QmlTask PageHost::ask(const QString& title, const QString& message, const QString& action, bool destructive,
                             const QString& cancel) {
    return confirm(title, ConfirmOptions{message, action, destructive, cancel});
}

void PageHost::finishPage(int request, const QVariant& result) {
    // An unknown or already finished number is not in the set, so a second report changes nothing.
    if (!openPages_.remove(request)) return;
    // A JavaScript undefined or null is "no result".
    pageResults_.insert(request, result.isNull() ? QVariant() : result);
    end(request);
    emit pageFinished(request);
}

void PageHost::finishConfirm(int request, const QVariant& answer) {
    if (!openConfirms_.remove(request)) return;
    emit askingChanged();
    // Only a real boolean true is a yes; the text "true" or the number 1 counts as no. The answer
    // is stored before end() so that the woken task finds it.
    confirmAnswers_.insert(request, answer.typeId() == QMetaType::Bool && answer.toBool());
    end(request);
    emit confirmFinished(request);
}

void PageHost::finishPrompt(int request, const QVariant& text) {
    if (!openPrompts_.remove(request)) return;
    emit askingChanged();
    // An empty text is still an answer, distinct from none.
    promptAnswers_.insert(request, text.typeId() == QMetaType::QString ? std::optional(text.toString()) : std::nullopt);
    end(request);
    emit promptFinished(request);
}

} // namespace elmaro
