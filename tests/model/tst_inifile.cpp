#include "model/inifile.h"
#include "programfolder.h"
#include "smallfilesystem.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

class TestIniFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readingRules_data();
    void readingRules();
    void sectionsAndKeys();
    void setValueKeepsTheRest();
    void setValueCreatesFileAndSection();
    void failedWriteKeepsTheFile();
    void unreadableFileKeepsEveryValue_data();
    void unreadableFileKeepsEveryValue();
    void unchangedValueWritesNothing();
    void fullDiskKeepsTheFile();

private:
    QTemporaryDir m_dir;
};

void TestIniFile::readingRules_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("expected");
    QTest::newRow("trimmed") << QByteArray("k=  value  ") << QStringLiteral("value");
    QTest::newRow("double quotes") << QByteArray("k=\" a b \"") << QStringLiteral(" a b ");
    QTest::newRow("single quotes") << QByteArray("k='x'") << QStringLiteral("x");
    QTest::newRow("one pair only") << QByteArray("k=\"\"quoted\"\"") << QStringLiteral("\"quoted\"");
    QTest::newRow("unequal quotes") << QByteArray("k=\"x'") << QStringLiteral("\"x'");
    QTest::newRow("lone quote") << QByteArray("k=\"") << QStringLiteral("\"");
    QTest::newRow("equals in value") << QByteArray("k=a=b") << QStringLiteral("a=b");
    QTest::newRow("utf-8") << QByteArray("k=Schließen") << QStringLiteral("Schließen");
    QTest::newRow("cut at 2047") << QByteArray("k=") + QByteArray(3000, 'x')
                                 << QString(2047, QLatin1Char('x'));
    QTest::newRow("key letter case") << QByteArray("K=v") << QStringLiteral("v");
    QTest::newRow("key blanks") << QByteArray("  k  =v") << QStringLiteral("v");
}

void TestIniFile::readingRules()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, expected);
    const QString file = m_dir.filePath(QStringLiteral("rules.ini"));
    QVERIFY(writeBytes(file, "\xEF\xBB\xBF[cfg]\r\n" + line + "\r\nk=second\r\n"));
    QCOMPARE(IniFile(file).value(QStringLiteral("CFG"), QStringLiteral("k"), QStringLiteral("default")),
             expected);
}

void TestIniFile::sectionsAndKeys()
{
    const QString file = m_dir.filePath(QStringLiteral("sections.ini"));
    QVERIFY(
        writeBytes(file, "; comment\n[Deutsch]\nM.1=Eins\nm.1=doppelt\n\n[English]\r\nM.1=One\rM.2=Two\n"));
    const IniFile ini(file);
    QCOMPARE(ini.sections(), QStringList({QStringLiteral("Deutsch"), QStringLiteral("English")}));
    QCOMPARE(ini.keys(QStringLiteral("english")),
             QStringList({QStringLiteral("M.1"), QStringLiteral("M.2")}));
    QCOMPARE(ini.value(QStringLiteral("Deutsch"), QStringLiteral("M.1")), QStringLiteral("Eins"));
    QCOMPARE(ini.value(QStringLiteral("Deutsch"), QStringLiteral("M.2"), QStringLiteral("none")),
             QStringLiteral("none"));
    QCOMPARE(IniFile(m_dir.filePath(QStringLiteral("missing.ini"))).sections(), QStringList());
}

void TestIniFile::setValueKeepsTheRest()
{
    const QString file = m_dir.filePath(QStringLiteral("keep.ini"));
    QVERIFY(writeBytes(file, "[CFG]\r\n; note\r\nLastProject=Alt\r\nScenario=1\r\n\r\n[Other]\r\nx=1\r\n"));
    IniFile ini(file);
    QVERIFY(!ini.setValue(QStringLiteral("cfg"), QStringLiteral("lastproject"), QStringLiteral("Neu")));
    QVERIFY(!ini.setValue(QStringLiteral("CFG"), QStringLiteral("Language"), QStringLiteral("English")));
    QCOMPARE(readBytes(file),
             QByteArray("[CFG]\r\n; note\r\nLastProject=Neu\r\nScenario=1\r\nLanguage=English\r\n"
                        "\r\n[Other]\r\nx=1\r\n"));
}

void TestIniFile::setValueCreatesFileAndSection()
{
    const QString file = m_dir.filePath(QStringLiteral("new.ini"));
    IniFile ini(file);
    QVERIFY(!ini.setValue(QStringLiteral("CFG"), QStringLiteral("SERIAL"), QStringLiteral("V123")));
    QVERIFY(!ini.setValue(QStringLiteral("Other"), QStringLiteral("a"), QStringLiteral("b")));
    QCOMPARE(readBytes(file), QByteArray("[CFG]\r\nSERIAL=V123\r\n\r\n[Other]\r\na=b\r\n"));
}

