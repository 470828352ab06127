#include "gui/dialogs/ratesdialog.h"

#include "core/clock.h"
#include "core/preferences.h"
#include "gui/messages.h"
#include "gui/mnemonics.h"
#include "gui/namedwidget.h"
#include "gui/uitext.h"
#include "journal/allowance.h"
#include "journal/numberformat.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

enum Column { FromColumn, KindColumn, FuelColumn, PaidColumn, TaxFreeColumn, ColumnCount };

DistanceUnit unitOf(const Preferences &preferences)
{
    return distanceUnitOf(preferences.unitWord());
}

// A rate per unit with the locale's separator and never an exponent, as the settings show the
// one rate.
QString rateText(double perKm, DistanceUnit unit)
{
    QString text = storedAllowanceRate(ratePerUnit(perKm, unit));
    text.replace(u'.', NumberFormat::decimalSeparator());
    return text;
}

QTableWidgetItem *numberItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

} // namespace

RatesDialog::RatesDialog(const QList<Rate> &rates, const Preferences &preferences, QWidget *parent)
    : QDialog(parent)
    , m_preferences(preferences)
    , m_rates(rates)
    , m_presets(ratePresets())
    , m_noteLabel(named<QLabel>(QStringLiteral("ratesNoteLabel"), this))
    , m_table(named<QTableWidget>(QStringLiteral("ratesTable"), this))
    , m_addButton(named<QPushButton>(QStringLiteral("addRateButton"), this))
    , m_removeButton(named<QPushButton>(QStringLiteral("removeRateButton"), this))
    , m_presetLabel(nullptr)
    , m_presetCombo(named<QComboBox>(QStringLiteral("presetCombo"), this))
    , m_presetButton(named<QPushButton>(QStringLiteral("usePresetButton"), this))
    , m_okButton(named<QPushButton>(QStringLiteral("okButton"), this))
    , m_cancelButton(named<QPushButton>(QStringLiteral("cancelButton"), this))
{
    setObjectName(QStringLiteral("RatesDialog"));
    m_presetLabel = namedCaption(QStringLiteral("presetLabel"), m_presetCombo, this);
    m_noteLabel->setWordWrap(true);
    m_table->setColumnCount(ColumnCount);
    m_table->verticalHeader()->hide();
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setMinimumWidth(fontMetrics().averageCharWidth() * 90);
    m_okButton->setText(Mnemonics::okText());
    m_okButton->setDefault(true);

    auto *presetRow = new QHBoxLayout;
    presetRow->addWidget(m_presetLabel);
    presetRow->addWidget(m_presetCombo, 1);
    presetRow->addWidget(m_presetButton);
    auto *rowButtons = new QHBoxLayout;
    rowButtons->addWidget(m_addButton);
    rowButtons->addWidget(m_removeButton);
    rowButtons->addStretch();
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(m_okButton, QDialogButtonBox::AcceptRole);
    buttons->addButton(m_cancelButton, QDialogButtonBox::RejectRole);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_noteLabel);
    layout->addLayout(presetRow);
    layout->addWidget(m_table);
    layout->addLayout(rowButtons);
    layout->addWidget(buttons);

    applyTexts();
    fill(rates);

    connect(m_addButton, &QPushButton::clicked, this, [this] {
        // A new rate from today, to be filled in.
        Rate rate;
        rate.from = Clock::today();
        addRow(rate);
        m_table->setCurrentCell(m_table->rowCount() - 1, FromColumn);
        m_table->editItem(m_table->item(m_table->rowCount() - 1, FromColumn));
    });
    connect(m_removeButton, &QPushButton::clicked, this, [this] {
        if (m_table->currentRow() >= 0)
            m_table->removeRow(m_table->currentRow());
    });
    connect(m_presetButton, &QPushButton::clicked, this, &RatesDialog::usePreset);
    connect(m_okButton, &QPushButton::clicked, this, &RatesDialog::acceptIfValid);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void RatesDialog::applyTexts()
{
    setWindowTitle(uiText(m_preferences, TextId::RatesCaption));
    m_noteLabel->setText(uiText(m_preferences, TextId::RatesNote));
    const QString unit = m_preferences.unitWord().trimmed();
    m_table->setHorizontalHeaderLabels(
        { uiText(m_preferences, TextId::RatesFromColumn), uiText(m_preferences, TextId::RatesKindColumn),
            uiText(m_preferences, TextId::RatesFuelColumn), uiText(m_preferences, TextId::RatesPaidColumn).arg(unit),
            uiText(m_preferences, TextId::RatesTaxFreeColumn).arg(unit) });
    m_addButton->setText(Mnemonics::marked(m_preferences, TextId::RatesAdd));
    m_removeButton->setText(Mnemonics::marked(m_preferences, TextId::RatesRemove));
    m_presetLabel->setText(Mnemonics::marked(m_preferences, TextId::RatesPreset));
    m_presetButton->setText(Mnemonics::marked(m_preferences, TextId::RatesUsePreset));
    m_cancelButton->setText(Mnemonics::marked(m_preferences, TextId::VehicleCancel));
    const bool swedish = m_preferences.language() == Language::Swedish;
    for (const RatePreset &preset : std::as_const(m_presets))
        m_presetCombo->addItem(swedish ? preset.swedishName : preset.name);
    m_presetCombo->setEnabled(!m_presets.isEmpty());
    m_presetButton->setEnabled(!m_presets.isEmpty());
}

