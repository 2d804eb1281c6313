#pragma once

// The program's resource ids by name.

// Command ids: every menu item, toolbar button, accelerator and readout-bar
// button arrives at the main frame as one of these numbers.
namespace Cmd {
enum : int {
    // Readout bar
    TakeValue = 1003,
    ZeroX = 1007,
    ZeroY = 1008,
    ZeroZ = 1009,
    ZeroW = 1012,
    ZeroAll = 1033,
    DeleteLast = 1010,

    // Point list navigation
    LineDown = 32778,
    LineUp = 32779,
    PageUp = 32780,
    PageDown = 32781,

    // Choosing points in the list: Shift with the list keys, and copying the
    // chosen rows. Ours: ids apart from the others.
    SelectLineDown = 33400,
    SelectLineUp = 33401,
    SelectPageDown = 33402,
    SelectPageUp = 33403,
    SelectFirst = 33404,
    SelectLast = 33405,
    CopySelection = 33406,

    // File menu
    FileNew = 32793,
    FileOpen = 32794,
    FileSave = 32795,
    FileSaveAs = 32796,
    RecentFile = 57616,
    About = 57664,
    Quit = 57665,

    // Display menu
    ViewToolbar = 59392,
    ViewStatusBar = 59393,
    ViewPlot = 33001, // the plot and the large readout are ours: ids apart from the others
    ViewLargeReadout = 33002,
    ViewFeatures = 33003,
    // Puts the keyboard into the features table; a key, no menu item.
    FocusFeatures = 33004,

    // Measure menu: ids of our own, like the plot's
    MeasurePoint = 33201,
    MeasureLine = 33202,
    MeasureCircle = 33203,
    MeasureFinish = 33204,
    MeasureDistance = 33205,
    MeasureAngle = 33206,
    MeasureIntersection = 33207,
    MeasureMidpoint = 33208,
    MeasureBoltCircle = 33209,
    MeasureAlign = 33210,
    MeasureClearDatum = 33211,
    FitLeastSquares = 33212,
    FitMinimumZone = 33213,
    FitMaximumInscribed = 33214,
    FitMinimumCircumscribed = 33215,
    MeasureDeleteFeature = 33216,
    PlanSave = 33217,
    PlanOpen = 33218,

    // Settings menu
    LanguageEnglish = 32776,
    LanguageGerman = 32777,
    Port1 = 32799,
    Port2 = 32800,
    Port3 = 32801,
    Port4 = 32802,
    Port5 = 32821,
    Port6 = 32822,
    Port7 = 32823,
    Port8 = 32824,
    Baud1200 = 32803,
    Baud2400 = 32804,
    Baud4800 = 32805,
    Baud9600 = 32806,
    Baud19200 = 32807,
    Baud38400 = 32808,
    Baud57600 = 32825,
    Baud115200 = 32826,
    FormatDecimalPoint = 32812,
    FormatExcelCsv = 32815,
    FormatDecimalComma = 32820,
    Axes1 = 32816,
    Axes2 = 32817,
    Axes3 = 32818,
    Axes4 = 32819,

    // The serial ports present on the machine, listed in the COM port popup
    // below COM1 to COM8: ids of our own, apart from the others.
    PresentPortFirst = 33100,
    PresentPortLast = 33163,
};
} // namespace Cmd

// Control ids of the readout bar.
namespace ReadoutId {
enum : int {
    TakeGroup = 1002,
    TakeButton = 1003,
    Counter = 1004,
    DeleteCaption = 1005,
    ZeroXButton = 1007,
    ZeroYButton = 1008,
    ZeroZButton = 1009,
    DeleteButton = 1010,
    ZeroWButton = 1012,
    ZeroAllButton = 1033,
    DeleteGroup = 1031,
    ValueX = 1001,
    ValueY = 1006,
    ValueZ = 1011,
    ValueW = 1013,
    LabelX = 1047,
    LabelY = 1039,
    LabelZ = 1032,
    LabelW = 1034,
};
} // namespace ReadoutId
