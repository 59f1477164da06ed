#pragma once
// One message text handed to the ingest, and what a run of the ingest did with a batch of them.

#include <QDateTime>
#include <QString>
#include <optional>

namespace elmaro {

struct IncomingSms {
    QString body;
    QDateTime date;              // when it arrived; used when the text states no date
    QString sender;              // as the phone shows it; "Pasted" for pasted text
    std::optional<int> simSlot;  // 0-based; none for pasted text

    static inline const QString pasted = QStringLiteral("Pasted");
};

struct IngestResult {
    int added = 0;   // new messages stored for review (pending or ignored)
    int merged = 0;  // texts that became the second side of a transfer message
    int posted = 0;  // new messages a contact rule posted at once

    bool nothing() const { return added == 0 && merged == 0 && posted == 0; }
    bool operator==(const IngestResult&) const = default;
};

} // namespace elmaro
