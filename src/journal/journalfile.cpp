#include "journal/journalfile.h"

#include "core/clock.h"
#include "journal/journal.h"
#include "journal/numberformat.h"
#include "journal/savesteps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <array>

namespace {

constexpr char fileName[] = "datasource.rvk";
constexpr char headerLines[] = "'Source file for Rallo Vimsa\r\n"
                               "'Do not change this file unless absolutely sure.\r\n";
// Width of the distance field (columns 12 to 17).
constexpr qsizetype distanceWidth = 6;

// --- Reading ---

// Windows-1252 bytes 0x80..0x9F; the other bytes are the same code points as Latin-1.
// The five unassigned bytes keep their C1 code points, as Windows itself maps them.
constexpr std::array<char16_t, 32> windows1252High { 0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178 };

QString fromWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *out++ = (b >= 0x80 && b <= 0x9F) ? windows1252High[b - 0x80] : char16_t(b);
    }
    return text;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *end = p + bytes.size();
    while (p < end) {
        const unsigned char b = *p;
        if (b < 0x80) {
            ++p;
            continue;
        }
        int extra = 0;
        unsigned lowest = 0; // allowed range of the second byte
        unsigned highest = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            extra = 1;
            lowest = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2;
            lowest = b == 0xE0 ? 0xA0 : 0x80;
            highest = b == 0xED ? 0x9F : 0xBF;
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3;
            lowest = b == 0xF0 ? 0x90 : 0x80;
            highest = b == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (end - p <= extra || p[1] < lowest || p[1] > highest)
            return false;
        for (int i = 2; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
        }
        p += extra + 1;
    }
    return true;
}

// The file's text: UTF-8 when the bytes are valid UTF-8 (a leading byte-order mark is dropped),
// otherwise Windows-1252, the encoding of journals written on Windows.
QString decodeFile(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    if (isValidUtf8(bytes))
        return QString::fromUtf8(bytes);
    return fromWindows1252(bytes);
}

// A whole number with optional blanks around and an optional sign, in the 16-bit range.
bool parseShort(QStringView field, qint16 &value)
{
    field = field.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (!field.isEmpty() && (field[0] == u'+' || field[0] == u'-')) {
        negative = field[0] == u'-';
        ++i;
    }
    if (i == field.size())
        return false;
    int number = 0;
    for (; i < field.size(); ++i) {
        const char16_t c = field[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        number = number * 10 + (c - u'0');
        if (number > 32768)
            return false;
    }
    if (negative)
        number = -number;
    if (number > 32767 || number < -32768)
        return false;
    value = static_cast<qint16>(number);
    return true;
}

// A route as the file holds it: "\n" stands for a line break and "\\" for a backslash; any
// other backslash is itself. A carriage return left inside a line is a line break too.
QString routeFromFile(QStringView text)
{
    if (!text.contains(u'\\') && !text.contains(u'\r'))
        return text.toString();
    QString route;
    route.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\' && i + 1 < text.size() && (text[i + 1] == u'n' || text[i + 1] == u'\\')) {
            route.append(text[i + 1] == u'n' ? QChar(u'\n') : QChar(u'\\'));
            ++i;
        } else if (c == u'\r') {
            route.append(QChar(u'\n'));
        } else {
            route.append(c);
        }
    }
    return route;
}

// Offsets of the first columns of the line, counted in characters (a character outside the
// basic plane takes two UTF-16 units but is one column).
struct Columns {
    std::array<qsizetype, 19> start {};
};

Columns columnsOf(QStringView line)
{
    Columns columns;
    qsizetype offset = 0;
    for (size_t column = 0; column < columns.start.size(); ++column) {
        columns.start[column] = offset;
        if (offset < line.size()) {
            const bool pair
                = line[offset].isHighSurrogate() && offset + 1 < line.size() && line[offset + 1].isLowSurrogate();
            offset += pair ? 2 : 1;
        }
    }
    return columns;
}

// Columns first to last (1-based, inclusive), cut off where the line ends.
QStringView field(QStringView line, const Columns &columns, int first, int last)
{
    const qsizetype from = columns.start[static_cast<size_t>(first - 1)];
    const qsizetype to = last < int(columns.start.size()) ? columns.start[static_cast<size_t>(last)] : line.size();
    return line.sliced(from, to - from);
}

