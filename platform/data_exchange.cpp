/*
 * Copies one value per call between a dialog's control and the caller's variable, in the direction
 * the exchange names.
 */
#include "data_exchange.h"

#include "button_control.h"
#include "combo_box_control.h"
#include "dialog.h"

namespace fondix::platform {

void DDX_CBIndex(CDataExchange* dx, int id, int& index) {
    auto* combo = dx->Dialog.GetDlgItemAs<CComboBox>(id);
    // Null also when the control exists but is of another class, since the lookup ends in a
    // dynamic_cast; index then keeps its value.
    if (combo == nullptr) {
        return;
    }
    if (dx->SaveAndValidate) {
        index = combo->GetCurSel();
    } else {
        combo->SetCurSel(index);
    }
}

void DDX_Check(CDataExchange* dx, int id, int& value) {
    auto* button = dx->Dialog.GetDlgItemAs<CButton>(id);
    if (button == nullptr) {
        return;
    }
    if (dx->SaveAndValidate) {
        value = button->GetCheck();
    } else {
        button->SetCheck(value);
    }
}

void DDX_Text(CDataExchange* dx, int id, QString& value) {
    CWnd* control = dx->Dialog.GetDlgItem(id);
    if (control == nullptr) {
        return;
    }
    if (dx->SaveAndValidate) {
        value = control->GetWindowText();
    } else {
        control->SetWindowText(value);
    }
}

} // namespace fondix::platform
