#pragma once
// Paints the soft backdrop behind every page: the canvas colour and three coloured glows.
// A painted item keeps its picture in its own texture, redrawn only when the size or the brightness changes.

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace elmaro {

class BackdropPainter : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)

public:
    explicit BackdropPainter(QQuickItem* parent = nullptr);
    bool dark() const { return dark_; }
    void setDark(bool dark);
    void paint(QPainter* painter) override;

signals:
    void darkChanged();

private:
    bool dark_ = false;
};

} // namespace elmaro
