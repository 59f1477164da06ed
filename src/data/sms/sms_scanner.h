#pragma once
// The one scanner of SMS messages for the whole run. This desktop build has no phone inbox to read:
// messages come in only by pasting them, so a scan reads nothing and changes nothing.

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <optional>

namespace elmaro {

class SmsScanner : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // `ask`: the user asked for the scan, so they hear why nothing was read. Never fails.
    [[nodiscard]] QCoro::Task<std::optional<QString>> scan(bool ask = false);
};

} // namespace elmaro
