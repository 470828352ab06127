// Load, save and look-ups on a full journal: 20480 days with routes of about 30 characters.

#include "journal/journal.h"
#include "journal/journalfile.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <vector>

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
        for (int i = 0; i < Journal::maximumDays; ++i, date = date.addDays(-1))
            d.push_back({ qint16(date.year()), qint16(date.month()), qint16(date.day()) });
        return d;
    }();
    return result;
}

// The newest days of a full journal, as if loaded.
Journal filledJournal(int count)
{
    QList<JournalDay> list;
    for (int i = 0; i < count; ++i) {
        const Day &d = days()[size_t(i)];
        list.append({ d.year, d.month, d.day, 10 + i % 90 + 0.5 * (i % 2),
            QStringLiteral("Office - Customer %1 - Office").arg(i % 1000, 3, 10, QChar(u'0')) });
    }
    Journal journal;
    journal.setDays(list);
    return journal;
}

struct Fixture {
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("datasource.rvk"));
    Fixture()
    {
        Journal journal = filledJournal(Journal::maximumDays);
        JournalFile(path).save(journal);
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_Load(benchmark::State &state)
{
    JournalFile file(fixture().path);
    Journal journal;
    for (auto _ : state) {
        file.load(journal);
        benchmark::DoNotOptimize(journal.count());
    }
    if (journal.count() != Journal::maximumDays)
        state.SkipWithError("the journal did not load whole");
    state.SetBytesProcessed(int64_t(state.iterations()) * QFile(file.path()).size());
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

void BM_Save(benchmark::State &state)
{
    JournalFile file(fixture().path);
    Journal journal = filledJournal(Journal::maximumDays);
    for (auto _ : state) {
        if (!file.save(journal).saved())
            state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * QFile(file.path()).size());
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

// A look-up scans from the newest day: the oldest day is the longest found scan, a date
// without a day scans everything.
void BM_Day(benchmark::State &state)
{
    const Journal journal = filledJournal(Journal::maximumDays);
    const Day newest = days().front();
    const Day oldest = days().back();
    const Day where = state.range(0) == 0 ? newest : state.range(0) == 1 ? oldest : Day { 1999, 1, 1 };
    for (auto _ : state)
        benchmark::DoNotOptimize(journal.day(where.year, where.month, where.day));
}
BENCHMARK(BM_Day)->ArgName("newest_oldest_missing")->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// The month the main window lists, read in one pass: the newest month, and one near the end.
void BM_DaysOfMonth(benchmark::State &state)
{
    const Journal journal = filledJournal(Journal::maximumDays);
    const Day where = state.range(0) == 0 ? days().front() : days().back();
    for (auto _ : state)
        benchmark::DoNotOptimize(journal.daysOfMonth(where.year, where.month));
}
BENCHMARK(BM_DaysOfMonth)->ArgName("newest_oldest")->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

// Adding the last day that fits: a newest day moves every day, an oldest day none.
void BM_AddDay(benchmark::State &state)
{
    const bool newest = state.range(0) == 0;
    Journal journal = filledJournal(Journal::maximumDays - 1);
    const Day spare = newest ? Day { 2101, 1, 1 } : days().back();
    for (auto _ : state) {
        journal.add({ spare.year, spare.month, spare.day, 12.5, QStringLiteral("Office - Customer 999 - Office") });
        state.PauseTiming();
        journal.remove(spare.year, spare.month, spare.day);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddDay)->ArgName("newest_oldest")->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
