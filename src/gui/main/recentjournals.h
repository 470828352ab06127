#pragma once

#include <QList>
#include <QString>

// The journals the user worked on, newest first, and the one a start opens when none is named.
// Kept with the windows' state ("Rallo-window.ini", section "Journals"), not among the settings:
// it is what the program last did, not a choice. Nothing is written while only the program's own
// journal is used.
namespace RecentJournals {

constexpr int maximum = 8;

struct Entry {
    QString path;
    // The vehicle's registration as the journal last held it; empty when it names none.
    QString registration;
};

QList<Entry> list();
// The journal becomes the newest entry (another spelling of its path included); the oldest
// beyond the maximum goes.
void add(const QString &path, const QString &registration);
// The registration of a listed journal changed; nothing when it is not listed.
void setRegistration(const QString &path, const QString &registration);

// The journal used last; empty for the program's own journal.
QString last();
// Remembers the journal used last; empty forgets it (the program's own journal opens).
void setLast(const QString &path);
// Whether anything is remembered at all.
bool anyRemembered();

} // namespace RecentJournals
