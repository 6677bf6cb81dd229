// The Qt services behind the toolkit: the settings store of the first-run
// mark, the WAV reader and sound player, and the web-address check.

#include <QAudioDevice>
#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMediaDevices>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/clip.h"
#include "platform/qt/services/address_opener.h"
#include "platform/qt/settings/settings_store.h"
#include "platform/qt/sound/sound_player.h"
#include "platform/sound/wav_format.h"
#include "ui/clip_data.h"

using namespace kalvenor;

// QVariant, which carries the values of the test tables, needs these types declared, and the macro
// works only at global scope, so the declarations stand outside the unnamed namespace and before
// the first addColumn.
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(Clip)

namespace {

// The backslash separates the parts of the key. With the default store this key becomes the file
// Brisquel/Kalvenor.ini in the configuration folder, and the name becomes a value at its top
// level, as settingsDefaultFileFollowsKeyPath checks.
constexpr SettingName kMark{"Brisquel\\Kalvenor", "第一次启动"};
const std::string kMarkValue = "假";

// The span only points into the array and copies nothing, so the QByteArray has to outlive each
// use of the result. Callers pass named locals, not temporaries.
std::span<const std::uint8_t> bytesOf(const QByteArray& bytes)
{
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())};
}

// Makes a deep copy, so that tests can cut a clip with left() without touching the built-in bytes.
QByteArray clipAsBytes(Clip clip)
{
    const auto bytes = clipBytes(clip);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    // A short write counts as failure, since write() returns the number of bytes taken or -1.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Points the user's configuration folder elsewhere for one test.
class ConfigHomeOverride {
public:
    // Both members are filled before the body changes the variable, so they hold the state from
    // before. The environment belongs to the whole process, so the tests create this object before
    // the store that is to see the new folder.
    explicit ConfigHomeOverride(const QString& folder)
        : saved_(qgetenv("XDG_CONFIG_HOME")), wasSet_(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
    {
        qputenv("XDG_CONFIG_HOME", folder.toLocal8Bit());
    }
    // qgetenv gives an empty array both for an unset variable and for an empty one. The flag tells
    // them apart, so that a variable that was unset becomes unset again, not empty.
    ~ConfigHomeOverride()
    {
        if (wasSet_)
            qputenv("XDG_CONFIG_HOME", saved_);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }
    // A copy would restore the variable a second time, at the end of its own life.
    ConfigHomeOverride(const ConfigHomeOverride&) = delete;
    ConfigHomeOverride& operator=(const ConfigHomeOverride&) = delete;

private:
    QByteArray saved_;
    bool wasSet_;
};

// ---- WAV files built piece by piece ------------------------------------------

QByteArray le16(int value)
{
    QByteArray bytes(2, '\0');
    bytes[0] = char(value & 0xff);
    bytes[1] = char((value >> 8) & 0xff);
    return bytes;
}

// Lowest byte first, as RIFF stores numbers: 8000 is 0x1f40 and becomes 40 1f 00 00.
QByteArray le32(std::uint32_t value)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((value >> (8 * i)) & 0xff);
    return bytes;
}

// The id must have four characters, hence the trailing space in "fmt ". The size field counts the
// body without its pad byte: a 5-byte body gives size 5 but takes 8 + 5 + 1 = 14 bytes in the
// file.
QByteArray chunk(const char* id, const QByteArray& body)
{
    QByteArray bytes = QByteArray(id, 4) + le32(std::uint32_t(body.size())) + body;
    if (body.size() % 2)
        bytes += '\0';
    return bytes;
}

// The defaults describe 8-bit mono PCM. Tests fill the fields by position, as in {1, 2, 44100, 16}
// for tag, channels, rate and bits, so changing their order would silently change those tests.
struct FormatFields {
    int tag = 1;
    int channels = 1;
    std::uint32_t sampleRate = 8000;
    int bits = 8;
    int blockAlign = -1;  // -1: channels * bits / 8
};

QByteArray formatBody(const FormatFields& f)
{
    // For 16-bit stereo this is 2 * 16 / 8 = 4, and at 8000 Hz the byte rate below becomes 32000.
    // An explicit value lets a test write a header whose fields contradict each other.
    const int blockAlign = f.blockAlign >= 0 ? f.blockAlign : f.channels * f.bits / 8;
    return le16(f.tag) + le16(f.channels) + le32(f.sampleRate) +
        le32(f.sampleRate * std::uint32_t(blockAlign)) + le16(blockAlign) + le16(f.bits);
}

QByteArray riff(const QByteArray& chunks)
{
    // The size field leaves out the first eight bytes but counts the "WAVE" mark, hence the 4.
    return "RIFF" + le32(std::uint32_t(4 + chunks.size())) + "WAVE" + chunks;
}

// The values cycle from 0x80 to 0x86 instead of staying constant, so a view that starts one byte
// off compares unequal. Each value depends only on its index, so a shorter run is a prefix of a
// longer one.
QByteArray samples(int count)
{
    QByteArray bytes(count, '\0');
    for (int i = 0; i < count; ++i)
        bytes[i] = char(0x80 + (i % 7));
    return bytes;
}

// With default fields and 40 sample bytes the fmt chunk starts at offset 12, the data chunk at 36
// and the samples at 44, and the file has 84 bytes. The cuts in parseHostileInputs_data rely on
// these offsets.
QByteArray plainWav(const FormatFields& f, const QByteArray& data)
{
    return riff(chunk("fmt ", formatBody(f)) + chunk("data", data));
}

// Overwrites the 32-bit size field of the chunk `id` (the first one found).
QByteArray withChunkSize(QByteArray wav, const char* id, std::uint32_t size)
{
    // The search starts behind the 12-byte RIFF header. The chunk has to be present: with the -1
    // of a failed search, the replace would hit bytes 3 to 6 of the header.
    const qsizetype at = wav.indexOf(QByteArray(id, 4), 12);
    wav.replace(at + 4, 4, le32(size));
    return wav;
}

}  // namespace

