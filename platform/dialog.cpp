/*
 * Builds a dialog window from its template, runs it modally or modelessly and routes the commands
 * of its controls, keys and system menu. DoModal and Create both go through BuildWindow and then
 * OnInitDialog, whose base fills the controls by way of UpdateData and DoDataExchange. Clicks,
 * selection changes and menu choices arrive in the Dispatch methods, which look for a message map
 * entry first and fall back to OnOK, OnCancel or OnSysCommand. EndResult tells whether the dialog
 * has ended: BuildWindow clears it and EndDialog sets it.
 */
#include "dialog.h"

#include "app.h"
#include "control_factory.h"
#include "dialog_font.h"
#include "dialog_window.h"
#include "keyboard_move.h"
#include "linked_widget.h"
#include "resource_source.h"
#include "text_fitting.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QMenu>

namespace fondix::platform {

CDialog::CDialog(int templateId, CWnd* parent) : IdTemplate(templateId), ParentWnd(parent) {}

CDialog::~CDialog() {
    DestroyDialogWindow();
}

bool CDialog::BuildWindow() {
    // A repeated Create or DoModal starts afresh: the former window, its control objects and its
    // result go before the template is loaded again.
    DestroyDialogWindow();
    EndResult.reset();
    LoadedTemplate = CResourceSource::Current().LoadDialogTemplate(IdTemplate, &ErrorText);
    if (!LoadedTemplate) {
        return false;
    }
    const DialogTemplate& dialog = *LoadedTemplate;

    QWidget* parentWidget = ParentWnd != nullptr ? ParentWnd->Widget() : nullptr;
    auto* window = new DialogWindow(*this, parentWidget);
    // CustomizeWindowHint switches off Qt's default title bar hints, so a title bar or close
    // button is asked for only where the styles below say so.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
    if ((dialog.styles & DialogCaption) != 0) {
        flags |= Qt::WindowTitleHint;
    }
    if ((dialog.styles & DialogSysMenu) != 0) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    }
    window->setWindowFlags(flags);
    window->setWindowTitle(dialog.caption);
    window->setFont(MapDialogFont(dialog.faceName, dialog.pointSize));
    AdoptWindow(window);

    // The units are measured on the font set above; taken earlier, they would size the controls
    // for a different font.
    LoadedUnits.emplace(window->font());
    const QSize client = LoadedUnits->ToPixels(dialog.size);
    window->setFixedSize(client);

    std::vector<PlacedControl> placed;
    placed.reserve(dialog.controls.size());
    for (const ControlTemplate& control : dialog.controls) {
        QWidget* widget = CreateControlWidget(control, window);
        const CRect rect = ControlPixelRect(control, LoadedUnits->ToPixels(control.rect), widget);
        widget->setGeometry(rect.ToQRect());
        placed.push_back({&control, widget, rect});

        std::unique_ptr<CWnd> object = CreateControlObject(control.kind);
        object->Attach(widget);
        // Controls with id -1 cannot be looked up. When two share an id, the first in template
        // order answers GetDlgItem; the other is still owned by ControlObjects.
        if (control.id != -1 && ControlsById.count(control.id) == 0) {
            ControlsById[control.id] = object.get();
        }
        ControlObjects.push_back(std::move(object));

        const int id = control.id;
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            // The window is the receiver, which lets DestroyDialogWindow cut these connections by
            // naming it. The id is captured by value, so the handler does not depend on the
            // template.
            QObject::connect(button, &QAbstractButton::clicked, window,
                             [this, id] { DispatchCommand(id, BN_CLICKED); });
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            // Changes made by the program go through CComboBox, which keeps the signal quiet.
            QObject::connect(combo, &QComboBox::currentIndexChanged, window,
                             [this, id] { DispatchCommand(id, CBN_SELCHANGE); });
        }
    }
    WidenClippedTexts(placed, client.width());
    // Sets the geometry a second time, from the rectangles as they stand after the call above,
    // which needs the complete list.
    for (const PlacedControl& p : placed) {
        p.widget->setGeometry(p.rect.ToQRect());
    }

    if ((dialog.styles & DialogSysMenu) != 0) {
        SystemMenu = std::make_unique<CMenu>(new QMenu(window));
        // The window system's own items come first, in the interface language: a dialog with a
        // fixed frame can be moved and closed. The program appends its items after them.
        SystemMenu->AppendMenu(MF_STRING, SC_MOVE, LoadResourceString(IDS_SCMOVE));
        SystemMenu->AppendMenu(MF_SEPARATOR);
        SystemMenu->AppendMenu(MF_STRING, SC_CLOSE, LoadResourceString(IDS_SCCLOSE));
        SystemMenu->OnChoose = [this](unsigned id) { DispatchSysCommand(id); };
    }
    // The window hears the controls' context menus and keys first: the system menu opens from
    // any of them.
    for (const PlacedControl& p : placed) {
        p.widget->installEventFilter(window);
    }
    return true;
}

