#pragma once
// The people page: one row per person with the count of their transactions (or the empty view), rebuilt
// on every new snapshot; a row opens the transactions tagged with the person, its pencil the editor.

#include "features/people/people_rules.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace elmaro {

class AppServices;

class PeopleScreenViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // {syncId, initials, name, line} rows.
    Q_PROPERTY(QVariantList rows READ rowList NOTIFY changed)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)

public:
    explicit PeopleScreenViewModel(QObject* parent = nullptr);
    // For tests: starts at once.
    explicit PeopleScreenViewModel(AppServices& services, QObject* parent = nullptr);

    const std::vector<PersonRowText>& rows() const { return rows_; }
    QVariantList rowList() const;
    bool empty() const { return rows_.empty(); }

    Q_INVOKABLE void open(int row);
    Q_INVOKABLE void edit(int row);
    Q_INVOKABLE void create();

    void classBegin() override;
    void componentComplete() override;

signals:
    void changed();

private:
    void start();
    void rebuild();

    AppServices* services_ = nullptr;
    bool started_ = false;
    std::vector<PersonRowText> rows_;
};

} // namespace elmaro