// Qt Test finds the private slots through the meta-object and runs them as tests. A slot whose
// name ends in _data is not a test itself: it fills the table for the slot of the same name, which
// then runs once per row and fetches columns by name and type.
class ServicesTest : public QObject {
    Q_OBJECT

private slots:
    void settingsRoundTrip_data();
    void settingsRoundTrip();
    void settingsOverwriteKeepsOtherValues();
    void settingsMissingValueReadsEmpty();
    void settingsValueThatIsNotTextReadsEmpty();
    void settingsDefaultFileFollowsKeyPath();
    void settingsPathsWithoutPlaceAreRefused_data();
    void settingsPathsWithoutPlaceAreRefused();
    void settingsUnwritableStoreGivesFalse_data();
    void settingsUnwritableStoreGivesFalse();

    void parseRealClips_data();
    void parseRealClips();
    void parseAcceptedLayouts_data();
    void parseAcceptedLayouts();
    void parseHostileInputs_data();
    void parseHostileInputs();
    void parseEveryTruncationStaysInside_data();
    void parseEveryTruncationStaysInside();

    void webAddresses_data();
    void webAddresses();

    void playerWithoutDeviceCreatesNothing();
    void firstClipLeavesTheGuiThreadAtOnce();
    void playerWithDeviceBoundsAndRetiresVoices();
    void playerKeepsUpWithASweep();
    void playerRefusesWhatIsNotAClip();
};

// ---- Settings store -------------------------------------------------------------

void ServicesTest::settingsRoundTrip_data()
{
    QTest::addColumn<std::string>("key");
    QTest::addColumn<std::string>("name");
    QTest::addColumn<std::string>("value");
    // The stream operator of a row wants the exact column type, so the parts of the mark are
    // turned into std::string first.
    const std::string markKey(kMark.key);
    const std::string markName(kMark.name);
    QTest::newRow("first-run mark") << markKey << markName << kMarkValue;
    QTest::newRow("ascii names") << std::string("Some\\Key") << std::string("name") << std::string("text");
    // An INI file loses blanks at the end of an unquoted value, so the trailing space checks that
    // the value is stored in a form that keeps it.
    QTest::newRow("one-part key") << std::string("Key") << std::string("名字")
                                  << std::string("值 with spaces ");
    // An empty value reads the same as a missing one, so for this row the result of write() is
    // what shows that it was accepted.
    QTest::newRow("empty value") << std::string("Key") << std::string("empty") << std::string();
    // Unquoted commas make an INI value a list for QSettings. This text must come back as one
    // string, unlike the real list in settingsValueThatIsNotTextReadsEmpty.
    QTest::newRow("list-like value") << std::string("Key") << std::string("list") << std::string("a, b, c");
}

