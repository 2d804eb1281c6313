#include "core/record/pointdocument.h"
#include "core/settings/settings.h"
#include "gui/common/widgetprompts.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Runs `act` on the message box once it is up (a modal box blocks the caller).
void whenBoxIsUp(std::function<void(QMessageBox&)> act) {
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            poll->deleteLater();
            poll->stop();
            act(*box);
        }
    });
    poll->start();
}

// Escape and the close button, tried on a box that must stay up; then `answer` is clicked.
void tryEscapeThenClick(QMessageBox::StandardButton answer, bool* stayedUp) {
    whenBoxIsUp([answer, stayedUp](QMessageBox& box) {
        QTest::keyClick(&box, Qt::Key_Escape);
        QApplication::processEvents();
        const bool afterEscape = box.isVisible();
        box.close();
        QApplication::processEvents();
        *stayedUp = afterEscape && box.isVisible();
        box.button(answer)->click();
    });
}

} // namespace

// The real message boxes: a Yes/No question has no escape, so that a
// habitual Escape never answers a question about unsaved points.
class TestWidgetPrompts : public QObject {
    Q_OBJECT
  private slots:
    void yesNoHasNoEscape_data() {
        QTest::addColumn<QMessageBox::StandardButton>("clicked");
        QTest::addColumn<UserPrompts::Answer>("answer");
        QTest::newRow("Yes") << QMessageBox::Yes << UserPrompts::Answer::Yes;
        QTest::newRow("No") << QMessageBox::No << UserPrompts::Answer::No;
    }

    void yesNoHasNoEscape() {
        QFETCH(QMessageBox::StandardButton, clicked);
        QFETCH(UserPrompts::Answer, answer);
        WidgetPrompts prompts(nullptr);
        bool stayedUp = false;
        tryEscapeThenClick(clicked, &stayedUp);
        QCOMPARE(prompts.message("Save ?", "Kelvot", UserPrompts::Buttons::YesNo,
                                 UserPrompts::Icon::Question),
                 answer);
        QVERIFY(stayedUp);
    }

    void okBoxClosesWithEscape() {
        WidgetPrompts prompts(nullptr);
        bool closed = false;
        whenBoxIsUp([&closed](QMessageBox& box) {
            QTest::keyClick(&box, Qt::Key_Escape);
            closed = !box.isVisible();
        });
        QCOMPARE(prompts.message("No data to save.", "Kelvot", UserPrompts::Buttons::Ok,
                                 UserPrompts::Icon::Information),
                 UserPrompts::Answer::Ok);
        QVERIFY(closed);
    }

    // The discard question before New and the question at the end, asked
    // by the document through the real boxes.
    void unsavedPointsSurviveEscape() {
        QTemporaryDir dir;
        Settings settings;
        settings.assign({2, 9600, "COM1", TextDecimalPoint, English, {}});
        WidgetPrompts prompts(nullptr);
        PointDocument document(settings, prompts);
        document.setStartDir(dir.path() + '/');
        document.newList();
        document.addPoint({"1", "2", "", ""});

        bool stayedUp = false;
        tryEscapeThenClick(QMessageBox::Yes, &stayedUp); // "Save data first ?": keep them
        document.newList();
        QVERIFY(stayedUp);
        QCOMPARE(document.points().size(), 1);
        QVERIFY(document.modified());

        stayedUp = false;
        tryEscapeThenClick(QMessageBox::No, &stayedUp); // "Save ?" at the end: No
        document.offerSaveOnClose();
        QVERIFY(stayedUp);
        QCOMPARE(document.points().size(), 1);
    }
};

QTEST_MAIN(TestWidgetPrompts)
#include "tst_widgetprompts.moc"
