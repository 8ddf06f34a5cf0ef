#pragma once

// Numbers the framework gives meaning to: dialog results, commands, notification codes and the
// flags of message boxes, menus and window placement. The values are the window system's own, so
// that ids in the resource files and in the program keep their familiar meaning.
namespace fondix::platform {

// Dialog results and the buttons of a message box.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// The Help command: sent by a control with this id and by F1.
inline constexpr int ID_HELP = 57670;

// Notification codes of the controls.
inline constexpr int BN_CLICKED = 0;
inline constexpr int CBN_SELCHANGE = 1;

// System commands of the framework; the program's own lie below 0xF000. Commands are compared
// after masking with SC_COMMAND_MASK: the window system keeps the low four bits for itself.
inline constexpr unsigned SC_COMMAND_MASK = 0xFFF0;
inline constexpr unsigned SC_MOVE = 0xF010;
inline constexpr unsigned SC_MINIMIZE = 0xF020;
inline constexpr unsigned SC_CLOSE = 0xF060;

// The texts of the system menu's standard items (Move, Close) in the string table of the
// resource source in force, so that they follow the interface language.
inline constexpr int IDS_SCMOVE = 144;
inline constexpr int IDS_SCCLOSE = 145;

// Message box styles.
inline constexpr unsigned MB_OK = 0x00;
inline constexpr unsigned MB_OKCANCEL = 0x01;
inline constexpr unsigned MB_YESNOCANCEL = 0x03;
inline constexpr unsigned MB_TYPEMASK = 0x0F;
inline constexpr unsigned MB_ICONERROR = 0x10;
inline constexpr unsigned MB_ICONINFORMATION = 0x40;
inline constexpr unsigned MB_ICONMASK = 0xF0;

// Menu item flags.
inline constexpr unsigned MF_STRING = 0x000;
inline constexpr unsigned MF_ENABLED = 0x000;
inline constexpr unsigned MF_UNCHECKED = 0x000;
inline constexpr unsigned MF_GRAYED = 0x001;
inline constexpr unsigned MF_CHECKED = 0x008;
inline constexpr unsigned MF_SEPARATOR = 0x800;

// Window placement flags.
inline constexpr unsigned SWP_NOSIZE = 0x01;
inline constexpr unsigned SWP_NOMOVE = 0x02;
inline constexpr unsigned SWP_NOZORDER = 0x04;

// Check box states.
inline constexpr int BST_UNCHECKED = 0;
inline constexpr int BST_CHECKED = 1;
inline constexpr int BST_INDETERMINATE = 2;

} // namespace fondix::platform
