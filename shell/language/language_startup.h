#pragma once

#include "startup_decision.h"

#include <QString>

namespace fondix::platform {
class CWinApp;
}

namespace fondix::language {

// Where the language choice lives in the user's profile: company key, section and entry.
inline constexpr const char* ProfileCompany = "quorvel";
inline constexpr const char* ProfileSection = "MUI";
inline constexpr const char* ProfileEntry = "Locale";

// Start-up of the language: looks for the help document and the packs beside the executable,
// decides with the user's interface languages and storedLanguage (DecideStartup), makes the
// chosen pack the resource source, sets the C library's locale and puts Qt's own texts in the
// same language (InstallQtTranslation). The built-in Japanese
// resources stay in force when no pack is chosen or the chosen one cannot be used.
StartupDecision StartLanguage(const QString& executablePath, const QString& storedLanguage);

// The stored choice: "Locale" of section "MUI", empty when none is stored. The application's
// registry key must be set first.
QString ReadStoredLanguage(const platform::CWinApp& app);

// Stores languageCode as the choice for the next start; false when the profile cannot take it
// (a language switch then tells the user and does not restart).
bool StoreLanguage(platform::CWinApp& app, const QString& languageCode);

// After the main dialog has closed. When a language switch, which has stored its choice, asked
// for a restart, starts the executable again, by its own path and without arguments (the new
// process starts while this one ends); otherwise starts nothing. A failed start goes unnoticed:
// the user can start the program again.
void FinishRun(bool restartRequested, const QString& executablePath);

} // namespace fondix::language