void ServicesTest::settingsRoundTrip()
{
    QFETCH(std::string, key);
    QFETCH(std::string, name);
    QFETCH(std::string, value);
    const SettingName path{key, name};
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The folder "store" does not exist yet, so write() has to create it along with the file.
    const std::string file = dir.filePath("store/Kalvenor.ini").toStdString();

    SettingsStore writer(file);
    QVERIFY(writer.write(path, value));
    QCOMPARE(writer.read(path), value);
    // A second store over the same file sees the value, as the next start does.
    QCOMPARE(SettingsStore(file).read(path), value);
}

void ServicesTest::settingsOverwriteKeepsOtherValues()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    SettingsStore store(dir.filePath("Kalvenor.ini").toStdString());
    QVERIFY(store.write({"Brisquel\\Kalvenor", "other"}, "kept"));
    QVERIFY(store.write(kMark, "真"));
    // The second write must replace the first value of the mark and leave its neighbour under the
    // same key alone.
    QVERIFY(store.write(kMark, kMarkValue));
    QCOMPARE(store.read(kMark), kMarkValue);
    QCOMPARE(store.read({"Brisquel\\Kalvenor", "other"}), std::string("kept"));
}

// A value can be missing in two ways, because there is no file or because the file lacks the name.
// Both must read as an empty string.
void ServicesTest::settingsMissingValueReadsEmpty()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    SettingsStore missingFile(dir.filePath("none/Kalvenor.ini").toStdString());
    QCOMPARE(missingFile.read(kMark), std::string());

    SettingsStore store(dir.filePath("Kalvenor.ini").toStdString());
    QVERIFY(store.write({"Brisquel\\Kalvenor", "other"}, "x"));
    QCOMPARE(store.read(kMark), std::string());
    // Reading does not create the file of a missing store.
    QVERIFY(!QFile::exists(dir.filePath("none/Kalvenor.ini")));
}

void ServicesTest::settingsValueThatIsNotTextReadsEmpty()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath("Kalvenor.ini");
    {
        // The block ends the life of this QSettings before the store reads, and its destructor
        // writes the pending change to the file.
        QSettings settings(file, QSettings::IniFormat);
        settings.setValue(QStringLiteral("第一次启动"),
                          QStringList{QStringLiteral("假"), QStringLiteral("假")});
    }
    SettingsStore store(file.toStdString());
    QCOMPARE(store.read(kMark), std::string());
}

void ServicesTest::settingsDefaultFileFollowsKeyPath()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const ConfigHomeOverride configHome(dir.path());

    SettingsStore store;
    QVERIFY(store.write(kMark, kMarkValue));
    QCOMPARE(store.read(kMark), kMarkValue);
    // Reading through a separate QSettings on the expected path checks where the value landed,
    // which a round trip through the store alone would not show.
    QSettings direct(dir.filePath("Brisquel/Kalvenor.ini"), QSettings::IniFormat);
    QCOMPARE(direct.value(QStringLiteral("第一次启动")).toString(), QStringLiteral("假"));
}

