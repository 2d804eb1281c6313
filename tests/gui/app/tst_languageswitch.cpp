#include "framefixture.h"
#include "gui/readout/readoutbar.h"
#include "settingsmenu.h"

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QTest>

#include <clocale>
#include <cstdio>
#include <cstdlib>

// The language command: menu bars, readout-bar captions, texts chosen by
// language, and numbers that keep their decimal point under either locale.
class TestLanguageSwitch : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void menuBarAndLocaleFollow_data();
    void menuBarAndLocaleFollow();
    void captionsFollow_data();
    void captionsFollow();

private:
    void addSwitchRows();
};

namespace {

Language languageOf(int command) {
    return command == Cmd::LanguageGerman ? German : English;
}

QString controlText(const QWidget* control) {
    if (auto* group = qobject_cast<const QGroupBox*>(control))
        return group->title();
    return control->property("text").toString();
}

QString aboutTitle(FrameFixture& f) {
    QString title;
    f.dialogs.onDialog = [&title](QDialog& dialog) {
        title = dialog.windowTitle();
        return int(QDialog::Rejected);
    };
    f.frame->commandAction(Cmd::About)->trigger();
    return title;
}

} // namespace

void TestLanguageSwitch::initTestCase() {
    // Without the German locale the decimal-point checks would prove nothing.
    const QByteArray saved = std::setlocale(LC_ALL, nullptr);
    QVERIFY2(std::setlocale(LC_ALL, "de_DE.UTF-8"), "the de_DE.UTF-8 locale is not installed");
    std::setlocale(LC_ALL, saved.constData());
}

void TestLanguageSwitch::addSwitchRows() {
    QTest::addColumn<char>("startLanguage");
    QTest::addColumn<QList<int>>("commands");

    QTest::newRow("German to English") << 'D' << QList<int>{Cmd::LanguageEnglish};
    QTest::newRow("English to German") << 'E' << QList<int>{Cmd::LanguageGerman};
    QTest::newRow("German, English, German")
        << 'D' << QList<int>{Cmd::LanguageEnglish, Cmd::LanguageGerman};
    QTest::newRow("German already in force") << 'D' << QList<int>{Cmd::LanguageGerman};
    QTest::newRow("English already in force") << 'E' << QList<int>{Cmd::LanguageEnglish};
}

void TestLanguageSwitch::menuBarAndLocaleFollow_data() {
    addSwitchRows();
}

void TestLanguageSwitch::menuBarAndLocaleFollow() {
    QFETCH(char, startLanguage);
    QFETCH(QList<int>, commands);

    FrameFixture f;
    QVERIFY(f.start(settingsFileBytes(2, "COM1", 9600, 0, startLanguage)));
    for (int command : commands) {
        f.frame->commandAction(command)->trigger();
        const bool german = languageOf(command) == German;

        QCOMPARE(f.frame->settings().language, languageOf(command));
        QMenuBar* installed = german ? f.frame->germanMenu() : f.frame->englishMenu();
        QMenuBar* other = german ? f.frame->englishMenu() : f.frame->germanMenu();
        QCOMPARE(f.frame->installedMenu(), installed);
        QVERIFY(installed->isVisible());
        QVERIFY(!other->isVisible());
        QCOMPARE(installed->actions().at(1)->text(), QString(german ? "&Einstellungen" : "Setup"));
        QCOMPARE(checkedSettingsItems(installed).last(), command);
        QCOMPARE(aboutTitle(f), QString(german ? "Info über Kelvot" : "About Kelvot"));

        // The language's locale is in force, but numbers keep the decimal point.
        QVERIFY(
            QByteArray(std::setlocale(LC_TIME, nullptr)).startsWith(german ? "de_DE" : "en_US"));
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", 1.5);
        QCOMPARE(QByteArray(text), "1.5");
        QCOMPARE(std::strtod("2.25", nullptr), 2.25);
        double scanned = 0;
        QCOMPARE(std::sscanf("0.5", "%lf", &scanned), 1);
        QCOMPARE(scanned, 0.5);
    }
}

void TestLanguageSwitch::captionsFollow_data() {
    addSwitchRows();
}

void TestLanguageSwitch::captionsFollow() {
    QFETCH(char, startLanguage);
    QFETCH(QList<int>, commands);

    FrameFixture f;
    QVERIFY(f.start(settingsFileBytes(2, "COM1", 9600, 0, startLanguage)));
    QWidget* take = f.frame->readoutBar()->control(ReadoutId::TakeGroup);
    QWidget* remove = f.frame->readoutBar()->control(ReadoutId::DeleteCaption);
    if (!take || !remove)
        QSKIP("the readout bar carries no captions yet");

    for (int command : commands) {
        f.frame->commandAction(command)->trigger();
        const bool german = languageOf(command) == German;
        QCOMPARE(controlText(take), QString(german ? "Wert übernehmen" : "GET POSITION"));
        QCOMPARE(controlText(remove),
                 QString(german ? "Letzten Wert löschen" : "Delete last position"));
    }
}

QTEST_MAIN(TestLanguageSwitch)
#include "tst_languageswitch.moc"
