/*
 * Drives the results dock inside a real main window, over a store of three parts that
 * initTestCase() writes once into a temporary data folder. init() builds a new window for each
 * test and shows the dock, and cleanup() takes it down, but the store is shared and keeps what a
 * test adds to it. Tests therefore depend on their order: those that expect exactly three parts
 * come before the one that records more. Two tests make a dock and a store of their own instead,
 * and model testers watch the dock's models while the tests change them.
 */
#include "core/inspection/planfile.h"
#include "core/results/partstore.h"
#include "core/results/resultsstation.h"
#include "gui/app/mainframe.h"
#include "gui/listview/pointlistview.h"
#include "gui/measure/featurespane.h"
#include "gui/results/characteristicmodel.h"
#include "gui/results/partlistmodel.h"
#include "gui/results/resultsdock.h"
#include "heldframe.h"
#include "resultsstore.h"
#include "smallfilesystem.h"
#include "windowcontrols.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QDateEdit>
#include <QDockWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTest>

#include <memory>

// The results dock in the window: the station's parts newest first, the
// filters, a part's characteristics, rows read as the view scrolls, a store
// not there yet, a part recorded meanwhile, a part reopened as a new list,
// and its report written.
class TestResultsDock : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void init();
    void cleanup();
    // Qt Test runs these slots in the order declared. This one and filters() count on parts 101 to
    // 103 alone, so they have to stay ahead of refreshShowsAPartRecordedMeanwhile(), which leaves
    // 104 and 105 in the shared store.
    void listsThePartsNewestFirst();
    void filters_data();
    void filters();
    void showsThePartsCharacteristics();
    void readsRowsAsTheViewScrolls();
    void aStoreNotThereYetShowsANote();
    void refreshShowsAPartRecordedMeanwhile();
    void enterReopensThePartAsANewList();
    void reopenAsksAboutUnsavedPoints();
    void writesTheReport();
    void aFullMediumKeepsTheOldReport();

  private:
    ResultsDock* dock() const { return m_fixture->frame->results(); }
    // The serials of the rows the model has loaded so far, top to bottom; rows still to be fetched
    // are not among them.
    QStringList serials() const;
    // Makes the part with this serial the current one. A failed check inside marks the test as
    // failed but returns from this helper only, so the caller's next lines still run.
    void selectSerial(const QString& serial);

    QTemporaryDir m_data;
    QString m_store;
    // The records as written, oldest first: m_parts[0] is 101 and m_parts[2] is 103, the reverse
    // of the dock's order.
    std::vector<PartRecord> m_parts;
    // Declared before the testers, so that these, destroyed in reverse order, go before the window
    // whose models they watch.
    std::unique_ptr<FrameFixture> m_fixture;
    std::unique_ptr<QAbstractItemModelTester> m_partsTester;
    std::unique_ptr<QAbstractItemModelTester> m_characteristicsTester;
};

void TestResultsDock::initTestCase() {
    QVERIFY(m_data.isValid());
    // The variable has to be set before defaultStationPaths() works out the store's path. The
    // check after it stops the test if the path still lies outside the temporary folder, before
    // anything is written to the user's own store.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_data.filePath("share")));
    m_store = defaultStationPaths().store;
    QVERIFY(m_store.startsWith(m_data.path()));
    // Ten o'clock UTC falls on the same calendar day in nearly every time zone, so the filters by
    // day give the same rows wherever the test runs.
    const QDateTime day(QDate(2026, 5, 1), QTime(10, 0), Qt::UTC);
    // Parts with two circles come out OUT, as their second circle fails; the one with a single
    // circle is in. Finished on 1, 2 and 3 May, they give each filter something to keep and
    // something to drop.
    m_parts = {storedPart(2, "101", "bracket", day),
               storedPart(1, "102", "housing", day.addDays(1)),
               storedPart(2, "103", "bracket", day.addDays(2))};
    QVERIFY(writeStore(m_store, m_parts));
}

