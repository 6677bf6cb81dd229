// The settings store in hostile surroundings: locks and temporary files left
// by killed games, games writing at once, a relative XDG_CONFIG_HOME, a huge
// settings file, and values of every shape in both directions between the
// store and the desktop's own settings reader.

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/qt/settings/settings_store.h"
#include "support/peak_resident.h"

using namespace kalvenor;

Q_DECLARE_METATYPE(std::string)

using kalvenor::testing_support::peakResidentKb;
using kalvenor::testing_support::resetPeakResident;

namespace {

constexpr SettingName kMark{"Brisquel\\Kalvenor", "第一次启动"};
const std::string kMarkValue = "假";
const QString kMarkName = QStringLiteral("第一次启动");

bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

bool setAge(const QString& path, int seconds)
{
    QFile file(path);
    const QDateTime then = QDateTime::currentDateTime().addSecs(-seconds);
    return file.open(QIODevice::ReadWrite) && file.setFileTime(then, QFileDevice::FileModificationTime);
}

// Sets an environment variable for one test.
class EnvOverride {
public:
    EnvOverride(const char* name, const QByteArray& value)
        : name_(name), saved_(qgetenv(name)), wasSet_(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, value);
    }
    ~EnvOverride()
    {
        if (wasSet_)
            qputenv(name_, saved_);
        else
            qunsetenv(name_);
    }
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

private:
    const char* name_;
    QByteArray saved_;
    bool wasSet_;
};

}  // namespace

class SettingsStoreTest : public QObject {
    Q_OBJECT

private slots:
    void lockLeftBehindDelaysNothing_data();
    void lockLeftBehindDelaysNothing();
    void gamesWritingAtOnceNeverSpoilTheMark();
    void leftoversOfAKilledRewriteAreRemoved();
    void relativeConfigHomeIsIgnored();
    void hugeFileIsReadAndRewrittenInLittleMemory();
    void valuesReadAsTheDesktopReaderReadsThem_data();
    void valuesReadAsTheDesktopReaderReadsThem();
};

// A lock file as a game leaves it when killed while taking the lock (empty)
// or while rewriting (naming itself); or one naming a game that still runs.
void SettingsStoreTest::lockLeftBehindDelaysNothing_data()
{
    QTest::addColumn<QByteArray>("lock");
    QTest::addColumn<int>("ageSeconds");
    const QByteArray host = QSysInfo::machineHostName().toUtf8();
    const QByteArray self = QByteArray::number(QCoreApplication::applicationPid());
    QTest::newRow("empty, just made") << QByteArray() << 0;
    QTest::newRow("empty, an hour old") << QByteArray() << 3600;
    QTest::newRow("a dead game") << QByteArray("999999\nkalvenor\n" + host + "\n") << 0;
    QTest::newRow("a live game, just made") << QByteArray(self + "\nkalvenor\n" + host + "\n") << 0;
    QTest::newRow("a live game, a minute old") << QByteArray(self + "\nkalvenor\n" + host + "\n") << 60;
    QTest::newRow("garbage") << QByteArray("\xff\xfe not a lock\n") << 5;
}

void SettingsStoreTest::lockLeftBehindDelaysNothing()
{
    QFETCH(QByteArray, lock);
    QFETCH(int, ageSeconds);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Kalvenor.ini"));
    QVERIFY(writeFile(file + QLatin1String(".lock"), lock));
    QVERIFY(setAge(file + QLatin1String(".lock"), ageSeconds));

    SettingsStore store(file.toStdString());
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(store.read(kMark), std::string());
    QVERIFY(store.write(kMark, kMarkValue));
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QStringLiteral("start-up held %1 ms").arg(clock.elapsed())));
    QCOMPARE(SettingsStore(file.toStdString()).read(kMark), kMarkValue);
}

