// The printed journal of a full journal (a journey every day, a long route every tenth day):
// one, ten and fifty years, to a PDF in memory and on the recording surface (layout alone); and
// the journal with one row per trip of a journal of three trips every day.
// Each runs three times; at the end it prints the time per printed day of the fastest run and
// how it grows from ten to fifty years, which stays near 1 while the work grows in proportion to
// the days.

#include "journal/journal.h"
#include "print/journalreport.h"
#include "print/paintersurface.h"
#include "print/recordingsurface.h"
#include "print/tripreport.h"

#include <QBuffer>
#include <QDate>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

namespace {

const QDate firstDay(2000, 1, 1);

QDate lastDay(int years)
{
    return firstDay.addYears(years).addDays(-1);
}

ReportHeader header()
{
    ReportHeader header;
    header.heading = QStringLiteral("Journal");
    return header;
}

Journal filledJournal(int years)
{
    Journal journal;
    int i = 0;
    for (QDate d = firstDay; d <= lastDay(years); d = d.addDays(1), ++i) {
        const QString route = i % 10 == 0 ? QStringLiteral("Office - Göteborg, Volvo Torslanda - Kungälv, Ytterby - "
                                                           "Stenungsund, Perstorp AB - Uddevalla - Office")
                                          : QStringLiteral("Office - Customer %1 - Office").arg(i % 1000);
        journal.add({ qint16(d.year()), qint16(d.month()), qint16(d.day()), 10 + i % 90 + 0.5 * (i % 2), route });
    }
    return journal;
}

// Three trips a day with odometer readings; every tenth day's business trip has a long purpose.
Journal tripJournal(int years)
{
    Journal journal;
    qint64 reading = 100000;
    int i = 0;
    for (QDate d = firstDay; d <= lastDay(years); d = d.addDays(1), ++i) {
        QList<Trip> trips;
        for (const TripKind kind : { TripKind::Commute, TripKind::Business, TripKind::Commute }) {
            Trip trip;
            trip.start = QTime(7 + 5 * int(trips.size()), i % 60);
            trip.startReading = reading;
            reading += 150 + i % 300;
            trip.endReading = reading;
            trip.kind = kind;
            trip.from = QStringLiteral("Office");
            trip.to = QStringLiteral("Customer %1").arg(i % 1000);
            if (kind == TripKind::Business)
                trip.purpose = i % 10 == 0
                    ? QStringLiteral("Installation of the new press line and training of the staff")
                    : QStringLiteral("Service visit");
            trips.append(trip);
        }
        journal.add({ qint16(d.year()), qint16(d.month()), qint16(d.day()),
            tripsDistance(trips, DistanceUnit::Kilometre), tripsRoute(trips), trips });
    }
    return journal;
}

void toPdf(benchmark::State &state)
{
    const int years = int(state.range(0));
    const Journal journal = filledJournal(years);
    qint64 bytes = 0;
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&buffer);
            writer.setResolution(PainterSurface::twipsPerInch);
            writer.setPageSize(QPageSize(QPageSize::A4));
            writer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Point);
            PainterSurface surface(writer);
            benchmark::DoNotOptimize(JournalReport::printJournal(
                surface, journal, header(), firstDay, lastDay(years), QStringLiteral("km"), Language::English));
            surface.finish();
        }
        bytes = buffer.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["pdf_kB"] = double(bytes) / 1024;
    state.counters["days"] = double(firstDay.daysTo(lastDay(years)) + 1);
}

void layoutOnly(benchmark::State &state)
{
    const int years = int(state.range(0));
    const Journal journal = filledJournal(years);
    int pages = 0;
    for (auto _ : state) {
        RecordingSurface surface;
        benchmark::DoNotOptimize(JournalReport::printJournal(
            surface, journal, header(), firstDay, lastDay(years), QStringLiteral("km"), Language::English));
        pages = 1;
        for (const RecordingSurface::Operation &op : surface.operations())
            pages += op.kind == RecordingSurface::Operation::Kind::NewPage;
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = pages;
    state.counters["days"] = double(firstDay.daysTo(lastDay(years)) + 1);
}

void tripsToPdf(benchmark::State &state)
{
    const int years = int(state.range(0));
    const Journal journal = tripJournal(years);
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&buffer);
            writer.setResolution(PainterSurface::twipsPerInch);
            writer.setPageSize(QPageSize(QPageSize::A4));
            writer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Point);
            PainterSurface surface(writer);
            benchmark::DoNotOptimize(TripReport::printTripJournal(
                surface, journal, header(), firstDay, lastDay(years), QStringLiteral("km"), Language::English));
            surface.finish();
        }
        benchmark::DoNotOptimize(buffer.size());
    }
    state.counters["days"] = double(firstDay.daysTo(lastDay(years)) + 1);
}

void tripsLayoutOnly(benchmark::State &state)
{
    const int years = int(state.range(0));
    const Journal journal = tripJournal(years);
    for (auto _ : state) {
        RecordingSurface surface;
        benchmark::DoNotOptimize(TripReport::printTripJournal(
            surface, journal, header(), firstDay, lastDay(years), QStringLiteral("km"), Language::English));
        benchmark::DoNotOptimize(surface.operations().size());
    }
    state.counters["days"] = double(firstDay.daysTo(lastDay(years)) + 1);
}

// The fastest of the repetitions: the one least disturbed by other work on a shared machine.
double fastest(const std::vector<double> &times)
{
    return *std::min_element(times.begin(), times.end());
}

// The console report, followed by the time per printed day of each benchmark (its fastest
// repetition) and its growth from ten to fifty years.
class PerDayReporter : public benchmark::ConsoleReporter
{
public:
    PerDayReporter()
        : ConsoleReporter(OO_Tabular)
    {
    }

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            const auto days = run.counters.find("days");
            if (run.error_occurred || days == run.counters.end())
                continue;
            const bool single = run.run_type == Run::RT_Iteration;
            if (!single && run.aggregate_name != "min")
                continue;
            // toPdf/10: toPdf, 10 years; the times are in milliseconds.
            auto &perDay = (single ? m_single : m_fastest)[run.run_name.function_name];
            perDay[std::stoi(run.run_name.args)] = run.GetAdjustedRealTime() / double(days->second);
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        // Without repetitions there is no fastest one; the single runs stand in.
        for (const auto &[benchmark, byYears] : m_fastest.empty() ? m_single : m_fastest) {
            std::printf("%-10s time per printed day:", benchmark.c_str());
            for (const auto &[years, perDay] : byYears)
                std::printf("  %d years %.1f us", years, perDay * 1000);
            if (byYears.count(10) && byYears.count(50))
                std::printf("  | 50 years / 10 years per day: %.2f (in proportion to the days: 1.00)",
                    byYears.at(50) / byYears.at(10));
            std::printf("\n");
        }
    }

private:
    using PerDay = std::map<std::string, std::map<int, double>>;
    PerDay m_single;
    PerDay m_fastest;
};

} // namespace

BENCHMARK(toPdf)
    ->Arg(1)
    ->Arg(10)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ComputeStatistics("min", fastest);
BENCHMARK(layoutOnly)
    ->Arg(1)
    ->Arg(10)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ComputeStatistics("min", fastest);

BENCHMARK(tripsToPdf)
    ->Arg(1)
    ->Arg(10)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ComputeStatistics("min", fastest);
BENCHMARK(tripsLayoutOnly)
    ->Arg(1)
    ->Arg(10)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ComputeStatistics("min", fastest);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Settings of a folder of our own, never the user's.
    QTemporaryDir settings;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    benchmark::Initialize(&argc, argv);
    PerDayReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
