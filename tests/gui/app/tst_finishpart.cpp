#include "core/common/userstore.h"
#include "core/inspection/planfile.h"
#include "core/results/partquery.h"
#include "core/results/partstore.h"
#include "core/results/pendingparts.h"
#include "core/results/resultdatabase.h"
#include "core/results/resultsstation.h"
#include "gui/app/partrecording.h"
#include "gui/listview/pointlistview.h"
#include "gui/results/finishpartdialog.h"
#include "gui/results/serverdialog.h"
#include "heldframe.h"
#include "measuredpart.h"
#include "windowcontrols.h"

#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTimer>

// Finishing parts through the window: F9 with a plan in force records the
// part into the station's SQLite file and starts the next one, the real
// dialog proposes the next serial and the last operator and records nothing
// on Escape, the parts an earlier run left are offered at the start, and the
// results server's address is stored without a password, with the parts
// waiting for a server that is down counted in the status bar.
class TestFinishPart : public QObject {
    Q_OBJECT
  private slots:
    void nextSerial_data();
    void nextSerial();
    void partsRecordedAndTheNextStarts_data();
    void partsRecordedAndTheNextStarts();
    void escapeRecordsNothing();
    void enterNeedsASerial();
    void withoutAPlanNothingIsAsked();
    void partsLeftByAnEarlierRun_data();
    void partsLeftByAnEarlierRun();
    void serverAddressAndPartsWaiting();
};

namespace {

using Answer = UserPrompts::Answer;

StationPaths stationPaths(const FrameFixture& f) {
    return {f.path("share/Kelvot/results.sqlite"), f.path("share/Kelvot/pending")};
}

// The plan of a measured part saved as bracket.kplan and opened by the Measure menu.
void openPlanOf(FrameFixture& f, const MeasuredPart& measured) {
    QVERIFY(savePlanFile(f.path("bracket.kplan"), measured.inspection.plan()));
    f.prompts.openAnswers = {f.path("bracket.kplan")};
    commandAction(*f.frame, "planOpen")->trigger();
    QCOMPARE(f.frame->inspection().count(), measured.inspection.count());
}

// The window active again once a dialog has closed, as the window manager leaves it.
void activate(FrameFixture& f) {
    f.frame->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.frame.get()));
}

void pressF9(FrameFixture& f) {
    activate(f);
    pressKey(f.frame.get(), Qt::Key_F9);
}

// The measured part's points taken with Enter, as the controller shows them.
void takePoints(FrameFixture& f, const MeasuredPart& measured) {
    activate(f);
    for (QByteArrayView line : measured.points) {
        const QList<QByteArray> values = line.toByteArray().split(' ');
        AcquisitionState& acq = AcquisitionTestAccess::state(f.frame->acquisition());
        acq.setValueText(AxisX, values[0]);
        acq.setValueText(AxisY, values[1]);
        acq.portHandle = PortHandleState::Valid;
        acq.portStatus = PortStatus();
        pressKey(f.frame.get(), Qt::Key_Return);
    }
    QCOMPARE(f.frame->document().points().size(), measured.points.size());
}

// The parts in the store, newest first: serial, operator, plan, OUT count.
QStringList storedParts(const FrameFixture& f) {
    ResultDatabase store(stationPaths(f).store);
    if (!QFileInfo::exists(stationPaths(f).store) || !store.open())
        return {};
    QStringList parts;
    QSqlQuery query = queryParts(store, {});
    while (query.next())
        parts.append(
            QStringList{query.value(PartsSerial).toString(), query.value(PartsOperator).toString(),
                        query.value(PartsPlan).toString(), query.value(PartsOutCount).toString()}
                .join('|'));
    return parts;
}

// Runs `act` on the dialog once exec() has it up, as the operator meets it.
void whenUp(QDialog& dialog, std::function<void()> act) {
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, &dialog, act] {
        if (QApplication::activeModalWidget() != &dialog)
            return;
        if (QApplication::activeWindow() != &dialog) {
            dialog.activateWindow();
            return;
        }
        {
            poll->deleteLater();
            poll->stop();
            act();
        }
    });
    poll->start();
}

QString statusText(const FrameFixture& f) {
    return f.frame->statusBar()->currentMessage();
}

// Answers the finish dialog with its proposals, or what `edit` makes of them,
// and OK, recording the proposals.
std::function<int(QDialog&)> acceptFinish(QStringList* proposals,
                                          std::function<void(FinishPartDialog&)> edit = {}) {
    return [=](QDialog& dialog) {
        auto& finish = dynamic_cast<FinishPartDialog&>(dialog);
        proposals->append(finish.serialEdit()->text() + '|' + finish.operatorEdit()->text());
        if (edit)
            edit(finish);
        return int(QDialog::Accepted);
    };
}

} // namespace

