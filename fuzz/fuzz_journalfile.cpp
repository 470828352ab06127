// Whatever bytes a data file holds: loading never crashes or hangs, and every record that
// loads is saved and reloaded unchanged.
//
// The first byte chooses the case: bit 0 feeds the rest as one line (UTF-16 units) to
// parseJournalLine, otherwise the rest is a whole data file; bit 1 chooses a comma locale.

#include "core/messages.h"
#include "journal/datainterface.h"
#include "journal/journalstate.h"

#include <QByteArray>
#include <QFile>
#include <QLocale>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace DataInterface;

namespace {

QStringList g_messages;

std::vector<DayRecord> loadedRecords()
{
    const detail::Store &s = detail::store();
    return {s.records.begin(), s.records.begin() + s.count};
}

[[noreturn]] void fail(const char *what)
{
    fprintf(stderr, "property broken: %s\n", what);
    for (const QString &m : std::as_const(g_messages))
        fprintf(stderr, "  message: %s\n", qPrintable(m));
    std::abort();
}

const QString &folder()
{
    static QTemporaryDir dir;
    static const QString path = dir.path();
    return path;
}

void checkLine(const uint8_t *data, size_t size)
{
    const QString line(reinterpret_cast<const QChar *>(data), qsizetype(size / 2));
    emptyJournal();
    if (!parseJournalLine(line) || count() == 0)
        return;
    const DayRecord first = loadedRecords().front();
    const QString written = journalLine(first);
    emptyJournal();
    if (!parseJournalLine(written) || count() != 1 || !(loadedRecords().front() == first))
        fail("a parsed line does not read back from its written form");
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
    emptyJournal();
    fillJournal(path);
    if (count() > maximumRecords || count() > capacity())
        fail("store past its limits");
    if (isChanged())
        fail("loading set the changed flag");
    const std::vector<DayRecord> loaded = loadedRecords();

    g_messages.clear();
    if (!saveJournal(savedPath))
        fail("records that loaded cannot be saved");
    QFile saved(savedPath);
    if (!saved.open(QIODevice::ReadOnly))
        std::abort();
    const QByteArray firstSave = saved.readAll();
    saved.close();

    emptyJournal();
    fillJournal(savedPath);
    if (!g_messages.isEmpty())
        fail("a saved file does not load without messages");
    if (loadedRecords() != loaded)
        fail("records changed on the way through save and reload");

    if (!saveJournal(savedPath) || !saved.open(QIODevice::ReadOnly) || saved.readAll() != firstSave)
        fail("a second save differs from the first");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool ready = [] {
        Messages::setHandler([](const Messages::Request &request) {
            g_messages.append(request.text);
            return request.defaultButton;
        });
        return true;
    }();
    (void)ready;
    if (size == 0)
        return 0;
    static const QLocale point(QLocale::English, QLocale::UnitedStates);
    static const QLocale comma(QLocale::Swedish, QLocale::Sweden);
    QLocale::setDefault((data[0] & 2) ? comma : point);
    g_messages.clear();
    if (data[0] & 1)
        checkLine(data + 1, size - 1);
    else
        checkFile(data + 1, size - 1);
    return 0;
}
