#include "gui/dialogs/placesdialog.h"

#include "core/preferences.h"
#include "gui/messages.h"
#include "gui/mnemonics.h"
#include "gui/namedwidget.h"
#include "gui/uitext.h"
#include "journal/trip.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// In the order of Place::Mark.
constexpr TextId markTexts[] { TextId::PlaceMarkNone, TextId::PlaceMarkHome, TextId::PlaceMarkWork,
    TextId::PlaceMarkCustomer };
// The kinds the other trips may take, after "as the trip before": letters as the settings keep them.
constexpr const char *kindLetters[] { "", "B", "P", "C" };

// A number typed with the locale's decimal separator or with a point.
std::optional<double> typedNumber(const QString &text)
{
    bool ok = false;
    double value = QLocale().toDouble(text, &ok);
    if (!ok)
        value = QLocale::c().toDouble(text, &ok);
    if (!ok)
        value = QLocale::c().toDouble(QString(text).replace(u',', u'.'), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString shownCoordinate(double degrees)
{
    QString text = coordinateText(degrees);
    return text.replace(u'.', QLocale().decimalPoint());
}

} // namespace

PlacesDialog::PlacesDialog(const QList<Place> &places, Preferences &preferences, QWidget *parent)
    : QDialog(parent)
    , m_preferences(preferences)
    , m_table(named<QTableWidget>(QStringLiteral("placesTable"), this))
    , m_tableLabel(namedCaption(QStringLiteral("placesLabel"), m_table, this))
    , m_addButton(named<QPushButton>(QStringLiteral("addPlaceButton"), this))
    , m_removeButton(named<QPushButton>(QStringLiteral("removePlaceButton"), this))
    , m_kindCombo(named<QComboBox>(QStringLiteral("defaultKindCombo"), this))
    , m_kindLabel(namedCaption(QStringLiteral("defaultKindLabel"), m_kindCombo, this))
    , m_okButton(named<QPushButton>(QStringLiteral("okButton"), this))
    , m_cancelButton(named<QPushButton>(QStringLiteral("cancelButton"), this))
{
    setObjectName(QStringLiteral("PlacesDialog"));
    m_table->setColumnCount(ColumnCount);
    m_table->verticalHeader()->hide();
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setTabKeyNavigation(false);
    QHeaderView *header = m_table->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(AddressColumn, QHeaderView::Stretch);
    const QFontMetrics metrics = fontMetrics();
    m_table->setMinimumSize(metrics.averageCharWidth() * 100, metrics.lineSpacing() * 12);
    m_okButton->setText(Mnemonics::okText());
    m_okButton->setDefault(true);
    m_addButton->setAutoDefault(false);
    m_removeButton->setAutoDefault(false);

    auto *rowButtons = new QHBoxLayout;
    rowButtons->addStretch(1);
    rowButtons->addWidget(m_addButton);
    rowButtons->addWidget(m_removeButton);
    auto *kindRow = new QHBoxLayout;
    kindRow->addWidget(m_kindLabel);
    kindRow->addWidget(m_kindCombo);
    kindRow->addStretch(1);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(m_okButton, QDialogButtonBox::AcceptRole);
    buttons->addButton(m_cancelButton, QDialogButtonBox::RejectRole);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tableLabel);
    layout->addWidget(m_table, 1);
    layout->addLayout(rowButtons);
    layout->addLayout(kindRow);
    layout->addWidget(buttons);

    connect(m_addButton, &QPushButton::clicked, this, &PlacesDialog::addPlace);
    connect(m_removeButton, &QPushButton::clicked, this, &PlacesDialog::removePlace);
    connect(m_okButton, &QPushButton::clicked, this, &PlacesDialog::acceptIfValid);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(
        m_table, &QTableWidget::currentCellChanged, this, [this](int row) { m_removeButton->setEnabled(row >= 0); });

    applyTexts();
    for (const Place &place : places)
        addRow(place);
    m_removeButton->setEnabled(false);
    const QString stored = m_preferences.defaultTripKindLetter();
    for (int i = 0; i < int(std::size(kindLetters)); ++i) {
        if (stored == QLatin1StringView(kindLetters[i]))
            m_shownKind = i;
    }
    m_kindCombo->setCurrentIndex(m_shownKind);
    m_table->setFocus();
}

void PlacesDialog::applyTexts()
{
    setWindowTitle(uiText(m_preferences, TextId::PlacesCaption));
    m_tableLabel->setText(Mnemonics::marked(m_preferences, TextId::PlacesLabel));
    QStringList headings;
    for (const TextId id : { TextId::PlaceName, TextId::PlaceAddress, TextId::PlaceLatitude, TextId::PlaceLongitude,
             TextId::PlaceRadius, TextId::PlaceMark })
        headings.append(uiText(m_preferences, id));
    m_table->setHorizontalHeaderLabels(headings);
    m_addButton->setText(Mnemonics::marked(m_preferences, TextId::AddPlace));
    m_removeButton->setText(Mnemonics::marked(m_preferences, TextId::RemovePlace));
    m_kindLabel->setText(Mnemonics::marked(m_preferences, TextId::PlacesDefaultKind));
    for (const TextId id : { TextId::PlacesKindUnset, TextId::TripBusiness, TextId::TripPrivate, TextId::TripCommute })
        m_kindCombo->addItem(uiText(m_preferences, id));
    m_cancelButton->setText(Mnemonics::marked(m_preferences, TextId::AddCancel));
}