QStringView withoutCarriageReturns(QStringView line)
{
    while (line.endsWith(u'\r'))
        line.chop(1);
    return line;
}

ParsedLine parseLine(QStringView line, QChar separator)
{
    using Reason = DamagedLine::Reason;
    ParsedLine parsed;
    line = withoutCarriageReturns(line);
    if (line.startsWith(u'\'')) {
        parsed.kind = ParsedLine::Kind::Comment;
        return parsed;
    }
    auto damaged = [&](Reason reason) {
        parsed.reason = line.trimmed().isEmpty() ? Reason::Blank : reason;
        return parsed;
    };
    const Columns columns = columnsOf(line);
    JournalDay &d = parsed.day;
    if (!parseShort(field(line, columns, 1, 4), d.year))
        return damaged(Reason::Year);
    if (!parseShort(field(line, columns, 6, 7), d.month))
        return damaged(Reason::Month);
    if (!parseShort(field(line, columns, 9, 10), d.day))
        return damaged(Reason::Day);
    const QStringView distanceField = field(line, columns, 12, 17);
    std::optional<double> distance = NumberFormat::toDouble(distanceField, separator);
    // A journal written under other regional settings has the other separator. The file never
    // holds digit grouping, so either reads unambiguously, and a changed locale loses no day.
    if (!distance)
        distance = NumberFormat::toDouble(distanceField, separator == u',' ? QChar(u'.') : QChar(u','));
    if (!distance)
        return damaged(Reason::Distance);
    d.distance = *distance;
    d.route = routeFromFile(line.sliced(columns.start[18]));
    parsed.kind = ParsedLine::Kind::Day;
    return parsed;
}

// --- Writing ---

// A fraction such as .02001 or -.0001 (typed, or read from the file) fits six columns only
// without its leading zero; written so, it reads back exactly. Empty when that does not help.
QString fractionWithoutLeadingZero(double distance, QChar separator)
{
    if (!(distance > -1 && distance < 1) || distance == 0)
        return QString();
    QString text = QString::number(distance, 'f', int(distanceWidth) - 1);
    while (text.endsWith(u'0'))
        text.chop(1);
    text.remove(text.startsWith(u'-') ? 1 : 0, 1);
    if (separator != u'.')
        text.replace(u'.', separator);
    if (text.size() > distanceWidth || NumberFormat::toDouble(QStringView(text), separator) != distance)
        return QString();
    return text;
}

void appendRightAligned(QString &out, QStringView text)
{
    for (qsizetype i = text.size(); i < distanceWidth; ++i)
        out += u' ';
    out += text;
}

// Appends the distance in its six columns, right-aligned. False (nothing appended) when it
// does not fit them in a form that reads back: wider than six characters, an exponent, not a
// number.
bool appendDistanceField(QString &out, double distance, QChar separator)
{
    char buffer[NumberFormat::charsCapacity];
    const qsizetype length = NumberFormat::toChars(distance, buffer);
    bool plain = length > 0 && length <= distanceWidth;
    for (qsizetype i = 0; plain && i < length; ++i)
        plain = (buffer[i] >= '0' && buffer[i] <= '9') || buffer[i] == '-' || buffer[i] == '.';
    if (!plain) {
        const QString fraction = fractionWithoutLeadingZero(distance, separator);
        if (fraction.isEmpty())
            return false;
        appendRightAligned(out, fraction);
        return true;
    }
    for (qsizetype i = length; i < distanceWidth; ++i)
        out += u' ';
    for (qsizetype i = 0; i < length; ++i)
        out += buffer[i] == '.' ? separator : QChar(QLatin1Char(buffer[i]));
    return true;
}