// Games started at once all write the mark while others read it: every read
// sees no mark or the whole mark, never a broken file, and other values
// written meanwhile survive unless overtaken.
void SettingsStoreTest::gamesWritingAtOnceNeverSpoilTheMark()
{
    QTemporaryDir dir;
    const std::string file = dir.filePath(QStringLiteral("Kalvenor.ini")).toStdString();
    std::atomic<int> badReads{0};
    std::atomic<int> failedWrites{0};
    std::atomic<bool> writing{true};
    std::vector<std::thread> games;
    for (int game = 0; game < 4; ++game) {
        games.emplace_back([&, game] {
            SettingsStore store(file);
            for (int i = 0; i < 40; ++i) {
                const std::string mark = store.read(kMark);
                if (!mark.empty() && mark != kMarkValue)
                    ++badReads;
                if (!store.write(kMark, kMarkValue))
                    ++failedWrites;
                const std::string name = "game" + std::to_string(game);
                if (!store.write({"Brisquel\\Kalvenor", name}, std::to_string(i)))
                    ++failedWrites;
            }
        });
    }
    std::thread reader([&] {
        SettingsStore store(file);
        while (writing) {
            const std::string mark = store.read(kMark);
            if (!mark.empty() && mark != kMarkValue)
                ++badReads;
        }
    });
    for (std::thread& game : games)
        game.join();
    writing = false;
    reader.join();

    QCOMPARE(badReads.load(), 0);
    QCOMPARE(failedWrites.load(), 0);
    QCOMPARE(SettingsStore(file).read(kMark), kMarkValue);
    QSettings direct(QString::fromStdString(file), QSettings::IniFormat);
    QCOMPARE(direct.status(), QSettings::NoError);
    QCOMPARE(direct.value(kMarkName).toString(), QStringLiteral("假"));
    // No temporary file is left beside the settings.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Kalvenor.ini")});
}

void SettingsStoreTest::leftoversOfAKilledRewriteAreRemoved()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Kalvenor.ini"));
    QVERIFY(writeFile(file, "[General]\n%U7B2C%U4E00%U6B21%U542F%U52A8=假\n"));
    const QStringList old{QStringLiteral("Kalvenor.ini.Ab12Cd"), QStringLiteral("Kalvenor.ini.zzzzzz")};
    const QStringList kept{QStringLiteral("Kalvenor.ini.bak"),
                           QStringLiteral("Kalvenor.ini.Fresh1"),
                           QStringLiteral("Other.ini.Ab12Cd"),
                           QStringLiteral("Kalvenor.ini.Ab12Cd7")};
    for (const QString& name : old + kept) {
        QVERIFY(writeFile(dir.filePath(name), "[General]\nhalf"));
        if (name != QLatin1String("Kalvenor.ini.Fresh1"))
            QVERIFY(setAge(dir.filePath(name), 3600));
    }

    QCOMPARE(SettingsStore(file.toStdString()).read(kMark), kMarkValue);
    for (const QString& name : old)
        QVERIFY2(!QFile::exists(dir.filePath(name)), qPrintable(name));
    for (const QString& name : kept)
        QVERIFY2(QFile::exists(dir.filePath(name)), qPrintable(name));
}

