#pragma once

#include <QString>
#include <QtGlobal>

// The text of an English text id in the current language (Module1::languageBase added).
// An id that is not in the catalogue gives the empty text.
QString loadText(qint16 id);

// The catalogue entry at exactly this id (no language offset); empty when there is none.
QString catalogueText(qint16 id);

// Texts added beside the original catalogue, by English id.
namespace TextId {
inline constexpr qint16 journalFull = 1040;
inline constexpr qint16 fileTooLarge = 1041;
inline constexpr qint16 saveRefusedPartialLoad = 1042;
inline constexpr qint16 saveFailed = 1043;
inline constexpr qint16 distanceTooWide = 1044;
inline constexpr qint16 paperTooSmall = 1045;
inline constexpr qint16 editDayNotInMonth = 4014;
inline constexpr qint16 editDateTaken = 4015;
// Export of an interval: the CSV header row, the menu items and buttons, the failure message
// (%1 the file, %2 the reason) and the stem of the suggested file names.
inline constexpr qint16 csvDate = 10000;
inline constexpr qint16 csvWeekday = 10001;
inline constexpr qint16 csvWeek = 10002;
inline constexpr qint16 csvDistance = 10003;
inline constexpr qint16 csvUnit = 10004;
inline constexpr qint16 csvRoute = 10005;
inline constexpr qint16 exportPdfMenuItem = 10006;
inline constexpr qint16 exportCsvMenuItem = 10007;
inline constexpr qint16 previewButton = 10008;
inline constexpr qint16 exportButton = 10009;
inline constexpr qint16 exportWriteFailed = 10010;
inline constexpr qint16 exportFileStem = 10011;
} // namespace TextId
