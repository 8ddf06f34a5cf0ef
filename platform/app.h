#pragma once

#include <QString>

namespace fondix::platform {

class CWnd;

// The application: the program's one global object. Run starts the windowing system and calls
// InitInstance, which does the program's work; there is no message loop of the application's
// own (a modal dialog brings its own).
class CWinApp {
public:
    CWinApp();
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // The application object, or null before it is constructed.
    static CWinApp* Instance();

    // Creates the application's QApplication unless one exists, then runs InitInstance; when it
    // gives false, ExitInstance's result is the process's exit code.
    int Run(int& argc, char** argv);

    virtual bool InitInstance();
    virtual int ExitInstance();

    // The executable's file name without its extension.
    QString AppName() const;

    // The window that receives the Help command of the F1 key from any dialog.
    CWnd* MainWnd = nullptr;

    // The user profile: settings stored per user under the company key and the application's
    // name, by section and entry. SetRegistryKey must come before the first read or write.
    // The profile is the file ProfilePath. Where something other than a regular file lies
    // there (a FIFO, a device), the profile counts as missing: it is neither read nor written.
    void SetRegistryKey(const QString& company);
    QString RegistryKey() const { return Company; }
    QString GetProfileString(const QString& section, const QString& entry,
                             const QString& defaultValue = {}) const;
    // False when the value could not be stored.
    bool WriteProfileString(const QString& section, const QString& entry, const QString& value);
    // <the user's configuration folder>/<company>/<application name>.conf, the folder being
    // $XDG_CONFIG_HOME or ~/.config.
    QString ProfilePath() const;

private:
    QString Company;
};

} // namespace fondix::platform
