#pragma once
// The pictures of photo covers for QML: "image://goalcover/<n>", where n names a cover text that the cover
// item registered. Decoding (the Base64 and the picture) runs on the provider's workers, never on the
// interface thread; the decoded bytes go through the engine's cover cache. An invalid value answers with
// an error (the item draws the generated cover); bytes that are no picture answer with an empty image.

#include "features/goals/goal_cover.h"

#include <QImage>
#include <QMutex>
#include <QQuickAsyncImageProvider>
#include <QThreadPool>
#include <deque>

namespace elmaro {

class GoalCoverProvider : public QQuickAsyncImageProvider {
public:
    static inline const QString name = QStringLiteral("goalcover");
    static constexpr int registered = 256; // cover texts remembered for the items' requests

    GoalCoverProvider();
    ~GoalCoverProvider() override;

    // The id of a cover text for an image source.
    QString idOf(const QString& cover);
    QQuickImageResponse* requestImageResponse(const QString& id, const QSize& requestedSize) override;

    // The picture of a photo value: none when it decodes to no bytes (invalid), a null image when the bytes
    // are no picture. For the workers and for tests.
    std::optional<QImage> picture(const QString& cover, const QSize& requestedSize = {});
    CoverCache& cache() { return cache_; }

private:
    QString textOf(const QString& id) const;

    CoverCache cache_;
    QThreadPool pool_;
    mutable QMutex mutex_;
    QHash<QString, QString> ids_;   // text -> id
    QHash<QString, QString> texts_; // id -> text
    std::deque<QString> order_;
    int next_ = 1;
};

} // namespace elmaro
