#pragma once
// The phone's SMS inbox package as the desktop build has it: no SIM cards, no permission to tell them
// apart. The senders page asks for the permission first and for the cards only when it is granted.

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

namespace textwell {

struct SimCard {
    int slot = 0; // 0-based, compared with a sender's "simSlot"; nothing else of a card is read
    bool operator==(const SimCard&) const = default;
};

class Textwell {
public:
    [[nodiscard]] QCoro::Task<QList<SimCard>> sims() const;
    [[nodiscard]] QCoro::Task<bool> hasPhonePermission() const;
};

} // namespace textwell
