#pragma once
// The page helpers of every screen: open a page on the root stack and await its result, show a
// two-second message at the bottom or a message with one action that stays (the snack bar), ask a yes/no
// question or for one line of text, and close every page back to the tab shell. C++ view models await
// them as tasks; the QML host (RootHost.qml) listens to the requests, shows them and reports back through
// finishPage, finishConfirm and finishPrompt.

#include <QCoro/QCoroTask>
#include <QCoro/QCoroQmlTask>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QUrl>
#include <QVariant>
#include <functional>
#include <optional>
#include <QtQml/qqmlregistration.h>

namespace elmaro {

// The end of one request, for the one task that awaits it: several requests may end in one go (closing
// back to the first page), and each waiting task must hear only of its own.
class RequestEnd : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
signals:
    void ended();
};

struct ConfirmOptions {
    QString message;                            // shown under the title when not empty
    QString action = QStringLiteral("Delete"); // the label of the filled button
    bool destructive = true;                    // the filled button is red
    QString cancel = QStringLiteral("Cancel");  // the label of the text button that answers no
};

class PageHost : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool snackShown READ snackShown NOTIFY snackChanged)
    Q_PROPERTY(QString snackText READ snackText NOTIFY snackChanged)
    Q_PROPERTY(QString snackAction READ snackAction NOTIFY snackChanged)
    // A yes/no question or a one-line prompt waits for its answer: a page's busy marks stay hidden behind it.
    Q_PROPERTY(bool asking READ asking NOTIFY askingChanged)

public:
    explicit PageHost(QObject* parent = nullptr);

    // Pushes the page (a QML file) with its initial properties above the tab shell; with `fullscreen`
    // as a full-screen dialog page. Gives what the page closed with, or an invalid value when it was
    // closed without a result (the back key).
    [[nodiscard]] QCoro::Task<QVariant> openPage(QUrl page, QVariantMap properties = {}, bool fullscreen = false);
    // Gives true only for the action button; "Cancel", a tap outside, Escape and the back key give false,
    // and so does a question still open when another is asked (the new one takes its place).
    [[nodiscard]] QCoro::Task<bool> confirm(QString title, ConfirmOptions options = {});
    // A dialog with the title and one focused field labelled `label`, filled with `initial`; `keyboard`
    // is the field's input hint. Gives the text exactly as typed on "OK" or Enter, none on "Cancel",
    // Escape or a click outside.
    [[nodiscard]] QCoro::Task<std::optional<QString>> promptText(QString label, QString title, QString initial = {},
                                                                 Qt::InputMethodHints keyboard = Qt::ImhNone);
    // Closes every page above the first page of the root stack, leaving the tab shell.
    Q_INVOKABLE void closeToFirstPage();
    // A second toast dismisses the first and takes its place; a toast also hides the snack bar.
    Q_INVOKABLE void toast(const QString& text);

    // The snack bar: a message with one action that stays until the action is tapped, it is dismissed,
    // or a toast or another snack bar replaces it. The host keeps `onAction`, so it outlives the page
    // that showed the message.
    void showSnackBar(const QString& text, const QString& action, std::function<void()> onAction);
    Q_INVOKABLE void hideSnackBar();
    // The action was tapped: the bar hides, then the action runs (once).
    Q_INVOKABLE void tapSnackAction();
    bool snackShown() const { return snackShown_; }
    QString snackText() const { return snackText_; }
    QString snackAction() const { return snackActionLabel_; }
    bool asking() const { return !openConfirms_.isEmpty() || !openPrompts_.isEmpty(); }

    // The same helpers for QML callers: a task whose then() receives the result.
    Q_INVOKABLE QCoro::QmlTask push(const QUrl& page, const QVariantMap& properties = {}, bool fullscreen = false);
    Q_INVOKABLE QCoro::QmlTask ask(const QString& title, const QString& message = {},
                                   const QString& action = QStringLiteral("Delete"), bool destructive = true,
                                   const QString& cancel = QStringLiteral("Cancel"));

    // The pages opened and not closed yet: they cover everything below them on the root stack.
    int openPageCount() const { return int(openPages_.size()); }

    // Called by the host when a page or a dialog closes; later calls for the same request are ignored.
    Q_INVOKABLE void finishPage(int request, const QVariant& result);
    Q_INVOKABLE void finishConfirm(int request, const QVariant& answer);
    // A text is the answer; anything else (undefined, null) is none.
    Q_INVOKABLE void finishPrompt(int request, const QVariant& text);

signals:
    void pageRequested(int request, const QUrl& page, const QVariantMap& properties, bool fullscreen);
    void confirmRequested(int request, const QString& title, const QString& message, const QString& action,
                          bool destructive, const QString& cancel);
    void toastRequested(const QString& text);
    void promptRequested(int request, const QString& label, const QString& title, const QString& initial,
                         int keyboard);
    void closeToFirstPageRequested();
    void snackChanged();
    void askingChanged();
    void pageFinished(int request);
    void confirmFinished(int request);
    void promptFinished(int request);

private:
    // Waits until the request has ended (its answer is in the map).
    QCoro::Task<> ended(int request);
    void end(int request);

    bool snackShown_ = false;
    QString snackText_, snackActionLabel_;
    std::function<void()> snackRun_;
    int nextRequest_ = 1;
    QHash<int, RequestEnd*> ends_;
    QSet<int> openPages_, openConfirms_, openPrompts_;
    QHash<int, QVariant> pageResults_;
    QHash<int, bool> confirmAnswers_;
    QHash<int, std::optional<QString>> promptAnswers_;
};

} // namespace elmaro
