#pragma once

#include <QtGlobal>

// The catalogue's ids of every text the program shows, by their English entry; the Swedish
// entry of each lies 100 higher. The numbers are the catalogue's own and never change.
enum class TextId : qint16 {
    // Main window: menus, column headings, buttons and messages.
    FileMenu = 1000,
    EditMenu = 1001,
    HelpMenu = 1002,
    Revert = 1003,
    Save = 1004,
    Print = 1005,
    Exit = 1006,
    Settings = 1007,
    EmployeeInformation = 1008,
    OnTheWebMenu = 1009,
    About = 1011,
    DateHeading = 1012,
    Kilometres = 1014,
    Miles = 1015,
    RouteHeading = 1016,
    Delete = 1019,
    EditButton = 1020,
    AddButton = 1021,
    ChooseDayToDelete = 1022,
    ConfirmDelete = 1023,
    ChooseDayToEdit = 1024,
    Total = 1026,
    SaveChanges = 1027,
    ConfirmRevert = 1028,
    OtherPrograms = 1033,
    BrowserFailed = 1034,

    // The journal and its data file.
    JournalFull = 1040,
    FileTooLarge = 1041,
    SaveRefusedPartialLoad = 1042,
    SaveFailed = 1043,
    DistanceTooWide = 1044,

    // Printing.
    PaperTooSmall = 1045,

    // About box.
    AboutCaption = 2000,

    // Day dialog, adding a day.
    AddCaption = 3000,
    AddYear = 3001,
    AddMonth = 3002,
    AddDay = 3003,
    AddDistance = 3004,
    AddRoute = 3005,
    AddCancel = 3006,
    AddNoDay = 3007,
    AddNotANumber = 3008,
    AddNegativeStart = 3009,
    AddNegativeEnd = 3010,
    AddTooLongStart = 3011,
    AddTooLongMiddle = 3012,
    AddTooLongCount = 3013,

    // Day dialog, editing a day.
    EditCaption = 4000,
    EditYear = 4001,
    EditMonth = 4002,
    EditDay = 4003,
    EditDistance = 4004,
    EditRoute = 4005,
    EditCancel = 4006,
    EditNoDay = 4007,
    EditNotANumber = 4008,
    EditNegativeStart = 4009,
    EditNegativeEnd = 4010,
    EditTooLongStart = 4011,
    EditTooLongMiddle = 4012,
    EditTooLongCount = 4013,
    EditDayNotInMonth = 4014,
    EditDateTaken = 4015,

    // Print interval dialog.
    IntervalCaption = 5000,
    IntervalFrom = 5001,
    IntervalYear = 5002,
    IntervalMonth = 5003,
    IntervalDay = 5004,
    IntervalUpTo = 5005,
    IntervalHeading = 5006,
    IntervalPrint = 5007,
    IntervalCancel = 5008,
    IntervalRefused = 5009,
    IntervalFromAfterTo = 5010,
    IntervalJoin = 5011,

    // The printed journal.
    ReportReferTo = 5012,
    ReportName = 5013,
    ReportNumber = 5014,
    ReportTitle = 5015,
    ReportDate = 5016,
    ReportSignature = 5017,
    ReportSum = 5018,
    ReportPage = 5019,

    // Settings dialog.
    SettingsCaption = 7000,
    SettingsUnitTab = 7001,
    SettingsUnitPrompt = 7002,
    SettingsUnitNote = 7003,
    SettingsUnitCancel = 7004,
    SettingsLanguageTab = 7005,
    SettingsLanguagePrompt = 7006,
    SettingsEnglish = 7007,
    SettingsSwedish = 7008,
    SettingsCancel = 7009,

    // Employee information dialog.
    EmployeeCaption = 8000,
    EmployeeCompany = 8001,
    EmployeeFirstName = 8002,
    EmployeeSurname = 8003,
    EmployeeUseNumber = 8004,
    EmployeeCancel = 8005,

    // Lines of the data file that are not days: one message for all of them (%1 how many), and
    // for a file that is not a journal at all (%1 the file, %2 the lines, %3 the days read; or
    // %1 the file, %2 the days read).
    DamagedLines = 9000,
    DamagedLinesDetails = 9001,
    NotAJournal = 9002,
    NotAJournalBinary = 9003,