void ServicesTest::settingsPathsWithoutPlaceAreRefused_data()
{
    QTest::addColumn<std::string>("key");
    QTest::addColumn<std::string>("name");
    QTest::newRow("empty value name") << std::string("Brisquel\\Kalvenor") << std::string();
    QTest::newRow("empty key") << std::string() << std::string("第一次启动");
    QTest::newRow("both empty") << std::string() << std::string();
    // Each ".." would climb one folder if the parts were used as a path unchecked.
    QTest::newRow("parent folder") << std::string("..\\..\\outside") << std::string("name");
    // The trailing backslash leaves the last part, which would name the INI file, empty.
    QTest::newRow("empty key part") << std::string("Brisquel\\") << std::string("name");
    // Only the backslash separates key parts. A slash inside a part would still act as a folder
    // separator in a file path.
    QTest::newRow("slash in key part") << std::string("Brisquel/../..") << std::string("name");
}

void ServicesTest::settingsPathsWithoutPlaceAreRefused()
{
    QFETCH(std::string, key);
    QFETCH(std::string, name);
    const SettingName path{key, name};
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // This folder is never created here, so even an empty "config" left behind by a refused write
    // would show up in the listing below.
    const ConfigHomeOverride configHome(dir.filePath("config"));

    SettingsStore store;
    QVERIFY(!store.write(path, "x"));
    QCOMPARE(store.read(path), std::string());
    // Nothing was created anywhere under the folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void ServicesTest::settingsUnwritableStoreGivesFalse_data()
{
    // Tests may run as root, for whom a read-only folder is writable; a path
    // through a regular file cannot be created by anyone.
    QTest::addColumn<QString>("blocker");  // a regular file made before the write
    QTest::addColumn<QString>("store");    // the INI file, relative to the folder
    QTest::newRow("parent is a file") << QStringLiteral("plain") << QStringLiteral("plain/Kalvenor.ini");
    QTest::newRow("grandparent is a file")
        << QStringLiteral("plain") << QStringLiteral("plain/sub/Kalvenor.ini");
    // No blocker is needed here: the store path is the temporary folder itself, which cannot be
    // opened as a file.
    QTest::newRow("store is a folder") << QString() << QStringLiteral(".");
}

void ServicesTest::settingsUnwritableStoreGivesFalse()
{
    QFETCH(QString, blocker);
    QFETCH(QString, store);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    if (!blocker.isEmpty())
        QVERIFY(writeFile(dir.filePath(blocker), "not a folder"));

    // cleanPath removes the "/." of the last row, so that the path names the folder directly.
    SettingsStore settings(QDir::cleanPath(dir.filePath(store)).toStdString());
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!settings.write(kMark, kMarkValue));
    QVERIFY2(clock.elapsed() < 2000, "a failed write must not wait");
    // The failed write leaves nothing behind that a later read would take for
    // the mark.
    QCOMPARE(settings.read(kMark), std::string());
    // The store that failed could still hold the value in memory, so a fresh one over the same
    // path is asked as well.
    QCOMPARE(SettingsStore(settings.iniFile()).read(kMark), std::string());
}

// ---- WAV reader -------------------------------------------------------------------

void ServicesTest::parseRealClips_data()
{
    // The clips as the game ships them.
    QTest::addColumn<Clip>("clip");
    QTest::addColumn<int>("fileBytes");
    QTest::addColumn<int>("sampleRate");
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("dataBytes");
    // Data bytes divided by bytes per second, rounded to milliseconds: hover has 3556 / (11025 *
    // 2) = 0.161.
    QTest::addColumn<double>("seconds");
    QTest::newRow("cancel") << Clip::Cancel << 7880 << 11025 << 8 << 7696 << 0.698;
    QTest::newRow("click") << Clip::Click << 1075 << 22050 << 8 << 1031 << 0.047;
    QTest::newRow("refuse") << Clip::Refuse << 12632 << 11025 << 8 << 12587 << 1.142;
    QTest::newRow("finale") << Clip::Finale << 28074 << 8000 << 8 << 28015 << 3.502;
    QTest::newRow("clear") << Clip::Clear << 37310 << 22050 << 8 << 37251 << 1.689;
    QTest::newRow("swap") << Clip::Swap << 15920 << 22050 << 8 << 15876 << 0.720;
    QTest::newRow("hover") << Clip::Hover << 3600 << 11025 << 16 << 3556 << 0.161;
}

