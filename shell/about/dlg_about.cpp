#include "dlg_about.h"

#include "format_text.h"
#include "maker.h"
#include "resource_ids.h"
#include "resource_source.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFontMetrics>

namespace fondix::about {

using platform::CResourceSource;

CDlgAbout::CDlgAbout()
    : CDialog(res::DialogAbout), HomePageText(platform::LoadResourceString(res::StrMakerHomePage)),
      MailText(QString::fromLatin1(MakerMailAddress)),
      ExecutablePath(QCoreApplication::applicationFilePath()),
      Icon(CResourceSource::Current().LoadIcon(res::IconApp)) {}

void CDlgAbout::ReadVersionData() {
    const auto translations =
        VersionData->QueryTranslations(QStringLiteral("\\VarFileInfo\\Translation"));
    if (!translations || translations->empty()) {
        return;
    }
    const QString key = VersionBlock::TranslationKey(translations->front());
    const auto query = [&](const char* name) {
        const QString path =
            QStringLiteral("\\StringFileInfo\\%1\\%2").arg(key, QLatin1String(name));
        return VersionData->QueryString(path);
    };
    Company = query("CompanyName").value_or(QString());
    ProductName = query("ProductName").value_or(QString());
    if (const auto version = query("ProductVersion")) {
        Version = QStringLiteral("Version ") + *version + QStringLiteral(" (X64)");
    }
    Copyright = query("LegalCopyright").value_or(QString());
}

void CDlgAbout::ReadBuildDate() {
    QFile executable(ExecutablePath);
    if (!executable.open(QIODevice::ReadOnly)) {
        return;
    }
    const QDateTime written = executable.fileTime(QFileDevice::FileModificationTime);
    BuildDate = written.toLocalTime().toString(QStringLiteral("yyyy-MM-dd"));
}

void CDlgAbout::FitLinkToText(CLinkStatic& link, const QString& text) {
    const int width = QFontMetrics(Widget()->font()).horizontalAdvance(text);
    link.SetWindowPos(nullptr, 0, 0, width, link.GetClientRect().Height(),
                      platform::SWP_NOMOVE | platform::SWP_NOZORDER);
}

bool CDlgAbout::OnInitDialog() {
    ReadVersionData();
    ReadBuildDate();
    if (!Icon.isNull()) {
        if (auto* icon = GetDlgItemAs<platform::CStatic>(res::IdcAboutIcon)) {
            icon->SetIcon(Icon);
        }
    }
    SetWindowText(
        platform::FormatText(platform::LoadResourceString(res::StrAboutCaption), {ProductName}));
    CDialog::OnInitDialog(); // the texts into the controls; empty ones replace the template's
    HomePageLink.SubclassDlgItem(res::IdcHomePageLink, this);
    MailLink.SubclassDlgItem(res::IdcMailLink, this);
    FitLinkToText(HomePageLink, HomePageText);
    FitLinkToText(MailLink, MailText);
    return true;
}

void CDlgAbout::DoDataExchange(platform::CDataExchange* dx) {
    platform::DDX_Text(dx, res::IdcProductName, ProductName);
    platform::DDX_Text(dx, res::IdcVersion, Version);
    platform::DDX_Text(dx, res::IdcBuildDate, BuildDate);
    platform::DDX_Text(dx, res::IdcCopyright, Copyright);
    platform::DDX_Text(dx, res::IdcCompany, Company);
    platform::DDX_Text(dx, res::IdcHomePageLink, HomePageText);
    platform::DDX_Text(dx, res::IdcMailLink, MailText);
}

} // namespace fondix::about
