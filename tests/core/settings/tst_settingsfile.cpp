#include "core/settings/settingsfile.h"
#include "filesizelimit.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The values in force before loading: only the language is settled.
const SettingsValues before{0, 0, {}, OutputFormat::TextDecimalPoint, Language::German, {}};

QByteArray validFile(const QByteArray& lastFile = {}) {
    return "Axis:        3\nBaud:        19200\nPort:        COM2\nFormat:      1\n"
           "Language:    E\nLastFile:    " +
           lastFile + "\n";
}

const SettingsValues validValues{
    3, 19200, "COM2", OutputFormat::TextDecimalComma, Language::English, {}};

SettingsValues with(std::function<void(SettingsValues&)> change) {
    SettingsValues v = validValues;
    change(v);
    return v;
}

std::optional<SettingsValues> parse(QByteArray content) {
    QBuffer buffer(&content);
    buffer.open(QIODevice::ReadOnly);
    return parseSettingsFile(buffer, before);
}

} // namespace

Q_DECLARE_METATYPE(std::optional<SettingsValues>)

class TestSettingsFile : public QObject {
    Q_OBJECT
  private slots:
    void parsesFileContents_data();
    void parsesFileContents();
    void writesTheSixLines();
    void writtenFileReadsBack();
    void survivesHugeAndBinaryContent();
    void failedWriteLeavesTargetAlone();
};

void TestSettingsFile::parsesFileContents_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<std::optional<SettingsValues>>("expected");
    const std::optional<SettingsValues> none;
    const QByteArray valid = validFile();

    QTest::newRow("valid") << valid << std::optional(validValues);
    QTest::newRow("empty file") << QByteArray() << none;
    QTest::newRow("key with a single blank")
        << QByteArray("Axis: 3\nBaud: 19200\nPort: COM2\nFormat: 1\nLanguage: E\n") << none;
    QTest::newRow("language line missing")
        << QByteArray(valid).replace("Language:    E\n", "") << none;
    QTest::newRow("no port line") << QByteArray(valid).replace("Port:        COM2\n",
                                                               "Axis:        3\n")
                                  << none;
    QTest::newRow("5 axes") << QByteArray(valid).replace("Axis:        3", "Axis:        5")
                            << none;
    QTest::newRow("0 axes") << QByteArray(valid).replace("Axis:        3", "Axis:        0")
                            << none;
    QTest::newRow("format 3") << QByteArray(valid).replace("Format:      1", "Format:      3")
                              << none;
    QTest::newRow("baud 1199") << QByteArray(valid).replace("19200", "1199") << none;
    QTest::newRow("baud 115201") << QByteArray(valid).replace("19200", "115201") << none;
    QTest::newRow("baud overflowing")
        << QByteArray(valid).replace("19200", "99999999999999999999") << none;
    QTest::newRow("baud 1200") << QByteArray(valid).replace("19200", "1200")
                               << std::optional(with([](auto& v) { v.baudRate = 1200; }));
    QTest::newRow("baud 115200") << QByteArray(valid).replace("19200", "115200")
                                 << std::optional(with([](auto& v) { v.baudRate = 115200; }));
    QTest::newRow("baud 14400 not on the menu")
        << QByteArray(valid).replace("19200", "14400")
        << std::optional(with([](auto& v) { v.baudRate = 14400; }));
    QTest::newRow("baud in hexadecimal") << QByteArray(valid).replace("19200", "0x2580")
                                         << std::optional(with([](auto& v) { v.baudRate = 9600; }));
    QTest::newRow("baud in octal") << QByteArray(valid).replace("19200", "022600")
                                   << std::optional(with([](auto& v) { v.baudRate = 9600; }));
    QTest::newRow("language in lower case")
        << QByteArray(valid).replace("Language:    E", "Language:    e") << none;
    QTest::newRow("language German")
        << QByteArray(valid).replace("Language:    E", "Language:    D")
        << std::optional(with([](auto& v) { v.language = Language::German; }));
    QTest::newRow("port in lower case") << QByteArray(valid).replace("COM2", "com2") << none;
    QTest::newRow("two-digit port") << QByteArray(valid).replace("COM2", "COM12")
                                    << std::optional(with([](auto& v) { v.portName = "COM12"; }));
    // A serial port present on the machine is named by its device path.
    for (const QByteArray device :
         {"/dev/ttyUSB0", "/dev/ttyACM1", "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART-if00-port0"})
        QTest::newRow("device " + device)
            << QByteArray(valid).replace("COM2", device)
            << std::optional(with([&](auto& v) { v.portName = device; }));
    QTest::newRow("relative device path")
        << QByteArray(valid).replace("COM2", "dev/ttyUSB0") << none;
    QTest::newRow("bare device name") << QByteArray(valid).replace("COM2", "ttyUSB0") << none;
    QTest::newRow("nothing after /dev/") << QByteArray(valid).replace("COM2", "/dev/") << none;
    QTest::newRow("a path out of /dev")
        << QByteArray(valid).replace("COM2", "/dev/../etc/passwd") << none;
    QTest::newRow("a path elsewhere") << QByteArray(valid).replace("COM2", "/tmp/ttyUSB0") << none;
    QTest::newRow("port of 79 characters")
        << QByteArray(valid).replace("COM2", "COM" + QByteArray(76, '1'))
        << std::optional(with([](auto& v) { v.portName = "COM" + QByteArray(76, '1'); }));
    QTest::newRow("port of 80 characters")
        << QByteArray(valid).replace("COM2", "COM" + QByteArray(77, '1')) << none;
    QTest::newRow("last file with blanks")
        << validFile("/home/op/my runs/run 1.txt")
        << std::optional(with([](auto& v) { v.lastFile = "/home/op/my runs/run 1.txt"; }));
    QTest::newRow("last file of one character") << validFile("x") << std::optional(validValues);
    QTest::newRow("lines in another order with extra lines")
        << QByteArray("# Kelvot\nLanguage:    E\nFormat:      1\nnothing here\nPort:        COM2\n"
                      "Baud:        19200\nAxis:        3\n")
        << std::optional(validValues);
    QTest::newRow("text joined to the key word")
        << QByteArray(valid).replace("Axis:        3", "xAxis:        3")
        << std::optional(validValues);
    QTest::newRow("a separate word before the key")
        << QByteArray(valid).replace("Axis:        3", "my Axis:        3") << none;
    QTest::newRow("last line without line break")
        << valid.chopped(QByteArray("LastFile:    \n").size() + 1) << none;
    QTest::newRow("same key twice, later value stands")
        << QByteArray(valid).replace("Axis:        3\n", "Axis:        1\nAxis:        4\n")
        << std::optional(with([](auto& v) { v.axisCount = 4; }));
    QTest::newRow("duplicates make up the tally without a language line")
        << QByteArray("Axis:        3\nAxis:        3\nBaud:        19200\nPort:        COM2\n"
                      "Format:      1\n")
        << std::optional(with([](auto& v) { v.language = Language::German; }));
    QTest::newRow("CR LF line ends")
        << QByteArray(valid).replace("\n", "\r\n") << std::optional(validValues);
    QTest::newRow("blanks, tabs and marks skipped at line start")
        << QByteArray(valid).replace("Axis:", " \t!)\x80\xff"
                                              "Axis:")
        << std::optional(validValues);
    QTest::newRow("overlong line is harmless")
        << QByteArray(600, 'a') + "\n" + valid << std::optional(validValues);
    QTest::newRow("overlong last file line is dropped")
        << validFile("/" + QByteArray(600, 'p')) << std::optional(validValues);
    QTest::newRow("NUL byte ends a line's text")
        << QByteArray(valid).replace("Axis:        3", QByteArray("Axis:   \0     3", 15)) << none;
    QTest::newRow("binary junk") << QByteArray("\x01\x02\xff\xfe\0\0\x7f\r\r\n\x1b[2J", 14) << none;
}

