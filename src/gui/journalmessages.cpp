#include "gui/journalmessages.h"

#include "gui/messages.h"
#include "journal/journaldisplay.h"
#include "texts/catalogue.h"

#include <QDir>
#include <QStringList>

#include <algorithm>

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
    case DamagedLine::Reason::Trip:
    case DamagedLine::Reason::Vehicle:
    case DamagedLine::Reason::PlaceOrTemplate:
    case DamagedLine::Reason::Rate:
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

// A damaged line as the user can read it: cut to its first characters, and control characters
// (a binary file's) shown as replacement characters rather than breaking the box's text.
QString quotedLine(const QString &text)
{
    QString quoted = text.left(quotedLineLength);
    for (QChar &c : quoted) {
        if (c.unicode() < 0x20 && c != u'\t')
            c = QChar::ReplacementCharacter;
    }
    if (text.size() > quotedLineLength)
        quoted += QChar(0x2026);
    return quoted;
}

QString damagedLineText(const DamagedLine &line)
{
    if (line.reason == DamagedLine::Reason::Blank)
        return QStringLiteral("error: line %1 of the data file is blank and was skipped.").arg(line.number);
    if (line.reason == DamagedLine::Reason::Trip)
        return QStringLiteral("error: line %1 of the data file is a trip that does not read or follows no day, "
                              "and was skipped:\n%2")
            .arg(line.number)
            .arg(quotedLine(line.text));
    if (line.reason == DamagedLine::Reason::Vehicle)
        return QStringLiteral("error: line %1 of the data file is a vehicle that does not read or a second one, "
                              "and was skipped:\n%2")
            .arg(line.number)
            .arg(quotedLine(line.text));
    if (line.reason == DamagedLine::Reason::PlaceOrTemplate)
        return QStringLiteral("error: line %1 of the data file is a place or template that does not read, or a "
                              "template's trip that follows no template, and was skipped:\n%2")
            .arg(line.number)
            .arg(quotedLine(line.text));
    if (line.reason == DamagedLine::Reason::Rate)
        return QStringLiteral("error: line %1 of the data file is a rate that does not read, and was skipped:\n%2")
            .arg(line.number)
            .arg(quotedLine(line.text));
    return QStringLiteral("error: line %1 of the data file is not a day (the %2 does not read as a number) "
                          "and was skipped:\n%3")
        .arg(line.number)
        .arg(fieldName(line.reason), quotedLine(line.text));
}

// The damaged lines shown in the box itself; the details list them all.
constexpr qsizetype linesInText = 3;

QString allDamagedLines(const QList<DamagedLine> &lines)
{
    QStringList texts;
    texts.reserve(lines.size());
    for (const DamagedLine &line : lines)
        texts.append(damagedLineText(line));
    return texts.join(u'\n');
}

// One box for every damaged line of a load, however many there are; the note follows after a
// blank line.
void showDamagedLines(const LoadReport &report, const QString &note, Language language)
{
    const QList<DamagedLine> &lines = report.damagedLines;
    Messages::Request request;
    if (report.notAJournal()) {
        qsizetype notDays = 0;
        for (const DamagedLine &line : lines)
            notDays += line.reason != DamagedLine::Reason::Blank;
        const QString file = QDir::toNativeSeparators(report.path);
        request.text = report.binary
            ? catalogueText(TextId::NotAJournalBinary, language).arg(file).arg(report.days.size())
            : catalogueText(TextId::NotAJournal, language).arg(file).arg(notDays).arg(report.days.size());
        request.detailedText = allDamagedLines(lines);
    } else if (lines.size() == 1) {
        request.text = damagedLineText(lines.front());
    } else {
        QStringList texts { catalogueText(TextId::DamagedLines, language).arg(lines.size()) };
        for (qsizetype i = 0; i < std::min(lines.size(), linesInText); ++i)
            texts.append(damagedLineText(lines[i]));
        if (lines.size() > linesInText)
            texts.append(catalogueText(TextId::DamagedLinesDetails, language));
        request.text = texts.join(u'\n');
        request.detailedText = allDamagedLines(lines);
    }
    if (!note.isEmpty())
        request.text += QStringLiteral("\n\n") + note;
    Messages::show(request);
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
    if (!report.damagedLines.isEmpty())
        showDamagedLines(report, catalogueText(TextId::DamagedKeptAtSave, language), language);
    if (report.windows1252Lines > 0)
        Messages::inform(catalogueText(TextId::Windows1252Lines, language).arg(report.windows1252Lines));
    if (report.limitReached)
        Messages::inform(catalogueText(TextId::FileTooLarge, language));
    if (report.history.finding)
        showChangedOutside(*report.history.finding, language);
}

void showChangedOutside(const HistoryFinding &finding, Language language)
{
    const QDateTime savedAt = historyTime(finding.savedAt);
    QString text = savedAt.isValid()
        ? catalogueText(TextId::ChangedOutsideAfter, language).arg(savedAt.toString(u"yyyy-MM-dd HH:mm"))
        : catalogueText(TextId::ChangedOutsideUnknownTime, language);
    text += QStringLiteral("\n\n")
        + catalogueText(finding.reason == HistoryFinding::Reason::History ? TextId::ChangedOutsideHistory
                                                                          : TextId::ChangedOutsideDays,
            language)
        + u' ' + catalogueText(TextId::ChangedOutsideRecorded, language);
    Messages::inform(text);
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

void showJournalFoundInDataFolder(const QString &path, Language language)
{
    Messages::inform(catalogueText(TextId::JournalFoundInDataFolder, language).arg(native(path)));
}

bool askRestoreUnfinishedSave(const LoadReport &report, Language language)
{
    using Messages::Button;
    return ask(catalogueText(TextId::SaveCutShort, language)
                   .arg(native(report.path), native(report.unfinishedSavePath)),
               { Button::Yes, Button::No }, Button::Yes)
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
    case Journal::Status::DateTaken:
        Messages::inform(catalogueText(TextId::EditDateTaken, language));
        break;
    }
    return false;
}

} // namespace JournalMessages
