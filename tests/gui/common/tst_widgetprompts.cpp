/*
 * Opens real message boxes through WidgetPrompts and answers them from within their own event
 * loop. The box blocks its caller, so a test first arms a timer with whenBoxIsUp() or
 * tryEscapeThenClick() and asks only afterwards; in the reverse order nothing would ever answer.
 * The armed action notes what it saw in the test's local variables, which stay alive because the
 * prompt returns within the same function. Those notes are checked once the answer is back.
 */
#include "core/record/pointdocument.h"
#include "core/settings/settings.h"
#include "gui/common/widgetprompts.h"
#include "plainsettings.h"

#include <QAbstractButton>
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
    // On the heap because this function returns before the box exists; the timer disposes of
    // itself at the first box it finds.
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            // Stopped before `act` runs, since `act` may process events and a live timer would
            // then call it a second time. Deletion is deferred because the timer's own signal is
            // still being handled.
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
        // Gives a close set off by the key the chance to take effect before the visibility is
        // read.
        QApplication::processEvents();
        const bool afterEscape = box.isVisible();
        box.close();
        QApplication::processEvents();
        *stayedUp = afterEscape && box.isVisible();
        // Ends the blocking call in the test; without this click the prompt would not return.
        box.button(answer)->click();
    });
}

} // namespace

// The real message boxes: a Yes/No question has no escape, so that a
// habitual Escape never answers it; a Yes/No/Cancel question takes Escape
// and the close button as Cancel; a question whose No undoes what was just
// done takes them, and Enter, as No.
class TestWidgetPrompts : public QObject {
    Q_OBJECT
  private slots:
    void yesNoHasNoEscape_data() {
        QTest::addColumn<QMessageBox::StandardButton>("clicked");
        QTest::addColumn<UserPrompts::Answer>("answer");
        // Both answers are tried, so a prompt that returned a fixed answer would fail one of the
        // rows.
        QTest::newRow("Yes") << QMessageBox::Yes << UserPrompts::Answer::Yes;
        QTest::newRow("No") << QMessageBox::No << UserPrompts::Answer::No;
    }

    void yesNoHasNoEscape() {
        QFETCH(QMessageBox::StandardButton, clicked);
        QFETCH(UserPrompts::Answer, answer);
        WidgetPrompts prompts(nullptr);
        // Remains false unless the box survived both attempts, so an action that never ran fails
        // too.
        bool stayedUp = false;
        tryEscapeThenClick(clicked, &stayedUp);
        QCOMPARE(prompts.message("Save ?", "Kelvot", UserPrompts::Buttons::YesNo,
                                 UserPrompts::Icon::Question),
                 answer);
        QVERIFY(stayedUp);
    }

    void escapeMeansNo_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<UserPrompts::Answer>("answer");
        QTest::newRow("Escape") << "Escape" << UserPrompts::Answer::No;
        QTest::newRow("close button") << "close button" << UserPrompts::Answer::No;
        QTest::newRow("Enter") << "Enter" << UserPrompts::Answer::No;
        QTest::newRow("Yes") << "Yes" << UserPrompts::Answer::Yes;
    }

    void escapeMeansNo() {
        QFETCH(QString, way);
        QFETCH(UserPrompts::Answer, answer);
        WidgetPrompts prompts(nullptr);
        QStringList buttons;
        whenBoxIsUp([&](QMessageBox& box) {
            for (QAbstractButton* button : box.buttons())
                buttons.append(button->text());
            if (way == "Escape")
                QTest::keyClick(&box, Qt::Key_Escape);
            else if (way == "close button")
                box.close();
            else if (way == "Enter")
                QTest::keyClick(&box, Qt::Key_Return);
            else
                box.button(QMessageBox::Yes)->click();
        });
        QCOMPARE(prompts.message("Point 12 lies 5.000 mm off C1. Keep it?", "Kelvot",
                                 UserPrompts::Buttons::YesNoEscapeNo, UserPrompts::Icon::Question),
                 answer);
        // The order of the buttons depends on the platform's dialog style, so the texts are sorted
        // before they are compared.
        buttons.sort();
        QCOMPARE(buttons, (QStringList{"&No", "&Yes"}));
    }

    void okBoxClosesWithEscape() {
        WidgetPrompts prompts(nullptr);
        bool closed = false;
        whenBoxIsUp([&closed](QMessageBox& box) {
            QTest::keyClick(&box, Qt::Key_Escape);
            // Read right after the key, with no events processed in between: the box must be
            // hidden by the time keyClick() returns.
            closed = !box.isVisible();
        });
        QCOMPARE(prompts.message("No data to save.", "Kelvot", UserPrompts::Buttons::Ok,
                                 UserPrompts::Icon::Information),
                 UserPrompts::Answer::Ok);
        QVERIFY(closed);
    }

    // The discard question before New and the question at the end, asked
    // by the document through the real boxes: Escape, the close button and
    // Cancel each change nothing.
    void unsavedQuestionsCancel_data() {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("way");
        // Two questions times three ways give six rows, named like "discard, Escape".
        for (const char* question : {"discard", "close"})
            for (const char* way : {"Escape", "close button", "Cancel"})
                QTest::addRow("%s, %s", question, way) << question << way;
    }

    void unsavedQuestionsCancel() {
        QFETCH(QString, question);
        QFETCH(QString, way);
        QTemporaryDir dir;
        Settings settings;
        settings.assign(plainSettings());
        WidgetPrompts prompts(nullptr);
        PointDocument document(settings, prompts);
        document.setStartDir(dir.path() + '/');
        document.newList();
        document.addPoint({"1", "2", "", ""});
        const QString path = document.currentPath();

        QString text;
        bool offered = false;
        whenBoxIsUp([&](QMessageBox& box) {
            text = box.text();
            // button() returns null for a standard button the box does not have, so all three must
            // be present.
            offered = box.button(QMessageBox::Yes) && box.button(QMessageBox::No) &&
                      box.button(QMessageBox::Cancel);
            if (way == "Escape")
                QTest::keyClick(&box, Qt::Key_Escape);
            else if (way == "close button")
                box.close();
            else
                box.button(QMessageBox::Cancel)->click();
        });
        if (question == "discard") {
            // Returns nothing that is checked; whether Cancel held shows in the unchanged points,
            // flag and path below.
            document.newList();
            QCOMPARE(text, "Data not saved.\n\nCurrent data will be lost!\n\nSave data first ?");
        } else {
            // False tells the caller not to go on closing.
            QVERIFY(!document.offerSaveOnClose());
            QCOMPARE(text, "File not saved !\n\nSave ?");
        }
        QVERIFY(offered);
        // The point entered as four fields, two of them empty, is held as the line "1 2".
        QCOMPARE(document.points(), PointList{"1 2"});
        QVERIFY(document.modified());
        QCOMPARE(document.currentPath(), path);
    }
};

QTEST_MAIN(TestWidgetPrompts)
#include "tst_widgetprompts.moc"
