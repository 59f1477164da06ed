#pragma once
// What a goal cover draws, for GoalCover.qml: the photo's image source (through the engine's cover
// provider), or the gradient of the preset or of the goal's colour with its emoji.

#include <QColor>
#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace elmaro {

class GoalCoverLook : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString cover READ cover WRITE setCover NOTIFY changed)
    Q_PROPERTY(QString color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(QString icon READ icon WRITE setIcon NOTIFY changed)
    Q_PROPERTY(bool photo READ photo NOTIFY changed)
    Q_PROPERTY(QUrl source READ source NOTIFY changed)
    // The gradient, top left to bottom right: two stops for a preset (mid equals end), else three.
    Q_PROPERTY(QColor startColor READ startColor NOTIFY changed)
    Q_PROPERTY(QColor midColor READ midColor NOTIFY changed)
    Q_PROPERTY(QColor endColor READ endColor NOTIFY changed)
    Q_PROPERTY(bool preset READ preset NOTIFY changed)
    Q_PROPERTY(QString emoji READ emoji NOTIFY changed)

public:
    using QObject::QObject;

    QString cover() const { return cover_; }
    void setCover(const QString& v);
    QString color() const { return color_; }
    void setColor(const QString& v);
    QString icon() const { return icon_; }
    void setIcon(const QString& v);

    bool photo() const;
    QUrl source() const;
    QColor startColor() const;
    QColor midColor() const;
    QColor endColor() const;
    bool preset() const;
    QString emoji() const;

    // The base colour mixed toward white (share > 0) or black (share < 0).
    static QColor mixed(const QColor& base, double share);

signals:
    void changed();

private:
    QColor base() const;
    QString cover_, color_, icon_;
};

} // namespace elmaro
