#pragma once
// The person editor: the four fields (start values taken once when the page opens), the save with its
// one check, and the delete: refused while any debt names the person, else one batch that untags the
// person's transactions and then the delete of the person. The page closes through `done`.

#include "features/navigation/editor_view_model.h"
#include "features/people/people_rules.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <qcoro/qcorotask.h>

namespace elmaro {

class AppServices;

class PersonEditorViewModel : public elmaro::EditorViewModel {
    Q_OBJECT
    QML_ELEMENT
    // The page's parameter, read once when it is complete: the person to edit, or nothing for a new one.
    Q_PROPERTY(QVariant person READ personValue WRITE setPersonValue)
    Q_PROPERTY(bool isNew READ isNew NOTIFY startedChanged)
    Q_PROPERTY(QString title READ title NOTIFY startedChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY changed)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY changed)
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY changed)

public:
    explicit PersonEditorViewModel(QObject* parent = nullptr);
    // For tests: the page opened on this person (none: a new one).
    PersonEditorViewModel(AppServices& services, std::optional<Person> person, QObject* parent = nullptr);
    // The tasks behind the save and the delete, for tests that await them.
    [[nodiscard]] QCoro::Task<> _save() override;
    [[nodiscard]] QCoro::Task<> _delete() override;

    QVariant personValue() const;
    void setPersonValue(const QVariant& value);
    bool isNew() const { return !person_.has_value(); }
    QString title() const { return isNew() ? QStringLiteral("New person") : QStringLiteral("Edit person"); }
    const PersonEditorState& state() const { return state_; }
    QString name() const { return state_._name; }
    void setName(const QString& text);
    QString phone() const { return state_._phone; }
    void setPhone(const QString& text);
    QString email() const { return state_._email; }
    void setEmail(const QString& text);
    QString note() const { return state_._note; }
    void setNote(const QString& text);

    Q_INVOKABLE void deletePerson() { startDelete(); }

private:
    void begin() override;
    void set(QString& field, const QString& text);

    std::optional<Person> person_;
    PersonEditorState state_;
};

} // namespace elmaro