void TestFinishPart::nextSerial_data() {
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("next");
    QTest::newRow("number") << "17"
                            << "18";
    QTest::newRow("leading zeros kept") << "A-0099"
                                        << "A-0100";
    QTest::newRow("all nines grow") << "X999"
                                    << "X1000";
    QTest::newRow("digits within") << "7-B"
                                   << "7-B";
    QTest::newRow("longer than any integer") << "S123456789012345678901234999"
                                             << "S123456789012345678901235000";
    QTest::newRow("empty") << ""
                           << "";
}

void TestFinishPart::nextSerial() {
    QFETCH(QString, last);
    QFETCH(QString, next);
    QCOMPARE(::nextSerial(last), next);
}

void TestFinishPart::partsRecordedAndTheNextStarts_data() {
    QTest::addColumn<char>("language");
    QTest::addColumn<QString>("status");
    QTest::newRow("English") << 'E' << "Part A-%1 recorded: 1 of 3 OUT";
    QTest::newRow("German") << 'D' << "Teil A-%1 erfasst: 1 von 3 OUT";
}

// Three parts by a plan of two circles (the second OUT), a line and a point
// never taken: each is in the store whole, under the serial after the last
// one, and the next part starts by the same plan.
void TestFinishPart::partsRecordedAndTheNextStarts() {
    QFETCH(char, language);
    QFETCH(QString, status);
    FrameFixture f;
    storeLastPartEntries({"A-0098", "Ada"});
    QVERIFY(startHeld(f, 2, language));
    const MeasuredPart measured(2);
    openPlanOf(f, measured);
    QStringList proposals;
    f.dialogs.onDialog = acceptFinish(&proposals);
    for (int part = 0; part < 3; ++part) {
        takePoints(f, measured);
        pressF9(f);
        QTRY_COMPARE_WITH_TIMEOUT(statusText(f), status.arg(99 + part, 4, 10, QChar('0')), 30000);
        QCOMPARE(f.frame->document().points().size(), 0);
        QVERIFY(!f.frame->document().modified());
        QCOMPARE(f.frame->inspection().count(), measured.inspection.count());
    }
    QCOMPARE(proposals, QStringList({"A-0099|Ada", "A-0100|Ada", "A-0101|Ada"}));
    // File > New's question, before each list went.
    QCOMPARE(f.prompts.messages.size(), 3);
    QCOMPARE(storedParts(f),
             QStringList({"A-0101|Ada|bracket|1", "A-0100|Ada|bracket|1", "A-0099|Ada|bracket|1"}));

    ResultDatabase store(stationPaths(f).store);
    QVERIFY(store.open());
    QSqlQuery query = queryParts(store, {});
    QVERIFY(query.next());
    const std::optional<PartRecord> part =
        readPart(store, QUuid(query.value(PartsUuid).toString()));
    QVERIFY(part);
    QCOMPARE(part->characteristics.size(), std::size_t(12));
    QCOMPARE(part->points.count('\n'), measured.points.size());
    QCOMPARE(part->station, stationName());
    QVERIFY(part->started <= part->finished);
    const Characteristic& never = part->characteristics.back();
    QCOMPARE(never.feature, "P1");
    QCOMPARE(never.verdict, Verdict::NotMeasured);
    QCOMPARE(never.reason, "waiting for points");
    QCOMPARE(QDir(stationPaths(f).pending).entryList({"*.kpart"}), QStringList());
    QCOMPARE(loadLastPartEntries().serial, "A-0101");
}

// Escape in the real dialog: nothing recorded, the list stays, and an
// edited serial is not remembered.
void TestFinishPart::escapeRecordsNothing() {
    FrameFixture f;
    storeLastPartEntries({"7", "Ada"});
    QVERIFY(startHeld(f, 2));
    const MeasuredPart measured(1);
    openPlanOf(f, measured);
    takePoints(f, measured);
    QString proposal;
    f.dialogs.onDialog = [&](QDialog& dialog) {
        auto& finish = dynamic_cast<FinishPartDialog&>(dialog);
        proposal = finish.serialEdit()->text() + '|' + finish.operatorEdit()->text();
        whenUp(finish, [&] {
            finish.serialEdit()->setText("99");
            QTest::keyClick(finish.serialEdit(), Qt::Key_Escape);
        });
        return finish.exec();
    };
    pressF9(f);
    QCOMPARE(proposal, "8|Ada");
    QCOMPARE(f.prompts.messages.size(), 0);
    QCOMPARE(f.frame->document().points().size(), measured.points.size());
    QCOMPARE(loadLastPartEntries().serial, "7");
    QVERIFY(!QFileInfo::exists(stationPaths(f).store));
    QCOMPARE(QDir(stationPaths(f).pending).entryList({"*.kpart"}), QStringList());
}

