/*
 * Keeps the busy flag, the error line and the field setters of the account pages, each signalling
 * only a real change.
 */
#include "features/profile/account_form.h"

#include "features/navigation/app_services.h"

namespace elmaro {

AccountForm::AccountForm(AppServices* services, QObject* parent) : QObject(parent), services_(services) {}

void AccountForm::classBegin() { services_ = AppServices::of(this); }

void AccountForm::setBusy(bool on) {
    if (on == busy_) return;
    busy_ = on;
    emit busyChanged();
}

void AccountForm::setErrorText(const QString& text) {
    if (text == errorText_) return;
    errorText_ = text;
    emit errorTextChanged();
}

void AccountForm::setField(QString& field, const QString& value) {
    if (value == field) return;
    field = value;
    emit fieldsChanged();
}

void AccountForm::wipe(QString& text) {
    // The order matters: clearing first would leave fill no characters to overwrite.
    text.fill(QChar(0));
    text.clear();
}

} // namespace elmaro