void ServicesTest::parseRealClips()
{
    QFETCH(Clip, clip);
    QFETCH(int, fileBytes);
    QFETCH(int, sampleRate);
    QFETCH(int, bits);
    QFETCH(int, dataBytes);
    QFETCH(double, seconds);
    const auto bytes = clipBytes(clip);
    QCOMPARE(int(bytes.size()), fileBytes);

    const auto wav = parseWav(bytes);
    QVERIFY(wav.has_value());
    QCOMPARE(wav->channels, 1);
    QCOMPARE(wav->sampleRate, sampleRate);
    QCOMPARE(wav->bitsPerSample, bits);
    QCOMPARE(int(wav->samples.size()), dataBytes);
    // The samples are the data chunk's bytes, in place.
    QVERIFY(wav->samples.data() >= bytes.data());
    QVERIFY(wav->samples.data() + wav->samples.size() <= bytes.data() + bytes.size());
    // The four bytes in front of a chunk's body are its size field. Finding dataBytes there shows
    // that the view starts exactly at the body of the data chunk.
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(wav->samples.data()) - 4, 4),
             le32(std::uint32_t(dataBytes)));
    // One millisecond of slack covers rounding on both sides: click lasts 46.8 ms, which is 47 in
    // the table but 46 when cut to whole milliseconds.
    QVERIFY(qAbs(double(wav->durationMs()) - seconds * 1000.0) <= 1.0);
}

void ServicesTest::parseAcceptedLayouts_data()
{
    QTest::addColumn<QByteArray>("wav");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("bits");
    QTest::addColumn<QByteArray>("expectedSamples");

    // Forty bytes divide evenly into mono 8-bit frames and into ten stereo 16-bit frames, so the
    // same data serves both formats.
    const QByteArray data = samples(40);
    QTest::newRow("mono 8-bit") << plainWav({}, data) << 1 << 8 << data;
    QTest::newRow("stereo 16-bit") << plainWav({1, 2, 44100, 16}, data) << 2 << 16 << data;
    // The two extra bytes are the size of a format extension, here zero.
    QTest::newRow("18-byte fmt with fact")
        << riff(chunk("fmt ", formatBody({}) + le16(0)) + chunk("fact", le32(40)) + chunk("data", data)) << 1
        << 8 << data;
    // A reader that forgot the pad byte after the 5-byte or 3-byte body would look for the next
    // chunk id one byte too early.
    QTest::newRow("unknown chunks skipped, odd one padded")
        << riff(chunk("LIST", samples(5)) + chunk("fmt ", formatBody({})) + chunk("junk", samples(3)) +
                chunk("data", data))
        << 1 << 8 << data;
    // The samples cannot be judged when they are met, since their format comes later.
    QTest::newRow("data before fmt") << riff(chunk("data", data) + chunk("fmt ", formatBody({}))) << 1 << 8
                                     << data;
    // 43 bytes are ten frames of 4 bytes and 3 left over, so the first 40 bytes remain, which
    // equal the shared data.
    QTest::newRow("partial last frame dropped") << plainWav({1, 2, 8000, 16}, samples(43)) << 2 << 16 << data;
    QTest::newRow("bytes after the RIFF chunk ignored")
        << plainWav({}, data) + chunk("data", samples(100)) << 1 << 8 << data;
    // Cutting the pad byte leaves 85 bytes, while the RIFF size of 78 still promises 86. The
    // reader must accept this because the 41 sample bytes themselves are complete.
    QTest::newRow("odd data without its pad byte at the end")
        << riff(chunk("fmt ", formatBody({})) + chunk("data", samples(41))).chopped(1) << 1 << 8
        << samples(41);
}

void ServicesTest::parseAcceptedLayouts()
{
    QFETCH(QByteArray, wav);
    QFETCH(int, channels);
    QFETCH(int, bits);
    QFETCH(QByteArray, expectedSamples);
    const auto info = parseWav(bytesOf(wav));
    QVERIFY(info.has_value());
    QCOMPARE(info->channels, channels);
    QCOMPARE(info->bitsPerSample, bits);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(info->samples.data()), qsizetype(info->samples.size())),
             expectedSamples);
}