// Zero-padded after the sign, so that a year below 1000 still fills its four columns.
void appendNumber(QString &out, int value, int width)
{
    if (value < 0) {
        out += u'-';
        value = -value;
        --width;
    }
    char digits[12];
    int n = 0;
    do {
        digits[n++] = char('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (int i = n; i < width; ++i)
        out += u'0';
    while (n > 0)
        out += QChar(QLatin1Char(digits[--n]));
}

void appendDate(QString &out, const JournalDay &d)
{
    appendNumber(out, d.year, 4);
    out += u'-';
    appendNumber(out, d.month, 2);
    out += u'-';
    appendNumber(out, d.day, 2);
}

void appendRouteForFile(QString &out, const QString &route)
{
    if (!route.contains(u'\\') && !route.contains(u'\n') && !route.contains(u'\r')) {
        out += route;
        return;
    }
    for (qsizetype i = 0; i < route.size(); ++i) {
        const QChar c = route[i];
        if (c == u'\\') {
            out += QLatin1String("\\\\");
        } else if (c == u'\n') {
            out += QLatin1String("\\n");
        } else if (c == u'\r') {
            // A Windows line break (CR LF) is one line break; a lone CR is one too.
            out += QLatin1String("\\n");
            if (i + 1 < route.size() && route[i + 1] == u'\n')
                ++i;
        } else {
            out += c;
        }
    }
}

// Appends the day's line without its end; false (the line left incomplete) when its distance
// does not fit.
bool appendLine(QString &out, const JournalDay &day, QChar separator)
{
    appendDate(out, day);
    out += u' ';
    if (!appendDistanceField(out, day.distance, separator))
        return false;
    out += u' ';
    appendRouteForFile(out, day.route);
    return true;
}

bool fileExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

FileFailure failureOf(FileFailure::Action action, const QFileDevice &file)
{
    return FileFailure { action, file.error(), file.errorString() };
}

} // namespace

JournalFile::JournalFile(QString path, QString backupFolder)
    : m_path(std::move(path))
    , m_backupFolder(std::move(backupFolder))
{
}

LoadReport JournalFile::load(Journal &journal)
{
    // The bytes read are the bytes remembered: a file that changes while it is read is read
    // again, and one that never holds still is taken as changed at the next save.
    constexpr int attempts = 3;
    LoadReport report;
    FileFingerprint known = FileFingerprint::unknown();
    for (int attempt = 0; attempt < attempts; ++attempt) {
        const FileFingerprint before = FileFingerprint::of(m_path);
        report = readJournalFile(m_path);
        const FileFingerprint after = FileFingerprint::of(m_path);
        if (before.sameContent(after)) {
            known = after;
            break;
        }
    }
    journal.setDays(report.days);
    m_partial = report.partial;
    m_known = known;
    m_dataFileDamaged = !report.damagedLines.isEmpty() || report.partial;
    m_restoredDamaged.clear();
    return report;
}

SaveReport JournalFile::refuse(SaveResult::Status status, const QString &errorString, const QString &failedPath) const
{
    SaveReport report;
    report.status = status;
    report.errorString = errorString;
    report.failedPath = failedPath;
    return report;
}

SaveReport JournalFile::save(Journal &journal, const SaveOptions &options)
{
    if (m_partial)
        return refuse(SaveResult::Status::RefusedPartialLoad, {}, {});

    const FileFingerprint onDisk = FileFingerprint::of(m_path);
    const bool changedOutside = m_known && !m_known->sameContent(onDisk);
    if (changedOutside && !options.overwriteOutsideChange)
        return refuse(SaveResult::Status::OutsideChange, {}, m_path);

    const QFileInfo file(m_path);
    // A link is written through: the folder that matters is its target's.
    const QString target = file.isSymLink() && file.exists() ? file.canonicalFilePath() : file.absoluteFilePath();
    const QFileInfo folder(QFileInfo(target).absolutePath());
    const bool folderWritable = folder.isDir() && folder.isWritable();
    if (file.isFile() && !file.isWritable()) {
        QFile probe(m_path);
        probe.open(QIODevice::ReadWrite | QIODevice::ExistingOnly);
        return refuse(SaveResult::Status::NotWritable, probe.errorString(), m_path);
    }
    if (!file.exists() && folder.isDir() && !folderWritable) {
        QTemporaryFile probe(folder.filePath() + QStringLiteral("/XXXXXX"));
        probe.open();
        return refuse(SaveResult::Status::NotWritable, probe.errorString(), folder.filePath());
    }
    // The file can be written but no new file can be made beside it.
    const bool inPlace = file.isFile() && !folderWritable;

    SaveReport report;
    const QDateTime now = Clock::now();
    // Copies the file at source; false when the save must stop. Sets keptPath to the copy.
    auto keep = [&](const QString &source, JournalBackups::Kind kind, QString *keptPath) {
        const SaveSteps::Copy copy = SaveSteps::keepCopy(source, m_path, m_backupFolder, kind, now);
        if (!copy.ok && !options.withoutBackup) {
            report.status = SaveResult::Status::CopyFailed;
            report.errorString = copy.errorString;
            report.failedPath = copy.failedPath;
            report.failedCopyKind = kind;
            return false;
        }
        *keptPath = copy.path;
        return true;
    };
    // The originals that must outlive this save. One that is the data file itself stands for
    // the normal backup.
    bool dataFileKept = false;
    QString kept;
    if (changedOutside && onDisk.exists()) {
        // Whatever the last load skipped is no longer on disk; the other program's version is.
        if (!keep(m_path, JournalBackups::Kind::Outside, &report.outsideCopyPath))
            return report;
        dataFileKept = true;
    } else if (m_dataFileDamaged) {
        if (!keep(m_path, JournalBackups::Kind::Damaged, &kept))
            return report;
        if (!kept.isEmpty())
            report.damagedCopyPaths.append(kept);
        dataFileKept = true;
    }
    if (!m_restoredDamaged.isEmpty()) {
        if (!keep(m_restoredDamaged, JournalBackups::Kind::Damaged, &kept))
            return report;
        if (!kept.isEmpty())
            report.damagedCopyPaths.append(kept);
    }
    if (!dataFileKept && !keep(m_path, JournalBackups::Kind::Normal, &report.backupPath))
        return report;

    const SaveResult written
        = inPlace ? SaveSteps::writeInPlace(m_path, journal.days()) : writeJournalFile(m_path, journal.days());
    static_cast<SaveResult &>(report) = written;
    if (!written.saved())
        return report;
    m_known = FileFingerprint::of(m_path);
    m_dataFileDamaged = false;
    m_restoredDamaged.clear();
    journal.clearChanged();
    return report;
}

LoadReport JournalFile::restore(Journal &journal, const QString &source)
{
    LoadReport report;
    if (!QFileInfo(source).isFile()) {
        // Reading would create it; a backup that is gone is a file that cannot be opened.
        QFile missing(source);
        missing.open(QIODevice::ReadOnly | QIODevice::ExistingOnly);
        report.path = source;
        report.failure = FileFailure { FileFailure::Action::Open, missing.error(), missing.errorString() };
        report.partial = true;
        return report;
    }
    report = readJournalFile(source);
    if (report.failure)
        return report;
    journal.setDays(report.days);
    journal.markChanged();
    // The data file stays as it is until the next save, which keeps it if it must be kept.
    m_partial = report.partial;
    m_restoredDamaged = report.damagedLines.isEmpty() ? QString() : source;
    return report;
}

MoveResult JournalFile::moveTo(const QString &newPath)
{
    MoveResult result;
    if (QFileInfo(newPath).absoluteFilePath() == QFileInfo(m_path).absoluteFilePath()) {
        result.moved = true;
        return result;
    }
    const QString folder = QFileInfo(newPath).absolutePath();
    if (!SaveSteps::makeFolder(folder, &result.errorString)) {
        result.failedPath = folder;
        return result;
    }
    // A journal there already (left by an earlier version of the program) is not lost.
    const SaveSteps::Copy earlier
        = SaveSteps::keepCopy(newPath, newPath, m_backupFolder, JournalBackups::Kind::Outside, Clock::now());
    if (!earlier.ok) {
        result.errorString = earlier.errorString;
        result.failedPath = earlier.failedPath;
        return result;
    }
    if (QFileInfo(m_path).isFile()) {
        const SaveSteps::Copy copy = SaveSteps::copyFile(m_path, newPath);
        if (!copy.ok) {
            result.errorString = copy.errorString;
            result.failedPath = copy.failedPath;
            return result;
        }
    }
    m_path = newPath;
    m_known = FileFingerprint::of(m_path);
    result.moved = true;
    return result;
}

QString dataFolderJournalPath()
{
    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QDir(dataFolder).filePath(QLatin1String(fileName));
}

QString defaultJournalPath(const QString &programFolder, bool keptInDataFolder)
{
    if (keptInDataFolder && QFileInfo(dataFolderJournalPath()).isFile())
        return dataFolderJournalPath();
    // A journal beside the program is the journal, whether or not its folder can be written.
    const QString beside = QDir(programFolder).filePath(QLatin1String(fileName));
    const QFileInfo folder(programFolder);
    if (QFileInfo::exists(beside) || (folder.isDir() && folder.isWritable()))
        return beside;
    const QString path = dataFolderJournalPath();
    QDir().mkpath(QFileInfo(path).path());
    return path;
}

LoadReport readJournalFile(const QString &path)
{
    LoadReport report;
    report.path = path;
    if (!fileExists(path)) {
        QFile create(path);
        if (!create.open(QIODevice::Append)) {
            report.failure = failureOf(FileFailure::Action::Create, create);
            return report;
        }
        create.close();
    }

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        report.failure = failureOf(FileFailure::Action::Open, file);
        report.partial = true;
        return report;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        report.failure = failureOf(FileFailure::Action::Read, file);
        report.partial = true;
        return report;
    }
    file.close();

    const QString text = decodeFile(bytes);
    const QChar separator = NumberFormat::decimalSeparator();
    const QStringView all(text);
    qsizetype lineNumber = 0;
    qsizetype from = 0;
    while (from < all.size()) {
        qsizetype to = all.indexOf(u'\n', from);
        if (to < 0)
            to = all.size();
        const QStringView line = all.sliced(from, to - from);
        from = to + 1;
        ++lineNumber;

        ParsedLine parsed = parseLine(line, separator);
        if (parsed.kind == ParsedLine::Kind::Comment)
            continue;
        if (parsed.kind == ParsedLine::Kind::Damaged) {
            report.damagedLines.append(
                DamagedLine { lineNumber, withoutCarriageReturns(line).toString(), parsed.reason });
            continue;
        }
        if (report.days.size() == Journal::maximumDays) {
            report.limitReached = true;
            report.partial = true;
            break;
        }
        report.days.append(std::move(parsed.day));
    }
    return report;
}

