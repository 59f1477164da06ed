#pragma once
// The person field of the editors: "Nobody" and the live people by name, the shown choice (none unless
// the selection is one of them), and "Add person", which asks for a name, saves the trimmed name as a
// new person and hands its id back so the field selects it at once.

#include <QCoro/QCoroTask>
#include <QObject>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace elmaro {

class AppServices;

class PersonFieldModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString selectedId READ selectedId WRITE setSelectedId NOTIFY selectedIdChanged)
    // {value: syncId or null, text}: "Nobody" first, then each person.
    Q_PROPERTY(QVariantList items READ items NOTIFY itemsChanged)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentIndexChanged)
    Q_PROPERTY(int count READ count NOTIFY itemsChanged)

public:
    explicit PersonFieldModel(QObject* parent = nullptr);
    explicit PersonFieldModel(AppServices& services, QObject* parent = nullptr);

    QString selectedId() const { return selectedId_; }
    void setSelectedId(const QString& id);
    QVariantList items() const { return items_; }
    int currentIndex() const;
    int count() const { return int(items_.size()) - 1; }

    // Asks for a name; a non-blank answer becomes a person, announced through `added`.
    Q_INVOKABLE void addPerson();

    void classBegin() override;
    void componentComplete() override {}

signals:
    void selectedIdChanged();
    void itemsChanged();
    void currentIndexChanged();
    void added(const QString& syncId);

private:
    void start();
    void rebuild();
    [[nodiscard]] QCoro::Task<> _addPerson();

    AppServices* services_ = nullptr;
    QString selectedId_;
    QVariantList items_;
};

} // namespace elmaro