void RatesDialog::fill(const QList<Rate> &rates)
{
    m_table->setRowCount(0);
    for (const Rate &rate : rates)
        addRow(rate);
    // Every column in sight, the rates' headings included.
    m_table->resizeColumnsToContents();
    m_table->setMinimumWidth(std::max(m_table->minimumWidth(),
        m_table->horizontalHeader()->length() + 2 * m_table->frameWidth()
            + m_table->verticalScrollBar()->sizeHint().width()));
}

void RatesDialog::addRow(const Rate &rate)
{
    const DistanceUnit unit = unitOf(m_preferences);
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    m_table->setItem(row, FromColumn, new QTableWidgetItem(rate.from.toString(u"yyyy-MM-dd")));
    auto *kind = new QComboBox(m_table);
    // In the order of Vehicle::Kind and Vehicle::Fuel, every fuel first.
    for (const TextId id : { TextId::VehicleOwnCar, TextId::VehicleCompanyCar, TextId::VehicleBenefitCar })
        kind->addItem(uiText(m_preferences, id));
    kind->setCurrentIndex(int(rate.kind));
    m_table->setCellWidget(row, KindColumn, kind);
    auto *fuel = new QComboBox(m_table);
    for (const TextId id : { TextId::RatesAnyFuel, TextId::VehicleFuelPetrolOrDiesel, TextId::VehicleFuelPlugInHybrid,
             TextId::VehicleFuelElectric, TextId::VehicleFuelOther })
        fuel->addItem(uiText(m_preferences, id));
    fuel->setCurrentIndex(rate.fuel ? int(*rate.fuel) + 1 : 0);
    m_table->setCellWidget(row, FuelColumn, fuel);
    m_table->setItem(row, PaidColumn, numberItem(rateText(rate.paidPerKm, unit)));
    m_table->setItem(row, TaxFreeColumn, numberItem(rateText(rate.taxFreePerKm, unit)));
}

void RatesDialog::usePreset()
{
    const int index = m_presetCombo->currentIndex();
    if (index < 0 || index >= m_presets.size())
        return;
    fill(m_presets.at(index).rates);
}

void RatesDialog::refuse(TextId text, int row, int column)
{
    Messages::inform(uiText(m_preferences, text));
    m_table->setCurrentCell(row, column);
    m_table->setFocus();
}

void RatesDialog::acceptIfValid()
{
    const DistanceUnit unit = unitOf(m_preferences);
    QList<Rate> rates;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        Rate rate;
        rate.from = QDate::fromString(m_table->item(row, FromColumn)->text().trimmed(), u"yyyy-MM-dd");
        if (!rate.from.isValid())
            return refuse(TextId::RatesInvalidDate, row, FromColumn);
        rate.kind = Vehicle::Kind(qobject_cast<QComboBox *>(m_table->cellWidget(row, KindColumn))->currentIndex());
        const int fuel = qobject_cast<QComboBox *>(m_table->cellWidget(row, FuelColumn))->currentIndex();
        if (fuel > 0)
            rate.fuel = Vehicle::Fuel(fuel - 1);
        for (const int column : { PaidColumn, TaxFreeColumn }) {
            const std::optional<double> perUnit = parseAllowanceRate(m_table->item(row, column)->text());
            if (!perUnit)
                return refuse(TextId::RatesInvalidRate, row, column);
            (column == PaidColumn ? rate.paidPerKm : rate.taxFreePerKm) = ratePerKm(*perUnit, unit);
        }
        for (const Rate &earlier : std::as_const(rates)) {
            if (earlier.from == rate.from && earlier.kind == rate.kind && earlier.fuel == rate.fuel)
                return refuse(TextId::RatesTwice, row, FromColumn);
        }
        rates.append(rate);
    }
    sortRates(rates);
    m_rates = rates;
    accept();
}
