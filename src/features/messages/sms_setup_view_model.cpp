/*
 * Lists the SMS senders and contact rules of the current data set as rows for a page, and edits
 * one sender at a sheet through draft fields. The rows are built on each read, and the data
 * controller's change signal makes the page read them again. _editSender() loads the drafts and
 * requests the sheet, the setters change them, and saveSender() runs checkSender() before
 * storeSender() writes the record. Saves, questions and phone lookups are detached coroutines, so
 * the sheet or this object may be gone when one resumes.
 */
#include "features/messages/sms_setup_view_model.h"

#include "data/models/kind.h"
#include "features/navigation/app_services.h"
#include "features/navigation/editor_choices.h"

#include <QPointer>

namespace elmaro {

namespace {
const QString dot = QStringLiteral(" \u00B7 ");
} // namespace

SmsSetupViewModel::SmsSetupViewModel(QObject* parent) : QObject(parent) {}

SmsSetupViewModel::SmsSetupViewModel(AppServices& services, QObject* parent) : QObject(parent), services_(&services) {
    start();
}

void SmsSetupViewModel::classBegin() { services_ = AppServices::of(this); }

void SmsSetupViewModel::componentComplete() {
    if (services_) start();
}

// The flag keeps a second call from connecting again, which would send changed twice for each
// change of the data. The signal at the end makes bindings read the lists once more, now that the
// services are there.
void SmsSetupViewModel::start() {
    if (started_) return;
    started_ = true;
    connect(&services_->data(), &DataController::changed, this, &SmsSetupViewModel::changed);
    emit changed();
}

// The form in which sender texts are compared: "M-PESA" and "m pesa" both become "mpesa". Letters
// outside a to z are dropped, so a text wholly in another script becomes empty and fails the
// length test in checkSender().
QString SmsSetupViewModel::reduced(const QString& text) {
    QString out;
    for (const QChar c : text.trimmed().toLower())
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) out += c;
    return out;
}

QVariantList SmsSetupViewModel::senders() const {
    QVariantList out;
    if (!services_) return out;
    const DataSet::Ptr set = services_->data().state();
    for (const MessageSource& s : set->messageSources()) {
        QStringList parts{QStringLiteral("Sender contains \u201C") + s.senderMatch() + QStringLiteral("\u201D")};
        if (const auto line = s.lineLabel()) parts << *line;
        // An unset wallet id and one the map does not hold both end at constEnd, and either shows
        // as "no wallet".
        const auto wallet = s.walletSyncId() ? set->walletById().constFind(*s.walletSyncId()) : set->walletById().constEnd();
        parts << (wallet != set->walletById().constEnd() ? wallet->name() : QStringLiteral("no wallet"));
        out << QVariantMap{{QStringLiteral("syncId"), s.syncId()},
                           {QStringLiteral("title"), s.name()},
                           {QStringLiteral("subtitle"), parts.join(dot)},
                           {QStringLiteral("enabled"), s.isEnabled()}};
    }
    return out;
}

QVariantList SmsSetupViewModel::rules() const {
    QVariantList out;
    if (!services_) return out;
    const DataSet::Ptr set = services_->data().state();
    const auto& byId = set->categoryById();
    // An unset id and an unknown one both give nullopt, so a rule whose category is not found just
    // loses that part of its subtitle.
    auto categoryOf = [&byId](const std::optional<QString>& id) -> std::optional<Category> {
        if (!id) return std::nullopt;
        const auto it = byId.constFind(*id);
        if (it == byId.constEnd()) return std::nullopt;
        return *it;
    };
    for (const ContactRule& r : set->contactRules()) {
        const auto expense = categoryOf(r.expenseCategorySyncId());
        const auto income = categoryOf(r.incomeCategorySyncId());
        QString emoji = QStringLiteral("\U0001F464");
        if (r.isIgnored()) {
            emoji = QStringLiteral("\U0001F648");
        } else {
            // A set expense id decides alone: if its category is not found or has no icon, the
            // default emoji stays and the income icon is not tried.
            const auto shown = r.expenseCategorySyncId() ? expense : income;
            if (shown && shown->icon()) emoji = *shown->icon();
        }
        QStringList parts{r.summary()};
        if (expense) parts << QStringLiteral("pay \u2192 ") + expense->name();
        if (income) parts << QStringLiteral("receive \u2192 ") + income->name();
        if (r.isIgnored()) parts << QStringLiteral("ignored");
        if (r.autoApprove()) parts << QStringLiteral("posts automatically");
        out << QVariantMap{{QStringLiteral("syncId"), r.syncId()},
                           {QStringLiteral("title"), r.name()},
                           {QStringLiteral("subtitle"), parts.join(dot)},
                           {QStringLiteral("emoji"), emoji},
                           {QStringLiteral("label"), r.name()}};
    }
    return out;
}

