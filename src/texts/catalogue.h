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
inline constexpr qint16 statisticsMenu = 12000; // "Statistics..."
inline constexpr qint16 statisticsTitle = 12001; // window title
inline constexpr qint16 statisticsMonth = 12002;
inline constexpr qint16 statisticsYear = 12003;
inline constexpr qint16 statisticsDaysDriven = 12004;
inline constexpr qint16 statisticsTotal = 12005;
inline constexpr qint16 statisticsAverage = 12006;
inline constexpr qint16 statisticsLongestDay = 12007;
inline constexpr qint16 statisticsAmount = 12008;
inline constexpr qint16 statisticsAllYears = 12009;
inline constexpr qint16 statisticsCopy = 12010;
inline constexpr qint16 statisticsClose = 12011;
inline constexpr qint16 statisticsWholePeriod = 12012; // the table's last row: the whole interval
inline constexpr qint16 allowancePage = 12013; // settings page title
inline constexpr qint16 allowanceRatePer = 12014; // %1: the unit word
inline constexpr qint16 allowanceCurrency = 12015;
inline constexpr qint16 allowanceEmptyRateHint = 12016;
inline constexpr qint16 allowanceLineCaption = 12017; // the printed line under the total
inline constexpr qint16 statisticsInterval = 12018;
} // namespace TextId
