#pragma once
// The cover of a savings goal, stored in the goal's "coverImage": a photo ("data:image/…;base64,…"), one of
// twelve ready-made covers ("preset:" + key) or nothing (the cover drawn from the goal's colour and emoji).
// This file owns the preset list, the reading of a cover value, the cache of decoded photo bytes and the
// shrinking of a picked picture into a photo value. The caps keep a hostile file or record from costing
// the process its memory: past one, a picked file is refused and a stored value draws the generated cover.

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QMutex>
#include <QString>
#include <deque>
#include <optional>
#include <stdexcept>
#include <vector>

namespace elmaro {

struct CoverPreset {
    QString key;
    QString label;
    QString emoji;
    QColor start;
    QColor end;
};

// The twelve presets in the picker's order.
const std::vector<CoverPreset>& coverPresets();
// The preset a value names exactly ("preset:" + key, case-sensitive), or none.
std::optional<CoverPreset> presetFor(const QString& value);
bool isPhotoValue(const QString& value);
// Formats whose decoders only read pixels: no vector or document formats, whatever the plugins offer.
bool rasterFormat(const QByteArray& format);

struct CoverLimits {
    static constexpr qint64 maxFileBytes = 25 * 1024 * 1024;  // a picked file
    static constexpr qsizetype maxValueLength = 8 * 1024 * 1024; // a stored cover text
    static constexpr qint64 maxPixels = 50'000'000;             // width × height before decoding
    static constexpr int allocationLimitMb = 256;               // the reader's own limit
    static constexpr int side = 720;
    static constexpr int quality = 72;
};

// The decoded photo bytes of cover values, keyed by the whole value text, first in first out: at most
// 41 entries, a hit does not move an entry. Guarded, since the image provider decodes on its workers.
class CoverCache {
public:
    static constexpr int capacity = 41;

    // The bytes of a photo value: from the cache, else decoded and stored. None (and nothing stored) for a
    // value without a comma, with invalid Base64 or past the length cap.
    std::optional<QByteArray> bytesOf(const QString& value);
    bool holds(const QString& value) const;
    int size() const;

private:
    mutable QMutex mutex_;
    QHash<QString, QByteArray> entries_;
    std::deque<QString> order_;
};

// The Base64 (RFC 4648, padding optional, no other characters) after the first comma, or none.
std::optional<QByteArray> decodeCoverBytes(const QString& value);

// A picture file's bytes as a photo cover value: decoded by content (raster formats only), stood upright by
// its metadata, narrowed to 720 wide and cropped to the middle 720 rows, flattened onto white and written
// as JPEG of quality 72. None when no raster decoder recognises the bytes or a cap is passed; raises
// CoverError when encoding fails. Pure: safe on any thread.
std::optional<QString> _shrink(const QByteArray& bytes);

struct CoverError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

} // namespace elmaro
