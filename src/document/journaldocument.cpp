#include "document/journaldocument.h"

#include "journal/daycopy.h"
#include "journal/journaldisplay.h"
#include "texts/catalogue.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace {

// One value of the journal replaced (its vehicle, places or templates), undone by putting the
// one before back.
template <typename Value> class ValueCommand : public DocumentCommand
{
public:
    using Apply = std::function<void(const Value &)>;
    using Text = std::function<QString(Language)>;

    ValueCommand(Value before, Value after, Apply apply, Text text)
        : m_before(std::move(before))
        , m_after(std::move(after))
        , m_apply(std::move(apply))
        , m_text(std::move(text))
    {
    }

    void setLanguage(Language language) override { setText(m_text(language)); }
    void redo() override { m_apply(m_after); }
    void undo() override { m_apply(m_before); }

private:
    Value m_before;
    Value m_after;
    Apply m_apply;
    Text m_text;
};

// Many days changed as one change: redone in order, undone in reverse.
class DaysCommand : public DocumentCommand
{
public:
    using Text = std::function<QString(Language)>;

    DaysCommand(std::vector<std::unique_ptr<DayCommand>> days, Text text)
        : m_days(std::move(days))
        , m_text(std::move(text))
    {
    }

    void setLanguage(Language language) override
    {
        setText(m_text(language));
        for (const auto &day : m_days)
            day->setLanguage(language);
    }

    void redo() override
    {
        for (const auto &day : m_days)
            day->redo();
    }

    void undo() override
    {
        for (auto it = m_days.rbegin(); it != m_days.rend(); ++it)
            (*it)->undo();
    }

private:
    std::vector<std::unique_ptr<DayCommand>> m_days;
    Text m_text;
};

// Every day replaced at once (a merge, a conversion of every distance), undone by putting the days
// before back as they were, in their order.
class ReplaceCommand : public DocumentCommand
{
public:
    using Apply = std::function<void(const QList<JournalDay> &)>;

    ReplaceCommand(QList<JournalDay> before, QList<JournalDay> after, JournalDocument::CommandName name, Apply apply)
        : m_before(std::move(before))
        , m_after(std::move(after))
        , m_name(std::move(name))
        , m_apply(std::move(apply))
    {
    }

    void setLanguage(Language language) override { setText(m_name(language)); }
    void redo() override { m_apply(m_after); }
    void undo() override { m_apply(m_before); }

private:
    QList<JournalDay> m_before;
    QList<JournalDay> m_after;
    JournalDocument::CommandName m_name;
    Apply m_apply;
};

int dateKey(qint16 year, qint16 month, qint16 day)
{
    return (int { year } * 100 + month) * 100 + day;
}

} // namespace

JournalDocument::JournalDocument(QString path, QString backupFolder, QObject *parent)
    : QObject(parent)
    , m_file(std::move(path), std::move(backupFolder))
{
    qRegisterMetaType<DayDate>();
    connect(&m_undoStack, &QUndoStack::cleanChanged, this, &JournalDocument::stateChanged);
}

JournalDocument::~JournalDocument()
{
    // The stack empties itself as it goes; nothing of that is a change anyone must hear of.
    m_undoStack.disconnect(this);
    m_undoStack.blockSignals(true);
}

bool JournalDocument::isDateTaken(qint16 year, qint16 month, qint16 day) const
{
    return m_journal.day(year, month, day).has_value();
}

Journal::Status JournalDocument::addDay(const JournalDay &day)
{
    if (isDateTaken(day.year, day.month, day.day))
        return Journal::Status::DateTaken;
    auto command = DayCommand::add(m_journal, day);
    if (command->status() != Journal::Status::Ok)
        return command->status();
    listen(*command);
    return push(std::move(command));
}

Journal::Status JournalDocument::changeDay(DayDate old, const JournalDay &day)
{
    if (DayDate::of(day) != old && isDateTaken(day.year, day.month, day.day))
        return Journal::Status::DateTaken;
    auto command = DayCommand::edit(m_journal, old.year, old.month, old.day, day);
    if (command->status() != Journal::Status::Ok)
        return command->status();
    listen(*command);
    return push(std::move(command));
}

Journal::Status JournalDocument::removeDay(DayDate date)
{
    auto command = DayCommand::remove(m_journal, date.year, date.month, date.day);
    if (command->status() != Journal::Status::Ok)
        return command->status();
    listen(*command);
    return push(std::move(command));
}

Journal::Status JournalDocument::importDays(const QList<JournalDay> &days)
{
    return importDays(days, {});
}

