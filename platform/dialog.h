#pragma once

#include "data_exchange.h"
#include "dialog_template.h"
#include "dialog_units.h"
#include "framework_ids.h"
#include "menu.h"
#include "message_map.h"
#include "wnd.h"

#include <QIcon>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace fondix::platform {

// A dialog built from a template of the resource source in force, run modally (DoModal) or
// modelessly (Create).
//
// Its controls are made in template order, which is also their stacking and tab order, with
// positions and sizes converted from dialog units in the template's font. Their notifications
// and the dialog's commands go through the message map of the derived class: button clicks,
// combo box selection changes made by the user, system menu commands and the Help command
// (ID_HELP, from a control of that id or the F1 key). Enter sends IDOK unless a push button has
// the focus or is the default, Escape sends IDCANCEL and the close button SC_CLOSE; the
// commands IDOK and IDCANCEL fall back to OnOK and OnCancel.
class CDialog : public CWnd {
public:
    explicit CDialog(int templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    // Builds the window, runs OnInitDialog and then the modal loop until EndDialog; the window
    // is gone when it returns. Gives EndDialog's result, or -1 when the template cannot be loaded.
    int DoModal();
    // Builds the window, runs OnInitDialog and shows the window when the template says so
    // (modeless). False when the template cannot be loaded.
    bool Create();
    // Destroys the window with its controls; the objects that subclassed them let go.
    void DestroyWindow() override;
    // Ends the dialog with result; a modal loop returns as soon as the handler that called it
    // has returned. The window is hidden at once.
    void EndDialog(int result);

    // Runs DoDataExchange towards the members (save) or towards the controls. Always succeeds
    // with the exchanges of this layer.
    bool UpdateData(bool saveAndValidate = true);

    // The control id: the object that subclassed it, or else the layer's own object of the
    // control's kind (CStatic, CButton, CComboBox or CWnd). Null when there is no such control.
    CWnd* GetDlgItem(int id) const;
    template <class T>
    T* GetDlgItemAs(int id) const {
        return dynamic_cast<T*>(GetDlgItem(id));
    }
    void SetDlgItemText(int id, const QString& text);
    QString GetDlgItemText(int id) const;

    // The system menu, when the template gives the dialog one: the standard items Move and
    // Close, to which the program may append its own. Its commands reach the message map's
    // MapSysCommand entry. The user opens it with the right button anywhere on the dialog, its
    // controls included, and with the Menu key or Shift+F10 wherever the focus is.
    CMenu* GetSystemMenu();
    void SetIcon(const QIcon& icon, bool bigIcon);

    int TemplateId() const { return IdTemplate; }
    // The template and the dialog units of the window built; empty before Create or DoModal.
    const std::optional<DialogTemplate>& Template() const { return LoadedTemplate; }
    const std::optional<DialogUnits>& Units() const { return LoadedUnits; }
    QString LoadError() const { return ErrorText; }

    // Message entry points: the controls, the keyboard and the system menu deliver through them.
    void DispatchCommand(int id, int notifyCode = BN_CLICKED);
    void DispatchSysCommand(unsigned command, long param = 0);
    // F1: the Help command goes to the application's main window when there is one, else here.
    void DispatchHelpKey();
    // Enter outside a push button: the command of the default push button, or IDOK when the
    // template has none; nothing when that button is disabled.
    void DispatchEnterKey();

protected:
    // Called after the controls exist and before the window is shown. The base moves the members
    // into the controls and hides a control of id ID_HELP when the map has no handler for the
    // Help command. True lets the first tab stop take the focus.
    virtual bool OnInitDialog();
    // Enter and IDOK: the base saves the controls into the members and ends with IDOK.
    virtual void OnOK();
    // Escape, close and IDCANCEL: the base ends with IDCANCEL.
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange* dx);
    virtual const MessageMap& GetMessageMap() const;
    // The framework's handling of system commands, for a derived OnSysCommand to pass on to:
    // SC_CLOSE sends IDCANCEL, SC_MINIMIZE minimises, SC_MOVE moves the window with the
    // keyboard (KeyboardMove); others are ignored.
    void OnSysCommand(unsigned command, long param);

private:
    bool BuildWindow();
    void DestroyDialogWindow();
    void FocusFirstTabStop();
    bool HasCommandHandler(int id) const;
    const MessageMapEntry* FindEntry(MessageKind kind, int id) const;

    int IdTemplate;
    CWnd* ParentWnd;
    std::optional<DialogTemplate> LoadedTemplate;
    std::optional<DialogUnits> LoadedUnits;
    QString ErrorText;
    std::vector<std::unique_ptr<CWnd>> ControlObjects;
    std::map<int, CWnd*> ControlsById;
    std::unique_ptr<CMenu> SystemMenu;
    std::optional<int> EndResult;
};

} // namespace fondix::platform
