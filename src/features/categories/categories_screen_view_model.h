#pragma once
// The categories screen: the type listed and the archived switch, the tree of the current snapshot
// with each category's recent count, and the pages its tiles and button open (their results unused).

#include "features/categories/category_rows_model.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace elmaro {

class AppServices;

class CategoriesScreenViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(bool showIncome READ showIncome WRITE setShowIncome NOTIFY showIncomeChanged)
    Q_PROPERTY(bool showArchived READ showArchived WRITE setShowArchived NOTIFY showArchivedChanged)
    Q_PROPERTY(elmaro::CategoryRowsModel* rows READ rows CONSTANT)

public:
    explicit CategoriesScreenViewModel(QObject* parent = nullptr);
    // For tests: starts at once.
    explicit CategoriesScreenViewModel(AppServices& services, QObject* parent = nullptr);

    bool showIncome() const { return showIncome_; }
    bool showArchived() const { return showArchived_; }
    CategoryRowsModel* rows() { return &rows_; }

    void setShowIncome(bool on);
    void setShowArchived(bool on);

    // The tile's menu: "edit" (also a tap on the tile), "sub" (top-level tiles only) and "tx".
    Q_INVOKABLE void open(int row, const QString& action = QStringLiteral("edit"));
    Q_INVOKABLE void newCategory();

    void classBegin() override;
    void componentComplete() override;

    static inline const QString transactionsPage = QStringLiteral("qrc:/qt/qml/Elmaro/TransactionsScreen.qml");

signals:
    void showIncomeChanged();
    void showArchivedChanged();

private:
    void rebuild();
    void push(const QString& page, QVariantMap properties);

    AppServices* services_ = nullptr;
    bool started_ = false;
    bool showIncome_ = false;
    bool showArchived_ = false;
    CategoryRowsModel rows_;
    std::shared_ptr<const DataSet> counted_; // the snapshot `usage_` was counted on
    QHash<QString, int> usage_;
};

} // namespace elmaro
