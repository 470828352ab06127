// Load, save and look-ups on a full journal: 20480 days with routes of about 30 characters.

#include "core/messages.h"
#include "journal/datainterface.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <vector>

using namespace DataInterface;

namespace {

struct Day {
    qint16 year, month, day;
};

// The dates of a full journal, newest first, one a day.
const std::vector<Day> &days()
{
    static const std::vector<Day> result = [] {
        std::vector<Day> d;
        QDate date(2100, 12, 31);
        for (int i = 0; i < maximumRecords; ++i, date = date.addDays(-1))
            d.push_back({qint16(date.year()), qint16(date.month()), qint16(date.day())});
        return d;
    }();
    return result;
}

void fillStore(int records)
{
    emptyJournal();
    for (int i = 0; i < records; ++i) {
        const Day &d = days()[size_t(i)];
        addDay(d.year, d.month, d.day, 10 + i % 90 + 0.5 * (i % 2),
               QStringLiteral("Office - Customer %1 - Office").arg(i % 1000, 3, 10, QChar(u'0')));
    }
    clearChanged();
}

struct Fixture {
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("datasource.rvk"));
    Fixture()
    {
        Messages::setHandler([](const Messages::Request &r) { return r.defaultButton; });
        fillStore(maximumRecords);
        saveJournal(path);
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_Load(benchmark::State &state)
{
    const QString path = fixture().path;
    for (auto _ : state) {
        emptyJournal();
        fillJournal(path);
        benchmark::DoNotOptimize(count());
    }
    if (count() != maximumRecords)
        state.SkipWithError("the journal did not load whole");
    state.SetBytesProcessed(int64_t(state.iterations()) * QFile(path).size());
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

void BM_Save(benchmark::State &state)
{
    const QString path = fixture().path;
    fillStore(maximumRecords);
    for (auto _ : state) {
        if (!saveJournal(path))
            state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * QFile(path).size());
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

// A look-up scans from the newest record: the oldest day is the longest found scan, a day
// without a record scans everything.
void BM_GetDayRecord(benchmark::State &state)
{
    fixture();
    fillStore(maximumRecords);
    const Day newest = days().front();
    const Day oldest = days().back();
    const Day where = state.range(0) == 0 ? newest : state.range(0) == 1 ? oldest : Day{1999, 1, 1};
    for (auto _ : state)
        benchmark::DoNotOptimize(getDayRecord(where.year, where.month, where.day));
}
BENCHMARK(BM_GetDayRecord)->ArgName("newest_oldest_missing")->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// Adding the last day that fits: a newest day moves every record, an oldest day none.
void BM_AddDay(benchmark::State &state)
{
    fixture();
    const bool newest = state.range(0) == 0;
    fillStore(maximumRecords - 1);
    const Day spare = newest ? Day{2101, 1, 1} : days().back();
    for (auto _ : state) {
        addDay(spare.year, spare.month, spare.day, 12.5, QStringLiteral("Office - Customer 999 - Office"));
        state.PauseTiming();
        deleteDay(spare.year, spare.month, spare.day);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddDay)->ArgName("newest_oldest")->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
