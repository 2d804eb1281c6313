#include "core/common/commandids.h"
#include "heldframe.h"

#include <QFile>

// Points from the controller's save key arrive as queued calls, also while a
// question or a file dialog is up. None of them may be lost.
class TestSaveKeyPoints : public QObject {
    Q_OBJECT

    static void writeFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

private slots:
    // Open and New replace the list; a point that came during their
    // questions and dialogs joins the new list, marked unsaved.
    void pointDuringAReplacingCommand_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<PointList>("expected");
        QTest::newRow("Open") << int(Cmd::FileOpen) << PointList{"1.5  2.5", "7 8"};
        QTest::newRow("New") << int(Cmd::FileNew) << PointList{"7 8"};
    }

    void pointDuringAReplacingCommand() {
        QFETCH(int, command);
        QFETCH(PointList, expected);
        FrameFixture f;
        QVERIFY(startHeld(f, 2));
        CMainFrame& frame = *f.frame;
        writeFile(f.path("run1.txt"), "1.5 \t2.5\r\n");
        frame.document().AddPoint({"1", "2", "", ""});

        f.prompts.answers = {UserPrompts::Answer::No}; // drop the unsaved point
        f.prompts.openAnswers = {f.path("run1.txt")};
        f.prompts.duringPrompt = [&] {
            frame.document().OnSaveKeyPoint({"7", "8", "", ""});
            f.prompts.duringPrompt = nullptr;
        };
        frame.OnCommand(command);

        QCOMPARE(frame.document().points(), expected);
        QVERIFY(frame.document().modified());
        QVERIFY(frame.windowTitle().endsWith(" *"));
    }

    // A point still on its way when the window closes is asked about.
    void pointOnItsWayAtClose() {
        FrameFixture f;
        QVERIFY(startHeld(f, 2));
        CMainFrame& frame = *f.frame;
        // As the acquisition thread reports it: queued to the acquisition.
        Acquisition& acquisition = frame.acquisition();
        QMetaObject::invokeMethod(
            &acquisition, [&] { emit acquisition.savePointReported({"7", "8", "", ""}); },
            Qt::QueuedConnection);
        frame.close();
        QCOMPARE(f.prompts.messages.size(), 1);
        QCOMPARE(f.prompts.messages[0].text, QString("File not saved !\n\nSave ?"));
        QCOMPARE(frame.document().points(), PointList{"7 8"});
    }
};

QTEST_MAIN(TestSaveKeyPoints)
#include "tst_savekeypoints.moc"
