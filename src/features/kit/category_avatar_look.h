#pragma once
// The leading picture of list rows: which colour and which text an item's avatar shows.

#include <QColor>
#include <QString>

namespace elmaro {

class CategoryAvatarLook {
public:
    // colorFromHex of the colour text when one is given (brand green when it does not read), else the
    // label's stable colour, computed from the label as given.
    static QColor color(const QString& colorHex, const QString& label);
    // The emoji when given, else the trimmed label's first character upper-cased, else "•".
    static QString text(const QString& emoji, const QString& label);
};

} // namespace elmaro