Journal::Status JournalDocument::importDays(const QList<JournalDay> &added, const QList<JournalDay> &changed)
{
    if (added.isEmpty() && changed.isEmpty())
        return Journal::Status::Ok;
    if (m_journal.count() + added.size() > Journal::maximumDays)
        return Journal::Status::Full;
    QSet<int> dates;
    for (const JournalDay &day : changed) {
        if (!isDateTaken(day.year, day.month, day.day))
            return Journal::Status::NotFound;
        if (dates.contains(dateKey(day.year, day.month, day.day)))
            return Journal::Status::DateTaken;
        dates.insert(dateKey(day.year, day.month, day.day));
    }
    for (const JournalDay &day : added) {
        if (isDateTaken(day.year, day.month, day.day) || dates.contains(dateKey(day.year, day.month, day.day)))
            return Journal::Status::DateTaken;
        dates.insert(dateKey(day.year, day.month, day.day));
    }
    std::vector<std::unique_ptr<DayCommand>> commands;
    commands.reserve(size_t(added.size() + changed.size()));
    for (const JournalDay &day : changed) {
        commands.push_back(DayCommand::edit(m_journal, day.year, day.month, day.day, day));
        listen(*commands.back());
    }
    for (const JournalDay &day : added) {
        commands.push_back(DayCommand::add(m_journal, day));
        listen(*commands.back());
    }
    const qsizetype count = commands.size();
    return push(std::make_unique<DaysCommand>(std::move(commands),
        [count](Language language) { return catalogueText(TextId::ImportedDaysAction, language).arg(count); }));
}

void JournalDocument::replaceDaysUndoable(const QList<JournalDay> &days, CommandName name)
{
    if (days == m_journal.days())
        return;
    push(std::make_unique<ReplaceCommand>(m_journal.days(), days, std::move(name), [this](const QList<JournalDay> &to) {
        emit aboutToReset();
        m_journal.setDays(to);
        emit reset();
        stateChanged();
    }));
}

void JournalDocument::setVehicle(const Vehicle &vehicle)
{
    if (vehicle == m_journal.vehicle())
        return;
    push(std::make_unique<ValueCommand<Vehicle>>(
        m_journal.vehicle(), vehicle,
        [this](const Vehicle &value) {
            m_journal.setVehicle(value);
            emit vehicleChanged();
            stateChanged();
        },
        [](Language language) { return catalogueText(TextId::VehicleCaption, language); }));
}

void JournalDocument::setPlaces(const QList<Place> &places)
{
    if (places == m_journal.places())
        return;
    push(std::make_unique<ValueCommand<QList<Place>>>(
        m_journal.places(), places,
        [this](const QList<Place> &value) {
            m_journal.setPlaces(value);
            emit placesChanged();
            stateChanged();
        },
        [](Language language) { return catalogueText(TextId::PlacesChangedAction, language); }));
}

void JournalDocument::setTemplates(const QList<DayTemplate> &templates, TextId text, const QString &name)
{
    if (templates == m_journal.templates())
        return;
    push(std::make_unique<ValueCommand<QList<DayTemplate>>>(
        m_journal.templates(), templates,
        [this](const QList<DayTemplate> &value) {
            m_journal.setTemplates(value);
            emit templatesChanged();
            stateChanged();
        },
        [text, name](Language language) { return catalogueText(text, language).arg(name); }));
}

void JournalDocument::saveTemplate(const DayTemplate &dayTemplate)
{
    QList<DayTemplate> templates = m_journal.templates();
    const auto same = std::find_if(templates.begin(), templates.end(), [&dayTemplate](const DayTemplate &kept) {
        return kept.name.trimmed().compare(dayTemplate.name.trimmed(), Qt::CaseInsensitive) == 0;
    });
    if (same != templates.end())
        *same = dayTemplate;
    else
        templates.append(dayTemplate);
    setTemplates(templates, TextId::TemplateSavedAction, dayTemplate.name);
}

void JournalDocument::removeTemplate(const QString &name)
{
    QList<DayTemplate> templates = m_journal.templates();
    templates.removeIf([&name](const DayTemplate &kept) { return kept.name == name; });
    setTemplates(templates, TextId::TemplateDeletedAction, name);
}

Journal::Status JournalDocument::copyDay(DayDate from, DayDate to)
{
    const std::optional<JournalDay> source = m_journal.day(from.year, from.month, from.day);
    if (!source)
        return Journal::Status::NotFound;
    if (isDateTaken(to.year, to.month, to.day))
        return Journal::Status::DateTaken;
    const JournalDay copy = copiedDay(m_journal, *source, to.year, to.month, to.day);
    auto command = DayCommand::add(m_journal, copy);
    if (command->status() != Journal::Status::Ok)
        return command->status();
    listen(*command);
    std::vector<std::unique_ptr<DayCommand>> commands;
    commands.push_back(std::move(command));
    const QString fromText = journalDateText(*source);
    const QString toText = journalDateText(copy);
    return push(std::make_unique<DaysCommand>(std::move(commands), [fromText, toText](Language language) {
        return catalogueText(TextId::CopiedDayAction, language).arg(fromText, toText);
    }));
}

Journal::Status JournalDocument::push(std::unique_ptr<DocumentCommand> command)
{
    command->setLanguage(m_language);
    m_undoStack.push(command.release()); // redoes it
    return Journal::Status::Ok;
}

