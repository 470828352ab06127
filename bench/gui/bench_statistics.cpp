// The statistics window over all years of a full journal (20480 days, 57 years), opened,
// switched to all years and timed until it has painted once, then closed, beside the same
// window on an empty journal in the same rounds: the window's own cost, which the full journal
// should add little to. On a plain journal and on one with two trips a day and a change history.
//
// Runs on the platform QT_QPA_PLATFORM names (offscreen when unset); under xcb (xvfb-run) the
// time runs until the X server's expose has been painted, as a user sees the window.

#include "common/fulljournal.h"
#include "common/median.h"
#include "core/preferences.h"
#include "gui/dialogs/statisticsdialog.h"
#include "gui/messages.h"
#include "journal/journal.h"

#include <QApplication>
#include <QEvent>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

using Bench::median;

// Notes the first paint of the window; its children paint in the same pass, behind it.
class FirstPaint : public QObject
{
public:
    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

// Opens the window on the newest year as the menu does, shows all years and waits until the
// window has painted them once; the seconds it took, the window closed.
double openAllYears(const Journal &journal, const Preferences &preferences)
{
    const Clock::time_point start = Clock::now();
    {
        StatisticsDialog dialog(journal, preferences, 2100);
        FirstPaint paint;
        dialog.installEventFilter(&paint);
        dialog.show();
        dialog.findChild<QRadioButton *>(QStringLiteral("allYearsRadio"))->click();
        while (!paint.painted)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        dialog.removeEventFilter(&paint);
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Result {
    double work = 0, floor = 0, ratio = 0;
};
std::map<std::string, Result> results;

void allYears(benchmark::State &state, BenchJournal::Kind kind)
{
    Preferences preferences;
    Journal full;
    full.setDays(BenchJournal::days(kind));
    const Journal empty;
    std::vector<double> works, floors, ratios;
    for (auto _ : state) {
        const double f = openAllYears(empty, preferences);
        const double w = openAllYears(full, preferences);
        state.SetIterationTime(w);
        works.push_back(w * 1e3);
        floors.push_back(f * 1e3);
        ratios.push_back(w / f);
    }
    const Result r { median(works), median(floors), median(ratios) };
    state.counters["empty_ms"] = r.floor;
    state.counters["ratio"] = r.ratio;
    results[BenchJournal::kindName(kind)] = r;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir settings;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    Messages::setHandler([](const Messages::Request &request) {
        std::fprintf(stderr, "unexpected message: %s\n", qPrintable(request.text));
        return request.defaultButton;
    });
    for (const BenchJournal::Kind kind : { BenchJournal::Kind::Plain, BenchJournal::Kind::TripsAndHistory }) {
        benchmark::RegisterBenchmark((std::string("statistics_all_years/") + BenchJournal::kindName(kind)).c_str(),
            [kind](benchmark::State &state) { allYears(state, kind); })
            ->UseManualTime()
            ->Iterations(30)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\nstatistics window, all years, against the same window on an empty journal (medians, %s):\n",
        qPrintable(QGuiApplication::platformName()));
    for (const auto &[name, r] : results)
        std::printf("%-14s %7.2f ms, empty %7.2f ms: ratio %5.2f (target 1.5) %s\n", name.c_str(), r.work, r.floor,
            r.ratio, r.ratio <= 1.5 ? "ok" : "over");
    benchmark::Shutdown();
    return 0;
}
