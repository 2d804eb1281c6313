/*
 * Renders a made-up measured part to PDF, runs the file through pdftotext and searches the plain
 * text for what the record holds. readsBack_data() supplies the number of circles, the language
 * and the expected words, and readsBack() runs once for each row. Expected values come from the
 * same record the report was made from, so report and data are compared directly, without a stored
 * sample. Without pdftotext initTestCase() skips the whole test.
 */
#include "core/results/partrecord.h"
#include "gui/results/characteristicmodel.h"
#include "gui/results/partreport.h"
#include "measuredpart.h"
#include "pdftext.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// A part's report read back by pdftotext: its header, the characteristics
// with their values and verdicts, the plot's heading, the signature lines
// and "Page 1 of N" on every page, in either language.
class TestPartReport : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void readsBack_data();
    void readsBack();

  private:
    QTemporaryDir m_dir;
};

void TestPartReport::initTestCase() {
    if (pdftotext().isEmpty())
        QSKIP(qPrintable(pdftotextMissing()));
    QVERIFY(m_dir.isValid());
}

void TestPartReport::readsBack_data() {
    QTest::addColumn<int>("circles");
    QTest::addColumn<char>("language");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QStringList>("words"); // heading, verdict, quantity, inspector, date, page
    const QStringList english = {"Inspection report", "OUT",  "diameter",
                                 "Inspector",         "Date", "Page %1 of %2"};
    const QStringList german = {"Prüfbericht", "AUS",   "Durchmesser",
                                "Prüfer",      "Datum", "Seite %1 von %2"};
    QTest::newRow("one page") << 2 << 'E' << 1 << english;
    QTest::newRow("pages") << 24 << 'E' << 3 << english;
    QTest::newRow("German") << 24 << 'D' << 3 << german;
}

void TestPartReport::readsBack() {
    QFETCH(int, circles);
    QFETCH(char, language);
    QFETCH(int, pages);
    QFETCH(QStringList, words);
    // A font may set the "ff" of the serial as one ligature glyph, which would come back from the
    // PDF as another character and fail the search below.
    PartRecord part = MeasuredPart(circles, 0.001).record("SN-ff-4711", "bracket");
    part.operatorName = "Grace Hopper";
    // The rows share m_dir, so circles and language name the file: 2-E.pdf, 24-E.pdf and 24-D.pdf.
    const QString path = m_dir.filePath(QString("%1-%2.pdf").arg(circles).arg(language));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(partReportPdf(part, Language(language)));
    // Closing flushes the bytes to disk before pdftotext, a process of its own, opens the file.
    file.close();
    const QString text = pdfText(path);
    QVERIFY2(!text.isEmpty(), "pdftotext read nothing");

    // A form feed ends the last page too, so a plain split would count an empty page after it.
    const QStringList pageTexts = text.split('\f', Qt::SkipEmptyParts);
    QCOMPARE(pageTexts.size(), pages);
    // words[5] is a template: on the second of three pages "Page %1 of %2" becomes "Page 2 of 3".
    for (int page = 0; page < pages; ++page)
        QVERIFY2(pageTexts[page].contains(words[5].arg(page + 1).arg(pages)),
                 qPrintable(pageTexts[page]));

    // The header; a serial or a UUID with "ff" in it reads as typed.
    for (const QString& field :
         {words[0], QString("bracket"), QString(part.plan.sha256.left(16)), QString("SN-ff-4711"),
          QString("station-1"), QString("Grace Hopper"),
          part.started.toLocalTime().toString("yyyy-MM-dd HH:mm:ss"),
          part.finished.toLocalTime().toString("yyyy-MM-dd HH:mm:ss"),
          part.uuid.toString(QUuid::WithoutBraces)})
        QVERIFY2(pageTexts[0].contains(field), qPrintable(field));
    // The overall verdict is followed by the number of characteristics out, here one however many
    // circles the part has.
    QVERIFY(pageTexts[0].contains(QRegularExpression(words[1] + " \\(1 ")));

    // Every characteristic, with its measured value; C1's diameter with its tolerance.
    for (const Characteristic& c : part.characteristics) {
        const QString measured =
            CharacteristicModel::text(c, CharacteristicModel::Measured, Language(language));
        // A dot does not match a line break, so feature and value have to stand on the same line,
        // which pdftotext's -layout keeps together.
        QVERIFY2(text.contains(
                     QRegularExpression(c.feature + " .* " + QRegularExpression::escape(measured))),
                 qPrintable(c.feature + " " + c.quantity));
    }
    // Characteristic 2 is C1's diameter; the columns follow as nominal, upper and lower tolerance,
    // then the measured value with four decimals.
    const QRegularExpression c1Diameter(
        "C1 +" + words[2] + " +10\\.0000 +\\+0\\.0100 +-0\\.0100 +" +
        QRegularExpression::escape(QString::number(*part.characteristics[2].measured, 'f', 4)));
    QVERIFY2(text.contains(c1Diameter), qPrintable(text));
    const QRegularExpression c2Out("C2 +" + words[2] + " +10\\.5000 .* " + words[1] + "\\b");
    QVERIFY2(text.contains(c2Out), qPrintable(text));
    // The signature lines close the report.
    QVERIFY(pageTexts.last().contains(words[3]));
    QVERIFY(pageTexts.last().contains(words[4]));
}

QTEST_MAIN(TestPartReport)
#include "tst_partreport.moc"
