#include "print/pdfexport.h"

#include "core/appinfo.h"
#include "print/journalreport.h"
#include "print/paintersurface.h"
#include "texts/catalogue.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>

#include <optional>

namespace {

// The margins a PDF QPrinter has, so that the file and a print to PDF look alike.
constexpr double marginPoints = 10;

// A PDF text string: UTF-16BE with a byte order mark, in hex, so that every character survives.
QByteArray pdfText(const QString &text)
{
    QByteArray out("<FEFF");
    for (const QChar unit : text)
        out += QByteArray::number(unit.unicode(), 16).rightJustified(4, '0').toUpper();
    out += '>';
    return out;
}

std::optional<qint64> number(const QRegularExpressionMatch &match, int group)
{
    bool ok = false;
    const qint64 value = match.captured(group).toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// QPdfWriter sets only a title and a creator. The full information dictionary is added as an
// incremental update: a new dictionary, a cross-reference section for it alone and a trailer
// that points back to the previous one, so that nothing QPdfWriter wrote has to move. A file that
// does not end the way QPdfWriter's files do is returned as it is.
QByteArray withDocumentInfo(const QByteArray &pdf, const PdfDocumentInfo &info)
{
    const qsizetype startXref = pdf.lastIndexOf("startxref");
    const qsizetype trailerAt = startXref < 0 ? -1 : pdf.lastIndexOf("trailer", startXref);
    if (trailerAt < 0)
        return pdf;
    const QString tail = QString::fromLatin1(pdf.sliced(trailerAt));

    static const QRegularExpression sizeEntry(QStringLiteral("/Size\\s+(\\d+)"));
    static const QRegularExpression rootEntry(QStringLiteral("/Root\\s+(\\d+\\s+\\d+\\s+R)"));
    static const QRegularExpression infoEntry(QStringLiteral("/Info\\s+(\\d+)\\s+(\\d+)\\s+R"));
    static const QRegularExpression idEntry(QStringLiteral("/ID\\s*\\[[^\\]]*\\]"));
    static const QRegularExpression previousXref(QStringLiteral("startxref\\s+(\\d+)"));
    static const QRegularExpression creationDate(QStringLiteral("/CreationDate\\s*(\\(D:[0-9+\\-Z']*\\))"));

    const QRegularExpressionMatch size = sizeEntry.match(tail);
    const QRegularExpressionMatch root = rootEntry.match(tail);
    const QRegularExpressionMatch previous = previousXref.match(tail);
    if (!size.hasMatch() || !root.hasMatch() || !previous.hasMatch())
        return pdf;
    qint64 objects = number(size, 1).value_or(0);
    // The old dictionary is replaced under its own number; without one a new object is added.
    qint64 infoObject = objects;
    qint64 infoGeneration = 0;
    if (const QRegularExpressionMatch oldInfo = infoEntry.match(tail); oldInfo.hasMatch()) {
        infoObject = number(oldInfo, 1).value_or(objects);
        infoGeneration = number(oldInfo, 2).value_or(0);
    }
    if (infoObject >= objects)
        objects = infoObject + 1;

    // Keep the moment QPdfWriter recorded in the old dictionary.
    QRegularExpressionMatch created;
    const QByteArray oldHead
        = '\n' + QByteArray::number(infoObject) + ' ' + QByteArray::number(infoGeneration) + " obj";
    if (const qsizetype oldAt = pdf.indexOf(oldHead); oldAt >= 0) {
        const qsizetype oldEnd = pdf.indexOf("endobj", oldAt);
        if (oldEnd > oldAt)
            created = creationDate.match(QString::fromLatin1(pdf.sliced(oldAt, oldEnd - oldAt)));
    }

    QByteArray update;
    if (!pdf.endsWith('\n'))
        update += '\n';
    const qint64 infoOffset = pdf.size() + update.size();
    update += QByteArray::number(infoObject) + ' ' + QByteArray::number(infoGeneration) + " obj\n<<\n";
    update += "/Title " + pdfText(info.title) + '\n';
    if (!info.author.isEmpty())
        update += "/Author " + pdfText(info.author) + '\n';
    update += "/Subject " + pdfText(info.subject) + '\n';
    update += "/Creator " + pdfText(info.creator) + '\n';
    update += "/Producer " + pdfText(QStringLiteral("Qt ") + QLatin1StringView(qVersion())) + '\n';
    if (created.hasMatch())
        update += "/CreationDate " + created.captured(1).toLatin1() + '\n';
    update += ">>\nendobj\n";

    const qint64 xrefOffset = pdf.size() + update.size();
    update += "xref\n" + QByteArray::number(infoObject) + " 1\n";
    update += QByteArray::number(infoOffset).rightJustified(10, '0') + ' '
        + QByteArray::number(infoGeneration).rightJustified(5, '0') + " n \n";
    update += "trailer\n<<\n/Size " + QByteArray::number(objects) + '\n';
    update += "/Root " + root.captured(1).toLatin1() + '\n';
    update += "/Info " + QByteArray::number(infoObject) + ' ' + QByteArray::number(infoGeneration) + " R\n";
    update += "/Prev " + previous.captured(1).toLatin1() + '\n';
    if (const QRegularExpressionMatch id = idEntry.match(tail); id.hasMatch())
        update += id.captured(0).toLatin1() + '\n';
    update += ">>\nstartxref\n" + QByteArray::number(xrefOffset) + "\n%%EOF\n";
    return pdf + update;
}

} // namespace

PdfPaper pdfPaperFor(const QLocale &locale)
{
    return locale.measurementSystem() == QLocale::ImperialUSSystem ? PdfPaper::Letter : PdfPaper::A4;
}

PdfDocumentInfo pdfDocumentInfo(
    const ReportHeader &header, const QDate &fromDate, const QDate &toDate, Language language)
{
    PdfDocumentInfo info;
    info.title = catalogueText(TextId::ReportTitle, language);
    info.author = QString(header.firstName.trimmed() + u' ' + header.surname.trimmed()).trimmed();
    info.subject = fromDate.toString(Qt::ISODate) + QStringLiteral(" \u2013 ") + toDate.toString(Qt::ISODate);
    info.creator = AppInfo::title() + u' ' + QString::number(AppInfo::versionMajor()) + u'.'
        + QString::number(AppInfo::versionMinor()) + u'.' + QString::number(AppInfo::versionRevision());
    return info;
}

ExportResult writePdfFile(const QString &path, const Journal &journal, const ReportHeader &header,
    const QDate &fromDate, const QDate &toDate, const QString &unitWord, Language language, PdfPaper paper,
    ReportRows rows)
{
    const PdfDocumentInfo info = pdfDocumentInfo(header, fromDate, toDate, language);

    // The whole document is drawn in memory first; only a complete one goes to the file.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(PainterSurface::twipsPerInch);
        writer.setPageLayout(
            QPageLayout(QPageSize(paper == PdfPaper::Letter ? QPageSize::Letter : QPageSize::A4), QPageLayout::Portrait,
                QMarginsF(marginPoints, marginPoints, marginPoints, marginPoints), QPageLayout::Point));
        writer.setTitle(info.title);
        writer.setCreator(info.creator);

        PainterSurface surface(writer);
        try {
            // A4 and Letter both hold the report; this guards the choice of paper.
            if (printReport(surface, journal, header, fromDate, toDate, unitWord, language, rows)
                != JournalReport::Status::Printed)
                return ExportResult::failed(QStringLiteral("the page is too small for the journal"));
        } catch (const PrintFailure &failure) {
            surface.finish();
            return ExportResult::failed(QString::fromUtf8(failure.what()));
        }
        if (!surface.finish())
            return ExportResult::failed(buffer.errorString());
    }

    const QByteArray bytes = withDocumentInfo(buffer.data(), info);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return ExportResult::failed(file.errorString());
    return ExportResult {};
}
