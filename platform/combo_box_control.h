#pragma once

#include "wnd.h"

namespace fondix::platform {

// A drop-down list combo box of a dialog. Changes made through this class send no
// selection-change notification; only the user's choices do.
class CComboBox : public CWnd {
public:
    // Appends an item and gives its index; the selection is left as it was (none at first).
    int AddString(const QString& text);
    void ResetContent();
    int GetCount() const;
    // The selected index, -1 when nothing is selected.
    int GetCurSel() const;
    // Selects index; an index outside the items clears the selection. Gives the new selection.
    int SetCurSel(int index);
    QString GetLBText(int index) const;
};

} // namespace fondix::platform
