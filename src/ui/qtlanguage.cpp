/*
 * Keeps at most one Qt translator installed: a call removes the previous one before loading
 * another.
 */
#include "ui/qtlanguage.h"

#include "app/module1.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

void applyQtLanguage()
{
    // Static because QCoreApplication does not take ownership of an installed translator, which
    // must outlive this call.
    static std::unique_ptr<QTranslator> installed;
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    if (Module1::languageBase == 0)
        return;
    auto swedish = std::make_unique<QTranslator>();
    if (swedish->load(QStringLiteral("qt_sv"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(swedish.get());
        installed = std::move(swedish);
    }
}
