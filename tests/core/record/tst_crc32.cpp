#include "core/record/crc32.h"

#include <QTest>

// The journal's CRC-32, taken eight bytes at a step, against its check
// values and against the same CRC taken a byte at a time.
class TestCrc32 : public QObject {
    Q_OBJECT
  private slots:
    void checkValues_data();
    void checkValues();
    void everyLengthAndSplitAsBytewise();
};

namespace {

quint32 bytewise(QByteArrayView bytes) {
    quint32 crc = 0xFFFFFFFFu;
    for (char byte : bytes) {
        crc ^= uchar(byte);
        for (int k = 0; k < 8; ++k)
            crc = crc & 1 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return crc ^ 0xFFFFFFFFu;
}

} // namespace

void TestCrc32::checkValues_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<quint32>("crc");

    QTest::newRow("empty") << QByteArray() << 0u;
    QTest::newRow("check string") << QByteArray("123456789") << 0xCBF43926u;
    QTest::newRow("one zero byte") << QByteArray(1, '\0') << 0xD202EF8Du;
    QTest::newRow("32 bytes of 0xFF") << QByteArray(32, '\xFF') << 0xFF6CAB0Bu;
}

void TestCrc32::checkValues() {
    QFETCH(QByteArray, bytes);
    QFETCH(quint32, crc);
    QCOMPARE(crc32Of(bytes), crc);
}

// Every length around the step of eight, split at every place: the tail
// bytes, the steps and a CRC carried from the part before agree.
void TestCrc32::everyLengthAndSplitAsBytewise() {
    QByteArray bytes;
    for (int n = 0; n < 40; ++n) {
        const quint32 expected = bytewise(bytes);
        for (qsizetype split = 0; split <= bytes.size(); ++split) {
            const QByteArrayView all(bytes);
            QCOMPARE(crc32Of(all.sliced(split), crc32Of(all.first(split))), expected);
        }
        bytes += char(n * 37 + 11);
    }
}

QTEST_APPLESS_MAIN(TestCrc32)
#include "tst_crc32.moc"
