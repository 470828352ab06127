#include "app/commandline.h"

#include "app/singleinstance.h"
#include "core/appinfo.h"
#include "core/preferences.h"
#include "gui/dialogs/printintervaldialog.h"
#include "gui/importsupport.h"
#include "journal/import/importfile.h"
#include "journal/import/importplan.h"
#include "journal/journal.h"
#include "journal/journalbackups.h"
#include "journal/journaldisplay.h"
#include "journal/journalfile.h"
#include "print/csvexport.h"
#include "print/pdfexport.h"
#include "print/reportheader.h"
#include "texts/catalogue.h"

#include <QDate>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTextStream>

#include <cstdio>
#include <optional>
#include <thread>

namespace CommandLine {

namespace {

const QStringList commands { QStringLiteral("--import"), QStringLiteral("--export-csv"), QStringLiteral("--export-pdf"),
    QStringLiteral("--help"), QStringLiteral("-h") };

struct Request {
    QString command;
    QStringList values; // the files to import, or from, to and out
    QString journal;
};

class Runner
{
public:
    Runner(const Preferences &preferences, const Paths &paths, QTextStream &out, QTextStream &err)
        : m_preferences(preferences)
        , m_paths(paths)
        , m_out(out)
        , m_err(err)
    {
    }

    int run(const QStringList &arguments);

private:
    QString text(TextId id) const { return catalogueText(id, m_preferences.language()); }
    int import(const Request &request);
    int exportFile(const Request &request);
    // Loads the journal for an export; false (after saying why) when it cannot be.
    bool loadForExport(const QString &path, Journal &journal, JournalFile &file);

    const Preferences &m_preferences;
    const Paths &m_paths;
    QTextStream &m_out;
    QTextStream &m_err;
};

std::optional<Request> parse(const QStringList &arguments, QString &wrong)
{
    Request request;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == u"--journal") {
            if (i + 1 >= arguments.size() || !request.journal.isEmpty()) {
                wrong = argument;
                return std::nullopt;
            }
            request.journal = arguments[++i];
        } else if (commands.contains(argument)) {
            if (!request.command.isEmpty()) {
                wrong = argument;
                return std::nullopt;
            }
            request.command = argument == u"-h" ? QStringLiteral("--help") : argument;
        } else if (!request.command.isEmpty() && (!argument.startsWith(u"--") || argument == u"--")) {
            request.values.append(argument);
        } else {
            wrong = argument;
            return std::nullopt;
        }
    }
    const qsizetype wanted = request.command == u"--import" ? -1 : request.command == u"--help" ? 0 : 3;
    if ((wanted < 0 && request.values.isEmpty()) || (wanted >= 0 && request.values.size() != wanted)) {
        wrong = request.command;
        return std::nullopt;
    }
    return request;
}

std::optional<QDate> isoDate(const QString &text)
{
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (text.size() != 10 || !date.isValid())
        return std::nullopt;
    return date;
}

int Runner::run(const QStringList &arguments)
{
    QString wrong;
    const std::optional<Request> request = parse(arguments, wrong);
    if (!request) {
        m_err << text(TextId::CommandLineBadArguments).arg(wrong) << Qt::endl;
        return 2;
    }
    if (request->command == u"--help") {
        m_out << text(TextId::CommandLineUsage) << Qt::endl;
        return 0;
    }
    if (request->command == u"--import")
        return import(*request);
    return exportFile(*request);
}

