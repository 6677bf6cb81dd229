/*
 * The first successful call loads the catalogue and hands it to the application, and later calls
 * return true at once. A failed call leaves nothing behind, so the next one tries again.
 */
#include "platform/qt/startup/chinese_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace kalvenor {

namespace {

// Debian ships them in qt6-translations-l10n.
constexpr const char* kQtBaseChinese = "qtbase_zh_CN";

}  // namespace

bool installChineseTranslations()
{
    static QTranslator* installed = nullptr;
    if (installed)
        return true;
    // The application object is the parent and deletes the translator with itself.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QLatin1String(kQtBaseChinese),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return true;
}

}  // namespace kalvenor
