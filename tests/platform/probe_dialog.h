/*
 * Provides a dialog whose handlers write their names into a public list, so that tests can see
 * what the dialog code called and in which order. Creating it fills the two lists and then copies
 * the public members into the controls; later UpdateData calls move the values either way through
 * DoDataExchange. Tests set the members that end the dialog before they run it.
 */
#pragma once

#include "button_control.h"
#include "combo_box_control.h"
#include "dialog.h"
#include "resource_ids.h"

#include <string>
#include <vector>

// The main window's template with handlers that only record that they ran, for the tests of the
// dialog machinery.
class ProbeDialog : public fondix::platform::CDialog {
public:
    ProbeDialog() : CDialog(fondix::res::DialogMain) {}

    int Puzzle = 2;
    int Display = 3;
    int StopAtEach = 1;
    QString FrameText = QStringLiteral("ミルク (Pentomino)  3 x 20");
    int EndWith = 0;                // when set, OnStart ends the dialog with it
    bool EndDuringInit = false;     // OnInitDialog ends the dialog at once
    std::vector<std::string> Calls; // handlers run, in order

protected:
    bool OnInitDialog() override {
        auto* puzzle = GetDlgItemAs<fondix::platform::CComboBox>(fondix::res::IdcPuzzle);
        auto* display = GetDlgItemAs<fondix::platform::CComboBox>(fondix::res::IdcDisplay);
        for (int i = 0; i < 8; ++i) {
            puzzle->AddString(QStringLiteral("puzzle %1").arg(i));
        }
        for (int i = 0; i < 5; ++i) {
            display->AddString(QStringLiteral("speed %1").arg(i));
        }
        // The strings have to be in the lists before this call, in which the members reach the
        // controls: index 2 cannot be selected in an empty list.
        CDialog::OnInitDialog();
        if (EndDuringInit) {
            EndDialog(42);
        }
        return true;
    }
    // The direction is held in dx, so the same four calls both read and write the controls.
    void DoDataExchange(fondix::platform::CDataExchange* dx) override {
        using namespace fondix::platform;
        DDX_CBIndex(dx, fondix::res::IdcPuzzle, Puzzle);
        DDX_CBIndex(dx, fondix::res::IdcDisplay, Display);
        DDX_Check(dx, fondix::res::IdcStopAtEachSolution, StopAtEach);
        DDX_Text(dx, fondix::res::IdcBoardFrame, FrameText);
    }
    const fondix::platform::MessageMap& GetMessageMap() const override {
        using namespace fondix::platform;
        // The display list and the Initialize button have no entry, and tests rely on their input
        // running no handler.
        static const MessageMap map{
            MapSysCommand(&ProbeDialog::OnSysCommand),
            MapComboSelChange(fondix::res::IdcPuzzle, &ProbeDialog::OnModeChange),
            MapButtonClicked(fondix::res::IdcStart, &ProbeDialog::OnStart),
            MapCommand(ID_HELP, &ProbeDialog::OnHelpCommand),
        };
        return map;
    }
    // Leaves out the base method, so Enter is recorded and the dialog stays open; OnCancel does
    // call it and the window goes.
    void OnOK() override { Calls.push_back("OnOK"); }
    void OnCancel() override {
        Calls.push_back("OnCancel");
        CDialog::OnCancel();
    }

private:
    void OnSysCommand(unsigned command, long param) {
        Calls.push_back("OnSysCommand " + std::to_string(command));
        const unsigned masked = command & fondix::platform::SC_COMMAND_MASK;
        // Commands from 0x10 to 0x60, such as 0x30, are the tests' own menu items and end here.
        // Others, among them SC_MOVE and SC_CLOSE, go on to the base class for their standard
        // effect.
        if (masked < 0x10 || masked > 0x60) {
            CDialog::OnSysCommand(command, param);
        }
    }
    void OnModeChange() {
        auto* puzzle = GetDlgItemAs<fondix::platform::CComboBox>(fondix::res::IdcPuzzle);
        // The list already has its new selection when this runs, so the recorded index is the new
        // one.
        Calls.push_back("OnModeChange " + std::to_string(puzzle->GetCurSel()));
    }
    void OnStart() {
        Calls.push_back("OnStart");
        if (EndWith != 0) {
            EndDialog(EndWith);
        }
    }
    void OnHelpCommand() { Calls.push_back("OnHelpCommand"); }
};
