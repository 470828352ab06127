// The ten-year print of the code before the first speed work, as a whole process: loads the data
// file and writes the printed journal of the interval into a PDF file, as the program's
// --export-pdf does today. Built by tenyears.sh inside a copy of that code, whose interface it
// uses; it is not part of this build.
//
// Usage: tenyears_before <data file> <from> <to> <pdf file>   (dates as yyyy-MM-dd)

#include "journal/journal.h"
#include "journal/journalfile.h"
#include "print/pdfexport.h"
#include "print/reportheader.h"

#include <QDate>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s <data file> <from> <to> <pdf file>\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Journal journal;
    JournalFile file(QString::fromLocal8Bit(argv[1]));
    file.load(journal);
    ReportHeader header;
    header.heading = QStringLiteral("Journal");
    const ExportResult written = writePdfFile(QString::fromLocal8Bit(argv[4]), journal, header,
        QDate::fromString(QString::fromLatin1(argv[2]), Qt::ISODate),
        QDate::fromString(QString::fromLatin1(argv[3]), Qt::ISODate), QStringLiteral("km"), Language::English,
        PdfPaper::A4);
    return written.written() ? 0 : 2;
}
