#include "gui/daycommand.h"

#include "journal/journalfile.h"

#include <QUndoStack>

namespace {

DayCommand::Place placeOf(const JournalDay &day, bool present)
{
    return DayCommand::Place { day.year, day.month, day.day, present };
}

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
    command->setText(journalDateText(day));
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
    command->setText(journalDateText(dateOnly(oldYear, oldMonth, oldDay)));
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
    command->setText(journalDateText(dateOnly(year, month, day)));
    return command;
}

void DayCommand::redo()
{
    if (m_inPlace) {
        m_journal.update(*m_after);
        return;
    }
    if (m_before)
        m_journal.removeAt(m_beforeIndex);
    if (m_after) {
        m_afterIndex = m_journal.insertionIndex(*m_after);
        m_journal.insertAt(m_afterIndex, *m_after);
    }
}

void DayCommand::undo()
{
    if (m_inPlace) {
        m_journal.update(*m_before);
        return;
    }
    if (m_after)
        m_journal.removeAt(m_afterIndex);
    if (m_before)
        m_journal.insertAt(m_beforeIndex, *m_before);
}

DayCommand::Place DayCommand::placeAfterRedo() const
{
    return m_after ? placeOf(*m_after, true) : placeOf(*m_before, false);
}

DayCommand::Place DayCommand::placeAfterUndo() const
{
    return m_before ? placeOf(*m_before, true) : placeOf(*m_after, false);
}

Journal::Status pushDayCommand(QUndoStack &stack, std::unique_ptr<DayCommand> command)
{
    const Journal::Status status = command->status();
    if (status == Journal::Status::Ok)
        stack.push(command.release()); // redoes it
    return status;
}
