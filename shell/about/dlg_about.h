#pragma once

#include "dialog.h"
#include "link_static.h"
#include "version_block.h"

#include <QIcon>
#include <QString>

namespace fondix::about {

// The About box (template 100): the program's name, version, build date and copyright from the
// executable's version data and file time, the maker's name, and two links, the maker's home
// page and mail address. Made for one showing: construct, set the links if wanted, DoModal.
class CDlgAbout : public platform::CDialog {
public:
    // The maker's home page (string 142) and mail address as the links; icon 128.
    CDlgAbout();

    QString HomePageText;
    QString MailText;

    // Where the version data and the build date come from; the executable's own unless a
    // caller sets others before the box is shown.
    const VersionBlock* VersionData = &VersionBlock::OfExecutable();
    QString ExecutablePath;

    // What the box shows, filled by OnInitDialog.
    const QString& ProductNameText() const { return ProductName; }
    const QString& VersionText() const { return Version; }
    const QString& BuildDateText() const { return BuildDate; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(platform::CDataExchange* dx) override;

private:
    void ReadVersionData();
    void ReadBuildDate();
    // Gives the link control exactly the width of its text in the dialog's font.
    void FitLinkToText(CLinkStatic& link, const QString& text);

    QString ProductName;
    QString Version;
    QString BuildDate;
    QString Copyright;
    QString Company;
    QIcon Icon;
    CLinkStatic HomePageLink;
    CLinkStatic MailLink;
};

} // namespace fondix::about
