#include "heldframe.h"

// Points from the controller's save key arrive as queued calls; one still on
// its way when the window closes is not lost.
class TestSaveKeyPoints : public QObject {
    Q_OBJECT

  private slots:
    // A point still on its way when the window closes is asked about.
    void pointOnItsWayAtClose() {
        FrameFixture f;
        QVERIFY(startHeld(f, 2));
        MainFrame& frame = *f.frame;
        // As the acquisition thread reports it: queued to the acquisition.
        Acquisition& acquisition = frame.acquisition();
        QMetaObject::invokeMethod(
            &acquisition,
            [&] {
                emit acquisition.savePointReported({"7", "8", "", ""});
            },
            Qt::QueuedConnection);
        frame.close();
        QCOMPARE(f.prompts.messages.size(), 1);
        QCOMPARE(f.prompts.messages[0].text, QString("File not saved !\n\nSave ?"));
        QCOMPARE(frame.document().points(), PointList{"7 8"});
    }
};

QTEST_MAIN(TestSaveKeyPoints)
#include "tst_savekeypoints.moc"
