/*
 * Turns a choice in the cover sheet into one value, sent out through chosen: a preset's key with
 * its prefix, an empty string for removal, or the result of shrinking a photo. The photo path is a
 * coroutine that waits first for the file dialog and then for a worker thread. The sheet may be
 * closed or destroyed during either wait, so it checks again after each.
 */
#include "features/goals/cover_sheet_view_model.h"

#include "features/goals/goal_cover.h"
#include "features/navigation/app_services.h"

#include <QCoroFuture>
#include <QCoroSignal>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

namespace elmaro {

CoverSheetViewModel::CoverSheetViewModel(QObject* parent) : QObject(parent) {}

CoverSheetViewModel::CoverSheetViewModel(AppServices& services, QObject* parent)
    : QObject(parent), services_(&services) {}

// Services given to the constructor win; otherwise they are looked up from this object on each
// call.
AppServices* CoverSheetViewModel::services() const { return services_ ? services_ : AppServices::of(this); }

void CoverSheetViewModel::setCurrent(const QString& v) {
    if (v == current_) return;
    current_ = v;
    emit changed();
}

void CoverSheetViewModel::setShown(bool on) {
    if (on == shown_) return;
    shown_ = on;
    emit changed();
}

QVariantList CoverSheetViewModel::presets() const {
    QVariantList out;
    for (const CoverPreset& p : coverPresets()) {
        // The value has the same form as the one pickPreset sends, so comparing it with current_
        // finds the ticked preset.
        const QString value = QStringLiteral("preset:") + p.key;
        out << QVariantMap{{QStringLiteral("key"), p.key},
                           {QStringLiteral("label"), p.label},
                           {QStringLiteral("value"), value},
                           {QStringLiteral("ticked"), value == current_}};
    }
    return out;
}

void CoverSheetViewModel::pickPreset(const QString& key) { emit chosen(QStringLiteral("preset:") + key); }

void CoverSheetViewModel::remove() { emit chosen(QString()); }

void CoverSheetViewModel::choosePhoto() {
    AppServices* s = services();
    if (!s || busy_) return;
    s->detach(_choosePhoto());
}

void CoverSheetViewModel::finishFileDialog(int request, const QUrl& file) {
    // Only the first answer to a pending request counts; unknown numbers and repeats are dropped.
    if (!answers_.contains(request) || answers_.value(request)) return;
    // The answer is stored before the signal, because the waiting coroutine reads it as soon as it
    // resumes.
    answers_[request] = file;
    emit fileDialogFinished(request);
}

std::optional<QString> CoverSheetViewModel::pickCoverPhoto(const QString& path) {
    try {
        const QFileInfo info(path);
        if (!info.isFile() || info.size() > CoverLimits::maxFileBytes) return std::nullopt;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
        // Asking for one byte more than the limit reveals a file that has grown since its size was
        // checked.
        const QByteArray bytes = file.read(CoverLimits::maxFileBytes + 1);
        if (bytes.size() > CoverLimits::maxFileBytes) return std::nullopt;
        return _shrink(bytes);
    } catch (...) {
        return std::nullopt;
    }
}

QCoro::Task<> CoverSheetViewModel::_choosePhoto() {
    QPointer<CoverSheetViewModel> self(this);
    const int request = nextRequest_++;
    // The entry has to exist before the signal goes out: a receiver that answers at once finds it,
    // and the loop below is then skipped.
    answers_.insert(request, std::nullopt);
    emit openFileRequested(request, filters);
    // The signal fires for other requests as well, so the wait goes on until this one has an
    // answer. An empty URL counts as one, since the optional is then set.
    while (self && !answers_.value(request)) {
        auto finished = qCoro(this, &CoverSheetViewModel::fileDialogFinished);
        co_await finished;
    }
    if (!self) co_return;
    const QUrl answer = *answers_.take(request);
    if (!answer.isLocalFile()) co_return; // cancelled: the sheet stays, nothing said
    busy_ = true;
    emit busyChanged();
    const QString path = answer.toLocalFile();
    // The worker gets only a copy of the path and calls a static function, so it does not touch
    // this object.
    QFuture<std::optional<QString>> shrinking = QtConcurrent::run([path] { return pickCoverPhoto(path); });
    const std::optional<QString> value = co_await shrinking;
    if (!self) co_return;
    // Busy ends before the check for a closed sheet, or the sheet would still be busy when shown
    // again.
    busy_ = false;
    emit busyChanged();
    if (!shown_) co_return;
    if (!value) {
        if (AppServices* s = services()) s->pages().toast(unusable);
        co_return;
    }
    emit chosen(*value);
}

} // namespace elmaro
