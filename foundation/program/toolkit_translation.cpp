/*
 * Swaps Qt's own translation when the interface language changes. One translator at most is held,
 * in a function's static variable, so that the next call can remove it.
 */
#include "foundation/program/toolkit_translation.h"

#include "foundation/program/language_table.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstring>
#include <memory>

namespace {

// The language codes of the language files that are not Qt's locale names.
QLocale LocaleOf(const char* code) {
    if (std::strcmp(code, "dk") == 0)
        return QLocale(QLocale::Danish);
    if (std::strcmp(code, "cn") == 0)
        return QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
    if (std::strcmp(code, "no") == 0)
        return QLocale(QLocale::NorwegianBokmal);
    return QLocale(QString::fromLatin1(code));
}

std::unique_ptr<QTranslator>& Installed() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

} // namespace

bool UseToolkitTranslation(int languageId) {
    std::unique_ptr<QTranslator>& installed = Installed();
    if (installed) {
        // The old translator goes before the new one is loaded; after a failed load none is left,
        // rather than texts of the previous language.
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(LocaleOf(GetLanguageCode(languageId)), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    if (!QCoreApplication::installTranslator(translator.get()))
        return false;
    // Qt doesn't take ownership of an installed translator, so it must stay alive here until
    // removed. On the failure paths above the local pointer deletes it.
    installed = std::move(translator);
    return true;
}
