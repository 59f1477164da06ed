// The paste sheet's view model on the demo: the count and the add button's label as the text changes
// (counted off the interface thread, newest text wins), the clipboard, the add with its busy button and
// toast, the toast texts of every outcome, and a dismissed sheet that stores and says nothing.

#include "features/messages/paste_sheet_view_model.h"
#include "messages_fixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include "wait_until.h"

using namespace elmaro;
using namespace elmaro::test;

// Puts a PasteSheetViewModel through the order opened(), setText(), add(), closed(), with a fresh
// MessagesFixture supplying the services, the list of toasts and the stored messages. Setting text
// starts a count that ends later, so the tests wait with counted() and the QTRY macros before they
// rely on the numbers. A finished add only asks for closing through closeRequested; the toast is
// recorded once the test itself calls closed(). The metatype declaration lets IngestResult travel
// through the data table of resultTexts.
Q_DECLARE_METATYPE(elmaro::IngestResult)

namespace {

// Blank lines separate the pieces. The first and the last count as money and the failure notice
// does not, which gives the "2 of 3" used below.
const QString threePieces = received() + QStringLiteral("\n\n") + failureNotice() + QStringLiteral("\n\n") +
                            shopPayment(QStringLiteral("QAB1CD2EF6"), QStringLiteral("0.00"));

// Waits until the count of the current text is shown.
bool counted(PasteSheetViewModel& vm) {
    // The result goes into QVERIFY, so a count that does not end in time fails the test instead of
    // letting it read old numbers.
    return elmaro::test::waitUntil([&vm] { return !vm.counting(); });
}

} // namespace

class TestPasteSheet : public QObject {
    Q_OBJECT

private slots:
    void emptyField() {
        MessagesFixture f;
        PasteSheetViewModel vm(f.services());
        vm.opened();
        QCOMPARE(vm.pieces(), 0);
        QCOMPARE(vm.countText(), QString());
        QCOMPARE(vm.addLabel(), QStringLiteral("Add to the inbox"));
        QVERIFY(!vm.canAdd());
        QCOMPARE(vm.title(), QStringLiteral("Paste money messages"));
        QCOMPARE(vm.intro(), QStringLiteral("Copy M-Pesa or bank SMS and paste them here - as many as you like."));
        QCOMPARE(vm.hint(), QStringLiteral("UJGJCANQXW Confirmed. Ksh200.00 paid to \u2026"));
        vm.add(); // disabled: nothing happens
        // Read right after add() with no event loop in between, so add() must return before it
        // sets busy when there is nothing to add.
        QVERIFY(!vm.busy());
    }

