#pragma once

#include "wnd.h"

namespace fondix::platform {

// A push button or check box of a dialog.
class CButton : public CWnd {
public:
    // BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE; BST_UNCHECKED for a push button.
    int GetCheck() const;
    // Sets the state without a click notification. BST_INDETERMINATE needs a three-state box;
    // any other value than the three checks the box.
    void SetCheck(int state);
};

} // namespace fondix::platform