// Enter in the real dialog accepts its entries, but not without a serial.
void TestFinishPart::enterNeedsASerial() {
    FinishPartDialog dialog({"41", "Ada"}, Language::English);
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    dialog.serialEdit()->clear();
    QTest::keyClick(dialog.serialEdit(), Qt::Key_Return);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.result(), QDialog::Rejected);
    QTest::keyClicks(dialog.serialEdit(), " 42 ");
    QTest::keyClick(dialog.serialEdit(), Qt::Key_Return);
    QCOMPARE(dialog.result(), QDialog::Accepted);
    QCOMPARE(dialog.entries().serial, "42");
    QCOMPARE(dialog.entries().operatorName, "Ada");
}

void TestFinishPart::withoutAPlanNothingIsAsked() {
    FrameFixture f;
    QVERIFY(startHeld(f, 2));
    takePoints(f, MeasuredPart(1));
    pressF9(f);
    QVERIFY2(statusText(f).contains("no plan"), qPrintable(statusText(f)));
    QCOMPARE(f.dialogs.dialogs, QStringList());
    QCOMPARE(f.frame->document().points().size(), MeasuredPart(1).points.size());
}

void TestFinishPart::partsLeftByAnEarlierRun_data() {
    QTest::addColumn<Answer>("answer");
    QTest::newRow("Yes records them") << Answer::Yes;
    QTest::newRow("No keeps them") << Answer::No;
}

// Two parts kept but not written by an earlier run, as a kill leaves them.
void TestFinishPart::partsLeftByAnEarlierRun() {
    QFETCH(Answer, answer);
    FrameFixture f;
    const PendingParts pending(stationPaths(f).pending);
    QCOMPARE(pending.keep(MeasuredPart(1).record("41")), std::nullopt);
    QCOMPARE(pending.keep(MeasuredPart(2).record("42")), std::nullopt);
    f.prompts.answers = {answer};
    QVERIFY(startHeld(f, 2));
    QTRY_COMPARE_WITH_TIMEOUT(f.prompts.messages.size(), 1, 10000);
    QVERIFY2(f.prompts.messages[0].text.startsWith("2 parts of an earlier run"),
             qPrintable(f.prompts.messages[0].text));
    if (answer == Answer::Yes) {
        QTRY_COMPARE_WITH_TIMEOUT(storedParts(f).size(), 2, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(pending.all().size(), std::size_t(0), 30000);
        QVERIFY2(statusText(f).startsWith("Part 4"), qPrintable(statusText(f)));
    } else {
        QCOMPARE(pending.all().size(), std::size_t(2));
        QCOMPARE(storedParts(f), QStringList());
    }
}

// A password is refused and nothing stored; an address without one is
// stored, and with no server listening there the finished part waits for
// it, counted in the status bar, while the window takes points at once.
void TestFinishPart::serverAddressAndPartsWaiting() {
    FrameFixture f;
    QVERIFY(startHeld(f, 2));
    QString refusal;
    f.dialogs.onDialog = [&](QDialog& dialog) {
        auto& server = dynamic_cast<ServerDialog&>(dialog);
        server.uriEdit()->setText("postgresql://station:secret@127.0.0.1:1/results");
        server.accept();
        refusal = server.problem();
        if (server.result() == QDialog::Accepted)
            return server.result();
        server.uriEdit()->setText("postgresql://station@127.0.0.1:1/results?connect_timeout=2");
        server.accept();
        return server.result();
    };
    commandAction(*f.frame, "resultsServer")->trigger();
    QVERIFY2(refusal.contains("password"), qPrintable(refusal));
    QCOMPARE(loadResultsServer(), "postgresql://station@127.0.0.1:1/results?connect_timeout=2");

    auto* pane = f.frame->findChild<QLabel*>("serverPane");
    QVERIFY(pane);
    QVERIFY(pane->isHidden());
    const MeasuredPart measured(1);
    openPlanOf(f, measured);
    takePoints(f, measured);
    QStringList proposals;
    f.dialogs.onDialog = acceptFinish(
        &proposals, [](FinishPartDialog& dialog) { dialog.serialEdit()->setText("1"); });
    pressF9(f);
    QTRY_VERIFY_WITH_TIMEOUT(pane->isVisible(), 30000);
    QCOMPARE(pane->text(), "1 part waiting for the server");
    QTRY_VERIFY_WITH_TIMEOUT(!pane->toolTip().isEmpty(), 30000);
    QCOMPARE(storedParts(f).size(), 1);

    QElapsedTimer taking;
    taking.start();
    takePoints(f, measured);
    qInfo("%lld points taken in %lld ms while the server is down: %s",
          qlonglong(measured.points.size()), qlonglong(taking.elapsed()),
          qPrintable(pane->toolTip()));
}

QTEST_MAIN(TestFinishPart)
#include "tst_finishpart.moc"
