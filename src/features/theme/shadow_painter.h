#pragma once
// Paints the soft shadow of a rounded rectangle that lies `reach` pixels inside the item on every side
// (SoftShadow.qml places it under its shape): the shape grown by `spread`, blurred as the toolkit's
// drop shadow with radius `blur` would be, in `color`. Redrawn only when one of them or the size changes.

#include <QColor>
#include "features/theme/painted_picture.h"
#include <QtQml/qqmlregistration.h>

namespace elmaro {

class ShadowPainter : public PaintedPicture {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY shapeChanged)
    Q_PROPERTY(qreal blur READ blur WRITE setBlur NOTIFY shapeChanged)
    Q_PROPERTY(qreal spread READ spread WRITE setSpread NOTIFY shapeChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(int reach READ reach NOTIFY shapeChanged)

public:
    explicit ShadowPainter(QQuickItem* parent = nullptr);
    qreal cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(qreal radius);
    qreal blur() const { return blur_; }
    void setBlur(qreal blur);
    qreal spread() const { return spread_; }
    void setSpread(qreal spread);
    QColor color() const { return color_; }
    void setColor(const QColor& color);
    int reach() const;

signals:
    void shapeChanged();
    void colorChanged();

protected:
    // The mask blurred at device pixels and tinted: already the whole picture.
    QImage picture(QSize pixels) override;

private:
    void setShape(qreal& field, qreal value);
    // How far the shape grows before the blur: the spread, never negative.
    qreal grow() const;

    qreal cornerRadius_ = 0;
    qreal blur_ = 0;
    qreal spread_ = 0;
    QColor color_ = Qt::black;
};

} // namespace elmaro
