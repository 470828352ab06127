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
} // namespace TextId