void TestResultsDock::init() {
    m_fixture = std::make_unique<FrameFixture>();
    QVERIFY(startHeld(*m_fixture, 2));
    m_partsTester = std::make_unique<QAbstractItemModelTester>(
        dock()->parts(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    m_partsTester->setUseFetchMore(false); // the view fetches, as the operator scrolls
    m_characteristicsTester = std::make_unique<QAbstractItemModelTester>(
        dock()->characteristics(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The command toggles the dock, so triggering it a second time, as one test does, hides it
    // again.
    commandAction(*m_fixture->frame, "viewResults")->trigger();
    QVERIFY(dock()->isVisible());
}

void TestResultsDock::cleanup() {
    // The testers go first, as they watch models that belong to the window.
    m_partsTester.reset();
    m_characteristicsTester.reset();
    m_fixture.reset();
}

QStringList TestResultsDock::serials() const {
    QStringList serials;
    for (int row = 0; row < dock()->parts()->rowCount(); ++row)
        serials << dock()->parts()->index(row, PartListModel::Serial).data().toString();
    return serials;
}

void TestResultsDock::selectSerial(const QString& serial) {
    // indexOf() gives -1 for a serial that is not listed, which the next line turns into a failure
    // instead of a row.
    const int row = int(serials().indexOf(serial));
    QVERIFY(row >= 0);
    dock()->partsView()->setCurrentIndex(dock()->parts()->index(row, 0));
    QCOMPARE(dock()->currentPart()->serial, serial);
}

void TestResultsDock::listsThePartsNewestFirst() {
    QCOMPARE(dock()->note(), QString());
    QCOMPARE(serials(), QStringList({"103", "102", "101"}));
    PartListModel* parts = dock()->parts();
    const QStringList headers = {"Time", "Serial", "Operator", "Plan", "Verdict", "OUT"};
    for (int column = 0; column < PartListModel::ColumnCount; ++column)
        QCOMPARE(parts->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(),
                 headers[column]);
    const PartRecord& newest = m_parts[2];
    const auto cell = [parts](int column) { return parts->index(0, column).data().toString(); };
    // The store keeps UTC; the dock shows the time on the local clock.
    QCOMPARE(cell(PartListModel::Finished),
             newest.finished.toLocalTime().toString("yyyy-MM-dd HH:mm:ss"));
    QCOMPARE(cell(PartListModel::Operator), "Ada");
    QCOMPARE(cell(PartListModel::Plan), "bracket");
    QCOMPARE(cell(PartListModel::Verdict), "OUT"); // the second circle is held to 10.5
    QCOMPARE(parts->index(0, PartListModel::OutCount).data().toInt(), 1);
    QCOMPARE(parts->index(1, PartListModel::Verdict).data().toString(), "in");
    QCOMPARE(parts->index(1, PartListModel::OutCount).data().toInt(), 0);
    // The newest part is selected from the start.
    QCOMPARE(dock()->currentPart()->uuid, newest.uuid);
}

void TestResultsDock::filters_data() {
    QTest::addColumn<QString>("plan");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("serials");
    // Stands for no limit. Taken as a real last day, 1 January 2000 would drop all three parts, so
    // the rows with `any` as `to` also show that the dock does not filter by it.
    const QDate any(2000, 1, 1);
    QTest::newRow("plan") << "bracket" << any << any << QStringList{"103", "101"};
    QTest::newRow("from a day") << "" << QDate(2026, 5, 2) << any << QStringList{"103", "102"};
    QTest::newRow("to a day, that day included")
        << "" << any << QDate(2026, 5, 2) << QStringList{"102", "101"};
    QTest::newRow("one day") << "" << QDate(2026, 5, 2) << QDate(2026, 5, 2) << QStringList{"102"};
    QTest::newRow("plan and time") << "bracket" << QDate(2026, 5, 2) << any << QStringList{"103"};
    // The only housing part finished on 2 May, one day before this range begins.
    QTest::newRow("none") << "housing" << QDate(2026, 5, 3) << any << QStringList{};
}

void TestResultsDock::filters() {
    QFETCH(QString, plan);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, serials);
    QComboBox* plans = dock()->planFilter();
    QCOMPARE(plans->count(), 3); // all, bracket, housing
    QCOMPARE(plans->itemText(0), "All plans");
    // Entry 0 is "All plans", which the rows without a plan mean. The list is read right after the
    // dates are set, without a turn of the event loop, so each filter has to take effect at once.
    plans->setCurrentIndex(plan.isEmpty() ? 0 : plans->findText(plan));
    dock()->fromFilter()->setDate(from);
    dock()->toFilter()->setDate(to);
    // The column fetched above hides the member function of the same name, hence `this->`.
    QCOMPARE(this->serials(), serials);
    // The characteristics follow: the newest part left, or none.
    QCOMPARE(dock()->characteristics()->rowCount() > 0, !serials.isEmpty());
    // A refresh keeps the filter.
    dock()->refresh();
    QCOMPARE(this->serials(), serials);
}

void TestResultsDock::showsThePartsCharacteristics() {
    selectSerial("102");
    CharacteristicModel* model = dock()->characteristics();
    const PartRecord& part = m_parts[1];
    QCOMPARE(model->rowCount(), int(part.characteristics.size()));
    const auto cell = [model](int row, int column) {
        return model->index(row, column).data().toString();
    };
    // C1's diameter, toleranced 10 +0.01/-0.01, measured within.
    const int diameter = 2;
    QCOMPARE(part.characteristics[diameter].quantity, "diameter");
    QCOMPARE(cell(diameter, CharacteristicModel::Feature), "C1");
    QCOMPARE(cell(diameter, CharacteristicModel::QuantityColumn), "diameter");
    QCOMPARE(cell(diameter, CharacteristicModel::Nominal), "10.0000");
    QCOMPARE(cell(diameter, CharacteristicModel::Upper), "+0.0100");
    QCOMPARE(cell(diameter, CharacteristicModel::Lower), "-0.0100");
    QCOMPARE(cell(diameter, CharacteristicModel::Measured),
             QString::number(*part.characteristics[diameter].measured, 'f', 4));
    QCOMPARE(cell(diameter, CharacteristicModel::VerdictColumn), "in");
    // The point waits for its point: not measured, with the reason.
    const int last = model->rowCount() - 1;
    QCOMPARE(cell(last, CharacteristicModel::Feature), "P1");
    QCOMPARE(cell(last, CharacteristicModel::Measured), QString());
    QCOMPARE(cell(last, CharacteristicModel::VerdictColumn), "not measured: waiting for points");

    // In German the words follow the window's language.
    m_fixture->frame->settings().language = Language::German;
    m_fixture->frame->applyLanguage();
    // Only the verdict's own words are translated; the reason after the colon stays as it was
    // recorded. The part is not selected again, so the model has to give the new texts for the
    // rows it already holds.
    QCOMPARE(cell(last, CharacteristicModel::VerdictColumn), "nicht gemessen: waiting for points");
    QCOMPARE(dock()->planFilter()->itemText(0), "Alle Pläne");
    QCOMPARE(dock()->parts()->headerData(PartListModel::Serial, Qt::Horizontal, Qt::DisplayRole),
             "Seriennr.");
}

// The list reads a batch of rows at a time as the view scrolls down, and
// every part comes once, in order.
void TestResultsDock::readsRowsAsTheViewScrolls() {
    QTemporaryDir dir;
    const QString path = dir.filePath("many.sqlite");
    {
        // The inner scope closes this connection before the dock opens the file.
        ResultDatabase store(path);
        QVERIFY(store.open() && migrateSchema(store));
        PartRecord part =
            storedPart(1, "0", "bracket", QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC));
        PartWriter writer(store);
        // One transaction round the 600 inserts spares SQLite a commit for each part.
        QVERIFY(store.db().transaction());
        for (int i = 0; i < 600; ++i) {
            // A new id, serial and finishing time make each pass a part of its own. The time moves
            // on before the insert, so serial 0 finishes at 00:01 and serial 599 at 10:00.
            part.uuid = QUuid::createUuid();
            part.serial = QString::number(i);
            part.finished = part.finished.addSecs(60);
            QCOMPARE(writer.insert(part), PartWriter::Outcome::Inserted);
        }
        QVERIFY(store.db().commit());
    }
    QString startDir = dir.path() + '/';
    ScriptedPrompts prompts;
    ResultsDock dock(path, prompts, startDir);
    // Left to itself the tester calls fetchMore(), which would load rows ahead of the scrolling
    // and spoil the count of the first batch.
    QAbstractItemModelTester tester(dock.parts(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    tester.setUseFetchMore(false); // the view fetches, as the operator scrolls
    dock.resize(600, 300);
    dock.show();
    // Showing the dock loads one batch and no more, although the store holds 600 parts.
    QCOMPARE(dock.parts()->rowCount(), PartListModel::batch);
    QVERIFY(dock.parts()->canFetchMore({}));
    // Each round scrolls to the last loaded row and lets the view ask for the next batch. The
    // limit of ten rounds makes a model that never reaches its end fail at the count below instead
    // of hanging the test.
    for (int i = 0; i < 10 && dock.parts()->canFetchMore({}); ++i) {
        dock.partsView()->scrollToBottom();
        QCoreApplication::processEvents();
    }
    QCOMPARE(dock.parts()->rowCount(), 600);
    QVERIFY(!dock.parts()->canFetchMore({}));
    // Newest first turns the order of insertion round: row 0 shows serial 599, row 599 shows
    // serial 0. A row read twice or left out between two batches would shift the serials after it.
    for (int row = 0; row < 600; ++row)
        QCOMPARE(dock.parts()->index(row, PartListModel::Serial).data().toString(),
                 QString::number(599 - row));
}

// Without a store the dock is empty and says so; it makes no store.
void TestResultsDock::aStoreNotThereYetShowsANote() {
    QTemporaryDir dir;
    // Not even the folder exists, so the dock has to cope with a missing path as well as a missing
    // file.
    const QString path = dir.filePath("none/results.sqlite");
    QString startDir = dir.path() + '/';
    ScriptedPrompts prompts;
    ResultsDock dock(path, prompts, startDir);
    dock.show();
    QCOMPARE(dock.parts()->rowCount(), 0);
    QVERIFY2(dock.note().startsWith("No part recorded yet"), qPrintable(dock.note()));
    QVERIFY(!QFile::exists(path));
    // The first part recorded makes it, and the dock shows it.
    QVERIFY(writeStore(path, {m_parts[0]}));
    dock.refresh();
    QCOMPARE(dock.note(), QString());
    QCOMPARE(dock.parts()->rowCount(), 1);
}

void TestResultsDock::refreshShowsAPartRecordedMeanwhile() {
    selectSerial("102");
    // Written through a second connection while the dock is open, as the station does when it
    // records a part.
    const PartRecord later = storedPart(1, "104", "housing", QDateTime::currentDateTimeUtc());
    QVERIFY(writeStore(m_store, {later}));
    dock()->refresh();
    QCOMPARE(serials(), QStringList({"104", "103", "102", "101"}));
    // The new part moves 102 one row down, so the selection has to follow the part and not the row
    // number.
    QCOMPARE(dock()->currentPart()->serial, "102"); // the part selected stays so
    // Hidden, the dock reads the store once it is shown again.
    commandAction(*m_fixture->frame, "viewResults")->trigger();
    QVERIFY(!dock()->isVisible());
    QVERIFY(writeStore(m_store, {storedPart(1, "105", "housing", later.finished.addSecs(1))}));
    // A refresh while hidden leaves the four rows as they are; showing the dock then brings the
    // fifth, without another refresh.
    dock()->refresh();
    QCOMPARE(serials().size(), 4);
    commandAction(*m_fixture->frame, "viewResults")->trigger();
    QCOMPARE(serials(), QStringList({"105", "104", "103", "102", "101"}));
}

// Enter on a part: its points become the list, unnamed and unmodified, and
// its plan the plan in force; the record stays as it was.
void TestResultsDock::enterReopensThePartAsANewList() {
    MainFrame& frame = *m_fixture->frame;
    selectSerial("101");
    // Enter reopens a part while the parts list has the focus, so the focus is set before the key
    // is pressed.
    dock()->partsView()->setFocus();
    pressKey(&frame, Qt::Key_Return);
    const PartRecord& part = m_parts[0];
    const PointList expected = recordedPoints(part);
    QCOMPARE(frame.document().points().size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        QCOMPARE(frame.document().points().at(i), expected.at(i));
    QVERIFY(frame.document().currentPath().endsWith("Unnamed.txt"));
    QVERIFY(!frame.document().modified());
    // The plan is parsed again from the text kept in the record, so the comparison does not depend
    // on a plan file on disk.
    QCOMPARE(frame.inspection().plan(), *planFromJson(part.plan.text).plan);
    QVERIFY(!frame.inspection().planModified());
    QVERIFY(frame.features()->isVisible());
    QVERIFY(frame.statusBar()->currentMessage().contains("Part 101 reopened"));
    // The features evaluate the points again as they were recorded.
    const qsizetype c2 = frame.inspection().indexOf("C2");
    QVERIFY(!frame.inspection().result(c2).within());
    // Enter took no point; Escape gives the keys back to the list.
    QCOMPARE(frame.document().points().size(), expected.size());
    dock()->partsView()->setFocus();
    pressKey(&frame, Qt::Key_Escape);
    QVERIFY(QApplication::focusWidget() == static_cast<QWidget*>(frame.view()));

    // The whole record is read back over a connection of its own and compared, which shows that
    // reopening changed nothing in the store.
    ResultDatabase store(m_store);
    QVERIFY(store.open());
    QCOMPARE(*readPart(store, part.uuid), part);
}

void TestResultsDock::reopenAsksAboutUnsavedPoints() {
    MainFrame& frame = *m_fixture->frame;
    // One point added by hand makes the list modified, which is what brings up the question on
    // reopening.
    frame.document().addPoint({"1.0000", "2.0000", "", ""});
    QCOMPARE(frame.document().points().size(), 1);
    selectSerial("103");
    // Cancel has to leave the point, and the list's modified state, as they were.
    m_fixture->prompts.answers = {UserPrompts::Answer::Cancel};
    QPushButton* reopen = dock()->findChild<QPushButton*>("resultsReopen");
    reopen->click();
    QCOMPARE(m_fixture->prompts.messages.size(), 1);
    QVERIFY(m_fixture->prompts.messages[0].text.endsWith("Save data first ?"));
    QCOMPARE(frame.document().points().size(), 1); // kept
    QVERIFY(frame.document().modified());

    // No drops the unsaved point: the count afterwards is that of part 103 alone, not one more.
    m_fixture->prompts.answers = {UserPrompts::Answer::No};
    reopen->click();
    QCOMPARE(frame.document().points().size(), recordedPoints(m_parts[2]).size());
}

void TestResultsDock::writesTheReport() {
    selectSerial("103");
    const QString path = m_fixture->path("part 103.pdf");
    // The scripted answer differs from the name the dialog proposes, plan and serial as in
    // "bracket-103.pdf", so the report has to go to the chosen path and not to the proposed one.
    m_fixture->prompts.saveAnswers = {path};
    dock()->findChild<QPushButton*>("resultsReport")->click();
    QCOMPARE(m_fixture->prompts.saveDialogs.size(), 1);
    QVERIFY(m_fixture->prompts.saveDialogs[0].initial.endsWith("/bracket-103.pdf"));
    QVERIFY(m_fixture->prompts.messages.isEmpty());
    QVERIFY(m_fixture->readFile("part 103.pdf").startsWith("%PDF-"));
    QCOMPARE(m_fixture->frame->statusBar()->currentMessage(), "Report written: " + path);
}

// A report that does not fit leaves the old file whole and says why.
void TestResultsDock::aFullMediumKeepsTheOldReport() {
    // A small file system of its own can be filled without touching the real disk. Where it cannot
    // be mounted the test is skipped with the reason.
    SmallFileSystem medium(m_fixture->path("small"), 64);
    if (!medium.mounted())
        QSKIP(qPrintable(medium.whyNot()));
    const QString path = medium.path("report.pdf");
    {
        // The old file is written and closed before fill() uses up the space, as there would be no
        // room for it afterwards.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("the old report");
    }
    QVERIFY(medium.fill());
    m_fixture->prompts.saveAnswers = {path};
    // No part is selected here; the newest is current from the start, and any report will do.
    dock()->findChild<QPushButton*>("resultsReport")->click();
    QCOMPARE(m_fixture->prompts.messages.size(), 1);
    const QString text = m_fixture->prompts.messages[0].text;
    QVERIFY2(text.startsWith("The report was not written.") &&
                 text.contains("No space left on device"),
             qPrintable(text));
    // Truncating the old file before the new report is complete would lose this text and fail the
    // comparison.
    QFile old(path);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), "the old report");
}

QTEST_MAIN(TestResultsDock)
#include "tst_resultsdock.moc"
