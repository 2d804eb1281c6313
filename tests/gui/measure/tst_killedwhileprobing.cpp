#include "core/inspection/planfile.h"
#include "core/record/pointjournal.h"
#include "measurewindow.h"

#include <QDockWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

#include <csignal>

// A Kelvot killed (SIGKILL) while it measures the next part by a plan from a
// file, a circle half probed: the next start's real restore question brings
// the part back as it stood, and the next Enter goes on with the circle.
class TestKilledWhileProbing : public QObject {
    Q_OBJECT
  private slots:
    void restoredAsItStood_data();
    void restoredAsItStood();
};

namespace {

// Runs `act` on the message box once it is up: a modal box blocks the caller.
void whenBoxIsUp(std::function<void(QMessageBox&)> act) {
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            act(*box);
        }
    });
    poll->start();
}

// The plan of the part: its edge L1, the first five points.
Plan edgePlan() {
    Plan plan;
    plan.features.push_back(
        {FeatureKind::Line, "L1", FitMethod::LeastSquares, {0, 1, 2, 3, 4}, {}, {}});
    return plan;
}

} // namespace

void TestKilledWhileProbing::restoredAsItStood_data() {
    QTest::addColumn<bool>("savedWhileProbing");
    QTest::addColumn<QString>("question");
    QTest::newRow("plan changed by the circle")
        << false << "Unsaved points found: 7, and unsaved changes of the plan %1";
    QTest::newRow("plan saved with the circle open")
        << true << "Unsaved points found: 7, measured by the plan %1";
}

void TestKilledWhileProbing::restoredAsItStood() {
    QFETCH(bool, savedWhileProbing);
    QFETCH(QString, question);
    FrameFixture f;
    const QString planPath = f.path("part.kplan");
    QVERIFY(savePlanFile(planPath, edgePlan()));

    QProcess prober;
    prober.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList arguments{f.dir.path(), planPath};
    if (savedWhileProbing)
        arguments << "save";
    prober.start(QCoreApplication::applicationDirPath() + "/planprober", arguments);
    QVERIFY(prober.waitForStarted(30000));
    QTRY_VERIFY_WITH_TIMEOUT(prober.canReadLine() || prober.state() == QProcess::NotRunning, 60000);
    QCOMPARE(prober.readLine(), QByteArray("probing\n"));
    QCOMPARE(::kill(pid_t(prober.processId()), SIGKILL), 0);
    QVERIFY(prober.waitForFinished(30000));
    QCOMPARE(prober.exitStatus(), QProcess::CrashExit);

    // The next start in the same folder, with the real message boxes.
    QString asked;
    whenBoxIsUp([&asked](QMessageBox& box) {
        asked = box.text();
        box.button(QMessageBox::Yes)->click();
    });
    QDir::setCurrent(f.dir.path());
    f.frame = createMainFrame(nullptr, f.ports());
    QVERIFY(f.frame);
    f.frame->show();
    QTRY_COMPARE_WITH_TIMEOUT(f.frame->document().points().size(), qsizetype(7), 30000);
    QVERIFY2(asked.contains(question.arg(planPath)), qPrintable(asked));

    Inspection& inspection = f.frame->inspection();
    QVERIFY(f.frame->features()->isVisible());
    QCOMPARE(inspection.count(), qsizetype(2));
    QCOMPARE(inspection.result(0).state, FeatureState::Measured);
    QCOMPARE(inspection.openFeature(), qsizetype(1));
    QCOMPARE(inspection.definition(1).name, QString("C1"));
    QCOMPARE(inspection.definition(1).points, (std::vector<qsizetype>{5, 6}));
    QCOMPARE(inspection.planModified(), !savedWhileProbing);
    const JournalPlan kept = replayJournal(f.readFile("Kelvot.journal")).state.plan;
    QCOMPARE(kept.file, planPath);
    QCOMPARE(kept.saved, savedWhileProbing);
    QCOMPARE(kept.openFeature, QString("C1"));

    // The next Enter goes on with the circle, F8 finishes it.
    QVERIFY(QTest::qWaitFor([&] { return !f.frame->acquisition().state().holdRequested; }, 10000));
    AcquisitionTestAccess::state(f.frame->acquisition()).holdRequested = true;
    f.frame->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.frame.get()));
    take(f, 15, 15);
    take(f, 20, 10);
    pressKey(f.frame.get(), Qt::Key_F8);
    QVERIFY(!inspection.openFeature());
    QCOMPARE(inspection.definition(1).points, (std::vector<qsizetype>{5, 6, 7, 8}));
    QCOMPARE(cell(f, "C1", 2, FeatureTableModel::Value), QString("10.0000"));

    f.frame.reset(); // without the close sequence and its questions
}

QTEST_MAIN(TestKilledWhileProbing)
#include "tst_killedwhileprobing.moc"
