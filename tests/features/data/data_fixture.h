/*
 * Runs the data page's view model inside a whole application and keeps what it asks for as plain
 * records. Signals of the page host and the view model append to two lists; the answer helpers
 * wait until a list is long enough, then reply to its last entry by request number. A test starts
 * an action on the view model, answers its requests in the order they come, waits on idle() and
 * then reads the message and the data set.
 */
#pragma once
// The demo account in a whole application over fakes, for the data page: its file dialogs and confirm
// questions are recorded and left open until a test answers them; files live in a temporary folder.

#include "app_fixture.h"
#include "data_view_model.h"
#include "wait_task.h"

#include <QFile>
#include <QUrl>
#include "wait_until.h"

namespace elmaro::test {

struct AskedFile {
    int request = 0;
    bool save = false;
    QUrl folder;
    QString proposedName;
    QUrl proposedFile;
    QStringList filters;
};

struct AskedConfirm {
    int request = 0;
    QString title, message, action;
    bool destructive = true;
};

struct DataFixture : AppFixture {
    std::unique_ptr<DataViewModel> vm;
    QList<AskedFile> files;
    QList<AskedConfirm> questions;

    DataFixture() : AppFixture([](AppFixture& f) { f.prefs.setBool(QStringLiteral("onboarding_seen"), true); }) {
        PageHost& pages = app->pages();
        QObject::connect(&pages, &PageHost::confirmRequested, &pages,
                         [this](int request, const QString& title, const QString& message, const QString& action,
                                bool destructive) { questions.append({request, title, message, action, destructive}); });
        // The order matters: the restore ends before the sign-in, and the demo's data is loaded
        // before the view model is built on it. A failed wait ends the run, as a half-built
        // fixture has nothing to test.
        if (!restored()) qFatal("the restore did not end");
        waitTask(app->scope().auth().signInLocal());
        if (!elmaro::test::waitUntil([this] { return data().state()->loaded(); })) qFatal("the demo did not load");
        vm = std::make_unique<DataViewModel>(app->services());
        QObject::connect(vm.get(), &DataViewModel::openFileRequested, vm.get(),
                         [this](int request, const QUrl& folder, const QStringList& filters) {
                             files.append({request, false, folder, {}, {}, filters});
                         });
        QObject::connect(vm.get(), &DataViewModel::saveFileRequested, vm.get(),
                         [this](int request, const QUrl& folder, const QUrl& file, const QStringList& filters) {
                             files.append({request, true, folder, file.fileName(), file, filters});
                         });
    }

    DataController& data() { return app->scope().data(); }
    const DataSet& set() { return *data().state(); }
    QString path(const QString& name) { return dir.filePath(name); }
    QString documents() { return dir.filePath(QStringLiteral("docs")); }
    QString write(const QString& name, const QByteArray& bytes) {
        QFile f(path(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) qFatal("could not write a test file");
        return f.fileName();
    }
    // Answers the last file dialog with the file (or closes it without one) once it has been asked for.
    [[nodiscard]] bool answerFile(const QString& file, qsizetype asked = 1) {
        // An empty path becomes an empty URL, which stands for a dialog closed without a choice.
        return answerUrl(file.isEmpty() ? QUrl() : QUrl::fromLocalFile(file), asked);
    }
    // The count covers all file dialogs since the fixture was built, not those still open. For a
    // second dialog pass 2: with 1 the wait is already met and the reply may go to the first
    // request again.
    [[nodiscard]] bool answerUrl(const QUrl& answer, qsizetype asked = 1) {
        if (!elmaro::test::waitUntil([&] { return files.size() >= asked; })) return false;
        vm->finishFileDialog(files.last().request, answer);
        return true;
    }
    [[nodiscard]] bool answerConfirm(bool yes, qsizetype asked = 1) {
        if (!elmaro::test::waitUntil([&] { return questions.size() >= asked; })) return false;
        app->pages().finishConfirm(questions.last().request, yes);
        return true;
    }
    [[nodiscard]] bool idle() {
        return elmaro::test::waitUntil([&] { return !vm->busy(); });
    }
    int live(const QString& kind) { return int(set().recordsOf(kind).liveCount()); }
};

} // namespace elmaro::test