void ServicesTest::parseHostileInputs_data()
{
    QTest::addColumn<QByteArray>("wav");
    const QByteArray data = samples(40);
    const QByteArray good = plainWav({}, data);

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("RIFF only") << QByteArray("RIFF");
    // The cuts of the good file follow its layout: 12 bytes end before the first chunk, 30 end
    // inside the fmt body, and 36 end just before the data chunk.
    QTest::newRow("header only") << good.left(12);
    QTest::newRow("truncated in fmt") << good.left(30);
    QTest::newRow("truncated before data") << good.left(36);
    QTest::newRow("real clip truncated mid-data") << clipAsBytes(Clip::Click).left(500);
    QTest::newRow("not RIFF") << QByteArray("RIFX") + good.mid(4);
    QTest::newRow("not WAVE") << good.left(8) + "AVI " + good.mid(12);
    QTest::newRow("RIFF size below its header") << QByteArray("RIFF") + le32(2) + good.mid(8);
    // 4 + 24 covers "WAVE" and the fmt chunk only, so the data chunk lies outside the RIFF chunk
    // although its bytes are present.
    QTest::newRow("RIFF chunk ends before data") << QByteArray("RIFF") + le32(4 + 24) + good.mid(8);
    QTest::newRow("data size past the end") << withChunkSize(good, "data", 41);
    // Rounding this size up to an even number in 32 bits would wrap to 0. In the next row, adding
    // the body's offset of 20 would wrap to 4. Both would then pass a plain bounds check.
    QTest::newRow("data size huge") << withChunkSize(good, "data", 0xffffffffu);
    QTest::newRow("fmt size past the end") << withChunkSize(good, "fmt ", 0xfffffff0u);
    QTest::newRow("zero-size fmt") << riff(chunk("fmt ", {}) + chunk("data", data));
    // Fourteen bytes end before the bits-per-sample field.
    QTest::newRow("14-byte fmt") << riff(chunk("fmt ", formatBody({}).left(14)) + chunk("data", data));
    QTest::newRow("40-byte fmt") << riff(chunk("fmt ", formatBody({}) + QByteArray(24, '\0')) +
                                         chunk("data", data));
    // 39 bytes are 13 whole frames of 3 bytes, so the refusal comes from the sample width, not
    // from a leftover part. The three-channel row uses the same length for the same reason.
    QTest::newRow("24-bit") << plainWav({1, 1, 8000, 24}, data.left(39));
    QTest::newRow("32-bit") << plainWav({1, 1, 8000, 32}, data);
    QTest::newRow("ADPCM") << plainWav({2, 1, 8000, 8}, data);
    QTest::newRow("float") << plainWav({3, 1, 8000, 16}, data);
    QTest::newRow("extensible") << plainWav({0xfffe, 1, 8000, 16}, data);
    QTest::newRow("no channels") << plainWav({1, 0, 8000, 8}, data);
    QTest::newRow("three channels") << plainWav({1, 3, 8000, 8}, data.left(39));
    QTest::newRow("zero sample rate") << plainWav({1, 1, 0, 8}, data);
    QTest::newRow("absurd sample rate") << plainWav({1, 1, 0x7fffffffu, 8}, data);
    // The header claims 2 bytes per frame, while two channels of 16 bits need 4.
    QTest::newRow("block align disagrees") << plainWav({1, 2, 8000, 16, 2}, data);
    QTest::newRow("no fmt") << riff(chunk("data", data));
    QTest::newRow("no data") << riff(chunk("fmt ", formatBody({})));
    QTest::newRow("empty data") << plainWav({}, {});
    QTest::newRow("less than one frame") << plainWav({1, 2, 8000, 16}, samples(3));
}

void ServicesTest::parseHostileInputs()
{
    QFETCH(QByteArray, wav);
    // An exact-size heap copy, so that a read past the end is seen by the
    // address sanitizer.
    const std::vector<std::uint8_t> exact(wav.begin(), wav.end());
    QVERIFY(!parseWav(exact).has_value());
}

