#pragma once

#include <QString>

namespace fondix::platform {

class CDialog;

// One exchange between a dialog's members and its controls: towards the members when
// SaveAndValidate is set, towards the controls otherwise.
struct CDataExchange {
    bool SaveAndValidate;
    CDialog& Dialog;
};

// The selected index of combo box id (-1 for none); an index outside the items clears the
// selection.
void DDX_CBIndex(CDataExchange* dx, int id, int& index);
// The state of check box id: 0 unchecked, 1 checked, 2 indeterminate.
void DDX_Check(CDataExchange* dx, int id, int& value);
// The text of control id.
void DDX_Text(CDataExchange* dx, int id, QString& value);

} // namespace fondix::platform