void SmsSetupViewModel::setSenderName(const QString& text) {
    if (text == name_) return;
    name_ = text;
    emit sheetChanged();
}

void SmsSetupViewModel::setSenderMatch(const QString& text) {
    if (text == match_) return;
    match_ = text;
    emit sheetChanged();
}

void SmsSetupViewModel::setSenderNumber(const QString& text) {
    if (text == number_) return;
    number_ = text;
    emit sheetChanged();
}

QVariantList SmsSetupViewModel::senderWalletItems() const {
    QVariantList out{choiceItem(QString(), QStringLiteral("Choose for each message"))};
    for (const Wallet& w : offered_)
        out << choiceItem(w.syncId(), w.displayIcon() + QStringLiteral("  ") + w.name());
    return out;
}

// Row 0 is the fixed choice without a wallet, so each wallet sits one row further down than in
// offered_: offered_[2] is row 3. A wallet that is not offered also gives 0.
int SmsSetupViewModel::senderWalletIndex() const {
    if (!wallet_) return 0;
    for (int i = 0; i < offered_.size(); ++i)
        if (offered_[i].syncId() == *wallet_) return i + 1;
    return 0;
}

// The order matters: pickSlot() gets the row, not the key, and takes the slot as the row minus
// one.
QVariantList SmsSetupViewModel::slotItems() const {
    return {choiceItem(QStringLiteral("-1"), QStringLiteral("Any line")),
            choiceItem(QStringLiteral("0"), QStringLiteral("SIM 1")),
            choiceItem(QStringLiteral("1"), QStringLiteral("SIM 2"))};
}

void SmsSetupViewModel::setSenderEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    emit sheetChanged();
}

QString SmsSetupViewModel::senderSwitchSubtitle() const {
    return enabled_ ? QStringLiteral("On - its money SMS come to the inbox") : QStringLiteral("Off - its SMS are left alone");
}

void SmsSetupViewModel::_catchUp(const std::optional<QString>& name) {
    if (!services_) return;
    // No phone inbox to read on this desktop: the scanner is reached and nothing else happens.
    [[maybe_unused]] SmsScanner& scanner = services_->sms();
    catchUps_ << name.value_or(QString());
}

void SmsSetupViewModel::_checkPhone() {
    if (!services_) return;
    [[maybe_unused]] SmsScanner& scanner = services_->sms();
    services_->pages().toast(phoneText);
}

void SmsSetupViewModel::setSenderOn(const QString& syncId, bool on) {
    if (services_) services_->detach(switchSender(syncId, on));
}

QCoro::Task<> SmsSetupViewModel::switchSender(QString syncId, bool on) {
    QPointer<SmsSetupViewModel> self(this);
    const auto row = services_->data().state()->record(Kind::messageSources, syncId);
    if (!row || row->deleted) co_return;
    const MessageSource source(row->data);
    // Starting from the whole stored record keeps its other fields through the save.
    OrderedJson map = source.data().toJson();
    map["isEnabled"] = on;
    auto saving = services_->data().save(Kind::messageSources, Record::fromJson(map));
    co_await saving;
    if (self && on) _catchUp(source.name());
}