    // Unsaved changes kept when the program ended before they were saved: the offer at the next
    // start (%1 when they were kept), the confirmation of discarding them, a kept file that cannot
    // be read (%1 the file, %2 the reason) and the damaged lines left out (%1 how many).
    RecoveryOffer = 9050,
    RecoveryConfirmDiscard = 9051,
    RecoveryUnreadable = 9052,
    RecoveryDamagedLines = 9053,

    // Export of an interval: the CSV header row, the menu items and buttons, the failure message
    // (%1 the file, %2 the reason) and the stem of the suggested file names.
    CsvDate = 10000,
    CsvWeekday = 10001,
    CsvWeek = 10002,
    CsvDistance = 10003,
    CsvUnit = 10004,
    CsvRoute = 10005,
    ExportPdfMenuItem = 10006,
    ExportCsvMenuItem = 10007,
    PreviewButton = 10008,
    ExportButton = 10009,
    ExportWriteFailed = 10010,
    ExportFileStem = 10011,

    // Backups: the restore dialog, its menu item and messages; the questions and reports of a
    // save that keeps the file it replaces. %1, %2, %3 as the messages name them.
    RestoreMenuItem = 11000,
    RestoreCaption = 11001,
    RestorePrompt = 11002,
    RestoreSavedColumn = 11003,
    RestoreDaysColumn = 11004,
    RestoreNewestColumn = 11005,
    RestoreNoteColumn = 11006,
    RestoreDamagedNote = 11007,
    RestoreOutsideNote = 11008,
    RestoreUnreadableNote = 11009,
    RestoreButton = 11010,
    RestoreCancel = 11011,
    NoBackups = 11012,
    RestoreReplacesChanges = 11013,
    BackupFailed = 11014,
    DamagedCopyFailed = 11015,
    OutsideCopyFailed = 11016,
    SaveWithoutBackupButton = 11017,
    SaveAnywayButton = 11018,
    OutsideChanged = 11019,
    OverwriteButton = 11020,
    LoadOtherButton = 11021,
    ConfirmDropChanges = 11022,
    DamagedKept = 11023,
    OutsideKept = 11024,
    DamagedKeptAtSave = 11025,
    NotWritable = 11026,
    UseDataFolderButton = 11027,
    MoveFailed = 11028,
    SaveNotWritable = 11029,
    SaveCopyFailed = 11030,
    SaveOutsideChange = 11031,

    // Undo and redo of day changes: the menu items without and with a change to name (%1 its
    // date), and the route box's limits (%1 a number of characters).
    UndoMenuItem = 11050,
    RedoMenuItem = 11051,
    UndoAdd = 11052,
    UndoEdit = 11053,
    UndoDelete = 11054,
    RedoAdd = 11055,
    RedoEdit = 11056,
    RedoDelete = 11057,
    RoutePasteCut = 11058,
    RouteTooLongToEdit = 11059,

    // Statistics window and the mileage allowance.
    StatisticsMenu = 12000,
    StatisticsTitle = 12001,
    StatisticsMonth = 12002,
    StatisticsYear = 12003,
    StatisticsDaysDriven = 12004,
    StatisticsTotal = 12005,
    StatisticsAverage = 12006,
    StatisticsLongestDay = 12007,
    StatisticsAmount = 12008,
    StatisticsAllYears = 12009,
    StatisticsCopy = 12010,
    StatisticsClose = 12011,
    StatisticsWholePeriod = 12012,
    AllowancePage = 12013,
    AllowanceRatePer = 12014,
    AllowanceCurrency = 12015,
    AllowanceEmptyRateHint = 12016,
    AllowanceLineCaption = 12017,
    StatisticsInterval = 12018,

    // Names that assistive technology reads for controls without a caption of their own.
    YearsAndMonthsName = 13000,
    DaysName = 13001,
    DaysDescription = 13002,
    DefaultHeadingName = 13003,
    OwnHeadingName = 13004,
    SocialSecurityNumberName = 13005,

    // The printed journal with one row per trip.
    PrintTripRows = 14400,
    PrintTimeHeading = 14401,
    PrintStartReadingHeading = 14402,
    PrintEndReadingHeading = 14403,
    PrintKindHeading = 14404,
    PrintPlacesHeading = 14405,
    PrintPurposeHeading = 14406,
    PrintBusiness = 14407,
    PrintPrivate = 14408,
    PrintCommute = 14409,
    PrintWithoutTrips = 14410,
    PrintOdometerStart = 14411,
    PrintOdometerEnd = 14412,
};
