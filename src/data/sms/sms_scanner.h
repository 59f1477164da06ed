#pragma once
// The one scanner of SMS messages for the whole run. This desktop build has no phone inbox to read:
// messages come in only by pasting them, so a scan reads nothing and changes nothing. The ingest turns
// texts into pending messages (never one twice), merges the two sides of a move between the user's own
// wallets, posts what a contact rule approves and writes the lot in one batch; the default senders are
// seeded once per account (the flag lives in the account's own file, so every account on a device gets
// them, and one whose user removed them stays without; an account that ever held a sender, as one from
// before that flag may, counts as seeded).
//
// What the ingest reads of the account (known messages, the names the user is addressed by, the
// suggestion index, the fee category) is prepared once per snapshot and kept until the snapshot changes.

#include "core/config/preferences.h"
#include "core/utils/clock.h"
#include "data/sms/incoming_sms.h"
#include "data/sms/sms_suggest.h"
#include "data/store/data_set.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace elmaro {

class DataController;
class LocalDb;

struct SmsScanState {
    bool busy = false;
    int found = 0;
    bool operator==(const SmsScanState&) const = default;
};

struct DefaultSender {
    QString name;
    QString senderMatch;
    QString walletPattern; // matched against wallet names in any letter case
};

// The ten senders seeded into an account that has none.
const std::vector<DefaultSender>& defaultSenders();

struct SmsScannerParts {
    DataController& data;
    // The signed-in user's display name, or none without a user.
    std::function<std::optional<QString>()> displayName;
    Preferences& preferences; // device-local
    std::shared_ptr<const Clock> clock;
};

class SmsScanner : public QObject {
    Q_OBJECT
public:
    static inline const QString lastScanKey = QStringLiteral("sms_last_scan");
    static inline const QString seededKey = QStringLiteral("sms_sources_seeded");

    explicit SmsScanner(SmsScannerParts parts, QObject* parent = nullptr);
    ~SmsScanner() override;

    const SmsScanState& state() const { return state_; }
    // When the phone's inbox was last read, from the device preferences; nothing on this system writes it.
    const std::optional<QDateTime>& lastScan() const { return lastScan_; }

    // `ask`: the user asked for the scan, so they hear why nothing was read. Never fails.
    [[nodiscard]] QCoro::Task<std::optional<QString>> scan(bool ask = false);
    // Seeds the default senders once per account, into a loaded account that never held one.
    [[nodiscard]] QCoro::Task<> ensureSources();
    // Parses, attributes, de-duplicates, merges and stores the texts with one save.
    [[nodiscard]] QCoro::Task<IngestResult> ingest(QList<IncomingSms> messages);

signals:
    void stateChanged();

private:
    struct Prepared;
    std::shared_ptr<const Prepared> prepared(const DataSet::Ptr& set);

    SmsScannerParts parts_;
    SmsScanState state_;
    std::optional<QDateTime> lastScan_;
    std::shared_ptr<const Prepared> prepared_;
    std::weak_ptr<LocalDb> seededIn_; // the account file known to be seeded, so an ingest asks it once
};

} // namespace elmaro
