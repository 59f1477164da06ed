#pragma once
// The fixed choices of the emoji field and the colour row.

#include <QString>
#include <QStringList>

namespace elmaro {

class PickerSets {
public:
    // 60 emojis in their grid order.
    static const QStringList& emojis();
    // 12 colour texts, "#" and upper case.
    static const QStringList& colors();
    // Index of the colour text compared without regard to case, or -1.
    static int colorIndex(const QString& selected);
};

} // namespace elmaro