void CDialog::DestroyWindow() {
    DestroyDialogWindow();
}

// Works with or without a window. The template and the end result stay as they are until the next
// BuildWindow.
void CDialog::DestroyDialogWindow() {
    if (QWidget* window = Widget()) {
        // Controls being torn down must not reach the handlers any more.
        for (QObject* child : window->children()) {
            QObject::disconnect(child, nullptr, window, nullptr);
        }
    }
    // Qualified, because the virtual call would come back here through CDialog::DestroyWindow and
    // recurse.
    CWnd::DestroyWindow();
    SystemMenu.reset();
    // The map holds bare pointers to objects owned by ControlObjects, so it is emptied before they
    // are deleted.
    ControlsById.clear();
    ControlObjects.clear();
}

void CDialog::FocusFirstTabStop() {
    if (!LoadedTemplate) {
        return;
    }
    for (const ControlTemplate& control : LoadedTemplate->controls) {
        if ((control.styles & StyleTabStop) == 0) {
            continue;
        }
        // A tab stop with id -1 gives null here and is passed over.
        CWnd* object = GetDlgItem(control.id);
        QWidget* widget = object != nullptr ? object->Widget() : nullptr;
        // The window is not shown yet, so isVisible would be false for its children; isHidden is
        // true just for those hidden explicitly, such as the Help button in OnInitDialog.
        if (widget != nullptr && widget->isEnabled() && !widget->isHidden()) {
            widget->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

int CDialog::DoModal() {
    if (!BuildWindow()) {
        return -1;
    }
    auto* window = static_cast<QDialog*>(Widget());
    window->setModal(true);
    if (OnInitDialog()) {
        FocusFirstTabStop();
    }
    int result = EndResult.value_or(IDCANCEL);
    // OnInitDialog may already have called EndDialog. The loop must then be skipped: exec would
    // show the window again and wait for a second end.
    if (!EndResult) {
        window->exec();
        result = EndResult.value_or(IDCANCEL);
    }
    DestroyDialogWindow();
    return result;
}

bool CDialog::Create() {
    if (!BuildWindow()) {
        return false;
    }
    if (OnInitDialog()) {
        FocusFirstTabStop();
    }
    // OnInitDialog may have ended the dialog or destroyed its window, so both are looked at again
    // before showing it.
    if ((LoadedTemplate->styles & DialogVisible) != 0 && !EndResult && Widget() != nullptr) {
        Widget()->show();
    }
    return true;
}

void CDialog::EndDialog(int result) {
    // Kept apart from the window because DoModal reads this value and not what exec returns; a
    // loop that ends without it counts as IDCANCEL.
    EndResult = result;
    if (auto* window = qobject_cast<QDialog*>(Widget())) {
        window->done(result);
    }
}

bool CDialog::UpdateData(bool saveAndValidate) {
    CDataExchange dx{saveAndValidate, *this};
    DoDataExchange(&dx);
    return true;
}

CWnd* CDialog::GetDlgItem(int id) const {
    const auto it = ControlsById.find(id);
    if (it == ControlsById.end()) {
        return nullptr;
    }
    // A subclassed control answers as the object that took it over.
    if (auto* link = dynamic_cast<WindowLink*>(it->second->Widget()); link && link->Owner) {
        return link->Owner;
    }
    return it->second;
}

void CDialog::SetDlgItemText(int id, const QString& text) {
    if (CWnd* control = GetDlgItem(id)) {
        control->SetWindowText(text);
    }
}

QString CDialog::GetDlgItemText(int id) const {
    const CWnd* control = GetDlgItem(id);
    return control != nullptr ? control->GetWindowText() : QString();
}

CMenu* CDialog::GetSystemMenu() {
    return SystemMenu.get();
}

void CDialog::SetIcon(const QIcon& icon, bool) {
    // One icon serves both sizes here; the window system picks the image it needs.
    if (Widget() != nullptr) {
        Widget()->setWindowIcon(icon);
    }
}

// The first fitting entry in map order wins. System commands match on their kind alone, so one
// handler gets them all, whatever the id.
const MessageMapEntry* CDialog::FindEntry(MessageKind kind, int id) const {
    for (const MessageMapEntry& entry : GetMessageMap()) {
        // An entry without a handler is passed over: calling it would throw inside the event
        // handler that dispatches it.
        if (entry.handler && entry.kind == kind &&
            (kind == MessageKind::SysCommand || entry.id == id)) {
            return &entry;
        }
    }
    return nullptr;
}

bool CDialog::HasCommandHandler(int id) const {
    return FindEntry(MessageKind::Command, id) != nullptr;
}

void CDialog::DispatchCommand(int id, int notifyCode) {
    const MessageKind kind =
        notifyCode == CBN_SELCHANGE ? MessageKind::ComboSelChange : MessageKind::Command;
    if (const MessageMapEntry* entry = FindEntry(kind, id)) {
        // A mapped handler for IDOK or IDCANCEL replaces OnOK or OnCancel; they do not run after
        // it.
        entry->handler(*this, static_cast<unsigned>(id), 0);
        return;
    }
    // A selection change has no default action: a combo box whose id happens to be IDOK must not
    // end the dialog.
    if (kind != MessageKind::Command) {
        return;
    }
    if (id == IDOK) {
        OnOK();
    } else if (id == IDCANCEL) {
        OnCancel();
    }
}

void CDialog::DispatchSysCommand(unsigned command, long param) {
    if (const MessageMapEntry* entry = FindEntry(MessageKind::SysCommand, 0)) {
        // The handler takes over completely. Even SC_CLOSE has its standard effect only if the
        // handler passes it on to OnSysCommand.
        entry->handler(*this, command, param);
        return;
    }
    OnSysCommand(command, param);
}

void CDialog::DispatchHelpKey() {
    CWinApp* app = CWinApp::Instance();
    // The main window counts only when it is a CDialog whose window exists; otherwise this dialog
    // takes the command itself.
    auto* mainDialog = app != nullptr ? dynamic_cast<CDialog*>(app->MainWnd) : nullptr;
    if (mainDialog != nullptr && mainDialog->Widget() != nullptr) {
        mainDialog->DispatchCommand(ID_HELP);
    } else {
        DispatchCommand(ID_HELP);
    }
}

void CDialog::DispatchEnterKey() {
    int id = IDOK;
    if (LoadedTemplate) {
        for (const ControlTemplate& control : LoadedTemplate->controls) {
            if (control.kind == ControlKind::DefButton) {
                id = control.id;
                break;
            }
        }
    }
    // Only an existing, disabled button blocks Enter. With neither a default button nor a control
    // IDOK, GetDlgItem gives null and IDOK is still sent.
    if (const CWnd* button = GetDlgItem(id); button != nullptr && !button->IsWindowEnabled()) {
        return;
    }
    DispatchCommand(id);
}

// An override that leaves out this base call must fill the controls itself, as opening the dialog
// runs UpdateData nowhere else.
bool CDialog::OnInitDialog() {
    UpdateData(false);
    if (!HasCommandHandler(ID_HELP)) {
        if (CWnd* help = GetDlgItem(ID_HELP)) {
            help->ShowWindow(false);
        }
    }
    return true;
}

void CDialog::OnOK() {
    // Saved while the controls exist: once DoModal has destroyed the window, GetDlgItem finds
    // nothing and the exchange would leave the members unchanged.
    UpdateData(true);
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialog::DoDataExchange(CDataExchange*) {}

const MessageMap& CDialog::GetMessageMap() const {
    // Static because a reference to it is returned.
    static const MessageMap none;
    return none;
}

void CDialog::OnSysCommand(unsigned command, long) {
    // Bits outside SC_COMMAND_MASK take no part in the comparison, so a command that carries extra
    // ones still matches.
    switch (command & SC_COMMAND_MASK) {
    case SC_CLOSE:
        // Sent as a command rather than straight to OnCancel, so that a mapped IDCANCEL handler
        // also sees the close button.
        DispatchCommand(IDCANCEL);
        break;
    case SC_MINIMIZE:
        if (Widget() != nullptr) {
            Widget()->showMinimized();
        }
        break;
    case SC_MOVE:
        KeyboardMove::Start(Widget());
        break;
    default:
        break;
    }
}

} // namespace fondix::platform