void PlacesDialog::addRow(const Place &place)
{
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    const QString radius = QString::number(std::lround(place.radiusMetres));
    const QString texts[] { place.name, place.address,
        place.hasCoordinates() ? shownCoordinate(*place.latitude) : QString(),
        place.hasCoordinates() ? shownCoordinate(*place.longitude) : QString(), radius };
    for (int column = NameColumn; column <= RadiusColumn; ++column) {
        auto *item = new QTableWidgetItem(texts[column]);
        if (column >= LatitudeColumn)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_table->setItem(row, column, item);
    }
    auto *mark = new QComboBox(m_table);
    mark->setObjectName(QStringLiteral("markCombo"));
    for (const TextId id : markTexts)
        mark->addItem(uiText(m_preferences, id));
    mark->setCurrentIndex(int(place.mark));
    mark->setAccessibleName(uiText(m_preferences, TextId::PlaceMark));
    m_table->setCellWidget(row, MarkColumn, mark);
}

void PlacesDialog::addPlace()
{
    addRow(Place());
    const int row = m_table->rowCount() - 1;
    m_table->setCurrentCell(row, NameColumn);
    m_table->setFocus();
    m_table->editItem(m_table->item(row, NameColumn));
}

void PlacesDialog::removePlace()
{
    const int row = m_table->currentRow();
    if (row < 0)
        return;
    m_table->removeRow(row);
    if (m_table->rowCount() > 0)
        m_table->setCurrentCell(std::min(row, m_table->rowCount() - 1), NameColumn);
    else
        m_addButton->setFocus();
}

QString PlacesDialog::cellText(int row, int column) const
{
    const QTableWidgetItem *item = m_table->item(row, column);
    return item ? item->text().trimmed() : QString();
}

void PlacesDialog::refuse(TextId message, const QString &argument, int row, int column)
{
    QString text = uiText(m_preferences, message);
    if (!argument.isEmpty())
        text = text.arg(argument);
    Messages::inform(text);
    m_table->setFocus();
    m_table->setCurrentCell(row, column);
}

void PlacesDialog::acceptIfValid()
{
    QList<Place> places;
    QSet<QString> names;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        Place place;
        place.name = cellText(row, NameColumn);
        place.address = cellText(row, AddressColumn);
        const QString latitude = cellText(row, LatitudeColumn);
        const QString longitude = cellText(row, LongitudeColumn);
        const QString radius = cellText(row, RadiusColumn);
        const auto *mark = qobject_cast<QComboBox *>(m_table->cellWidget(row, MarkColumn));
        place.mark = Place::Mark(std::max(0, mark ? mark->currentIndex() : 0));
        if (place.name.isEmpty() && place.address.isEmpty() && latitude.isEmpty() && longitude.isEmpty())
            continue;
        if (place.name.isEmpty()) {
            refuse(TextId::PlaceNoName, QString(), row, NameColumn);
            return;
        }
        if (names.contains(place.name.toCaseFolded())) {
            refuse(TextId::PlaceNameTwice, place.name, row, NameColumn);
            return;
        }
        names.insert(place.name.toCaseFolded());
        if (!latitude.isEmpty() || !longitude.isEmpty()) {
            place.latitude = typedNumber(latitude);
            place.longitude = typedNumber(longitude);
            if (!place.latitude || std::abs(*place.latitude) > 90) {
                refuse(TextId::PlaceBadCoordinate, QString(), row, LatitudeColumn);
                return;
            }
            if (!place.longitude || std::abs(*place.longitude) > 180) {
                refuse(TextId::PlaceBadCoordinate, QString(), row, LongitudeColumn);
                return;
            }
        }
        if (!radius.isEmpty()) {
            bool ok = false;
            const int metres = radius.toInt(&ok);
            if (!ok || metres < 1 || metres > Place::largestRadiusMetres) {
                refuse(TextId::PlaceBadRadius, QString(), row, RadiusColumn);
                return;
            }
            place.radiusMetres = metres;
        }
        places.append(place);
    }
    m_places = places;
    // Nothing is written unless the user chose another kind.
    const int kind = std::max(0, m_kindCombo->currentIndex());
    if (kind != m_shownKind)
        m_preferences.setDefaultTripKindLetter(QLatin1StringView(kindLetters[kind]));
    accept();
}
