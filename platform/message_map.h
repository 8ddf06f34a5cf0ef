#pragma once

#include <functional>
#include <vector>

namespace fondix::platform {

class CWnd;

// What a message map entry answers to.
enum class MessageKind {
    Command,        // a command or a button's click notification from the control with the id
    ComboSelChange, // a combo box's selection changed by the user
    SysCommand,     // a command of the system menu, with any id
};

struct MessageMapEntry {
    MessageKind kind;
    int id; // control or command id; unused for SysCommand
    std::function<void(CWnd& target, unsigned command, long param)> handler;
};

// A dialog's table of handlers, searched in order; the first entry that matches handles the
// message.
using MessageMap = std::vector<MessageMapEntry>;

// Entries of a dialog class Dlg, for example
//   MapCommand(1002, &CMyDlg::OnStart)
//   MapComboSelChange(1013, &CMyDlg::OnModeChange)
//   MapSysCommand(&CMyDlg::OnSysCommand)
template <class Dlg>
MessageMapEntry MapCommand(int id, void (Dlg::*handler)()) {
    return {MessageKind::Command, id,
            [handler](CWnd& target, unsigned, long) { (static_cast<Dlg&>(target).*handler)(); }};
}

// A button's click is the command of its id.
template <class Dlg>
MessageMapEntry MapButtonClicked(int id, void (Dlg::*handler)()) {
    return MapCommand(id, handler);
}

template <class Dlg>
MessageMapEntry MapComboSelChange(int id, void (Dlg::*handler)()) {
    return {MessageKind::ComboSelChange, id,
            [handler](CWnd& target, unsigned, long) { (static_cast<Dlg&>(target).*handler)(); }};
}

template <class Dlg>
MessageMapEntry MapSysCommand(void (Dlg::*handler)(unsigned command, long param)) {
    return {MessageKind::SysCommand, 0, [handler](CWnd& target, unsigned command, long param) {
                (static_cast<Dlg&>(target).*handler)(command, param);
            }};
}

} // namespace fondix::platform