int Runner::import(const Request &request)
{
    const QString path = request.journal.isEmpty() ? m_paths.journal : request.journal;
    // The same lock the window takes, so that neither overwrites what the other saves.
    SingleInstance lock(path, m_paths.userDataFolder);
    if (!lock.acquire()) {
        m_err << text(TextId::CommandLineLocked).arg(path) << Qt::endl;
        return 2;
    }
    Journal journal;
    JournalFile file(path, m_paths.backupFolder);
    file.setHistoryEnabled(m_preferences.keepHistory());
    const LoadReport loaded = file.load(journal);
    if (loaded.failure || loaded.partial) {
        m_err << text(TextId::CommandLineJournalUnreadable)
                     .arg(path, loaded.failure ? loaded.failure->errorString : text(TextId::ImportJournalFull))
              << Qt::endl;
        return 2;
    }
    if (loaded.notAJournal()) {
        m_err << text(TextId::CommandLineNotAJournal).arg(path) << Qt::endl;
        return 2;
    }

    // The journal's places name the tracks' ends, and with their marks give the trips' kinds.
    ImportOptions options = importOptions(journal, m_preferences);
    bool anyAdded = false;
    bool anyLeftOut = false;
    for (const QString &name : request.values) {
        options.startReading = lastReading(journal);
        const ImportResult result = readImportFile(name, options);
        const ImportPlan plan = planImport(journal, result.days, options.unit);
        const bool fitted = applyImport(journal, plan);

        qsizetype trips = 0;
        for (const JournalDay &day : result.days)
            trips += day.trips.size();
        for (const QList<JournalDay> *skipped : { &plan.duplicates, &plan.conflicts }) {
            for (const JournalDay &day : *skipped)
                trips -= day.trips.size();
        }
        const qsizetype days = plan.added.size() + plan.extended.size();
        m_out << text(TextId::CommandLineImportSummary)
                     .arg(name)
                     .arg(days)
                     .arg(trips)
                     .arg(plan.duplicates.size())
                     .arg(plan.conflicts.size())
                     .arg(result.problemCount)
              << Qt::endl;
        for (const ImportProblem &problem : result.problems) {
            QString where = name;
            if (problem.line > 0)
                where += u':' + QString::number(problem.line);
            if (problem.line > 0 && problem.column > 0)
                where += u':' + QString::number(problem.column);
            m_err << where << QLatin1StringView(": ") << importProblemText(problem, m_preferences.language())
                  << Qt::endl;
        }
        if (result.problemCount > result.problems.size())
            m_err << text(TextId::CommandLineMoreProblems).arg(name).arg(result.problemCount - result.problems.size())
                  << Qt::endl;
        for (const JournalDay &day : plan.conflicts)
            m_err << text(TextId::CommandLineDateTaken).arg(name, journalDateText(day)) << Qt::endl;
        if (!fitted)
            m_err << name << QLatin1StringView(": ") << text(TextId::ImportJournalFull) << Qt::endl;
        anyAdded = anyAdded || days > 0;
        anyLeftOut = anyLeftOut || !fitted || result.problemCount > 0 || !plan.duplicates.isEmpty()
            || !plan.conflicts.isEmpty();
    }
    if (!anyAdded) {
        m_out << text(TextId::CommandLineNothingImported) << Qt::endl;
        return 2;
    }

    const SaveReport saved = file.save(journal);
    if (!saved.saved()) {
        QString reason = saved.errorString;
        if (saved.status == SaveResult::Status::DistanceTooWide)
            reason = journalLine(saved.day);
        m_err << text(TextId::CommandLineSaveFailed).arg(path, reason) << Qt::endl;
        return 2;
    }
    if (saved.backupPath.isEmpty())
        m_out << text(TextId::CommandLineSavedNoBackup).arg(path) << Qt::endl;
    else
        m_out << text(TextId::CommandLineSaved).arg(path, saved.backupPath) << Qt::endl;
    return anyLeftOut ? 1 : 0;
}

bool Runner::loadForExport(const QString &path, Journal &journal, JournalFile &file)
{
    // Loading would create a missing journal; an export only reads.
    if (!QFileInfo(path).isFile()) {
        m_err << text(TextId::CommandLineNoJournal).arg(path) << Qt::endl;
        return false;
    }
    const LoadReport loaded = file.load(journal);
    if (loaded.failure) {
        m_err << text(TextId::CommandLineJournalUnreadable).arg(path, loaded.failure->errorString) << Qt::endl;
        return false;
    }
    return true;
}

