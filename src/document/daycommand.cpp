#include "document/daycommand.h"

#include "journal/journaldisplay.h"

#include <QUndoStack>

#include "texts/catalogue.h"

namespace {

JournalDay dateOnly(qint16 year, qint16 month, qint16 day)
{
    return JournalDay { year, month, day, noDistance, QString() };
}

} // namespace

DayCommand::DayCommand(Journal &journal, Kind kind)
    : m_journal(journal)
    , m_kind(kind)
{
}

std::unique_ptr<DayCommand> DayCommand::add(Journal &journal, const JournalDay &day)
{
    std::unique_ptr<DayCommand> command(new DayCommand(journal, Kind::Add));
    command->m_after = day;
    if (journal.count() >= Journal::maximumDays)
        command->m_status = Journal::Status::Full;
    command->m_dateText = journalDateText(day);
    return command;
}

std::unique_ptr<DayCommand> DayCommand::edit(
    Journal &journal, qint16 oldYear, qint16 oldMonth, qint16 oldDay, const JournalDay &day)
{
    std::unique_ptr<DayCommand> command(new DayCommand(journal, Kind::Edit));
    command->m_after = day;
    command->m_inPlace = day.year == oldYear && day.month == oldMonth && day.day == oldDay;
    if (command->m_inPlace) {
        // The day that update changes, so that undo can give it its old values back.
        command->m_before = journal.day(oldYear, oldMonth, oldDay);
        if (!command->m_before)
            command->m_status = Journal::Status::NotFound;
    } else {
        command->m_beforeIndex = journal.indexOfDate(oldYear, oldMonth, oldDay);
        // Without the old day the move only adds; taking one out makes room for the other.
        if (command->m_beforeIndex >= 0)
            command->m_before = journal.days().at(command->m_beforeIndex);
        else if (journal.count() >= Journal::maximumDays)
            command->m_status = Journal::Status::Full;
    }
    command->m_dateText = journalDateText(dateOnly(oldYear, oldMonth, oldDay));
    return command;
}

std::unique_ptr<DayCommand> DayCommand::remove(Journal &journal, qint16 year, qint16 month, qint16 day)
{
    std::unique_ptr<DayCommand> command(new DayCommand(journal, Kind::Delete));
    command->m_beforeIndex = journal.indexOfDate(year, month, day);
    if (command->m_beforeIndex >= 0)
        command->m_before = journal.days().at(command->m_beforeIndex);
    else
        command->m_status = Journal::Status::NotFound;
    command->m_dateText = journalDateText(dateOnly(year, month, day));
    return command;
}

void DayCommand::setLanguage(Language language)
{
    const TextId id = m_kind == Kind::Add ? TextId::AddedDayAction
        : m_kind == Kind::Edit            ? TextId::EditedDayAction
                                          : TextId::DeletedDayAction;
    setText(catalogueText(id, language).arg(m_dateText));
}

void DayCommand::tell(Change::What what, DayDate from, DayDate to) const
{
    if (m_listener)
        m_listener(Change { what, from, to });
}

void DayCommand::redo()
{
    if (m_inPlace) {
        m_journal.update(*m_after);
        tell(Change::What::Changed, DayDate::of(*m_before), DayDate::of(*m_after));
        return;
    }
    if (m_before)
        m_journal.removeAt(m_beforeIndex);
    if (m_after) {
        m_afterIndex = m_journal.insertionIndex(*m_after);
        m_journal.insertAt(m_afterIndex, *m_after);
    }
    if (m_before && m_after)
        tell(Change::What::Changed, DayDate::of(*m_before), DayDate::of(*m_after));
    else if (m_after)
        tell(Change::What::Added, {}, DayDate::of(*m_after));
    else
        tell(Change::What::Removed, DayDate::of(*m_before), {});
}

void DayCommand::undo()
{
    if (m_inPlace) {
        m_journal.update(*m_before);
        tell(Change::What::Changed, DayDate::of(*m_after), DayDate::of(*m_before));
        return;
    }
    if (m_after)
        m_journal.removeAt(m_afterIndex);
    if (m_before)
        m_journal.insertAt(m_beforeIndex, *m_before);
    if (m_before && m_after)
        tell(Change::What::Changed, DayDate::of(*m_after), DayDate::of(*m_before));
    else if (m_before)
        tell(Change::What::Added, {}, DayDate::of(*m_before));
    else
        tell(Change::What::Removed, DayDate::of(*m_after), {});
}

Journal::Status pushDayCommand(QUndoStack &stack, std::unique_ptr<DayCommand> command)
{
    const Journal::Status status = command->status();
    if (status == Journal::Status::Ok)
        stack.push(command.release()); // redoes it
    return status;
}
