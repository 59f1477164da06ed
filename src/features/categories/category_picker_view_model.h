#pragma once
// The category picker: the type listed, the search text and the order switch; the rows of the current
// snapshot (the usage counts are read once per snapshot, not per keystroke); picking a row, and "New
// category", which waits for the editor and closes with what it saved.

#include "features/categories/category_rows_model.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

namespace elmaro {

class AppServices;

class CategoryPickerViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(bool income READ income WRITE setIncome NOTIFY incomeChanged)
    Q_PROPERTY(QString selectedId READ selectedId WRITE setSelectedId NOTIFY selectedIdChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(bool byUsage READ byUsage WRITE setByUsage NOTIFY byUsageChanged)
    Q_PROPERTY(elmaro::CategoryRowsModel* rows READ rows CONSTANT)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    explicit CategoryPickerViewModel(QObject* parent = nullptr);
    // For tests: starts at once.
    CategoryPickerViewModel(AppServices& services, bool income, QString selectedId, QObject* parent = nullptr);

    bool income() const { return income_; }
    QString selectedId() const { return selectedId_; }
    QString query() const { return query_; }
    bool byUsage() const { return byUsage_; }
    CategoryRowsModel* rows() { return &rows_; }
    bool busy() const { return busy_; }

    void setIncome(bool income);
    void setSelectedId(const QString& id);
    void setQuery(const QString& text);
    void setByUsage(bool on);

    // Closes the page with the row's category.
    Q_INVOKABLE void pick(int row);
    Q_INVOKABLE void newCategory();

    void classBegin() override;
    void componentComplete() override;

    static inline const QString editorPage = QStringLiteral("qrc:/qt/qml/Elmaro/CategoryEditor.qml");

signals:
    void incomeChanged();
    void selectedIdChanged();
    void queryChanged();
    void byUsageChanged();
    void busyChanged();
    // The page's result: a Category (categoryResult), or nothing.
    void done(const QVariant& result);

private:
    void rebuild();
    [[nodiscard]] QCoro::Task<> _newCategory();

    AppServices* services_ = nullptr;
    bool started_ = false;
    bool income_ = false;
    QString selectedId_;
    QString query_;
    bool byUsage_ = true;
    bool busy_ = false;
    CategoryRowsModel rows_;
    std::shared_ptr<const DataSet> counted_; // the snapshot `usage_` was counted on
    QHash<QString, int> usage_;
};

} // namespace elmaro
