/*
 * Checks languageFromLocaleName() against a table of names. Qt Test runs languageFromName() once
 * for each row of the data function, and both sides are compared as char.
 */
#include "core/common/language.h"

#include <QTest>

// The language settled from a locale name that spells out the language.
class TestLocaleLanguage : public QObject {
    Q_OBJECT
  private slots:
    void languageFromName_data();
    void languageFromName();
};

void TestLocaleLanguage::languageFromName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<char>("language");

    QTest::newRow("German") << "German_Germany.1252" << char(Language::German);
    QTest::newRow("English") << "English_United States.1252" << char(Language::English);
    // A language that is neither of the two falls back to English.
    QTest::newRow("French") << "French_France.1252" << char(Language::English);
    // English wins when both words occur, although German comes first in the name.
    QTest::newRow("both words") << "German_English.1252" << char(Language::English);
    QTest::newRow("empty") << "" << char(Language::English);
}

void TestLocaleLanguage::languageFromName() {
    QFETCH(QString, name);
    QFETCH(char, language);
    QCOMPARE(char(languageFromLocaleName(name)), language);
}

QTEST_GUILESS_MAIN(TestLocaleLanguage)
#include "tst_localelanguage.moc"
