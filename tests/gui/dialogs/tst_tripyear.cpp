#include "common/modaldialogdriver.h"
#include "common/testsupport.h"
#include "document/journaldocument.h"
#include "gui/dialogs/daydialog.h"
#include "gui/dialogs/triptablemodel.h"
#include "journal/journal.h"
#include "journal/journalfile.h"
#include "print/pdfexport.h"

#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

// A year of trips as a user enters them, one day dialog a working day, typing only what an
// odometer shows at the end of each trip: the start readings come from the trips before. The
// journal then goes through the data file and into the detailed print.
namespace {

using C = TripTableModel::Column;

struct Typed {
    QString time;
    qint64 lengthTenths;
    TripKind kind;
    QString from;
    QString to;
    QString purpose;
};

QString pdfText(const QString &pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

class TestTripYear : public QObject
{
    Q_OBJECT

private slots:
    void enteredPrintedAndReloaded_data();
    void enteredPrintedAndReloaded();
};

void TestTripYear::enteredPrintedAndReloaded_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("unitWord");
    QTest::addColumn<QString>("endLine");
    QTest::newRow("English, km") << Language::English << QStringLiteral("km") << QStringLiteral("Odometer at end:");
    QTest::newRow("Swedish, mil") << Language::Swedish << QStringLiteral("mil")
                                  << QStringLiteral("Mätarställning vid slut:");
}

void TestTripYear::enteredPrintedAndReloaded()
{
    QFETCH(Language, language);
    QFETCH(QString, unitWord);
    QFETCH(QString, endLine);
    TestEnvironment env;
    env.startWith(unitWord, language);
    env.preferences().setTripsEnabled(true);
    if (language == Language::Swedish)
        QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
    const auto restoreLocale = qScopeGuard([] { QLocale::setDefault(QLocale::c()); });

    const QChar separator = language == Language::Swedish ? u',' : u'.';
    // A reading as the dialog shows it, with the locale's decimal separator.
    auto shown = [&](qint64 tenths) { return readingText(tenths).replace(u'.', separator); };
    JournalDocument document { QString() };
    Journal &journal = document.mutableJournal();
    // The year begins at the last reading of the year before.
    journal.add({ 2025, 12, 31, 0.5, QStringLiteral("Garage – Home"),
        { Trip {
            QTime(), TripKind::Private, 124990, 124995, QStringLiteral("Garage"), QStringLiteral("Home"), {}, {} } } });
    qint64 reading = 124995;
    qint64 businessTenths = 0;
    qint64 commuteTenths = 0;
    int days = 0;
    for (QDate date(2026, 1, 1); date.year() == 2026; date = date.addDays(1)) {
        if (date.dayOfWeek() > 5)
            continue;
        QList<Typed> trips { { QStringLiteral("07:30"), 182, TripKind::Commute, QStringLiteral("Home"),
                                 QStringLiteral("Office"), {} },
            { QStringLiteral("17:00"), 185, TripKind::Commute, QStringLiteral("Office"), QStringLiteral("Home"), {} } };
        if (date.dayOfWeek() == 3)
            trips.insert(1,
                { QStringLiteral("10:15"), 305, TripKind::Business, QStringLiteral("Office"),
                    QStringLiteral("Perstorp AB"), QStringLiteral("Service visit") });
        DayDialog dialog(document, DayDialog::Mode::Add, env.preferences());
        bool acted = false;
        ModalDialogDriver driver([&](QDialog *modal) {
            if (modal != &dialog)
                return;
            acted = true;
            auto *dayCombo = dialog.findChild<QComboBox *>(QStringLiteral("dayCombo"));
            dayCombo->setCurrentIndex(dayCombo->findText(QString::number(date.day())));
            auto *view = dialog.findChild<QTableView *>(QStringLiteral("tripView"));
            auto *model = qobject_cast<TripTableModel *>(view->model());
            for (const Typed &typed : trips) {
                dialog.findChild<QPushButton *>(QStringLiteral("addTripButton"))->click();
                const int row = model->rowCount() - 1;
                // The start reading is the one the dialog filled in.
                QCOMPARE(model->index(row, C::StartColumn).data(Qt::EditRole).toString(), shown(reading));
                reading += typed.lengthTenths;
                model->setData(model->index(row, C::TimeColumn), typed.time);
                model->setData(model->index(row, C::EndColumn), shown(reading));
                model->setData(model->index(row, C::KindColumn), int(typed.kind));
                model->setData(model->index(row, C::FromColumn), typed.from);
                model->setData(model->index(row, C::ToColumn), typed.to);
                model->setData(model->index(row, C::PurposeColumn), typed.purpose);
                (typed.kind == TripKind::Business ? businessTenths : commuteTenths) += typed.lengthTenths;
            }
            dialog.findChild<QPushButton *>(QStringLiteral("okButton"))->click();
            if (dialog.isVisible())
                dialog.reject();
        });
        dialog.showMeNow(2026, qint16(date.month()));
        QVERIFY2(acted && !driver.timedOut(), qPrintable(date.toString(Qt::ISODate)));
        const std::optional<JournalDay> entered = journal.day(2026, qint16(date.month()), qint16(date.day()));
        QVERIFY2(entered && entered->trips.size() == trips.size(), qPrintable(date.toString(Qt::ISODate)));
        ++days;
    }
    QCOMPARE(days, 261);

    // Saved and loaded back whole, every trip with its day.
    JournalFile file(env.dataFile());
    QVERIFY(file.save(journal).saved());
    Journal reloaded;
    const LoadReport report = file.load(reloaded);
    QVERIFY(report.damagedLines.isEmpty());
    QCOMPARE(reloaded.days(), journal.days());

    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("poppler-utils (pdftotext) is not installed");
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("year.pdf"));
    const ReportHeader header { QStringLiteral("Bexmark AB"), QStringLiteral("Ann"), QStringLiteral("Berg"), {}, false,
        QStringLiteral("2026"), {} };
    const ExportResult written = writePdfFile(pdf, reloaded, header, QDate(2026, 1, 1), QDate(2026, 12, 31), unitWord,
        language, PdfPaper::A4, ReportRows::PerTrip);
    QVERIFY2(written.written(), qPrintable(written.errorString));
    if (const QByteArray keep = qgetenv("RV_KEEP_TRIP_YEAR_PDF"); !keep.isEmpty())
        QFile::copy(pdf, QString::fromLocal8Bit(keep) + u'-' + unitWord + QStringLiteral(".pdf"));
    const QString text = pdfText(pdf);
    // Readings print with one decimal.
    QString end = QString::number(double(reading) / 10, 'f', 1);
    end.replace(u'.', separator);
    QVERIFY2(text.contains(QRegularExpression(endLine + QStringLiteral("\\s+") + QRegularExpression::escape(end))),
        qPrintable(text.left(600)));
    QCOMPARE(businessTenths, 52 * 305);
    QCOMPARE(commuteTenths, 261 * (182 + 185));
}

QTEST_MAIN(TestTripYear)
#include "tst_tripyear.moc"