void TestIniFile::failedWriteKeepsTheFile()
{
    IniFile ini(m_dir.filePath(QStringLiteral("no/such/folder/x.ini")));
    const std::optional<FileError> failure =
        ini.setValue(QStringLiteral("CFG"), QStringLiteral("a"), QStringLiteral("b"));
    QVERIFY(failure);
    QVERIFY(failure->fileName.endsWith(QStringLiteral("x.ini")));
    QVERIFY(!failure->reason.isEmpty());
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("no"))));

    // A value with a line break would smuggle lines of its own into the file.
    const QString file = m_dir.filePath(QStringLiteral("breaks.ini"));
    QVERIFY(writeBytes(file, "[CFG]\r\nIP=1\r\n"));
    IniFile existing(file);
    QVERIFY(
        existing.setValue(QStringLiteral("CFG"), QStringLiteral("IP"), QStringLiteral("2\r\n[X]\r\nY=1")));
    QVERIFY(existing.setValue(QStringLiteral("CFG"), QStringLiteral("A=B"), QStringLiteral("1")));
    QCOMPARE(readBytes(file), QByteArray("[CFG]\r\nIP=1\r\n"));

    // Lines that would not read as the entry: a header that moves the keys below it into a section
    // of its own, a comment, a line without a key.
    QVERIFY(writeBytes(file, "[CFG]\r\n[a=1\r\nIP=1\r\n"));
    QVERIFY(existing.setValue(QStringLiteral("CFG"), QStringLiteral("[a"), QStringLiteral("2]")));
    QVERIFY(existing.setValue(QStringLiteral("CFG"), QStringLiteral("[b"), QStringLiteral("2]")));
    QVERIFY(existing.setValue(QStringLiteral("CFG"), QStringLiteral("; note"), QStringLiteral("2")));
    QVERIFY(existing.setValue(QStringLiteral("CFG"), QStringLiteral(" "), QStringLiteral("2")));
    QCOMPARE(readBytes(file), QByteArray("[CFG]\r\n[a=1\r\nIP=1\r\n"));
    QVERIFY(!existing.setValue(QStringLiteral("CFG"), QStringLiteral("[a"), QStringLiteral("2")));
    QCOMPARE(existing.value(QStringLiteral("CFG"), QStringLiteral("IP")), QStringLiteral("1"));
}

void TestIniFile::unreadableFileKeepsEveryValue_data()
{
    QTest::addColumn<bool>("writeOnly");
    QTest::newRow("write only") << true;
    QTest::newRow("fails to read") << false;
}

// A file that is there but cannot be read holds settings nobody can see; rewriting it from the one
// value set would lose them.
void TestIniFile::unreadableFileKeepsEveryValue()
{
    QFETCH(bool, writeOnly);
    const QString file = m_dir.filePath(QStringLiteral("unreadable.ini"));
    QFile::remove(file);
    const QByteArray old("[CFG]\r\nLanguage=English\r\nLastProject=Alt\r\n");
    if (writeOnly) {
        if (::geteuid() == 0)
            QSKIP("root reads every file");
        QVERIFY(writeBytes(file, old));
        QVERIFY(QFile::setPermissions(file, QFileDevice::WriteOwner));
    } else {
        // Opens like a file, but no read from its start succeeds.
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), file));
    }

    const std::optional<FileError> failure =
        IniFile(file).setValue(QStringLiteral("CFG"), QStringLiteral("LastProject"), QStringLiteral("Neu"));
    QVERIFY(failure);
    QCOMPARE(failure->fileName, QDir::toNativeSeparators(file));
    QVERIFY(!failure->reason.isEmpty());
    if (writeOnly) {
        QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QCOMPARE(readBytes(file), old);
    } else {
        QCOMPARE(QFileInfo(file).symLinkTarget(), QStringLiteral("/proc/self/mem"));
    }
}

void TestIniFile::unchangedValueWritesNothing()
{
    const QString file = m_dir.filePath(QStringLiteral("unchanged.ini"));
    QVERIFY(writeBytes(file, "[CFG]\r\nLastProject=Alt\r\n"));
    const auto inode = [&] {
        struct stat info = {};
        return ::stat(QFile::encodeName(file).constData(), &info) == 0 ? info.st_ino : 0;
    };
    const ino_t before = inode();
    IniFile ini(file);
    QVERIFY(!ini.setValue(QStringLiteral("cfg"), QStringLiteral("lastproject"), QStringLiteral("Alt")));
    QCOMPARE(inode(), before);
    QVERIFY(!ini.setValue(QStringLiteral("CFG"), QStringLiteral("LastProject"), QStringLiteral("Neu")));
    QVERIFY(inode() != before);
    QCOMPARE(readBytes(file), QByteArray("[CFG]\r\nLastProject=Neu\r\n"));
}

void TestIniFile::fullDiskKeepsTheFile()
{
    SmallFileSystem fs(64);
    if (!fs.isActive())
        QSKIP("no small file system can be mounted here");
    const QString file = fs.path() + QStringLiteral("/settings.ini");
    const QByteArray old("[CFG]\r\nLanguage=Deutsch\r\nLastProject=Alt\r\n");
    QVERIFY(writeBytes(file, old));
    QVERIFY(fs.fill(0));
    IniFile ini(file);

    const std::optional<FileError> failure =
        ini.setValue(QStringLiteral("CFG"), QStringLiteral("LastProject"), QStringLiteral("Neu"));
    QVERIFY(failure);
    QCOMPARE(failure->reason, QStringLiteral("No space left on device"));
    QCOMPARE(readBytes(file), old);
    // The value it already holds needs no room.
    QVERIFY(!ini.setValue(QStringLiteral("CFG"), QStringLiteral("LastProject"), QStringLiteral("Alt")));
    QCOMPARE(QDir(fs.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList({QStringLiteral(".ballast"), QStringLiteral("settings.ini")}));
}

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
