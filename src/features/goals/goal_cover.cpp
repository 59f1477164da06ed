/*
 * Reads, caches and produces the text values that stand for a goal's cover. A value is told apart
 * by its prefix: a preset is looked up in the fixed list, while a photo's Base64 is decoded by
 * decodeCoverBytes, usually through CoverCache so that repeated requests skip the work. In the
 * other direction _shrink turns a picked picture's bytes into a photo value that the same decoder
 * accepts. Size checks come before the costly steps on both paths.
 */
#include "features/goals/goal_cover.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QMutexLocker>
#include <QPainter>

namespace elmaro {

namespace {
const QString presetPrefix = QStringLiteral("preset:");
const QString photoPrefix = QStringLiteral("data:image/");

QColor argb(quint32 v) { return QColor::fromRgba(v); }

} // namespace

// The reader reports the format it detected as a short name, compared here in lower case. An empty
// name, which the reader gives when it recognises nothing, is not in the list and is refused.
bool rasterFormat(const QByteArray& format) {
    static const QList<QByteArray> allowed{"png", "jpeg", "jpg", "gif", "bmp", "webp", "tiff", "tif",
                                           "ppm", "pgm", "pbm", "ico", "cur", "xpm", "xbm", "tga", "wbmp"};
    return allowed.contains(format.toLower());
}

const std::vector<CoverPreset>& coverPresets() {
    // Built once on the first call and kept for the life of the process, so the returned reference
    // stays valid. The keys are what stored values refer to: renaming one makes the goals that use
    // it fall back to the generated cover.
    static const std::vector<CoverPreset> presets{
        {QStringLiteral("savings"), QStringLiteral("Savings"), QStringLiteral("\U0001F437"), argb(0xFF16C172), argb(0xFF2DD4BF)},
        {QStringLiteral("emergency"), QStringLiteral("Emergency"), QStringLiteral("\U0001F6DF"), argb(0xFF0F766E), argb(0xFF214F4B)},
        {QStringLiteral("travel"), QStringLiteral("Travel"), QStringLiteral("\u2708\uFE0F"), argb(0xFF38BDF8), argb(0xFF6366F1)},
        {QStringLiteral("beach"), QStringLiteral("Holiday"), QStringLiteral("\U0001F3D6\uFE0F"), argb(0xFFFBBF24), argb(0xFFF97316)},
        {QStringLiteral("home"), QStringLiteral("Home"), QStringLiteral("\U0001F3E1"), argb(0xFF34D399), argb(0xFF059669)},
        {QStringLiteral("car"), QStringLiteral("Car"), QStringLiteral("\U0001F697"), argb(0xFF64748B), argb(0xFF1E293B)},
        {QStringLiteral("school"), QStringLiteral("Education"), QStringLiteral("\U0001F393"), argb(0xFF818CF8), argb(0xFF4338CA)},
        {QStringLiteral("tech"), QStringLiteral("Gadgets"), QStringLiteral("\U0001F4BB"), argb(0xFF22D3EE), argb(0xFF0E7490)},
        {QStringLiteral("wedding"), QStringLiteral("Wedding"), QStringLiteral("\U0001F48D"), argb(0xFFF9A8D4), argb(0xFFDB2777)},
        {QStringLiteral("baby"), QStringLiteral("Family"), QStringLiteral("\U0001F37C"), argb(0xFFFDE68A), argb(0xFFF59E0B)},
        {QStringLiteral("business"), QStringLiteral("Business"), QStringLiteral("\U0001F4BC"), argb(0xFFD5C67A), argb(0xFFDD7F0E)},
        {QStringLiteral("health"), QStringLiteral("Health"), QStringLiteral("\U0001FA7A"), argb(0xFFFCA5A5), argb(0xFFEF4444)},
    };
    return presets;
}

std::optional<CoverPreset> presetFor(const QString& value) {
    if (!value.startsWith(presetPrefix)) return std::nullopt;
    // A view avoids copying the text. The rest must equal a key in full, so "preset:car" matches
    // while "preset:Car" and "preset:car2" give none.
    const QStringView key = QStringView(value).mid(presetPrefix.size());
    for (const CoverPreset& p : coverPresets())
        if (p.key == key) return p;
    return std::nullopt;
}

bool isPhotoValue(const QString& value) { return value.startsWith(photoPrefix); }

std::optional<QByteArray> decodeCoverBytes(const QString& value) {
    // Checked before any decoding. Base64 makes 3 bytes of 4 characters, so a value at the cap of
    // 8 MiB characters yields at most 6 MiB.
    if (value.size() > CoverLimits::maxValueLength) return std::nullopt;
    const qsizetype comma = value.indexOf(QLatin1Char(','));
    if (comma < 0) return std::nullopt;
    const QByteArray text = QStringView(value).mid(comma + 1).toLatin1();
    // Without the abort flag Qt would skip foreign characters and return bytes for a damaged text.
    // Nothing after the comma is still valid Base64: it gives an empty array, not none, and the
    // picture reader then finds no picture in it.
    auto result = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (result.decodingStatus != QByteArray::Base64DecodingStatus::Ok) return std::nullopt;
    return std::move(result.decoded);
}

// The lock is held for the lookup and again for the insertion, but not during the decoding between
// them, so one worker's large photo does not hold up another's hit. entries_ and order_ hold the
// same keys, and both change under the same lock.
std::optional<QByteArray> CoverCache::bytesOf(const QString& value) {
    {
        QMutexLocker lock(&mutex_);
        const auto it = entries_.constFind(value);
        if (it != entries_.constEnd()) return *it;
    }
    std::optional<QByteArray> bytes = decodeCoverBytes(value);
    if (!bytes) return std::nullopt;
    QMutexLocker lock(&mutex_);
    // Inserting again would put the key into order_ twice; evicting the first would then drop the
    // entry while the second still waited in the queue.
    if (entries_.contains(value)) return bytes; // decoded meanwhile by another worker
    // At 41 entries the oldest goes before the new one is added, so the size never exceeds the
    // capacity.
    if (entries_.size() >= capacity) {
        entries_.remove(order_.front());
        order_.pop_front();
    }
    entries_.insert(value, *bytes);
    order_.push_back(value);
    return bytes;
}

bool CoverCache::holds(const QString& value) const {
    QMutexLocker lock(&mutex_);
    return entries_.contains(value);
}

int CoverCache::size() const {
    QMutexLocker lock(&mutex_);
    return int(entries_.size());
}

std::optional<QString> _shrink(const QByteArray& bytes) {
    if (bytes.size() > CoverLimits::maxFileBytes) return std::nullopt;
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The buffer has no file name to go by, so the format comes from the bytes themselves.
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(CoverLimits::allocationLimitMb);
    if (!reader.canRead() || !rasterFormat(reader.format())) return std::nullopt;
    const QSize size = reader.size();
    // The size comes from the header, before any pixel is decoded. The product is taken in 64 bits
    // because 50000 × 50000 would overflow an int. A format that does not tell its size beforehand
    // passes here and is held by the allocation limit alone.
    if (size.isValid() && qint64(size.width()) * size.height() > CoverLimits::maxPixels) return std::nullopt;
    QImage image = reader.read();
    if (image.isNull()) return std::nullopt;

    // Width first, then height, and small pictures are not enlarged. 4000 × 3000 becomes 720 × 540
    // and keeps all its rows; 3000 × 4000 becomes 720 × 960 and loses 120 rows at the top and at
    // the bottom.
    if (image.width() > CoverLimits::side)
        image = image.scaledToWidth(CoverLimits::side, Qt::SmoothTransformation);
    if (image.height() > CoverLimits::side)
        image = image.copy(0, (image.height() - CoverLimits::side) / 2, image.width(), CoverLimits::side);

    // JPEG has no alpha: transparent pixels go onto white rather than whatever the encoder would do.
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
    }

    QByteArray jpeg;
    QBuffer out(&jpeg);
    out.open(QIODevice::WriteOnly);
    QImageWriter writer(&out, "jpeg");
    writer.setQuality(CoverLimits::quality);
    if (!writer.write(flat)) throw CoverError("the cover could not be written");
    return QStringLiteral("data:image/jpeg;base64,") + QString::fromLatin1(jpeg.toBase64());
}

} // namespace elmaro
