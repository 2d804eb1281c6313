/*
 * Checks the decoder against written-out rows, then byte by byte against Qt's own windows-1252
 * codec where there is one.
 */
#include "gui/common/windows1252.h"

#include <QStringDecoder>
#include <QTest>

// Byte texts as they are drawn: decoded as Windows-1252.
class TestWindows1252 : public QObject {
    Q_OBJECT
  private slots:
    void decodeWindows1252_data();
    void decodeWindows1252();
    void decodeWindows1252MatchesTheCodec();
};

void TestWindows1252::decodeWindows1252_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("ASCII") << QByteArray("-12.5 mm") << QStringLiteral("-12.5 mm");
    QTest::newRow("Latin-1 range")
        << QByteArray("\xb5m \xb0 \xe4\xf6\xfc\xdf") << QStringLiteral("µm ° äöüß");
    QTest::newRow("euro and quotes")
        << QByteArray("\x80\x84\x93\x94\x99") << QStringLiteral("€„“”™");
    // Bytes without a character in Windows-1252 become the control character of the same number:
    // 0x81 gives U+0081.
    QTest::newRow("undefined bytes")
        << QByteArray("\x81\x8d\x8f\x90\x9d") << QStringLiteral("\u0081\u008d\u008f\u0090\u009d");
    // The length is given because the text would otherwise end at the NUL. The literal is split so
    // that the 2 is not read as part of the octal escape.
    QTest::newRow("NUL kept") << QByteArray("1\0"
                                            "2",
                                            3)
                              << QString(QStringLiteral("1") + QChar(0) + "2");
}

void TestWindows1252::decodeWindows1252() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    // The leading :: selects the free function; the test method of the same name would hide it.
    QCOMPARE(::decodeWindows1252(bytes), text);
}

void TestWindows1252::decodeWindows1252MatchesTheCodec() {
    QStringDecoder codec("windows-1252");
    if (!codec.isValid())
        QSKIP("This Qt has no windows-1252 codec to compare with");
    const QByteArrayView undefined("\x81\x8d\x8f\x90\x9d");
    // An int counter, since a char could never reach 256.
    for (int b = 0; b < 256; ++b) {
        const char byte = char(b);
        if (undefined.contains(byte))
            continue;
        const QByteArray one(1, byte);
        QCOMPARE(::decodeWindows1252(one), QString(codec(one)));
    }
}

QTEST_GUILESS_MAIN(TestWindows1252)
#include "tst_windows1252.moc"
