#include "app.h"

#include "application_name.h"
#include "regular_file_bytes.h"

#include <QApplication>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <memory>

namespace fondix::platform {

namespace {

CWinApp* TheApp = nullptr;

} // namespace

CWinApp::CWinApp() {
    TheApp = this;
}

CWinApp::~CWinApp() {
    if (TheApp == this) {
        TheApp = nullptr;
    }
}

CWinApp* CWinApp::Instance() {
    return TheApp;
}

int CWinApp::Run(int& argc, char** argv) {
    std::unique_ptr<QApplication> owned;
    if (QCoreApplication::instance() == nullptr) {
        owned = std::make_unique<QApplication>(argc, argv);
    }
    if (!InitInstance()) {
        return ExitInstance();
    }
    return QApplication::exec();
}

bool CWinApp::InitInstance() {
    return false;
}

int CWinApp::ExitInstance() {
    return 0;
}

QString CWinApp::AppName() const {
    return ApplicationName();
}

void CWinApp::SetRegistryKey(const QString& company) {
    Company = company;
}

QString CWinApp::ProfilePath() const {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' +
           Company + u'/' + AppName() + QStringLiteral(".conf");
}

namespace {

// A missing profile is a new one; anything but a regular file in its place is not to be
// touched: reading a FIFO would wait for a writer for ever.
bool UsableProfile(const QString& path) {
    return !QFileInfo::exists(path) || IsRegularFile(path);
}

} // namespace

QString CWinApp::GetProfileString(const QString& section, const QString& entry,
                                  const QString& defaultValue) const {
    const QString path = ProfilePath();
    if (!UsableProfile(path)) {
        return defaultValue;
    }
    // The file alone: no fallback files of the company or the system are read.
    const QSettings settings(path, QSettings::IniFormat);
    return settings.value(section + u'/' + entry, defaultValue).toString();
}

bool CWinApp::WriteProfileString(const QString& section, const QString& entry,
                                 const QString& value) {
    const QString path = ProfilePath();
    if (!UsableProfile(path)) {
        return false;
    }
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(section + u'/' + entry, value);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace fondix::platform