ParsedLine parseJournalLine(QStringView line)
{
    return parseLine(line, NumberFormat::decimalSeparator());
}

QString journalDateText(const JournalDay &day)
{
    QString text;
    appendDate(text, day);
    return text;
}

QString journalDistanceText(double distance, QChar decimalSeparator)
{
    QString field;
    if (!appendDistanceField(field, distance, decimalSeparator)) {
        field = NumberFormat::toString(distance, QLocale::c());
        field.replace(u'.', decimalSeparator);
    }
    return field.trimmed();
}

QString journalLine(const JournalDay &day)
{
    QString line;
    if (!appendLine(line, day, NumberFormat::decimalSeparator())) {
        // The form that writeJournalFile refuses to write: the general text, whole.
        line = journalDateText(day) + u' ';
        appendRightAligned(line, NumberFormat::toString(day.distance));
        line += u' ';
        appendRouteForFile(line, day.route);
    }
    return line;
}

SaveResult writeJournalFile(const QString &path, const QList<JournalDay> &days)
{
    const QChar separator = NumberFormat::decimalSeparator();

    QString text;
    text.reserve(days.size() * 64 + 128);
    text += QLatin1String(headerLines);
    for (const JournalDay &day : days) {
        if (!appendLine(text, day, separator))
            return SaveResult { SaveResult::Status::DistanceTooWide, day, {} };
        text += QLatin1String("\r\n");
    }
    const QByteArray bytes = text.toUtf8();

    // The previous file stays whole until the new one is complete on disk.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return SaveResult { SaveResult::Status::WriteFailed, {}, file.errorString() };
    return SaveResult {};
}
