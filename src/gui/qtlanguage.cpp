/*
 * Keeps at most one Swedish translator installed for Qt's own texts, taking the previous one out
 * at each call.
 */
#include "gui/qtlanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

void applyQtLanguage(Language language)
{
    // Static because installTranslator takes no ownership: the translator must live on after the
    // call.
    static std::unique_ptr<QTranslator> installed;
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    if (language == Language::English)
        return;
    auto swedish = std::make_unique<QTranslator>();
    if (swedish->load(QStringLiteral("qt_sv"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(swedish.get());
        installed = std::move(swedish);
    }
}