    void countsTheMoneyMessages_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("label");
        QTest::newRow("one of three is a failure") << threePieces << "2 of 3 are money" << "Add 2 to the inbox";
        QTest::newRow("one") << received() << "1 of 1 are money" << "Add 1 to the inbox";
        // A piece that is not money still counts in the total, but the label drops its number when
        // there is nothing to add.
        QTest::newRow("none is money") << failureNotice() << "0 of 1 are money" << "Add to the inbox";
        // Whitespace makes no piece at all, so the count text stays empty instead of reading "0 of
        // 0".
        QTest::newRow("blank") << "  \n " << "" << "Add to the inbox";
    }
    void countsTheMoneyMessages() {
        QFETCH(QString, text);
        QFETCH(QString, count);
        QFETCH(QString, label);
        MessagesFixture f;
        PasteSheetViewModel vm(f.services());
        vm.opened();
        vm.setText(text);
        QVERIFY(counted(vm));
        QTRY_COMPARE(vm.countText(), count);
        QCOMPARE(vm.addLabel(), label);
        // The label without a number stands for a disabled button, so one column covers both
        // expectations.
        QCOMPARE(vm.canAdd(), label != QLatin1String("Add to the inbox"));
    }

    void typingNeverWaitsForTheCount() {
        MessagesFixture f;
        PasteSheetViewModel vm(f.services());
        vm.opened();
        QString block;
        // Each round ends with a blank line, so whatever is appended to the block starts a piece
        // of its own.
        for (int i = 0; i < 400; ++i) block += threePieces + QStringLiteral("\n\n");
        vm.setText(block);
        // The count runs beside the field; the text is taken at once and the count follows.
        QCOMPARE(vm.text(), block);
        vm.setText(block + received());
        // Replaces the text again without waiting. A late result for the text before it would show
        // 1201 pieces.
        vm.setText(block + received() + QStringLiteral("\n\n") + received());
        QVERIFY(counted(vm));
        // 400 rounds of 3 pieces plus the 2 appended make 1202; 400 rounds of 2 money messages
        // plus the same 2 make 802.
        QTRY_COMPARE(vm.pieces(), 1202);
        QCOMPARE(vm.money(), 802);
    }

    void pastesFromTheClipboard() {
        MessagesFixture f;
        PasteSheetViewModel vm(f.services());
        vm.opened();
        vm.setText(QStringLiteral("typed"));
        QGuiApplication::clipboard()->setText(received());
        vm.pasteFromClipboard();
        // The paste replaces the typed text and does not append to it.
        QCOMPARE(vm.text(), received());
        QGuiApplication::clipboard()->clear();
        // With an empty clipboard the paste leaves the field as it is instead of clearing it.
        vm.pasteFromClipboard();
        QCOMPARE(vm.text(), received());
    }

    void addsAndSaysHowMany() {
        MessagesFixture f;
        PasteSheetViewModel vm(f.services());
        QSignalSpy closing(&vm, &PasteSheetViewModel::closeRequested);
        QList<QPair<bool, bool>> busyAndCanAdd;
        // Samples both flags at the moment of the signal. The button must already be off when busy
        // is announced, and a second run started by the repeated add() would append further pairs
        // to the list.
        connect(&vm, &PasteSheetViewModel::busyChanged, &vm,
                [&] { busyAndCanAdd.append({vm.busy(), vm.canAdd()}); });
        vm.opened();
        vm.setText(threePieces);
        QVERIFY(counted(vm));
        QTRY_VERIFY(vm.canAdd());
        vm.add();
        vm.add(); // while the first runs: the button is disabled
        QTRY_COMPARE(closing.size(), 1);
        QCOMPARE(busyAndCanAdd, (QList<QPair<bool, bool>>{{true, false}, {false, true}}));
        QVERIFY(f.toasts.isEmpty()); // the toast follows the sheet's closing
        vm.closed();
        QCOMPARE(f.toasts, QStringList{QStringLiteral("2 messages added for review.")});
        QCOMPARE(f.set().messages().size(), std::size_t(2));
        QCOMPARE(vm.text(), QString());
        // Every piece went in with the sender "Pasted" and the clock's time; none is stored twice.
        vm.opened();
        // The count looks at the text alone, so the same paste offers its two messages again; only
        // the add finds out that they are stored.
        vm.setText(threePieces);
        QVERIFY(counted(vm));
        QTRY_VERIFY(vm.canAdd());
        vm.add();
        QTRY_COMPARE(closing.size(), 2);
        vm.closed();
        QCOMPARE(f.toasts.last(), QStringLiteral("Those messages are already in the inbox."));
        QCOMPARE(f.set().messages().size(), std::size_t(2));
    }

    void dismissedStoresAndSaysNothing() {
        MessagesFixture f;
        PasteSheetViewModel vm(f.services());
        vm.opened();
        vm.setText(threePieces);
        QVERIFY(counted(vm));
        // The same closed() that shows the toast after an add must stay silent here, because no
        // add came before it.
        vm.closed();
        QVERIFY(f.toasts.isEmpty());
        QCOMPARE(f.set().messages().size(), std::size_t(0));
        QCOMPARE(vm.text(), QString());
    }

    void resultTexts_data() {
        QTest::addColumn<IngestResult>("result");
        QTest::addColumn<QString>("text");
        // The three numbers are messages added, merged and posted, in that order. A part that is
        // zero is left out of the text, and three zeros give the "already in the inbox" sentence.
        QTest::newRow("one") << IngestResult{1, 0, 0} << "1 message added for review.";
        QTest::newRow("three") << IngestResult{3, 0, 0} << "3 messages added for review.";
        QTest::newRow("merged only") << IngestResult{0, 1, 0} << "1 merged into a transfer.";
        QTest::newRow("posted only") << IngestResult{0, 0, 2} << "2 posted automatically.";
        QTest::newRow("all three") << IngestResult{2, 1, 4}
                                   << "2 messages added for review. 1 merged into a transfer. 4 posted automatically.";
        QTest::newRow("nothing") << IngestResult{0, 0, 0} << "Those messages are already in the inbox.";
    }
    void resultTexts() {
        QFETCH(IngestResult, result);
        QFETCH(QString, text);
        QCOMPARE(PasteSheetViewModel::resultText(result), text);
    }
};

QTEST_MAIN(TestPasteSheet)
#include "test_paste_sheet.moc"
