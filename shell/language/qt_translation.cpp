/*
 * Keeps at most one Qt translation installed: the old one is removed first, and the new one is
 * kept only once Qt has accepted it.
 */
#include "qt_translation.h"

#include <QCoreApplication>
#include <QTranslator>

#include <memory>

namespace fondix::language {

namespace {

// The translation in force; Qt reads it for the rest of the process.
std::unique_ptr<QTranslator>& Installed() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

} // namespace

bool InstallQtTranslation(const QString& language, const QString& folder) {
    std::unique_ptr<QTranslator>& installed = Installed();
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    if (language.isEmpty()) {
        return true;
    }
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_") + language, folder) ||
        !QCoreApplication::installTranslator(translator.get())) {
        // The previous translation is already gone here, so a failure does not bring it back.
        return false;
    }
    // The move keeps the object at the address Qt was given; otherwise it would be destroyed on
    // return.
    installed = std::move(translator);
    return true;
}

} // namespace fondix::language
