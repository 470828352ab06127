#include "gui/main/recentjournals.h"

#include "core/settingsstore.h"
#include "journal/recoveryfile.h"

namespace RecentJournals {

namespace {

const QString section = QStringLiteral("Journals");
const QString lastKey = QStringLiteral("Last");

QString pathKey(int index)
{
    return QStringLiteral("Recent%1").arg(index + 1);
}

QString registrationKey(int index)
{
    return QStringLiteral("Registration%1").arg(index + 1);
}

void store(const QList<Entry> &entries)
{
    SettingsStore state = SettingsStore::windowState();
    for (int i = 0; i < maximum; ++i) {
        if (i < entries.size()) {
            state.setValue(section, pathKey(i), entries[i].path);
            state.setValue(section, registrationKey(i), entries[i].registration);
        } else {
            state.remove(section, pathKey(i));
            state.remove(section, registrationKey(i));
        }
    }
}

qsizetype indexOf(const QList<Entry> &entries, const QString &path)
{
    const QString wanted = canonicalJournalPath(path);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (canonicalJournalPath(entries[i].path) == wanted)
            return i;
    }
    return -1;
}

} // namespace

QList<Entry> list()
{
    const SettingsStore state = SettingsStore::windowState();
    QList<Entry> entries;
    for (int i = 0; i < maximum; ++i) {
        const QString path = state.value(section, pathKey(i), QString());
        if (!path.isEmpty())
            entries.append(Entry { path, state.value(section, registrationKey(i), QString()) });
    }
    return entries;
}

void add(const QString &path, const QString &registration)
{
    // A path longer than the store keeps would come back cut, naming another file.
    if (path.size() > SettingsStore::maximumTextLength)
        return;
    QList<Entry> entries = list();
    if (const qsizetype found = indexOf(entries, path); found >= 0)
        entries.removeAt(found);
    entries.prepend(Entry { path, registration });
    if (entries.size() > maximum)
        entries.resize(maximum);
    store(entries);
}

void setRegistration(const QString &path, const QString &registration)
{
    QList<Entry> entries = list();
    const qsizetype found = indexOf(entries, path);
    if (found < 0 || entries[found].registration == registration)
        return;
    entries[found].registration = registration;
    store(entries);
}

QString last()
{
    return SettingsStore::windowState().value(section, lastKey, QString());
}

void setLast(const QString &path)
{
    SettingsStore state = SettingsStore::windowState();
    if (path.isEmpty())
        state.remove(section, lastKey);
    else if (path.size() <= SettingsStore::maximumTextLength && state.value(section, lastKey, QString()) != path)
        state.setValue(section, lastKey, path);
}

bool anyRemembered()
{
    return !last().isEmpty() || !list().isEmpty();
}

} // namespace RecentJournals
