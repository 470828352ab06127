// Stands in for the program on one computer whose journal folder a sync engine shares: it keeps
// the journal open, notices the other computer's saves and conflict copies as the program does,
// takes them in (loaded when nothing is unsaved here, merged otherwise, both versions kept where
// they differ) and saves when told. Commands come one a line on stdin, each answered with one
// line; what it does on its own is written as a line starting with "event".
//
//   add 2026-12-16 25 Office   a day, unsaved       save    takes in a change first, then saves
//   look                       as at focus-in       days    the dates it holds, oldest first

#include "journal/journal.h"
#include "journal/journaldisplay.h"
#include "journal/journalfile.h"
#include "journal/journalwatcher.h"
#include "journal/outsidechange.h"
#include "journal/syncedfolder.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStringList>

#include <cstdio>

namespace {

class Peer
{
public:
    Peer(const QString &path, const QString &backups)
        : m_file(path, backups)
        , m_watcher(m_file)
    {
        m_file.load(m_journal);
        // As in the program, a version that cannot be read yet (a sync engine still putting it in
        // place) is no event: the watcher's next notice brings it.
        QObject::connect(&m_watcher, &JournalWatcher::fileChanged, [this] {
            const QString taken = takeIn();
            if (taken != u"unreadable")
                say(u"event "_qs + taken);
        });
        QObject::connect(&m_watcher, &JournalWatcher::conflictCopiesAppeared,
            [this](const QList<SyncedFolder::ConflictCopy> &copies) { say(u"event "_qs + mergeCopies(copies)); });
    }

    QString run(const QString &line)
    {
        const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
        const QString command = words.value(0);
        if (command == u"add" && words.size() >= 4) {
            const QDate date = QDate::fromString(words.at(1), Qt::ISODate);
            if (m_journal.day(qint16(date.year()), qint16(date.month()), qint16(date.day())))
                return QStringLiteral("taken");
            m_journal.add({ qint16(date.year()), qint16(date.month()), qint16(date.day()), words.at(2).toDouble(),
                words.mid(3).join(u' ') });
            return QStringLiteral("added");
        }
        if (command == u"look") {
            m_watcher.check();
            return QStringLiteral("looked");
        }
        if (command == u"save") {
            const QString taken = takeIn();
            const SaveReport report = m_file.save(m_journal);
            return (report.saved() ? u"saved"_qs : u"not saved "_qs + QString::number(int(report.status))) + u' '
                + taken;
        }
        if (command == u"days") {
            QStringList dates;
            for (const JournalDay &day : m_journal.days())
                dates.prepend(journalDateText(day));
            return dates.join(u',');
        }
        return QStringLiteral("unknown");
    }

private:
    static void say(const QString &line)
    {
        std::printf("%s\n", qPrintable(line));
        std::fflush(stdout);
    }

    QString takeIn()
    {
        const OutsideChange change = readOutsideChange(m_file, m_journal.days(), m_journal.isChanged());
        switch (change.kind) {
        case OutsideChange::Kind::None:
            return QStringLiteral("none");
        case OutsideChange::Kind::Unreadable:
            return QStringLiteral("unreadable");
        case OutsideChange::Kind::Load:
            m_file.adoptOnDisk(change.version);
            m_journal.setDays(change.version.report.days);
            return QStringLiteral("loaded");
        case OutsideChange::Kind::Merge:
            break;
        }
        QList<MergeChoice> both(change.merge.conflicts().size(), MergeChoice::Both);
        m_file.adoptOnDisk(change.version);
        m_journal.setDays(change.merge.days(both));
        m_journal.markChanged();
        return QStringLiteral("merged");
    }

    QString mergeCopies(const QList<SyncedFolder::ConflictCopy> &copies)
    {
        QStringList done;
        for (const SyncedFolder::ConflictCopy &copy : copies) {
            const LoadReport read = readExistingJournalFile(copy.path);
            if (read.failure || read.notAJournal()) {
                done.append(u"unreadable "_qs + QFileInfo(copy.path).fileName());
                continue;
            }
            const JournalMerge merge = mergeJournals({}, m_journal.days(), read.days);
            const QList<JournalDay> days = merge.days(QList<MergeChoice>(merge.conflicts().size(), MergeChoice::Both));
            if (days != m_journal.days()) {
                m_journal.setDays(days);
                m_journal.markChanged();
            }
            const SyncedFolder::CopyMove moved = SyncedFolder::moveIntoBackups(copy.path, m_file.backupFolder());
            done.append((moved.moved ? u"merged "_qs : u"kept "_qs) + QFileInfo(copy.path).fileName());
        }
        return u"copies "_qs + done.join(u',');
    }

    JournalFile m_file;
    Journal m_journal;
    JournalWatcher m_watcher;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: syncpeer <journal> <backup folder>\n");
        return 2;
    }
    Peer peer(arguments.at(1), arguments.at(2));
    QFile input;
    if (!input.open(0, QIODevice::ReadOnly | QIODevice::Unbuffered))
        return 2;
    QSocketNotifier notifier(0, QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
        const QByteArray line = input.readLine();
        if (line.isEmpty()) {
            application.quit();
            return;
        }
        const QString reply = peer.run(QString::fromUtf8(line).trimmed());
        std::printf("%s\n", qPrintable(reply));
        std::fflush(stdout);
    });
    return application.exec();
}
