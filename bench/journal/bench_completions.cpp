// Building the route completions the day dialog offers, from a full journal, beside the least
// any pass over the routes costs: copying each into a list.

#include "journal/journal.h"
#include "journal/routecompletions.h"

#include <QDate>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

// Route number n of a journal: mostly short, every seventh long, every tenth on three lines.
QString routeText(int n)
{
    const QString customer = QStringLiteral("Customer %1").arg(n, 5, 10, QChar(u'0'));
    if (n % 10 == 0)
        return QStringLiteral("Office - %1\nUnloading at the north gate, signed by the foreman\nBack by the ring road")
            .arg(customer);
    if (n % 7 == 0) {
        QString route = QStringLiteral("Office");
        for (int stop = 0; stop < 12; ++stop)
            route += QStringLiteral(" - Depot %1, loading bay %2").arg(n + stop).arg(stop);
        return route + QStringLiteral(" - ") + customer + QStringLiteral(" - Office");
    }
    return QStringLiteral("Office - ") + customer + QStringLiteral(" - Depot");
}

// A full journal, one day a day, newest first. With fewer distinct routes than days, a few
// routes take most days, as a driver's regular trips do; every route string is a copy of its
// own, as after loading the data file.
Journal fullJournal(int distinctRoutes)
{
    QList<QString> routes;
    for (int n = 0; n < distinctRoutes; ++n)
        routes.append(routeText(n));
    quint32 seed = 12345;
    QList<JournalDay> days;
    days.reserve(Journal::maximumDays);
    QDate date(2100, 12, 31);
    for (int i = 0; i < Journal::maximumDays; ++i, date = date.addDays(-1)) {
        int n = i;
        if (distinctRoutes < Journal::maximumDays) {
            seed = seed * 1664525u + 1013904223u;
            const double u = double(seed >> 8) / double(1u << 24);
            n = int(u * u * u * distinctRoutes);
        }
        const QString &route = routes[n];
        const double distance = i % 9 == 0 ? noDistance : 5 + (i % 400) * 0.5;
        days.append({ qint16(date.year()), qint16(date.month()), qint16(date.day()), distance,
            QString(route.constData(), route.size()) });
    }
    Journal journal;
    journal.setDays(days);
    return journal;
}

QStringList copyRoutes(const Journal &journal)
{
    QStringList copies;
    copies.reserve(journal.count());
    for (const JournalDay &day : journal.days())
        copies.append(day.route);
    return copies;
}

// Both are timed in every iteration, so the ratio compares them under the same conditions.
void BM_RouteCompletions(benchmark::State &state)
{
    using Clock = std::chrono::steady_clock;
    const Journal journal = fullJournal(int(state.range(0)));
    double floorSeconds = 0;
    double buildSeconds = 0;
    qsizetype offered = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const QStringList copies = copyRoutes(journal);
        benchmark::DoNotOptimize(copies.constData());
        const auto copied = Clock::now();
        const RouteCompletions completions(journal);
        benchmark::DoNotOptimize(completions.entries().constData());
        const auto built = Clock::now();
        offered = completions.count();
        const double build = std::chrono::duration<double>(built - copied).count();
        floorSeconds += std::chrono::duration<double>(copied - start).count();
        buildSeconds += build;
        state.SetIterationTime(build);
    }
    if (offered == 0 || offered > state.range(0))
        state.SkipWithError("the completions do not hold the journal's routes");
    state.counters["routes"] = double(offered);
    state.counters["floor_us"] = benchmark::Counter(floorSeconds * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = floorSeconds > 0 ? buildSeconds / floorSeconds : 0;
}
BENCHMARK(BM_RouteCompletions)
    ->ArgName("distinct")
    ->Arg(300)
    ->Arg(Journal::maximumDays)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