// The desktop's rules: a relative XDG_CONFIG_HOME is invalid and ignored; the
// settings then live in ~/.config, never under the working folder.
void SettingsStoreTest::relativeConfigHomeIsIgnored()
{
    QTemporaryDir home;
    QTemporaryDir work;
    const EnvOverride homeOverride("HOME", home.path().toLocal8Bit());
    const EnvOverride configOverride("XDG_CONFIG_HOME", "relative/config");
    const QString savedWork = QDir::currentPath();
    QVERIFY(QDir::setCurrent(work.path()));

    SettingsStore store;
    const bool written = store.write(kMark, kMarkValue);
    const std::string read = store.read(kMark);
    QDir::setCurrent(savedWork);

    QVERIFY(written);
    QCOMPARE(read, kMarkValue);
    QVERIFY(QFile::exists(home.filePath(QStringLiteral(".config/Brisquel/Kalvenor.ini"))));
    QCOMPARE(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

// The huge settings file: about 50 MB. The sanitized build runs this some
// fifty times slower, so there it takes a tenth, which still checks every path
// through the reader and the writer; its allocator keeps freed memory in
// quarantine, so the memory bound is held in the other builds only.
struct HugeFileShape {
    int fillerLines;
    int longLineBytes;
    qint64 minimumBytes;
    bool boundsMemory;
};
#if defined(__SANITIZE_ADDRESS__)
constexpr HugeFileShape kHugeFile{40000, 512 * 1024, 4 * 1024 * 1024, false};
#else
constexpr HugeFileShape kHugeFile{400000, 5 * 1024 * 1024, 45 * 1024 * 1024, true};
#endif

// A valid settings file of 50 MiB (other sections, a line of 5 MiB) costs a
// read or a rewrite of the mark a few megabytes, not a copy of the file in
// memory; the rewrite keeps every other line.
void SettingsStoreTest::hugeFileIsReadAndRewrittenInLittleMemory()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Kalvenor.ini"));
    {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("[General]\nsize=big\n%U7B2C%U4E00%U6B21%U542F%U52A8=真\n[Other]\n");
        const QByteArray line = "key_with_some_length=" + QByteArray(100, 'v') + "\n";
        for (int i = 0; i < kHugeFile.fillerLines; ++i)
            out.write(line);
        out.write("long=" + QByteArray(kHugeFile.longLineBytes, 'w') + "\n");
    }
    const qint64 size = QFileInfo(file).size();
    QVERIFY(size > kHugeFile.minimumBytes);

    SettingsStore store(file.toStdString());
    resetPeakResident();
    qint64 before = peakResidentKb();
    QCOMPARE(store.read(kMark), std::string("真"));
    const qint64 readGrowthKb = peakResidentKb() - before;

    resetPeakResident();
    before = peakResidentKb();
    QVERIFY(store.write(kMark, kMarkValue));
    const qint64 writeGrowthKb = peakResidentKb() - before;
    qInfo("%lld bytes: read +%lld kB peak, rewrite +%lld kB peak", size, readGrowthKb, writeGrowthKb);

    if (kHugeFile.boundsMemory) {
        QVERIFY2(readGrowthKb < 8 * 1024, qPrintable(QString::number(readGrowthKb)));
        QVERIFY2(writeGrowthKb < 8 * 1024, qPrintable(QString::number(writeGrowthKb)));
    }
    QCOMPARE(store.read(kMark), kMarkValue);
    QCOMPARE(QFileInfo(file).size(),
             size - qint64(QByteArray("真").size()) + qint64(QByteArray("假").size()));
    QCOMPARE(store.read({"Brisquel\\Kalvenor", "size"}), std::string("big"));
}

void SettingsStoreTest::valuesReadAsTheDesktopReaderReadsThem_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("the mark") << kMarkName << QVariant(QStringLiteral("假"));
    QTest::newRow("blanks around") << QStringLiteral("名 字") << QVariant(QStringLiteral("  a b  "));
    QTest::newRow("comma") << QStringLiteral("list") << QVariant(QStringLiteral("a, b, c"));
    QTest::newRow("quotes and backslashes")
        << QStringLiteral("q") << QVariant(QStringLiteral("say \"hi\" \\ there"));
    QTest::newRow("line breaks and tabs")
        << QStringLiteral("lines") << QVariant(QStringLiteral("one\r\ntwo\tthree"));
    QTest::newRow("at sign first") << QStringLiteral("at") << QVariant(QStringLiteral("@String(x)"));
    QTest::newRow("semicolon") << QStringLiteral("semi") << QVariant(QStringLiteral("a; b"));
    QTest::newRow("empty") << QStringLiteral("empty") << QVariant(QString());
    QTest::newRow("percent in the name") << QStringLiteral("b%c") << QVariant(QStringLiteral("v"));
    QTest::newRow("a list is no text")
        << QStringLiteral("list") << QVariant(QStringList{QStringLiteral("a"), QStringLiteral("b")});
    QTest::newRow("a number is text") << QStringLiteral("n") << QVariant(42);
}

// Both ways: what the desktop's reader wrote reads the same here, and what
// the store writes reads back the same there.
void SettingsStoreTest::valuesReadAsTheDesktopReaderReadsThem()
{
    QFETCH(QString, name);
    QFETCH(QVariant, value);
    QTemporaryDir dir;
    const QString theirs = dir.filePath(QStringLiteral("theirs.ini"));
    {
        QSettings settings(theirs, QSettings::IniFormat);
        settings.setValue(QStringLiteral("before"), QStringLiteral("x"));
        settings.setValue(name, value);
        settings.setValue(QStringLiteral("Section/after"), QStringLiteral("y"));
    }
    const std::string valueName = name.toStdString();
    const SettingName path{"Brisquel\\Kalvenor", valueName};
    const bool isText = value.typeId() == QMetaType::QString || value.typeId() == QMetaType::Int;
    const std::string expected = isText ? value.toString().toStdString() : std::string();
    QCOMPARE(SettingsStore(theirs.toStdString()).read(path), expected);
    if (!isText)
        return;

    const QString ours = dir.filePath(QStringLiteral("ours.ini"));
    QVERIFY(writeFile(ours, "[General]\nbefore=x\n\n[Section]\nafter=y\n"));
    QVERIFY(SettingsStore(ours.toStdString()).write(path, expected));
    const QSettings settings(ours, QSettings::IniFormat);
    QCOMPARE(settings.value(name).toString(), value.toString());
    QCOMPARE(settings.value(QStringLiteral("before")).toString(), QStringLiteral("x"));
    QCOMPARE(settings.value(QStringLiteral("Section/after")).toString(), QStringLiteral("y"));
}

QTEST_MAIN(SettingsStoreTest)
#include "settings_store_test.moc"