void ServicesTest::parseEveryTruncationStaysInside_data()
{
    QTest::addColumn<Clip>("clip");
    for (int i = 0; i < kClipCount; ++i) {
        const auto clip = Clip(i);
        QTest::newRow(std::string(clipName(clip)).c_str()) << clip;
    }
}

void ServicesTest::parseEveryTruncationStaysInside()
{
    QFETCH(Clip, clip);
    const auto whole = clipBytes(clip);
    const auto full = parseWav(whole);
    QVERIFY(full.has_value());
    // The offset just behind the last sample byte. A pad byte or later chunks may follow it, and a
    // prefix without them still counts as a whole clip.
    const std::size_t wholeFileEnd = std::size_t(full->samples.data() - whole.data()) + full->samples.size();
    // The step grows with the length: 1 below 64 bytes, where the headers sit, 2 from 64 and 11 at
    // 640. The largest clip then takes a few hundred parses instead of more than 37,000.
    for (std::size_t length = 0; length <= whole.size(); length += 1 + length / 64) {
        const std::vector<std::uint8_t> prefix(whole.begin(), whole.begin() + std::ptrdiff_t(length));
        const auto wav = parseWav(prefix);
        // Only a prefix that still holds the whole data chunk is a clip.
        QCOMPARE(wav.has_value(), length >= wholeFileEnd);
        if (wav) {
            QVERIFY(wav->samples.data() >= prefix.data());
            QVERIFY(wav->samples.data() + wav->samples.size() <= prefix.data() + prefix.size());
        }
    }
}

// ---- Web addresses ------------------------------------------------------------------

void ServicesTest::webAddresses_data()
{
    QTest::addColumn<std::string>("url");
    QTest::addColumn<bool>("opened");
    QTest::newRow("https") << std::string("https://kalvenor.example.org/releases") << true;
    QTest::newRow("http with query") << std::string("http://example.org/a?b=c#d") << true;
    // Schemes are compared without regard to case.
    QTest::newRow("upper-case scheme") << std::string("HTTPS://example.org/") << true;
    QTest::newRow("file") << std::string("file:///etc/passwd") << false;
    QTest::newRow("script") << std::string("javascript:alert(1)") << false;
    QTest::newRow("mail") << std::string("mailto:someone@example.org") << false;
    QTest::newRow("program") << std::string("calc.exe") << false;
    QTest::newRow("empty") << std::string() << false;
    QTest::newRow("no host") << std::string("https://") << false;
    QTest::newRow("space") << std::string("https://example.org/a b") << false;
    // Refused for its blanks, so text that follows an address cannot travel along with it.
    QTest::newRow("command after the address") << std::string("https://example.org/ & calc") << false;
}

void ServicesTest::webAddresses()
{
    QFETCH(std::string, url);
    QFETCH(bool, opened);
    // Only the check runs here. The test opens no address, whatever the column is called.
    QCOMPARE(isWebAddress(url), opened);
}

// ---- Sound player ----------------------------------------------------------------------

void ServicesTest::playerWithoutDeviceCreatesNothing()
{
    if (!QMediaDevices::defaultAudioOutput().isNull())
        QSKIP("an audio output exists here");
    SoundPlayer player;
    QElapsedTimer clock;
    clock.start();
    // The clock covers only the calls of play(), which hand the clips over. What the sound thread
    // does with them is looked at after the wait.
    for (int i = 0; i < 1000; ++i)
        player.play(clipBytes(Clip(i % kClipCount)));
    QVERIFY2(clock.elapsed() < 1000, "a thousand clips must not take a second to start");
    // Whatever the sound thread made of them, nothing sounds.
    QTest::qWait(200);
    QCOMPARE(player.started(), 0);
    QCOMPARE(player.alive(), 0);
}

