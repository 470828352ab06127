// Whatever bytes a data file holds: loading never crashes or hangs, and every day that loads
// is saved and reloaded unchanged.
//
// The first byte chooses the case: bit 0 feeds the rest as one line (UTF-16 units) to
// parseJournalLine, otherwise the rest is a whole data file; bit 1 chooses a comma locale.

#include "journal/journal.h"
#include "journal/journalfile.h"

#include <QByteArray>
#include <QFile>
#include <QLocale>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char *what, const LoadReport *report = nullptr)
{
    fprintf(stderr, "property broken: %s\n", what);
    if (report) {
        for (const DamagedLine &line : report->damagedLines)
            fprintf(stderr, "  damaged line %lld: %s\n", static_cast<long long>(line.number), qPrintable(line.text));
        if (report->failure)
            fprintf(stderr, "  file failure: %s\n", qPrintable(report->failure->errorString));
    }
    std::abort();
}

const QString &folder()
{
    static QTemporaryDir dir;
    static const QString path = dir.path();
    return path;
}

bool clean(const LoadReport &report)
{
    return !report.failure && report.damagedLines.isEmpty() && !report.limitReached && !report.partial;
}

void checkLine(const uint8_t *data, size_t size)
{
    const QString line(reinterpret_cast<const QChar *>(data), qsizetype(size / 2));
    const ParsedLine parsed = parseJournalLine(line);
    if (parsed.kind != ParsedLine::Kind::Day)
        return;
    const ParsedLine again = parseJournalLine(journalLine(parsed.day));
    if (again.kind != ParsedLine::Kind::Day || !(again.day == parsed.day))
        fail("a parsed line does not read back from its written form");
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    return file.readAll();
}

void checkFile(const uint8_t *data, size_t size)
{
    const QString path = folder() + QStringLiteral("/input.rvk");
    const QString savedPath = folder() + QStringLiteral("/saved.rvk");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            std::abort();
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    Journal journal;
    const LoadReport loaded = JournalFile(path).load(journal);
    if (loaded.days.size() > Journal::maximumDays || journal.days() != loaded.days)
        fail("journal past its limit or not what was read", &loaded);
    if (journal.isChanged())
        fail("loading set the changed flag", &loaded);

    JournalFile saved(savedPath);
    if (!saved.save(journal).saved())
        fail("days that loaded cannot be saved", &loaded);
    const QByteArray firstSave = bytesOf(savedPath);

    Journal reloaded;
    const LoadReport again = saved.load(reloaded);
    if (!clean(again))
        fail("a saved file does not load cleanly", &again);
    if (reloaded.days() != loaded.days)
        fail("days changed on the way through save and reload", &again);

    if (!saved.save(reloaded).saved() || bytesOf(savedPath) != firstSave)
        fail("a second save differs from the first");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    static const QLocale point(QLocale::English, QLocale::UnitedStates);
    static const QLocale comma(QLocale::Swedish, QLocale::Sweden);
    QLocale::setDefault((data[0] & 2) ? comma : point);
    if (data[0] & 1)
        checkLine(data + 1, size - 1);
    else
        checkFile(data + 1, size - 1);
    return 0;
}
