#include "fondix_dlg.h"

#include "app.h"
#include "button_control.h"
#include "combo_box_control.h"
#include "data_exchange.h"
#include "dlg_about.h"
#include "elapsed_text.h"
#include "format_text.h"
#include "framework_ids.h"
#include "group_box.h"
#include "help_commands.h"
#include "language_startup.h"
#include "maker.h"
#include "menu.h"
#include "message_box.h"
#include "resource_ids.h"
#include "resource_source.h"
#include "timing.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPalette>
#include <QWidget>

#include <cstdlib>
#include <cstring>

namespace fondix {

namespace {

using platform::CRect;
using platform::ID_HELP;

// The size of the system's large icon (SM_CXICON, SM_CYICON).
constexpr int SystemIconSize = 32;

// Up to this many solutions, the replay after a run stops at each one.
constexpr int FewSolutions = 2;

// The window layer loads the texts of the system menu's standard items from the string table.
static_assert(platform::IDS_SCMOVE == res::StrMenuMove &&
              platform::IDS_SCCLOSE == res::StrMenuClose);

} // namespace

// --- Construction ---------------------------------------------------------------------------

CFondixDlg::CFondixDlg(std::size_t solutionStoreBytes) : CFondixDlg(OwnState, solutionStoreBytes) {}

CFondixDlg::CFondixDlg(ShellState& shell, std::size_t solutionStoreBytes)
    : CDialog(res::DialogMain), CFondixEngine(solutionStoreBytes), Renderer(Grid), State(shell) {
    // The engine base has allocated the PlacementTable and the SolutionStore; they go with it.
    AppIcon = platform::CResourceSource::Current().LoadIcon(res::IconApp);
    PuzzleMode = 0;
    DisplayMode = DisplaySolutionsOnly;
    StopAtEachSolution = 0;
}

CFondixDlg::~CFondixDlg() {
    // The window goes before the engine and the grid it shows.
    DestroyWindow();
}

// --- initialisation, data exchange, message map -----------------------------------------------

bool CFondixDlg::OnInitDialog() {
    // The framework's own initialisation.
    CDialog::OnInitDialog();

    // The language, help and About items of the system menu.
    ExtendSystemMenu();

    // The icons.
    SetIcon(AppIcon, true);
    SetIcon(AppIcon, false);

    // The combo boxes, through one text buffer: a missing string repeats the one before.
    const platform::CResourceSource& source = platform::CResourceSource::Current();
    QString text;
    auto* puzzle = GetDlgItemAs<platform::CComboBox>(res::IdcPuzzle);
    for (const PuzzleModeInfo& mode : PuzzleModeTable) {
        source.LoadString(mode.comboTextId, text);
        if (puzzle != nullptr) {
            puzzle->AddString(text);
        }
    }
    auto* display = GetDlgItemAs<platform::CComboBox>(res::IdcDisplay);
    for (int mode = 0; mode < DisplayModeCount; ++mode) {
        source.LoadString(res::StrDisplayNone + mode, text);
        if (display != nullptr) {
            display->AddString(text);
        }
    }

    // The captions of the two run buttons; a missing string leaves its caption empty.
    source.LoadString(res::StrStart, StartCaption);
    source.LoadString(res::StrStop, StopCaption);
    source.LoadString(res::StrRestart, RestartCaption);
    source.LoadString(res::StrShowSolutions, ShowSolutionsCaption);

    // The grid takes over control 1001; the renderer writes the two counters.
    Grid.SubclassDlgItem(res::IdcGrid, this);
    Renderer.AttachCounters(GetDlgItem(res::IdcTrialCount), GetDlgItem(res::IdcSolutionCount));

    // The orientations of the three piece sets.
    BuildAllOrientations();

    // The settings into the controls.
    UpdateData(false);

    // The 6 x 10 puzzle, reset and drawn.
    SetUpAndShowPuzzle();

    // The first tab stop (combo box 1013) takes the focus.
    return true;
}

void CFondixDlg::DoDataExchange(platform::CDataExchange* dx) {
    platform::DDX_CBIndex(dx, res::IdcPuzzle, PuzzleMode);
    platform::DDX_CBIndex(dx, res::IdcDisplay, DisplayMode);
    platform::DDX_Check(dx, res::IdcStopAtEachSolution, StopAtEachSolution);
}

const platform::MessageMap& CFondixDlg::GetMessageMap() const {
    using platform::MapButtonClicked;
    using platform::MapComboSelChange;
    // WM_PAINT and WM_QUERYDRAGICON are the virtual OnPaint and OnQueryDragIcon here. The Help
    // command's entry also makes the platform show the Help button.
    static const platform::MessageMap map{
        platform::MapSysCommand(&CFondixDlg::OnSysCommand),
        MapComboSelChange(res::IdcPuzzle, &CFondixDlg::OnModeChange),
        MapComboSelChange(res::IdcDisplay, &CFondixDlg::OnDisplayChange),
        MapButtonClicked(res::IdcStopAtEachSolution, &CFondixDlg::OnStopAtEachClick),
        MapButtonClicked(res::IdcInitialize, &CFondixDlg::OnInitialize),
        MapButtonClicked(res::IdcStart, &CFondixDlg::OnStart),
        MapButtonClicked(res::IdcShowSolutions, &CFondixDlg::OnShowSolutions),
        MapButtonClicked(res::IdcExit, &CFondixDlg::OnExit),
        platform::MapCommand(ID_HELP, &CFondixDlg::OnHelpCommand),
    };
    return map;
}

// --- the board in its frame and the reset ------------------------------------------------------

CRect CFondixDlg::FitGridRect(const CRect& area, int cols, int rows) {
    const int w = area.Width();
    const int h = area.Height();
    const double byWidth = static_cast<double>(w) / cols;
    const double byHeight = static_cast<double>(h) / rows;
    const double cell = byHeight > byWidth ? byWidth : byHeight;
    const int gw = static_cast<int>(cols * cell + 0.5);
    const int gh = static_cast<int>(rows * cell + 0.5);
    const int x = area.left + (w - gw) / 2;
    const int y = area.top + (h - gh) / 2;
    return {x, y, x + gw, y + gh};
}

CRect CFondixDlg::GridArea() const {
    const platform::CWnd* frame = GetDlgItem(res::IdcBoardFrame);
    if (frame == nullptr || frame->Widget() == nullptr) {
        return {};
    }
    // The frame as the group box draws it: its top line runs through the caption.
    CRect box = frame->GetWindowRect();
    ScreenToClient(box);
    const CRect drawn = platform::GroupBoxFrameRect(frame->Widget());
    return {box.left + drawn.left + FrameMargin, box.top + drawn.top + FrameMargin,
            box.left + drawn.right - FrameMargin, box.top + drawn.bottom - FrameMargin};
}

void CFondixDlg::FitGridToFrame(const QString& caption) {
    SetDlgItemText(res::IdcBoardFrame, caption);
    const CRect area = GridArea();
    if (area.IsEmpty()) {
        return;
    }
    Grid.SetGridSize(Cols, Rows);
    const CRect grid = FitGridRect(area, Cols, Rows);
    Grid.SetWindowPos(nullptr, grid.left, grid.top, grid.Width(), grid.Height(),
                      platform::SWP_NOZORDER);
}

void CFondixDlg::ResetControls() {
    if (DisplayMode == DisplayNone) {
        StopAtEachSolution = 0;
        UpdateData(false);
    }
    EnableControl(res::IdcStopAtEachSolution, true);
    SetDlgItemText(res::IdcStart, StartCaption);
    EnableControl(res::IdcStart, true);
    EnableControl(res::IdcShowSolutions, false);
    ShowTrialCount();
    ShowSolutionCount();
}

void CFondixDlg::SetUpAndShowPuzzle() {
    // The steps of the engine's PrepareRun, taken one by one: the mode and the display come from
    // the controls, the orientations were built once at initialisation, the grid is fitted to
    // the new board before the reset, and the piece order is dealt from the clock.
    const int caption = SetupPuzzle();
    FitGridToFrame(platform::LoadResourceString(caption));
    ResetRun();
    ResetControls();
    RenderBoard(true);
}

// --- settings, buttons and closing -------------------------------------------------------------

void CFondixDlg::OnModeChange() {
    UpdateData(true);
    SetUpAndShowPuzzle();
}

void CFondixDlg::OnDisplayChange() {
    UpdateData(true);
    if (DisplayMode == DisplayNone && StopAtEachSolution != 0) {
        StopAtEachSolution = 0;
        UpdateData(false);
    }
}

void CFondixDlg::OnStopAtEachClick() {
    UpdateData(true);
    if (DisplayMode == DisplayNone && StopAtEachSolution != 0) {
        DisplayMode = DisplaySolutionsOnly;
        UpdateData(false);
    }
}

void CFondixDlg::OnInitialize() {
    ResetRun();
    ResetControls();
    RenderBoard(true);
}

void CFondixDlg::OnExit() {
    OnCancel();
}

void CFondixDlg::OnCancel() {
    if (Busy != 0) {
        return; // a run or a replay is active: closing is refused silently
    }
    CDialog::OnCancel();
}

void CFondixDlg::OnOK() {
    // Enter never closes the dialog.
}

bool CFondixDlg::OnPaint(const QRect& paintRect) {
    QWidget* window = Widget();
    if (window == nullptr || !window->isMinimized()) {
        return CDialog::OnPaint(paintRect);
    }
    // Where the window system lets a minimised window paint, it shows the icon, centred.
    QPainter painter(window);
    painter.fillRect(window->rect(), window->palette().color(QPalette::Window));
    const int x = (window->width() - SystemIconSize + 1) / 2;
    const int y = (window->height() - SystemIconSize + 1) / 2;
    AppIcon.paint(&painter, QRect(x, y, SystemIconSize, SystemIconSize));
    return true;
}

// --- run control -------------------------------------------------------------------------------

void CFondixDlg::EnableControl(int id, bool enable) {
    if (platform::CWnd* control = GetDlgItem(id)) {
        control->EnableWindow(enable);
    }
}

void CFondixDlg::EnableRunControls(bool enable) {
    for (int id : {res::IdcPuzzle, res::IdcInitialize, res::IdcDisplay, res::IdcStopAtEachSolution,
                   res::IdcExit, ID_HELP}) {
        EnableControl(id, enable);
    }
}

bool CFondixDlg::BeginRunCommand() {
    // A second press while a run or replay is going asks it to stop.
    if (Busy != 0) {
        StopRequest = 1;
        return false;
    }
    // Busy from here on, with no stop request left over.
    Busy = 1;
    StopRequest = 0;
    EnableRunControls(false);
    return true;
}

void CFondixDlg::EndRunCommand() {
    EnableRunControls(true);
    Busy = 0;
}

void CFondixDlg::OnStart() {
    if (!BeginRunCommand()) {
        return;
    }
    // Start stays usable, as the stop button.
    SetDlgItemText(res::IdcStart, StopCaption);
    // The clock of the run starts with its first Start only.
    if (RunState == RunNotStarted) {
        RunState = RunStarted;
        StartClock = platform::Clock();
    }
    // Without a display the search never looks at the queue: nothing could stop it.
    if (DisplayMode == DisplayNone) {
        EnableControl(res::IdcStart, false);
    }
    // The search runs until it is exhausted, which is reported, or stopped.
    if (RunSearch()) {
        FinishRun();
    }
    // A stopped run can go on; a completed one can only be replayed.
    if (RunState == RunStarted) {
        SetDlgItemText(res::IdcStart, RestartCaption);
        EnableControl(res::IdcStart, true);
    } else {
        SetDlgItemText(res::IdcStart, StartCaption);
        EnableControl(res::IdcStart, false);
        EnableControl(res::IdcShowSolutions, SolutionCount > 0);
    }
    EndRunCommand();
}

void CFondixDlg::OnShowSolutions() {
    if (!BeginRunCommand()) {
        return;
    }
    if (StopAtEachSolution == 0) {
        SetDlgItemText(res::IdcShowSolutions, StopCaption);
    }

    ReplaySolutions(false);

    if (StopAtEachSolution == 0) {
        SetDlgItemText(res::IdcShowSolutions, ShowSolutionsCaption);
    }
    EndRunCommand();
}

void CFondixDlg::FinishRun() {
    // The time since the first Start, pauses included.
    const QString elapsed = ElapsedText(platform::Clock() - StartClock);
    // The final board and counters; a replay starts at the first solution.
    ReplayCursor = 0;
    RenderBoard(true);
    ShowSolutionCount();
    // The report; the program waits here until it is closed.
    const QString report = platform::FormatText(
        platform::LoadResourceString(res::StrReport),
        {static_cast<int>(SolutionCount), static_cast<int>(TrialCount), elapsed});
    platform::AppMessageBox(report, platform::MB_OK);
    // The run is complete; with few solutions a replay stops at each one.
    RunState = RunCompleted;
    if (SolutionCount <= FewSolutions) {
        StopAtEachSolution = 1;
    }
    UpdateData(false);
    // The first solution, when the store holds one.
    if (SolutionCount > 0) {
        ReplaySolutions(true);
    }
}

void CFondixDlg::ReplaySolutions(bool once) {
    for (;;) {
        PumpMessages();
        if (StopRequest != 0) {
            return;
        }
        // A store that filled up replays the solutions it holds, no more.
        const int stored = StoredSolutionCount();
        if (stored <= 0) {
            return;
        }
        if (ReplayCursor < 0 || ReplayCursor >= stored) {
            ReplayCursor = 0;
        }
        std::memcpy(Board, SolutionSnapshot(ReplayCursor), static_cast<std::size_t>(BoardSize));
        RenderBoard(true);
        ShowSolutionCount();
        ++ReplayCursor;
        if (ReplayCursor >= stored) {
            ReplayCursor = 0;
        }
        if (StopAtEachSolution != 0 || once) {
            return;
        }
    }
}

// --- the application shell: system menu, language switch, help ----------------------------------

namespace {

bool SameCode(const QString& languageCode, const char* code) {
    return languageCode.compare(QLatin1String(code), Qt::CaseInsensitive) == 0;
}

} // namespace

void CFondixDlg::ExtendSystemMenu() {
    platform::CMenu* menu = GetSystemMenu();
    if (menu == nullptr) {
        return;
    }
    using platform::MF_GRAYED;
    using platform::MF_SEPARATOR;
    using platform::MF_STRING;
    const auto text = [](int id) { return platform::LoadResourceString(id); };

    menu->AppendMenu(MF_SEPARATOR);
    menu->AppendMenu(MF_STRING, SysCmdJapanese, text(res::StrJapanese));
    menu->AppendMenu(MF_STRING, SysCmdEnglish, text(res::StrEnglish));
    menu->AppendMenu(MF_STRING, SysCmdChinese, text(res::StrChinese));

    unsigned inForce = SysCmdJapanese;
    if (SameCode(State.LanguageCode, "ENU")) {
        inForce = SysCmdEnglish;
    } else if (SameCode(State.LanguageCode, "CHS")) {
        inForce = SysCmdChinese;
    }
    menu->CheckMenuItem(inForce, platform::MF_CHECKED);
    if (!State.EnuPackFound) {
        menu->EnableMenuItem(SysCmdEnglish, MF_GRAYED);
    }
    if (!State.ChsPackFound) {
        menu->EnableMenuItem(SysCmdChinese, MF_GRAYED);
    }

    menu->AppendMenu(MF_SEPARATOR);
    menu->AppendMenu(MF_STRING, SysCmdHelp, text(res::StrMenuHelp));
    if (!State.HelpFileFound) {
        menu->EnableMenuItem(SysCmdHelp, MF_GRAYED);
    }
    menu->AppendMenu(MF_STRING, SysCmdOnlineHelp, text(res::StrMenuOnlineHelp));

    menu->AppendMenu(MF_SEPARATOR);
    menu->AppendMenu(MF_STRING, SysCmdAbout, text(res::StrMenuAbout));
}

void CFondixDlg::OnSysCommand(unsigned command, long param) {
    const unsigned masked = command & platform::SC_COMMAND_MASK;
    switch (masked) {
    case SysCmdAbout:
        RunAboutBox();
        return;
    case SysCmdHelp:
        help::ShowLocalHelp(ExecutablePath());
        return;
    case SysCmdJapanese:
    case SysCmdEnglish:
    case SysCmdChinese:
        SwitchLanguage(masked);
        return;
    case SysCmdOnlineHelp:
        help::AskForOnlineHelp();
        return;
    default:
        // Move, size, minimise, close and the rest keep the framework's handling.
        CDialog::OnSysCommand(command, param);
        return;
    }
}

void CFondixDlg::RunAboutBox() {
    about::CDlgAbout box;
    box.HomePageText = platform::LoadResourceString(res::StrMakerHomePage);
    box.MailText = QString::fromLatin1(about::MakerMailAddress);
    box.DoModal();
}

void CFondixDlg::SwitchLanguage(unsigned command) {
    // The target's code and name.
    const char* code = "";
    int nameId = res::StrJapanese;
    if (command == SysCmdEnglish) {
        code = "ENU";
        nameId = res::StrEnglish;
    } else if (command == SysCmdChinese) {
        code = "CHS";
        nameId = res::StrChinese;
    }
    // The language in force: nothing to ask.
    const bool inForce =
        *code == '\0' ? State.LanguageCode.isEmpty() : SameCode(State.LanguageCode, code);
    if (inForce) {
        return;
    }
    // Ask before switching.
    const QString question =
        platform::FormatText(platform::LoadResourceString(res::StrConfirmLanguage),
                             {platform::LoadResourceString(nameId)});
    if (platform::AppMessageBox(question, platform::MB_ICONINFORMATION | platform::MB_OKCANCEL) !=
        platform::IDOK) {
        return;
    }
    // The choice is stored now, while the dialog can still say, in the language in force, that
    // it could not be; then nothing changes and nothing restarts.
    if (!StoreLanguageChoice(QString::fromLatin1(code), platform::LoadResourceString(nameId))) {
        return;
    }
    // The application restarts in the new language once the dialog has closed. A running
    // search or replay returns at its next poll point; the dialog ends even though its own
    // cancel handling would refuse while it is busy.
    State.LanguageCode = QString::fromLatin1(code);
    State.RestartRequested = true;
    if (Busy != 0) {
        StopRequest = 1;
    }
    CDialog::EndDialog(platform::IDCANCEL);
}

bool CFondixDlg::StoreLanguageChoice(const QString& code, const QString& languageName) {
    platform::CWinApp* app = platform::CWinApp::Instance();
    if (app == nullptr || language::StoreLanguage(*app, code)) {
        return true; // stored, or no application to keep it (a dialog of its own)
    }
    const QString report = platform::FormatText(
        platform::LoadResourceString(res::StrLanguageNotSaved), {languageName, app->ProfilePath()});
    platform::AppMessageBox(report, platform::MB_ICONERROR | platform::MB_OK);
    return false;
}

void CFondixDlg::OnHelpCommand() {
    help::AskForHelp(State.HelpFileFound, ExecutablePath());
}

QString CFondixDlg::ExecutablePath() const {
    return State.ExecutablePath.isEmpty() ? QCoreApplication::applicationFilePath()
                                          : State.ExecutablePath;
}

void CFondixDlg::ShowSolutionCount() {
    if (RunState == RunCompleted && SolutionStoreOverflowed()) {
        // Only the stored solutions can be shown: number the one on the board among them.
        SetDlgItemText(res::IdcSolutionCount,
                       QStringLiteral("%1 / %2").arg(ReplayCursor + 1).arg(StoredSolutionCount()));
        return;
    }
    Renderer.ShowSolutionCount(*this);
}

} // namespace fondix
