#pragma once

#include "journal/journalday.h"
#include "journal/numberformat.h"

#include <QChar>
#include <QString>

// How the days' fields read where the program shows them, in the data file's own form.

// The date as the file writes it: "2004-03-07", the year in four digits at least.
QString journalDateText(const JournalDay &day);
// The distance as the file writes it with this decimal separator, without the padding of its
// columns ("12,5", ".02001"). A distance that does not fit is given whole, as journalLine does.
// The day list and the day dialog show this text, so that an unchanged distance always passes
// the dialog's six-character check.
QString journalDistanceText(double distance, QChar decimalSeparator = NumberFormat::decimalSeparator());
