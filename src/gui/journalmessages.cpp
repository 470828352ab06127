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

// A note, when there is one, follows the line's message after a blank line.
void showDamagedLine(const DamagedLine &line, const QString &note)
{
    const QString tail = note.isEmpty() ? QString() : QStringLiteral("\n\n") + note;
    if (line.reason == DamagedLine::Reason::Blank) {
        Messages::inform(
            QStringLiteral("error: line %1 of the data file is blank and was skipped.").arg(line.number) + tail);
        return;
    }
    QString quoted = line.text.left(quotedLineLength);
    if (line.text.size() > quotedLineLength)
        quoted += QChar(0x2026);
    Messages::inform(QStringLiteral("error: line %1 of the data file is not a day (the %2 does not read as a number) "
                                    "and was skipped:\n%3")
                         .arg(line.number)
                         .arg(fieldName(line.reason), quoted)
        + tail);
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

Messages::Button ask(const QString &text, const QList<Messages::Button> &buttons, Messages::Button defaultButton,
    const QMap<Messages::Button, QString> &captions = {})
{
    Messages::Request request;
    request.text = text;
    request.buttons = buttons;
    request.icon = Messages::Icon::Question;
    request.defaultButton = defaultButton;
    request.captions = captions;
    return Messages::show(request);
}

// The message of a save that stopped before writing, or a failure of the write itself.
bool showFailure(const SaveResult &result, const QString &failedPath, Language language)
{
    const QString path = native(failedPath);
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
    case SaveResult::Status::OutsideChange:
        Messages::inform(catalogueText(TextId::SaveOutsideChange, language).arg(path));
        break;
    case SaveResult::Status::CopyFailed:
        Messages::inform(catalogueText(TextId::SaveCopyFailed, language).arg(path, result.errorString));
        break;
    case SaveResult::Status::NotWritable:
        Messages::inform(catalogueText(TextId::SaveNotWritable, language).arg(path, result.errorString));
        break;
    }
    return false;
}

} // namespace

void showLoadReport(const LoadReport &report, Language language)
{
    if (report.failure) {
        showFileFailure(*report.failure, report.path);
        return;
    }
    for (qsizetype i = 0; i < report.damagedLines.size(); ++i)
        showDamagedLine(
            report.damagedLines[i], i == 0 ? catalogueText(TextId::DamagedKeptAtSave, language) : QString());
    if (report.limitReached)
        Messages::inform(catalogueText(TextId::FileTooLarge, language));
}

bool showSaveResult(const SaveResult &result, Language language)
{
    return showFailure(result, QString(), language);
}

bool showSaveReport(const SaveReport &report, Language language)
{
    return showFailure(report, report.failedPath, language);
}

void showKeptCopies(const SaveReport &report, Language language)
{
    if (!report.outsideCopyPath.isEmpty())
        Messages::inform(catalogueText(TextId::OutsideKept, language).arg(native(report.outsideCopyPath)));
    if (!report.damagedCopyPaths.isEmpty()) {
        QStringList paths;
        for (const QString &path : report.damagedCopyPaths)
            paths.append(native(path));
        Messages::inform(catalogueText(TextId::DamagedKept, language).arg(paths.join(u'\n')));
    }
}

OutsideChangeAnswer askOutsideChange(const SaveReport &report, Language language)
{
    using Messages::Button;
    const Button answer = ask(catalogueText(TextId::OutsideChanged, language).arg(native(report.failedPath)),
        { Button::Yes, Button::No, Button::Cancel }, Button::Cancel,
        { { Button::Yes, catalogueText(TextId::OverwriteButton, language) },
            { Button::No, catalogueText(TextId::LoadOtherButton, language) } });
    switch (answer) {
    case Button::Yes:
        return OutsideChangeAnswer::Overwrite;
    case Button::No:
        return OutsideChangeAnswer::LoadOther;
    case Button::Cancel:
    case Button::Ok:
        break;
    }
    return OutsideChangeAnswer::Cancel;
}

bool confirmLoadOther(Language language)
{
    using Messages::Button;
    return ask(catalogueText(TextId::ConfirmDropChanges, language), { Button::Yes, Button::No }, Button::No)
        == Button::Yes;
}

bool askSaveWithoutCopy(const SaveReport &report, Language language)
{
    using Messages::Button;
    TextId text = TextId::BackupFailed;
    TextId button = TextId::SaveWithoutBackupButton;
    switch (report.failedCopyKind) {
    case JournalBackups::Kind::Normal:
        break;
    case JournalBackups::Kind::Damaged:
        text = TextId::DamagedCopyFailed;
        button = TextId::SaveAnywayButton;
        break;
    case JournalBackups::Kind::Outside:
        text = TextId::OutsideCopyFailed;
        button = TextId::SaveAnywayButton;
        break;
    }
    return ask(catalogueText(text, language).arg(native(report.failedPath), report.errorString),
               { Button::Yes, Button::Cancel }, Button::Cancel, { { Button::Yes, catalogueText(button, language) } })
        == Button::Yes;
}

bool askUseDataFolder(const SaveReport &report, const QString &dataFolderPath, Language language)
{
    using Messages::Button;
    return ask(catalogueText(TextId::NotWritable, language)
                   .arg(native(report.failedPath), report.errorString, native(dataFolderPath)),
               { Button::Yes, Button::Cancel }, Button::Cancel,
               { { Button::Yes, catalogueText(TextId::UseDataFolderButton, language) } })
        == Button::Yes;
}

void showMoveFailed(const MoveResult &result, Language language)
{
    Messages::inform(catalogueText(TextId::MoveFailed, language).arg(native(result.failedPath), result.errorString));
}

void showNoBackups(Language language)
{
    Messages::inform(catalogueText(TextId::NoBackups, language));
}

bool confirmRestore(Language language)
{
    using Messages::Button;
    return ask(catalogueText(TextId::RestoreReplacesChanges, language), { Button::Yes, Button::No }, Button::No)
        == Button::Yes;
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
