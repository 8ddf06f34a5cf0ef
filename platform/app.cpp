#include "app.h"

#include "application_name.h"

#include <QApplication>
#include <QSettings>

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

QString CWinApp::GetProfileString(const QString& section, const QString& entry,
                                  const QString& defaultValue) const {
    const QSettings settings(Company, AppName());
    return settings.value(section + u'/' + entry, defaultValue).toString();
}

bool CWinApp::WriteProfileString(const QString& section, const QString& entry,
                                 const QString& value) {
    QSettings settings(Company, AppName());
    settings.setValue(section + u'/' + entry, value);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace fondix::platform
