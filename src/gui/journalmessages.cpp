#include "gui/journalmessages.h"

#include "core/messages.h"
#include "texts/catalogue.h"

#include <QDir>

namespace JournalMessages {

namespace {

// A damaged line is quoted in its message up to this many characters.
constexpr qsizetype quotedLineLength = 100;

QString actionText(FileFailure::Action action, const QString &path)
{
    const QString file = QDir::toNativeSeparators(path);
    switch (action) {
    case FileFailure::Action::Create:
        return QStringLiteral("the data file %1 cannot be created").arg(file);
    case FileFailure::Action::Open:
        return QStringLiteral("the data file %1 cannot be opened").arg(file);
    case FileFailure::Action::Read:
        break;
    }
    return QStringLiteral("the data file %1 cannot be read").arg(file);
}

// "error" followed by what went wrong, then the message that names the kind of failure.
void showFileFailure(const FileFailure &failure, const QString &path)
{
    Messages::inform(
        QStringLiteral("error: ") % actionText(failure.action, path) % QStringLiteral(": ") % failure.errorString);
    switch (failure.error) {
    case QFileDevice::OpenError:
    case QFileDevice::PermissionsError:
        // The path or the file cannot be reached.
        Messages::inform(QStringLiteral("What"));
        break;
    default:
        break;
    }
}

QLatin1String fieldName(DamagedLine::Reason reason)
{
    switch (reason) {
    case DamagedLine::Reason::Year:
    case DamagedLine::Reason::Blank:
        break;
    case DamagedLine::Reason::Month:
        return QLatin1String("month");
    case DamagedLine::Reason::Day:
        return QLatin1String("day");
    case DamagedLine::Reason::Distance:
        return QLatin1String("distance");
    }
    return QLatin1String("year");
}

void showDamagedLine(const DamagedLine &line)
{
    if (line.reason == DamagedLine::Reason::Blank) {
        Messages::inform(QStringLiteral("error: line %1 of the data file is blank and was skipped.").arg(line.number));
        return;
    }
    QString quoted = line.text.left(quotedLineLength);
    if (line.text.size() > quotedLineLength)
        quoted += QChar(0x2026);
    Messages::inform(QStringLiteral("error: line %1 of the data file is not a day (the %2 does not read as a number) "
                                    "and was skipped:\n%3")
                         .arg(line.number)
                         .arg(fieldName(line.reason), quoted));
}

} // namespace

void showLoadReport(const LoadReport &report, Language language)
{
    if (report.failure) {
        showFileFailure(*report.failure, report.path);
        return;
    }
    for (const DamagedLine &line : report.damagedLines)
        showDamagedLine(line);
    if (report.limitReached)
        Messages::inform(catalogueText(TextId::FileTooLarge, language));
}

bool showSaveResult(const SaveResult &result, Language language)
{
    switch (result.status) {
    case SaveResult::Status::Saved:
        return true;
    case SaveResult::Status::DistanceTooWide:
        Messages::inform(catalogueText(TextId::DistanceTooWide, language) % u'\n' % journalDateText(result.day));
        break;
    case SaveResult::Status::WriteFailed:
        Messages::inform(catalogueText(TextId::SaveFailed, language) % u'\n' % result.errorString);
        break;
    case SaveResult::Status::RefusedPartialLoad:
        Messages::inform(catalogueText(TextId::SaveRefusedPartialLoad, language));
        break;
    }
    return false;
}

bool showStoreStatus(Journal::Status status, Language language)
{
    switch (status) {
    case Journal::Status::Ok:
        return true;
    case Journal::Status::Full:
        Messages::inform(catalogueText(TextId::JournalFull, language));
        break;
    case Journal::Status::NotFound:
        Messages::inform(QStringLiteral("not found"));
        break;
    }
    return false;
}

} // namespace JournalMessages
