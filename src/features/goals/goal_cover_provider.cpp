/*
 * Serves photo covers to QML by way of short ids. idOf registers a cover text and returns its id;
 * when QML requests that id, the text is looked up at once and a CoverResponse decodes it on the
 * pool, using picture and the byte cache. Registration has its own mutex, apart from the cache's,
 * so handing out an id does not wait for a decode.
 */
#include "features/goals/goal_cover_provider.h"

#include <QBuffer>
#include <QImageReader>
#include <QMutexLocker>
#include <QRunnable>

namespace elmaro {

namespace {
class CoverResponse : public QQuickImageResponse, public QRunnable {
public:
    CoverResponse(GoalCoverProvider& provider, QString text, QSize size)
        : provider_(provider), text_(std::move(text)), size_(size) {
        // The pool must not delete the job after run: the Qt Quick engine owns the response and
        // still reads the texture and the error after finished.
        setAutoDelete(false);
    }
    void run() override {
        if (!text_.isEmpty()) {
            const std::optional<QImage> image = provider_.picture(text_, size_);
            if (!image) error_ = QStringLiteral("not a cover");
            else if (image->isNull()) {
                // Bytes that are no picture count as success with one transparent pixel, so the
                // item gets a usable texture and no error. None, in contrast, sets the error.
                image_ = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
                image_.fill(Qt::transparent);
            } else image_ = *image;
        } else {
            error_ = QStringLiteral("not a cover");
        }
        // Emitted last, from the worker thread: the engine may read image_ and error_ from here
        // on, so both must be final.
        emit finished();
    }
    QQuickTextureFactory* textureFactory() const override {
        return QQuickTextureFactory::textureFactoryForImage(image_);
    }
    QString errorString() const override { return error_; }

private:
    GoalCoverProvider& provider_;
    QString text_;
    QSize size_;
    QImage image_;
    QString error_;
};
} // namespace

GoalCoverProvider::GoalCoverProvider() { pool_.setMaxThreadCount(2); }

// Running jobs hold a reference to this provider and use its cache, so they must end before the
// members are destroyed.
GoalCoverProvider::~GoalCoverProvider() { pool_.waitForDone(); }

// The same text keeps its id while registered, so an item that reads its source again gets an
// unchanged URL. The 257th text pushes out the oldest from both maps and the queue. Ids count up
// and are not reused, so an old URL cannot come to show another goal's photo.
QString GoalCoverProvider::idOf(const QString& cover) {
    QMutexLocker lock(&mutex_);
    const auto it = ids_.constFind(cover);
    if (it != ids_.constEnd()) return *it;
    if (order_.size() >= size_t(registered)) {
        texts_.remove(ids_.take(order_.front()));
        order_.pop_front();
    }
    const QString id = QString::number(next_++);
    ids_.insert(cover, id);
    texts_.insert(id, cover);
    order_.push_back(cover);
    return id;
}

QString GoalCoverProvider::textOf(const QString& id) const {
    // An id that was dropped or never given out yields an empty text, which the job answers with
    // an error.
    QMutexLocker lock(&mutex_);
    return texts_.value(id);
}

QQuickImageResponse* GoalCoverProvider::requestImageResponse(const QString& id, const QSize& requestedSize) {
    auto* response = new CoverResponse(*this, textOf(id), requestedSize);
    pool_.start(response);
    return response;
}

std::optional<QImage> GoalCoverProvider::picture(const QString& cover, const QSize& requestedSize) {
    const std::optional<QByteArray> bytes = cache_.bytesOf(cover);
    if (!bytes) return std::nullopt;
    QByteArray copy = *bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(CoverLimits::allocationLimitMb);
    if (!reader.canRead()) return QImage();
    // Past a cap, or a vector picture: the generated cover, as for a value that does not decode.
    if (!rasterFormat(reader.format())) return std::nullopt;
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > CoverLimits::maxPixels) return std::nullopt;
    // Decodes smaller when the picture is more than twice as wide as asked, keeping twice the
    // requested size for sharpness. For 4000 × 3000 and a request of 300 × 200 the box is 600 ×
    // 400, and expanding to cover it gives 600 × 450. Without a requested size the picture is read
    // in full.
    if (requestedSize.isValid() && size.isValid() && size.width() > requestedSize.width() * 2)
        reader.setScaledSize(size.scaled(requestedSize * 2, Qt::KeepAspectRatioByExpanding));
    return reader.read();
}

} // namespace elmaro