// Ignored while a sheet is open, since loading would overwrite the drafts in it.
void SmsSetupViewModel::editSender(const QString& syncId) {
    if (services_ && !sheetOpen_) services_->detach(_editSender(syncId));
}

// An empty id, or one whose row is missing or deleted, opens the sheet for a new sender. What is
// read is kept in locals over the waits, and the draft fields are set together afterwards, just
// before the sheet is requested.
QCoro::Task<> SmsSetupViewModel::_editSender(QString syncId) {
    QPointer<SmsSetupViewModel> self(this);
    const DataSet::Ptr set = services_->data().state();
    std::optional<MessageSource> source;
    if (!syncId.isEmpty()) {
        const auto row = set->record(Kind::messageSources, syncId);
        if (row && !row->deleted) source = MessageSource(row->data);
    }
    QString name, match, number;
    std::optional<int> slot;
    if (source) {
        name = source->name();
        match = source->senderMatch();
        number = source->lineNumber().value_or(QString());
        slot = source->simSlot();
    }
    auto asking = phone_.hasPhonePermission();
    const bool permitted = co_await asking;
    QList<textwell::SimCard> sims;
    if (permitted) {
        auto listing = phone_.sims();
        sims = co_await listing;
    }
    if (!self) co_return;
    source_ = source;
    name_ = name;
    match_ = match;
    number_ = number;
    slot_ = slot;
    sims_ = sims;
    wallet_ = source ? source->walletSyncId() : std::nullopt;
    enabled_ = source ? source->isEnabled() : true;
    error_.clear();
    // The sender being edited is left out, or checkSender() would find it clashing with itself.
    others_.clear();
    for (const MessageSource& s : set->messageSources())
        if (!source || s.syncId() != source->syncId()) others_ << s;
    offered_.clear();
    // An archived wallet is offered only when this sender already uses it, so that its row can
    // still be shown as chosen; wallet_ must therefore be set before this loop.
    for (const Wallet& w : set->wallets())
        if (!w.isArchived() || (wallet_ && w.syncId() == *wallet_)) offered_ << w;
    sheetOpen_ = true;
    emit sheetChanged();
    emit senderSheetRequested();
}

void SmsSetupViewModel::pickSenderWallet(const QString& syncId) {
    if (syncId.isEmpty()) wallet_.reset();
    else wallet_ = syncId;
    emit sheetChanged();
}

// Row 0 clears the slot, row 1 gives slot 0 (SIM 1) and row 2 gives slot 1 (SIM 2). The phone
// permission is looked at only once a SIM is picked.
void SmsSetupViewModel::pickSlot(int index) {
    if (index <= 0) slot_.reset();
    else slot_ = index - 1;
    emit sheetChanged();
    if (slot_ && services_) services_->detach(askPermission());
}

QCoro::Task<> SmsSetupViewModel::askPermission() {
    QPointer<SmsSetupViewModel> self(this);
    auto first = phone_.hasPhonePermission();
    bool yes = co_await first;
    if (!yes) {
        auto second = phone_.hasPhonePermission();
        yes = co_await second;
    }
    if (!self || !sheetOpen_) co_return;
    if (!yes) {
        services_->pages().toast(permissionText);
        co_return;
    }
    auto listing = phone_.sims();
    const QList<textwell::SimCard> sims = co_await listing;
    if (self) sims_ = sims;
}

void SmsSetupViewModel::saveSender() {
    if (sheetOpen_ && services_ && checkSender()) services_->detach(storeSender());
}