void JournalDocument::listen(DayCommand &command)
{
    command.setListener([this](const DayCommand::Change &change) { dayCommandChanged(change); });
}

void JournalDocument::dayCommandChanged(const DayCommand::Change &change)
{
    switch (change.what) {
    case DayCommand::Change::What::Added:
        emit dayAdded(change.to);
        break;
    case DayCommand::Change::What::Changed:
        emit dayChanged(change.from, change.to);
        break;
    case DayCommand::Change::What::Removed:
        emit dayRemoved(change.from);
        break;
    }
    stateChanged();
}

LoadReport JournalDocument::load()
{
    return load(nullptr);
}

LoadReport JournalDocument::load(JournalReadAhead *readAhead)
{
    emit aboutToReset();
    LoadReport report = m_file.load(m_journal, readAhead);
    // The data file's layer may hand over days that are not as saved (a finding still to be
    // recorded); those stay unsaved until the next save.
    startOver(m_journal.isChanged());
    return report;
}

LoadReport JournalDocument::restoreBackup(const QString &path)
{
    // Read before anything is announced: a backup that cannot be read changes nothing.
    Journal restored = m_journal;
    LoadReport report = m_file.restore(restored, path);
    if (report.failure)
        return report;
    emit aboutToReset();
    m_journal = std::move(restored);
    // The backup's days are not the ones the undo history was made on.
    startOver(true);
    return report;
}

void JournalDocument::adoptRecovery(const LoadReport &kept, RecoveredContent content, const QByteArray &baseDigest)
{
    if (m_recovery)
        m_recovery->takeOver();
    const Vehicle vehicle = m_journal.vehicle();
    const PlacesAndTemplates lists = m_journal.placesAndTemplates();
    emit aboutToReset();
    m_file.restoreKept(m_journal, kept, content, baseDigest);
    startOver(true);
    // Those who show one of these follow its own signal rather than the reset.
    if (m_journal.vehicle() != vehicle)
        emit vehicleChanged();
    if (m_journal.places() != lists.places)
        emit placesChanged();
    if (m_journal.templates() != lists.templates)
        emit templatesChanged();
}

void JournalDocument::replaceDays(const QList<JournalDay> &days)
{
    resetTo(days, true);
}

bool JournalDocument::takeOutsideVersion(const OnDiskVersion &version, const QList<JournalDay> &mergedDays)
{
    if (!m_file.adoptOnDisk(version))
        return false;
    m_undoStack.resetClean();
    replaceDaysUndoable(mergedDays, [](Language language) { return catalogueText(TextId::MergeCommand, language); });
    stateChanged();
    return true;
}

bool JournalDocument::loadOutsideVersion(const OnDiskVersion &version)
{
    if (version.report.failure)
        return false;
    emit aboutToReset();
    m_file.loadOnDisk(m_journal, version);
    startOver(m_journal.isChanged());
    return true;
}

void JournalDocument::resetTo(const QList<JournalDay> &days, bool modified)
{
    emit aboutToReset();
    m_journal.setDays(days);
    startOver(modified);
}

void JournalDocument::startOver(bool modified)
{
    // Set first: the cleared stack is clean, and says so.
    m_replaced = modified;
    m_undoStack.clear();
    emit reset();
    stateChanged();
}

SaveReport JournalDocument::save(const SaveOptions &options)
{
    SaveReport report = m_file.save(m_journal, options);
    if (report.saved()) {
        m_replaced = false;
        m_undoStack.setClean();
        stateChanged();
    }
    return report;
}

MoveResult JournalDocument::moveTo(const QString &path)
{
    MoveResult result = m_file.moveTo(path);
    if (result.moved)
        emit filePathChanged(m_file.path());
    return result;
}

void JournalDocument::discardChanges()
{
    m_replaced = false;
    m_undoStack.setClean();
    stateChanged();
}

bool JournalDocument::isModified() const
{
    return m_replaced || !m_undoStack.isClean();
}

void JournalDocument::setLanguage(Language language)
{
    m_language = language;
    for (int i = 0; i < m_undoStack.count(); ++i) {
        // Every command on this stack is one of the document's, pushed by push(); the stack hands
        // them out as const, but their text is theirs to change.
        auto *command = static_cast<DocumentCommand *>(const_cast<QUndoCommand *>(m_undoStack.command(i)));
        command->setLanguage(language);
    }
}

void JournalDocument::keepRecoveryIn(const QString &folder, std::chrono::milliseconds interval)
{
    m_recovery = std::make_unique<RecoveryKeeper>(m_journal, m_file, folder, interval);
    m_recovery->setUnsavedCheck([this] { return isModified(); });
}

void JournalDocument::stateChanged()
{
    if (m_recovery)
        m_recovery->journalChanged();
    const bool modified = isModified();
    if (modified != m_lastModified) {
        m_lastModified = modified;
        emit modifiedChanged(modified);
    }
}