void ServicesTest::firstClipLeavesTheGuiThreadAtOnce()
{
    // Loading the audio module and connecting to the sound server happen on
    // the sound thread, whether or not a device answers.
    SoundPlayer player;
    QElapsedTimer clock;
    clock.start();
    player.play(clipBytes(Clip::Hover));
    QVERIFY2(clock.elapsed() < 5, "the first clip must not hold the GUI thread");
    // Asked only after the time is taken, so that the cost of the query is not part of it. Without
    // a device the timing was the whole test, so it returns instead of skipping.
    if (QMediaDevices::defaultAudioOutput().isNull())
        return;
    QTRY_COMPARE_WITH_TIMEOUT(player.started(), 1, 3000);
}

void ServicesTest::playerWithDeviceBoundsAndRetiresVoices()
{
    if (QMediaDevices::defaultAudioOutput().isNull())
        QSKIP("no audio output (run a sound server to test playback)");
    SoundPlayer player;
    const int plays = 40;
    for (int i = 0; i < plays; ++i)
        player.play(clipBytes(Clip::Hover));
    player.play(clipBytes(Clip::Clear));
    // The hover ticks overlap up to their share of the voices; the chime still
    // finds room beside them.
    QTRY_VERIFY_WITH_TIMEOUT(player.started() > 1, 3000);
    // Gives the sound thread time for further starts, yet stays well under the 161 ms of a tick,
    // so the voices still overlap when they are counted.
    QTest::qWait(50);
    // Plays beyond the share of the hover ticks are dropped, not queued, so fewer than 40 voices
    // have started from 41 calls.
    QVERIFY(player.started() < plays);
    QVERIFY2(player.alive() <= 32, "live voices are bounded");
    // The ticks end after 161 ms, the chime after 1689 ms.
    QTRY_COMPARE_WITH_TIMEOUT(player.alive(), 1, 2000);
    QTRY_COMPARE_WITH_TIMEOUT(player.alive(), 0, 3000);
}

void ServicesTest::playerKeepsUpWithASweep()
{
    if (QMediaDevices::defaultAudioOutput().isNull())
        QSKIP("no audio output (run a sound server to test playback)");
    // A click and a hover tick every 5 ms: more than a player makes, and
    // still below the short clips' share of the voices, so every one sounds.
    SoundPlayer player;
    int plays = 0;
    int mostAlive = 0;
    QTimer sweep;
    QObject::connect(&sweep, &QTimer::timeout, [&] {
        // Each clip comes every 10 ms, so about 5 clicks of 47 ms and 16 ticks of 161 ms overlap.
        // That makes some 21 voices, below the limit of 32.
        player.play(clipBytes(plays % 2 ? Clip::Hover : Clip::Click));
        ++plays;
        mostAlive = std::max(mostAlive, player.alive());
    });
    sweep.start(5);
    // qWait runs the event loop, without which the timer would not fire. At 5 ms this allows up to
    // about 300 plays, and the low bound of 20 below leaves room for a slow machine.
    QTest::qWait(1500);
    sweep.stop();
    QVERIFY(plays > 20);
    // The timer has stopped, so plays no longer changes. Equality means that not one clip was
    // dropped, in contrast to the burst in the test before.
    QTRY_COMPARE_WITH_TIMEOUT(player.started(), plays, 3000);
    QVERIFY(mostAlive > 1);
    QVERIFY(mostAlive <= 32);
    QTRY_COMPARE_WITH_TIMEOUT(player.alive(), 0, 3000);
}

void ServicesTest::playerRefusesWhatIsNotAClip()
{
    SoundPlayer player;
    // The header of this clip takes 44 bytes, so the cut keeps a complete header and 56 of the
    // 15876 sample bytes it promises. The named local keeps the bytes alive behind the span that
    // bytesOf returns.
    const QByteArray truncated = clipAsBytes(Clip::Swap).left(100);
    player.play(bytesOf(truncated));
    player.play({});
    // Both refusals would happen on the sound thread, so a zero count read at once would prove
    // nothing.
    QTest::qWait(200);
    QCOMPARE(player.started(), 0);
    QCOMPARE(player.alive(), 0);
}

// Supplies main() with the application object that the timers and waits need. The include below
// brings in the meta-object code, which has to be compiled here because the Q_OBJECT class is
// defined in a source file.
QTEST_MAIN(ServicesTest)
#include "services_test.moc"