bool SmsSetupViewModel::checkSender() {
    const QString key = reduced(match_);
    QString error;
    // Measured after the reduction, so "M-" counts as one character and is refused.
    if (key.size() < 2) {
        error = shortError;
    } else {
        for (const MessageSource& s : others_) {
            // A clash needs the same line as well as the same reduced text: "M-PESA" on any line
            // and "mpesa" on SIM 1 may both exist, two of them on SIM 1 may not.
            if (s.simSlot() != slot_ || reduced(s.senderMatch()) != key) continue;
            error = slot_ ? s.name() + QStringLiteral(" already reads this sender on SIM ") + QString::number(*slot_ + 1) +
                                QLatin1Char('.')
                          : s.name() + QStringLiteral(" already reads this sender. Pick a line (SIM) to read it twice.");
            break;
        }
    }
    error_ = error;
    emit sheetChanged();
    return error.isEmpty();
}

QCoro::Task<> SmsSetupViewModel::storeSender() {
    QPointer<SmsSetupViewModel> self(this);
    // Copies taken before the save starts: the sheet closes without waiting for it, so the drafts
    // may belong to another sender by the time it ends.
    const std::optional<MessageSource> source = source_;
    const QString match = match_.trimmed().toUpper();
    const QString name = name_.trimmed();
    const QString number = number_.trimmed();
    const bool enabled = enabled_;
    const std::optional<int> slot = slot_;
    // An edited sender keeps the fields not set below; a new one starts with a null syncId.
    OrderedJson map = source ? source->data().toJson() : OrderedJson{{"syncId", nullptr}};
    map["name"] = (name.isEmpty() ? match : name).toStdString();
    map["senderMatch"] = match.toStdString();
    map["walletSyncId"] = wallet_ ? OrderedJson(wallet_->toStdString()) : OrderedJson(nullptr);
    map["isEnabled"] = enabled;
    map["simSlot"] = slot ? OrderedJson(*slot) : OrderedJson(nullptr);
    map["lineNumber"] = number.isEmpty() ? OrderedJson(nullptr) : OrderedJson(number.toStdString());
    sheetOpen_ = false;
    emit senderSheetCloseRequested();
    auto saving = services_->data().save(Kind::messageSources, Record::fromJson(map));
    co_await saving;
    if (!self) co_return;
    // A catch-up follows a change in which SMS are read: a new sender, one that was off, or
    // another match or line. The match is compared in upper case, not reduced, so "Mpesa" to
    // "MPESA" is no change but "M-PESA" to "MPESA" is one. A new name or wallet alone starts none.
    const bool moved = !source || !source->isEnabled() || source->senderMatch().toUpper() != match ||
                       source->simSlot() != slot;
    if (enabled && moved) _catchUp(name.isEmpty() ? match : name);
}

void SmsSetupViewModel::deleteSender() {
    if (sheetOpen_ && source_ && services_) services_->detach(removeSender());
}

QCoro::Task<> SmsSetupViewModel::removeSender() {
    QPointer<SmsSetupViewModel> self(this);
    AppServices* services = services_;
    // Copied because source_ may be replaced while the question is open.
    const MessageSource source = *source_;
    auto asking = services->pages().confirm(
        QStringLiteral("Delete ") + source.name() + QStringLiteral("?"),
        ConfirmOptions{QStringLiteral("Its SMS will no longer be read. Messages already in the inbox stay.")});
    const bool yes = co_await asking;
    if (!self || !yes) co_return;
    auto deleting = services->data().deleteRecord(Kind::messageSources, source.syncId());
    co_await deleting;
    // The sheet may have been closed during the waits, and then it is not asked to close again.
    if (!self || !sheetOpen_) co_return;
    sheetOpen_ = false;
    emit senderSheetCloseRequested();
}

// The drafts can stay as they are, since _editSender() sets them all again before the next
// opening.
void SmsSetupViewModel::senderSheetClosed() {
    sheetOpen_ = false;
    error_.clear();
}

// An empty id stands for a new rule, as newRule() passes it.
void SmsSetupViewModel::openRule(const QString& syncId) {
    if (!services_) return;
    auto opening = services_->pages().openPage(QUrl(ruleEditorPage), {{QStringLiteral("rule"), syncId}});
    services_->detach(std::move(opening));
}

void SmsSetupViewModel::newRule() { openRule(QString()); }

} // namespace elmaro
