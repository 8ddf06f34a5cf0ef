#pragma once

// Numbers of the program's resources and of the controls in its dialog templates.
namespace fondix::res {

// Dialog templates
inline constexpr int DialogAbout = 100;
inline constexpr int DialogMain = 102;

// Icon and cursor
inline constexpr int IconApp = 128;
inline constexpr int CursorHand = 129;

// Controls of the main dialog (102)
inline constexpr int IdcGrid = 1001;
inline constexpr int IdcStart = 1002;
inline constexpr int IdcShowSolutions = 1003;
inline constexpr int IdcInitialize = 1004;
inline constexpr int IdcExit = 1005;
inline constexpr int IdcDisplay = 1009;
inline constexpr int IdcTrialCount = 1010;
inline constexpr int IdcSolutionCount = 1011;
inline constexpr int IdcStopAtEachSolution = 1012;
inline constexpr int IdcPuzzle = 1013;
inline constexpr int IdcBoardFrame = 1014;
// The help button carries the framework's Help command id (57670).

// Controls of the About box (100)
inline constexpr int IdcAboutIcon = 1000;
inline constexpr int IdcHomePageLink = 1001;
inline constexpr int IdcMailLink = 1002;
inline constexpr int IdcProductName = 1003;
inline constexpr int IdcVersion = 1004;
inline constexpr int IdcBuildDate = 1005;
inline constexpr int IdcCopyright = 1006;
inline constexpr int IdcCompany = 2030;

// Strings
inline constexpr int StrMenuAbout = 101;
inline constexpr int StrMenuHelp = 102;
inline constexpr int StrAboutCaption = 103;
inline constexpr int StrPuzzleMilk = 104; // 104 to 108: the five milk boards
inline constexpr int StrPuzzleBlack = 109;
inline constexpr int StrCaptionMilk6x10 = 110; // 110 to 115: board captions of modes 0 to 5
inline constexpr int StrStart = 116;
inline constexpr int StrStop = 117;
inline constexpr int StrRestart = 118;
inline constexpr int StrShowSolutions = 119;
inline constexpr int StrElapsedMinutes = 120;
inline constexpr int StrElapsedTenths = 121;
inline constexpr int StrElapsedMilliseconds = 122;
inline constexpr int StrReport = 123;
inline constexpr int StrDisplayNone = 124; // 124 to 128: the display speeds
inline constexpr int StrPuzzleWhite = 129;
inline constexpr int StrCaptionWhite5x8 = 130;
inline constexpr int StrPuzzleWhite7x7 = 131;
inline constexpr int StrCaptionWhite7x7 = 132;
inline constexpr int StrHelpError = 133;
inline constexpr int StrJapanese = 134;
inline constexpr int StrEnglish = 135;
inline constexpr int StrChinese = 136;
inline constexpr int StrConfirmLanguage = 137;
inline constexpr int StrMenuOnlineHelp = 138;
inline constexpr int StrAskHelpKind = 139;
inline constexpr int StrOnlineHelpAddress = 140;
inline constexpr int StrConfirmOnlineHelp = 141;
inline constexpr int StrMakerHomePage = 142;
inline constexpr int StrLanguageNotSaved = 143;
inline constexpr int StrMenuMove = 144; // 144, 145: standard items of the system menu
inline constexpr int StrMenuClose = 145;
inline constexpr int StrNoDesktopOpener = 146;
inline constexpr int StrDesktopOpenerFailed = 147;
inline constexpr int StrFileNotFound = 148;
inline constexpr int StrNothingToOpenWith = 149; // xdg-open's exit status 3
inline constexpr int StrDesktopOpenerExit = 150; // any other exit status but 0
inline constexpr int StrDesktopOpenerCrashed = 151;

inline constexpr int FirstString = 101;
inline constexpr int LastString = 151;

} // namespace fondix::res
