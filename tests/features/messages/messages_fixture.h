/*
 * Starts a whole application over fakes, waits for its restore and, unless told otherwise, signs
 * in locally and waits for the demo data. From then on a test pastes texts through the scanner or
 * saves records through the data controller, and reads the outcome from the data set and the
 * recorded toasts. The helpers wait for each task they start, so tests read as straight-line code.
 * The functions after the fixture supply message texts whose amounts, codes and dates are fixed.
 */
#pragma once
// The demo account opened in a whole application over fakes, for the SMS import: the scanner, the data,
// every toast recorded, and the texts of the tests.

#include "app_fixture.h"
#include "core/utils/ids.h"
#include "data/local/local_db.h"
#include "data/models/kind.h"
#include "json_text.h"
#include "wait_task.h"
#include "wait_until.h"

namespace elmaro::test {

struct MessagesFixture : AppFixture {
    QStringList toasts;

    explicit MessagesFixture(bool signIn = true)
        : AppFixture([](AppFixture& f) { f.prefs.setBool(QStringLiteral("onboarding_seen"), true); }) {
        PageHost& pages = app->pages();
        QObject::connect(&pages, &PageHost::toastRequested, &pages, [this](const QString& t) { toasts << t; });
        // A constructor can't hand a failure back to the test, and a QVERIFY here would only leave
        // the constructor, so a start that never ends stops the run.
        if (!restored()) qFatal("the restore did not end");
        if (!signIn) return;
        waitTask(app->scope().auth().signInLocal());
        // The end of the sign-in doesn't by itself show that the records are there, so the data's
        // own loaded flag is awaited too.
        if (!elmaro::test::waitUntil([this] { return data().state()->loaded(); })) qFatal("the demo did not load");
    }

    AppServices& services() { return app->services(); }
    SmsScanner& sms() { return app->services().sms(); }
    DataController& data() { return app->scope().data(); }
    const DataSet& set() { return *data().state(); }

    // All texts of one call get the same receive time, noon on 15 December 2026 unless the test
    // passes another.
    IngestResult paste(const QStringList& texts, const QDateTime& at = QDateTime(QDate(2026, 12, 15), QTime(12, 0))) {
        QList<IncomingSms> in;
        for (const QString& t : texts) in.append({t, at, IncomingSms::pasted, std::nullopt});
        return waitTask(sms().ingest(in));
    }
    QString save(const QString& kind, const OrderedJson& map) {
        return waitTask(data().save(kind, Record::fromJson(map)));
    }
    // The name must match exactly, letter case included; an unknown name gives an empty id, not a
    // failure.
    QString walletId(const QString& name) {
        for (const Wallet& w : set().wallets())
            if (w.name() == name) return w.syncId();
        return {};
    }
    QString categoryId(const QString& name) {
        for (const Category& c : set().categories())
            if (c.name() == name) return c.syncId();
        return {};
    }
    // A deleted record and one that never existed both give nullopt, so test the result before
    // reading it where either can happen.
    std::optional<PendingMessage> message(const QString& id) {
        const auto row = set().record(Kind::pendingMessages, id);
        if (!row || row->deleted) return std::nullopt;
        return PendingMessage(row->data);
    }
    // The open account's own flag that its default senders were seeded.
    std::optional<QString> seededFlag() { return waitTask(data().db()->meta(SmsScanner::seededKey)); }
    int count(const QString& kind) {
        int n = 0;
        // allRecords() also yields deleted rows, hence the check that leaves them out of the
        // count.
        for (const StoredRecord& r : set().allRecords())
            if (r.kind == kind && !r.deleted) ++n;
        return n;
    }
};

// Texts of one move from M-Pesa to the bank: the M-Pesa side and the bank's credit quoting its code.
inline QString mpesaToBank(const QString& time = QStringLiteral("10:00 AM")) {
    return QStringLiteral("QAB1CD2EG7 Confirmed. Ksh3,000.00 sent to EQUITY BANK for account 0123456789 on 18/3/24 at ") +
           time + QStringLiteral(" New M-PESA balance is Ksh100.00. Transaction cost, Ksh13.00.");
}
inline QString bankCredit() {
    return QStringLiteral("Dear IOTA KAPPA, your account 0123456789 has been credited with KES 3,000.00 from LAMBDA MU "
                          "Phone No. 254711222333 received via M-Pesa on 18/3/24. Ref QAB1CD2EG7");
}
// `cost` goes in as it stands between "Ksh" and the closing dot: "7.00" ends the text with
// "Transaction cost, Ksh7.00."
inline QString shopPayment(const QString& code, const QString& cost) {
    return code + QStringLiteral(" Confirmed. Ksh350.00 paid to CORNER SHOP LTD. on 8/3/24 at 1:30 PM.New M-PESA balance "
                                 "is Ksh5,245.50. Transaction cost, Ksh") +
           cost + QStringLiteral(".");
}
inline QString received() {
    return QStringLiteral("QAB1CD2EF4 Confirmed.You have received Ksh2,500.00 from GAMMA DELTA 254722000111 on 6/3/24 "
                          "at 9:05 AM New M-PESA balance is Ksh4,845.50.");
}
// This credit has an amount and a payer but neither a date nor a reference code.
inline QString undatedCredit() {
    return QStringLiteral("Your account has been credited with KES 5,000.00 from GAMMA DELTA");
}
// The text names an amount, Ksh500.00, although no money moved.
inline QString failureNotice() {
    return QStringLiteral("Failed. Insufficient funds in your M-PESA account to send Ksh500.00 to GAMMA DELTA.");
}

} // namespace elmaro::test
