#include "common/messagerecorder.h"
#include "common/modaldialogdriver.h"
#include "common/testsupport.h"
#include "gui/dialogs/placesdialog.h"
#include "texts/catalogue.h"

#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <functional>

namespace {

using Column = PlacesDialog::Column;

// The rows typed: name, address, latitude, longitude, radius.
using Rows = QList<QStringList>;

QTableWidget *table(PlacesDialog &dialog)
{
    return dialog.findChild<QTableWidget *>(QStringLiteral("placesTable"));
}

void typeRows(PlacesDialog &dialog, const Rows &rows)
{
    for (const QStringList &cells : rows) {
        dialog.findChild<QPushButton *>(QStringLiteral("addPlaceButton"))->click();
        const int row = table(dialog)->rowCount() - 1;
        for (int column = 0; column < cells.size(); ++column)
            table(dialog)->item(row, column)->setText(cells[column]);
    }
}

} // namespace

// The Places dialog: the rows read as places, or the first that does not gets its message and the
// focus; the kind of other trips is stored only when changed.
class TestPlacesDialog : public QObject
{
    Q_OBJECT

private slots:
    void rowsRead();
    void refused_data();
    void refused();
    void defaultKindStoredOnlyWhenChanged();
};

void TestPlacesDialog::rowsRead()
{
    TestEnvironment env(QLocale(QLocale::Swedish, QLocale::Sweden));
    MessageRecorder messages;
    Place kept;
    kept.name = QStringLiteral("Kontoret");
    kept.latitude = 57.5;
    kept.longitude = 12.25;
    kept.mark = Place::Mark::Work;
    PlacesDialog dialog({ kept }, env.preferences());
    // Shown in the locale's own way.
    QCOMPARE(table(dialog)->item(0, Column::LatitudeColumn)->text(), QStringLiteral("57,5"));
    typeRows(dialog,
        { { QStringLiteral(" Hem "), QStringLiteral("Storgatan 1"), QStringLiteral("57,7089"),
              QStringLiteral("11.9746"), QStringLiteral("") },
            { QString(), QString(), QString(), QString(), QString() },
            { QStringLiteral("Volvo"), QString(), QString(), QString(), QStringLiteral("400") } });
    dialog.findChild<QPushButton *>(QStringLiteral("okButton"))->click();
    QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join(u'\n')));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const QList<Place> &places = dialog.places();
    // The blank row is dropped.
    QCOMPARE(places.size(), 3);
    QCOMPARE(places[0], kept);
    QCOMPARE(places[1].name, QStringLiteral("Hem"));
    QCOMPARE(*places[1].latitude, 57.7089);
    QCOMPARE(*places[1].longitude, 11.9746);
    QCOMPARE(places[1].radiusMetres, Place::defaultRadiusMetres);
    QVERIFY(!places[2].hasCoordinates());
    QCOMPARE(places[2].radiusMetres, 400.0);
}

void TestPlacesDialog::refused_data()
{
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<TextId>("message");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::newRow("no name") << Rows { { "", "Storgatan 1" } } << TextId::PlaceNoName << 0 << int(Column::NameColumn);
    QTest::newRow("a name twice") << Rows { { "Home" }, { "HOME" } } << TextId::PlaceNameTwice << 1
                                  << int(Column::NameColumn);
    QTest::newRow("latitude alone") << Rows { { "Home", "", "57" } } << TextId::PlaceBadCoordinate << 0
                                    << int(Column::LongitudeColumn);
    QTest::newRow("latitude past the pole")
        << Rows { { "Home", "", "91", "0" } } << TextId::PlaceBadCoordinate << 0 << int(Column::LatitudeColumn);
    QTest::newRow("longitude of letters")
        << Rows { { "Home", "", "57", "east" } } << TextId::PlaceBadCoordinate << 0 << int(Column::LongitudeColumn);
    QTest::newRow("radius 0") << Rows { { "Home", "", "", "", "0" } } << TextId::PlaceBadRadius << 0
                              << int(Column::RadiusColumn);
    QTest::newRow("radius with decimals")
        << Rows { { "Home", "", "", "", "1.5" } } << TextId::PlaceBadRadius << 0 << int(Column::RadiusColumn);
}

void TestPlacesDialog::refused()
{
    QFETCH(Rows, rows);
    QFETCH(TextId, message);
    QFETCH(int, row);
    QFETCH(int, column);
    TestEnvironment env;
    MessageRecorder messages;
    PlacesDialog dialog({}, env.preferences());
    dialog.show();
    typeRows(dialog, rows);
    dialog.findChild<QPushButton *>(QStringLiteral("okButton"))->click();
    QCOMPARE(messages.texts().size(), 1);
    QVERIFY(messages.texts().front().startsWith(catalogueText(message, Language::English).section(u'%', 0, 0)));
    QVERIFY(dialog.isVisible());
    QCOMPARE(table(dialog)->currentRow(), row);
    QCOMPARE(table(dialog)->currentColumn(), column);
}

void TestPlacesDialog::defaultKindStoredOnlyWhenChanged()
{
    TestEnvironment env;
    MessageRecorder messages;
    {
        PlacesDialog dialog({}, env.preferences());
        dialog.findChild<QPushButton *>(QStringLiteral("okButton"))->click();
    }
    const auto stored = [&env] {
        QFile settings(env.settingsFile());
        return settings.open(QIODevice::ReadOnly) ? settings.readAll() : QByteArray();
    };
    QVERIFY(!stored().contains("DefaultKind"));
    {
        PlacesDialog dialog({}, env.preferences());
        // As the trip before, Business, Private, Commute.
        dialog.findChild<QComboBox *>(QStringLiteral("defaultKindCombo"))->setCurrentIndex(2);
        dialog.findChild<QPushButton *>(QStringLiteral("okButton"))->click();
    }
    QCOMPARE(env.preferences().defaultTripKindLetter(), QStringLiteral("P"));
    QVERIFY(stored().contains("DefaultKind"));
    {
        PlacesDialog dialog({}, env.preferences());
        QCOMPARE(dialog.findChild<QComboBox *>(QStringLiteral("defaultKindCombo"))->currentIndex(), 2);
        dialog.findChild<QComboBox *>(QStringLiteral("defaultKindCombo"))->setCurrentIndex(0);
        dialog.findChild<QPushButton *>(QStringLiteral("cancelButton"))->click();
    }
    QCOMPARE(env.preferences().defaultTripKindLetter(), QStringLiteral("P"));
}

QTEST_MAIN(TestPlacesDialog)
#include "tst_placesdialog.moc"