int Runner::exportFile(const Request &request)
{
    const std::optional<QDate> from = isoDate(request.values[0]);
    const std::optional<QDate> to = isoDate(request.values[1]);
    for (const auto &[date, value] : { std::pair { from, request.values[0] }, std::pair { to, request.values[1] } }) {
        if (!date) {
            m_err << text(TextId::CommandLineBadDate).arg(value) << Qt::endl;
            return 2;
        }
    }
    if (*from > *to) {
        m_err << text(TextId::CommandLineDatesReversed).arg(request.values[0], request.values[1]) << Qt::endl;
        return 2;
    }
    const QString path = request.journal.isEmpty() ? m_paths.journal : request.journal;
    // The system's fonts are gathered, and the report's face found, while the journal loads:
    // Qt's font database serves every thread.
    std::thread fonts;
    if (request.command == u"--export-pdf")
        fonts = std::thread([] { QFontMetricsF(QFont(QStringLiteral("Arial"))).ascent(); });
    Journal journal;
    JournalFile file(path);
    const bool loaded = loadForExport(path, journal, file);
    if (fonts.joinable())
        fonts.join();
    if (!loaded)
        return 2;

    const QString &out = request.values[2];
    const Language language = m_preferences.language();
    ExportResult written;
    if (request.command == u"--export-csv") {
        CsvRequest csv;
        csv.fromDate = *from;
        csv.toDate = *to;
        csv.headings = CsvHeadings { text(TextId::CsvDate), text(TextId::CsvWeekday), text(TextId::CsvWeek),
            text(TextId::CsvDistance), text(TextId::CsvUnit), text(TextId::CsvRoute) };
        csv.unitWord = m_preferences.unitWord();
        csv.language = language == Language::Swedish ? QLocale(QLocale::Swedish, QLocale::Sweden)
                                                     : QLocale(QLocale::English, QLocale::UnitedStates);
        csv.numberLocale = QLocale();
        written = writeCsvFile(out, journal, csv);
    } else {
        const PrintHeading heading = m_preferences.printHeading();
        ReportHeader header = reportHeader(m_preferences,
            heading.useDefault ? request.values[0] + text(TextId::IntervalJoin) + request.values[1]
                               : heading.customText);
        header.history = file.history();
        written = writePdfFile(
            out, journal, header, *from, *to, m_preferences.unitWord(), language, pdfPaperFor(QLocale()));
    }
    if (!written.written()) {
        m_err << text(TextId::CommandLineWriteFailed).arg(out, written.errorString) << Qt::endl;
        return 2;
    }
    m_out << text(TextId::CommandLineWritten).arg(out) << Qt::endl;
    return 0;
}

} // namespace

bool wanted(const QStringList &arguments)
{
    for (const QString &argument : arguments) {
        if (commands.contains(argument))
            return true;
    }
    return false;
}

QString journalArgument(const QStringList &arguments)
{
    bool optionsEnded = false;
    for (const QString &argument : arguments) {
        if (!optionsEnded && argument == u"--") {
            optionsEnded = true;
            continue;
        }
        if (optionsEnded || !argument.startsWith(u'-'))
            return argument.isEmpty() ? QString() : QFileInfo(argument).absoluteFilePath();
    }
    return QString();
}

int run(const QStringList &arguments, const Preferences &preferences, const Paths &paths, QTextStream &out,
    QTextStream &err)
{
    return Runner(preferences, paths, out, err).run(arguments);
}

int main(int argc, char *argv[])
{
    // The PDF export draws with fonts, which needs a GUI application but no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Rallo"));
    QGuiApplication::setOrganizationName(QStringLiteral("Vimsa"));
    const Preferences preferences;
    Paths paths;
    paths.journal = defaultJournalPath(AppInfo::programFolder(), preferences.journalInDataFolder());
    paths.userDataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    paths.backupFolder = JournalBackups::defaultFolder();
    QTextStream out(stdout);
    QTextStream err(stderr);
    return run(QGuiApplication::arguments().mid(1), preferences, paths, out, err);
}

} // namespace CommandLine
