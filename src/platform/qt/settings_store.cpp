#include "platform/qt/settings_store.h"

#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <utility>

namespace kalvenor {

namespace {

// "Brisquel\\Kalvenor\\第一次启动" names value 第一次启动 of key Brisquel\Kalvenor.
struct SettingPath {
    QString key;
    QString valueName;
};

struct StoreLocation {
    QString name;
    QSettings::Format format = QSettings::IniFormat;
};

QString toQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

std::string toStdString(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData(), std::size_t(utf8.size()));
}

std::optional<SettingPath> splitAtLastBackslash(std::string_view path)
{
    const QString text = toQString(path);
    const qsizetype cut = text.lastIndexOf(QLatin1Char('\\'));
    if (cut <= 0 || cut == text.size() - 1)
        return std::nullopt;
    return SettingPath{text.left(cut), text.mid(cut + 1)};
}

constexpr auto kIniSuffix = ".ini";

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
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..")
            || part.contains(QLatin1Char('/')))
            return std::nullopt;
    }
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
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

std::string SettingsStore::read(std::string_view path) const
{
    const auto where = splitAtLastBackslash(path);
    if (!where)
        return {};
    const std::optional<StoreLocation> location = readLocation(iniFile_, where->key);
    if (!location)
        return {};
    const QSettings settings(location->name, location->format);
    if (settings.status() != QSettings::NoError)
        return {};
    const QVariant value = settings.value(where->valueName);
    if (value.typeId() != QMetaType::QString)
        return {};
    return toStdString(value.toString());
}

bool SettingsStore::write(std::string_view path, std::string_view value)
{
    const auto where = splitAtLastBackslash(path);
    if (!where)
        return false;
    const std::optional<StoreLocation> location = writeLocation(iniFile_, where->key);
    if (!location)
        return false;
    QSettings settings(location->name, location->format);
    if (settings.status() != QSettings::NoError)
        return false;
    settings.setValue(where->valueName, toQString(value));
    settings.sync();
    return settings.status() == QSettings::NoError;
}

}  // namespace kalvenor
