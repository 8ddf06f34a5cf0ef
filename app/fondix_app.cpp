#include "fondix_app.h"

#include "fondix_dlg.h"

namespace fondix {

bool CFondixApp::InitInstance() {
    CFondixDlg dialog;
    MainWnd = &dialog;
    dialog.DoModal();
    MainWnd = nullptr;
    return false;
}

} // namespace fondix
