// Writes a full journal, 20,480 days with routes of 30 to 100 characters, to the data file at
// the path given, through the program's own writer.

#include "journal/journal.h"
#include "journal/journalfile.h"

#include <QCoreApplication>
#include <QDate>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <data file>\n", argv[0]);
        return 2;
    }
    QList<JournalDay> days;
    QDate date(2024, 12, 31);
    for (int i = 0; i < Journal::maximumDays; ++i, date = date.addDays(-1)) {
        const QString route = i % 10 == 0
            ? QStringLiteral("Office - Göteborg, Volvo Torslanda - Kungälv, Ytterby - Stenungsund - Office")
            : QStringLiteral("Office - Customer %1 - Office").arg(i % 1000);
        days.append(
            { qint16(date.year()), qint16(date.month()), qint16(date.day()), 10 + i % 90 + 0.5 * (i % 2), route });
    }
    Journal journal;
    journal.setDays(days);
    const SaveResult result = JournalFile(QString::fromLocal8Bit(argv[1])).save(journal);
    if (!result.saved()) {
        std::fprintf(stderr, "the journal was not written\n");
        return 1;
    }
    return 0;
}
