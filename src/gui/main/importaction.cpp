#include "gui/main/importaction.h"

#include "core/preferences.h"
#include "core/settingsstore.h"
#include "document/journaldocument.h"
#include "gui/dialogs/csvmappingdialog.h"
#include "gui/dialogs/importpreviewdialog.h"
#include "gui/importsupport.h"
#include "gui/journalmessages.h"
#include "gui/messages.h"
#include "gui/uitext.h"
#include "journal/import/csvmapping.h"
#include "journal/import/importfile.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProgressDialog>

#include <memory>
#include <optional>

namespace ImportAction {

namespace {

const QString columnsSection = QStringLiteral("CsvColumns");

// An empty file, or one of bytes no text holds (a picture chosen by mistake), has no columns to
// choose. Text in UTF-16 starts with its byte-order mark.
bool notCsv(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(64 * 1024);
    if (head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF"))
        return false;
    return head.trimmed().isEmpty() || head.contains('\0');
}

// The columns of one file, asked for at most once per layout; nullopt when not chosen.
class ColumnChoices
{
public:
    ColumnChoices(const Preferences &preferences, QWidget *parent)
        : m_preferences(preferences)
        , m_parent(parent)
    {
    }

    std::optional<CsvReader::Mapping> of(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || notCsv(path))
            return std::nullopt;
        const CsvMapping::Sample sample = CsvMapping::sample(file.read(256 * 1024), 50);
        qsizetype columns = 0;
        for (const QStringList &row : sample.rows)
            columns = std::max(columns, row.size());
        const QString key = CsvMapping::layoutKey(sample);
        if (const auto asked = m_asked.constFind(key); asked != m_asked.constEnd())
            return *asked;
        const std::optional<CsvReader::Mapping> remembered
            = CsvMapping::fromText(SettingsStore::windowState().value(columnsSection, key, QString()), columns);
        CsvMappingDialog dialog(QFileInfo(path).fileName(), sample, remembered.value_or(CsvMapping::guess(sample)),
            m_preferences, m_parent);
        std::optional<CsvReader::Mapping> chosen;
        if (dialog.exec() == QDialog::Accepted) {
            chosen = dialog.mapping();
            SettingsStore::windowState().setValue(columnsSection, key, CsvMapping::toText(*chosen));
        }
        m_asked.insert(key, chosen);
        return chosen;
    }

private:
    const Preferences &m_preferences;
    QWidget *m_parent;
    QHash<QString, std::optional<CsvReader::Mapping>> m_asked;
};

ImportSource failed(const QString &path, ImportProblem::Reason reason)
{
    ImportSource source { path, {}, false };
    source.result.fail({ 0, 0, reason, QString() });
    return source;
}

} // namespace

QList<ImportSource> readFiles(
    const QStringList &paths, const Journal &journal, const Preferences &preferences, QWidget *parent)
{
    ImportOptions options = importOptions(journal, preferences);

    // The columns first, so that no question waits behind the progress of the reading.
    ColumnChoices choices(preferences, parent);
    QList<ImportFormat> formats;
    QList<std::optional<CsvReader::Mapping>> mappings;
    for (const QString &path : paths) {
        formats.append(importFormatOf(path));
        mappings.append(formats.back() == ImportFormat::OtherCsv ? choices.of(path) : std::nullopt);
    }

    // A folder of a year's tracks takes a while; a few files do not.
    std::unique_ptr<QProgressDialog> progress;
    if (paths.size() > 5) {
        progress = std::make_unique<QProgressDialog>(parent);
        progress->setObjectName(QStringLiteral("importProgress"));
        progress->setWindowTitle(uiText(preferences, TextId::ImportCaption));
        progress->setWindowModality(Qt::WindowModal);
        progress->setRange(0, int(paths.size()));
        progress->setMinimumDuration(500);
        progress->setCancelButton(nullptr);
    }
    QList<ImportSource> sources;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QString &path = paths[i];
        if (progress) {
            progress->setLabelText(uiText(preferences, TextId::ImportReading).arg(QFileInfo(path).fileName()));
            progress->setValue(int(i));
        }
        if (formats[i] == ImportFormat::OtherCsv && !mappings[i]) {
            sources.append(failed(
                path, notCsv(path) ? ImportProblem::Reason::NotThisFormat : ImportProblem::Reason::ColumnsNotChosen));
            continue;
        }
        const CsvReader::Mapping *mapping = mappings[i] ? &*mappings[i] : nullptr;
        // Trips read from tracks and timelines (and from a CSV file without both readings) get their readings
        // from the chain; those a file holds stay as written.
        const bool chained = formats[i] == ImportFormat::Gpx || formats[i] == ImportFormat::Timeline
            || (mapping && (mapping->startReading < 0 || mapping->endReading < 0));
        options.startReading = chained ? 0 : lastReading(journal);
        sources.append({ path, readImportFile(path, options, mapping), chained });
    }
    return sources;
}

void run(JournalDocument &document, const Preferences &preferences, QWidget *parent)
{
    const QStringList paths = ImportPreviewDialog::chooseFiles(preferences, parent);
    if (paths.isEmpty())
        return;
    const Journal &journal = document.journal();
    const QList<ImportSource> sources = readFiles(paths, journal, preferences, parent);

    // Files that give nothing at all are told about at once; the preview is for what can be imported.
    if (std::all_of(sources.begin(), sources.end(), [](const ImportSource &s) { return s.result.days.isEmpty(); })) {
        QStringList lines;
        for (const ImportSource &source : sources) {
            for (const ImportProblem &problem : source.result.problems) {
                QString where = QFileInfo(source.path).fileName();
                if (problem.line > 0)
                    where += u':' + QString::number(problem.line);
                lines.append(where + QStringLiteral(": ") + importProblemText(problem, preferences.language()));
            }
        }
        Messages::Request request;
        request.text = uiText(preferences, TextId::ImportNothingRead);
        // The first reasons in the box itself, all of them below.
        request.text += QStringLiteral("\n\n") + lines.mid(0, 5).join(u'\n');
        if (lines.size() > 5)
            request.detailedText = lines.join(u'\n');
        Messages::show(request);
        return;
    }

    ImportPreviewDialog preview(
        journal, preferences,
        [&](const QStringList &more, QWidget *owner) { return readFiles(more, journal, preferences, owner); }, parent);
    preview.addSources(sources);
    if (preview.exec() != QDialog::Accepted)
        return;
    JournalMessages::showStoreStatus(document.importDays(preview.added(), preview.changed()), preferences.language());
}

} // namespace ImportAction
