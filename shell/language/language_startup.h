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
// chosen pack the resource source and sets the C library's locale. The built-in Japanese
// resources stay in force when no pack is chosen or the chosen one cannot be used.
StartupDecision StartLanguage(const QString& executablePath, const QString& storedLanguage);

// The stored choice: "Locale" of section "MUI", empty when none is stored. The application's
// registry key must be set first.
QString ReadStoredLanguage(const platform::CWinApp& app);

// After the main dialog has closed. When a language switch asked for a restart, stores
// languageCode and starts the executable again, by its own path and without arguments (the new
// process starts while this one ends); otherwise writes nothing and starts nothing. Failures of
// either step go unnoticed: the user can start the program again.
void FinishRun(platform::CWinApp& app, bool restartRequested, const QString& languageCode,
               const QString& executablePath);

} // namespace fondix::language
