#include "platform/qt/settings/settings_store.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <utility>

#include "platform/qt/qt_text.h"
#include "platform/qt/settings/ini_value_file.h"

namespace kalvenor {

namespace {

// Value 第一次启动 of key Brisquel\Kalvenor.
struct SettingPath {
    QString key;
    QString valueName;
};

struct StoreLocation {
    QString name;
    QSettings::Format format = QSettings::IniFormat;
};

// A key and a name, neither empty.
std::optional<SettingPath> pathOf(SettingName setting)
{
    if (setting.key.empty() || setting.name.empty())
        return std::nullopt;
    return SettingPath{toQString(setting.key), toQString(setting.name)};
}

constexpr auto kIniSuffix = ".ini";

// A rewrite holds the lock for milliseconds. A lock older than this was left
// by a game that died in its rewrite (or is empty: killed while taking it).
constexpr int kStaleLockMs = 2000;
// How long a write waits for a live lock before it writes all the same: the
// new file replaces the old one in a single step, so no reader ever meets
// half a file; at worst one of two games writing at once loses its change,
// and both write the same mark.
constexpr int kLockWaitMs = 250;
// A rewrite's temporary file ("Kalvenor.ini.Ab12Cd") older than this belongs
// to a rewrite that was killed.
constexpr qint64 kLeftoverAgeMs = 10000;
constexpr qsizetype kTemporarySuffixLength = 6;

// The user's configuration folder. A relative XDG_CONFIG_HOME is invalid and
// ignored, as the desktop's rules say: the folder then is ~/.config.
QString configurationFolder()
{
#ifndef Q_OS_WIN
    const QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!configHome.isEmpty() && QDir::isRelativePath(configHome)) {
        const QString home = QDir::homePath();
        return QDir::isAbsolutePath(home) ? home + QLatin1String("/.config") : QString();
    }
#endif
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

bool isTemporaryLeftover(const QFileInfo& entry, const QString& settingsName)
{
    const QString name = entry.fileName();
    if (name.size() != settingsName.size() + 1 + kTemporarySuffixLength ||
        !name.startsWith(settingsName + '.'))
        return false;
    for (const QChar c : name.right(kTemporarySuffixLength))
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80))
            return false;
    return entry.lastModified().msecsTo(QDateTime::currentDateTime()) > kLeftoverAgeMs;
}

// Temporary files that a killed rewrite left beside the settings file.
void removeRewriteLeftovers(const QString& file)
{
    const QFileInfo settings(file);
    const QDir folder = settings.absoluteDir();
    const QFileInfoList entries =
        folder.entryInfoList({settings.fileName() + QLatin1String(".*")}, QDir::Files | QDir::Hidden);
    for (const QFileInfo& entry : entries)
        if (isTemporaryLeftover(entry, settings.fileName()))
            QFile::remove(entry.absoluteFilePath());
}
// Without a registry every key is an INI file: key Brisquel\Kalvenor lives in
// <configuration folder>/Brisquel/Kalvenor.ini, its values as top-level INI
// keys. A file given to the store replaces that path. Key parts that would
// leave the configuration folder give no location.
std::optional<QString> iniFileFor(const std::string& iniFile, const QString& key)
{
    if (!iniFile.empty())
        return QString::fromStdString(iniFile);
    const QStringList parts = key.split(QLatin1Char('\\'));
    for (const QString& part : parts) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..") ||
            part.contains(QLatin1Char('/')))
            return std::nullopt;
    }
    const QString folder = configurationFolder();
    if (folder.isEmpty())
        return std::nullopt;
    return folder + QLatin1Char('/') + parts.join(QLatin1Char('/')) + QLatin1String(kIniSuffix);
}

std::optional<StoreLocation> iniLocation(const std::string& iniFile, const QString& key)
{
    const auto file = iniFileFor(iniFile, key);
    if (!file)
        return std::nullopt;
    // Qt 6 reads and writes INI files as UTF-8 (there is no codec to choose);
    // QSettings escapes non-ASCII key names itself.
    return StoreLocation{*file, QSettings::IniFormat};
}

#ifdef Q_OS_WIN

// The classes root merges the machine's and the user's classes; the user's
// part is the one a program without elevation may write.
std::optional<StoreLocation> readLocation(const std::string& iniFile, const QString& key)
{
    if (!iniFile.empty())
        return iniLocation(iniFile, key);
    return StoreLocation{QStringLiteral("HKEY_CLASSES_ROOT\\") + key, QSettings::NativeFormat};
}

std::optional<StoreLocation> writeLocation(const std::string& iniFile, const QString& key)
{
    if (!iniFile.empty())
        return iniLocation(iniFile, key);
    return StoreLocation{QStringLiteral("HKEY_CURRENT_USER\\Software\\Classes\\") + key,
                         QSettings::NativeFormat};
}

#else

std::optional<StoreLocation> readLocation(const std::string& iniFile, const QString& key)
{
    return iniLocation(iniFile, key);
}

std::optional<StoreLocation> writeLocation(const std::string& iniFile, const QString& key)
{
    return iniLocation(iniFile, key);
}

#endif

}  // namespace

SettingsStore::SettingsStore(std::string iniFile) : iniFile_(std::move(iniFile)) {}

std::string SettingsStore::read(SettingName setting) const
{
    const auto where = pathOf(setting);
    if (!where)
        return {};
    const std::optional<StoreLocation> location = readLocation(iniFile_, where->key);
    if (!location)
        return {};
    if (location->format == QSettings::IniFormat) {
        removeRewriteLeftovers(location->name);
        const IniValue value = readIniValue(location->name, where->valueName);
        return value.kind == IniValueKind::Text ? toStdString(value.text) : std::string();
    }
    const QSettings settings(location->name, location->format);
    if (settings.status() != QSettings::NoError)
        return {};
    const QVariant value = settings.value(where->valueName);
    if (value.typeId() != QMetaType::QString)
        return {};
    return toStdString(value.toString());
}

bool SettingsStore::write(SettingName setting, std::string_view value)
{
    const auto where = pathOf(setting);
    if (!where)
        return false;
    const std::optional<StoreLocation> location = writeLocation(iniFile_, where->key);
    if (!location)
        return false;
    if (location->format == QSettings::IniFormat) {
        if (!QDir().mkpath(QFileInfo(location->name).absolutePath()))
            return false;
        QLockFile lock(location->name + QLatin1String(".lock"));
        lock.setStaleLockTime(kStaleLockMs);
        const bool locked = lock.tryLock(kLockWaitMs);
        const bool written = writeIniValue(location->name, where->valueName, toQString(value));
        if (locked)
            lock.unlock();
        return written;
    }
    QSettings settings(location->name, location->format);
    if (settings.status() != QSettings::NoError)
        return false;
    settings.setValue(where->valueName, toQString(value));
    settings.sync();
    return settings.status() == QSettings::NoError;
}

}  // namespace kalvenor