void TestSettingsFile::parsesFileContents() {
    QFETCH(QByteArray, content);
    QFETCH(std::optional<SettingsValues>, expected);
    const auto read = parse(content);
    QCOMPARE(read.has_value(), expected.has_value());
    if (expected) {
        QCOMPARE(read->axisCount, expected->axisCount);
        QCOMPARE(read->baudRate, expected->baudRate);
        QCOMPARE(read->portName, expected->portName);
        QCOMPARE(read->outputFormat, expected->outputFormat);
        QCOMPARE(read->language, expected->language);
        QCOMPARE(read->lastFile, expected->lastFile);
    }
}

void TestSettingsFile::writesTheSixLines() {
    SettingsValues defaults;
    defaults.language = Language::German;
    QCOMPARE(formatSettingsFile(defaults),
             QByteArray("Axis:        2\nBaud:        9600\nPort:        COM1\nFormat:      0\n"
                        "Language:    D\nLastFile:    \n"));
}

void TestSettingsFile::writtenFileReadsBack() {
    QTemporaryDir dir;
    const SettingsValues values{
        4, 115200, "COM8", OutputFormat::ExcelCsv, Language::English, "/data/run 7.csv"};
    const QString path = settingsFilePath(dir.path());
    QVERIFY(writeSettingsFile(path, values));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const auto read = parseSettingsFile(file, before);
    QVERIFY(read);
    QVERIFY(*read == values);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"Kelvot.cfg"});
}

void TestSettingsFile::survivesHugeAndBinaryContent() {
    // Sixteen megabytes without a line break, then a valid file: still read.
    QByteArray content(16 << 20, 'k');
    content += "\n" + validFile();
    QVERIFY(parse(content));

    QByteArray noise(1 << 20, '\0');
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((qint64(i) * 7919) % 251); // i * 7919 outgrows an int
    QVERIFY(!parse(noise));
}

void TestSettingsFile::failedWriteLeavesTargetAlone() {
    QTemporaryDir dir;
    // A directory where the file should be: the write cannot succeed, even as root.
    const QString path = settingsFilePath(dir.path());
    QVERIFY(QDir(dir.path()).mkdir("Kelvot.cfg"));
    QVERIFY(!writeSettingsFile(path, SettingsValues{}));
    QVERIFY(QFileInfo(path).isDir());
    QVERIFY(!writeSettingsFile(dir.filePath("missing/Kelvot.cfg"), SettingsValues{}));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{});

    // The medium fills up: the file written before stays whole, and the
    // reason is the system's.
    const QString other = settingsFilePath(dir.filePath("other"));
    QVERIFY(QDir(dir.path()).mkdir("other"));
    QVERIFY(writeSettingsFile(other, SettingsValues{}));
    const QByteArray old = formatSettingsFile(SettingsValues{});
    {
        const FileSizeLimit full(16);
        QCOMPARE(writeSettingsFile(other, validValues).problem, QString("File too large"));
    }
    QFile file(other);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), old);
}

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
