#include "gui/dialogs/vehicledialog.h"

#include "gui/dialogs/ratesdialog.h"

#include "gui/messages.h"
#include "gui/mnemonics.h"
#include "gui/namedwidget.h"
#include "gui/uitext.h"
#include "journal/trip.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

VehicleDialog::VehicleDialog(
    const Vehicle &vehicle, const QList<OdometerYearSummary> &years, const Preferences &preferences, QWidget *parent)
    : QDialog(parent)
    , m_preferences(preferences)
    , m_vehicle(vehicle)
    , m_registrationEdit(named<QLineEdit>(QStringLiteral("registrationEdit"), this))
    , m_makeAndModelEdit(named<QLineEdit>(QStringLiteral("makeAndModelEdit"), this))
    , m_kindCombo(named<QComboBox>(QStringLiteral("kindCombo"), this))
    , m_fuelCombo(named<QComboBox>(QStringLiteral("fuelCombo"), this))
    , m_startReadingEdit(named<QLineEdit>(QStringLiteral("startReadingEdit"), this))
    , m_registrationLabel(namedCaption(QStringLiteral("registrationLabel"), m_registrationEdit, this))
    , m_makeAndModelLabel(namedCaption(QStringLiteral("makeAndModelLabel"), m_makeAndModelEdit, this))
    , m_kindLabel(namedCaption(QStringLiteral("kindLabel"), m_kindCombo, this))
    , m_fuelLabel(namedCaption(QStringLiteral("fuelLabel"), m_fuelCombo, this))
    , m_startReadingLabel(namedCaption(QStringLiteral("startReadingLabel"), m_startReadingEdit, this))
    , m_yearsTable(named<QTableWidget>(QStringLiteral("yearsTable"), this))
    , m_yearsLabel(namedCaption(QStringLiteral("yearsLabel"), m_yearsTable, this))
    , m_ratesButton(named<QPushButton>(QStringLiteral("ratesButton"), this))
    , m_okButton(named<QPushButton>(QStringLiteral("okButton"), this))
    , m_cancelButton(named<QPushButton>(QStringLiteral("cancelButton"), this))
{
    setObjectName(QStringLiteral("VehicleDialog"));
    m_registrationEdit->setMaxLength(20);
    // Year, 1 January, 31 December.
    m_yearsTable->setColumnCount(3);
    m_okButton->setText(Mnemonics::okText());
    m_okButton->setDefault(true);

    auto *form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    form->addRow(m_registrationLabel, m_registrationEdit);
    form->addRow(m_makeAndModelLabel, m_makeAndModelEdit);
    form->addRow(m_kindLabel, m_kindCombo);
    form->addRow(m_fuelLabel, m_fuelCombo);
    form->addRow(m_startReadingLabel, m_startReadingEdit);

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(m_ratesButton, QDialogButtonBox::ActionRole);
    buttons->addButton(m_okButton, QDialogButtonBox::AcceptRole);
    buttons->addButton(m_cancelButton, QDialogButtonBox::RejectRole);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_yearsLabel);
    layout->addWidget(m_yearsTable);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_makeAndModelEdit->setMinimumWidth(fontMetrics().averageCharWidth() * 32);

    connect(m_okButton, &QPushButton::clicked, this, &VehicleDialog::acceptIfValid);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // The rates are the vehicle's: kept with it by this dialog's OK, dropped by its Cancel.
    connect(m_ratesButton, &QPushButton::clicked, this, [this] {
        RatesDialog rates(m_vehicle.rates, m_preferences, this);
        if (rates.exec() == QDialog::Accepted)
            m_vehicle.rates = rates.rates();
    });

    applyTexts();
    m_registrationEdit->setText(vehicle.registration);
    m_makeAndModelEdit->setText(vehicle.makeAndModel);
    m_kindCombo->setCurrentIndex(int(vehicle.kind));
    m_fuelCombo->setCurrentIndex(int(vehicle.fuel));
    m_startReadingEdit->setText(vehicle.startReading ? readingText(*vehicle.startReading) : QString());
    fillYears(years);
}

void VehicleDialog::fillYears(const QList<OdometerYearSummary> &years)
{
    m_yearsTable->setRowCount(int(years.size()));
    m_yearsTable->verticalHeader()->hide();
    m_yearsTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_yearsTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    for (int row = 0; row < int(years.size()); ++row) {
        const OdometerYearSummary &year = years[row];
        auto *yearItem = new QTableWidgetItem(QString::number(year.year));
        yearItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        m_yearsTable->setItem(row, 0, yearItem);
        // A year with trips shows what its trips say; the others what was typed.
        const std::optional<OdometerYear> hand = m_vehicle.readingsOf(year.year);
        const std::optional<qint64> start = year.fromTrips ? year.start : hand ? hand->start : std::nullopt;
        const std::optional<qint64> end = year.fromTrips ? year.end : hand ? hand->end : std::nullopt;
        for (const auto &[column, reading] : { std::pair { 1, start }, std::pair { 2, end } }) {
            auto *item = new QTableWidgetItem(reading ? readingText(*reading) : QString());
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (year.fromTrips)
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            m_yearsTable->setItem(row, column, item);
        }
    }
}

void VehicleDialog::refuseReading(QWidget *field)
{
    Messages::inform(uiText(m_preferences, TextId::VehicleReadingInvalid));
    field->setFocus();
}

void VehicleDialog::applyTexts()
{
    setWindowTitle(uiText(m_preferences, TextId::VehicleCaption));
    m_registrationLabel->setText(Mnemonics::marked(m_preferences, TextId::VehicleRegistration));
    m_makeAndModelLabel->setText(Mnemonics::marked(m_preferences, TextId::VehicleMakeAndModel));
    m_kindLabel->setText(Mnemonics::marked(m_preferences, TextId::VehicleKind));
    m_fuelLabel->setText(Mnemonics::marked(m_preferences, TextId::VehicleFuel));
    m_startReadingLabel->setText(Mnemonics::marked(m_preferences, TextId::VehicleStartReading));
    m_yearsLabel->setText(Mnemonics::marked(m_preferences, TextId::VehicleYears));
    m_yearsTable->setHorizontalHeaderLabels({ uiText(m_preferences, TextId::VehicleYearColumn),
        uiText(m_preferences, TextId::VehicleYearStartColumn), uiText(m_preferences, TextId::VehicleYearEndColumn) });
    m_cancelButton->setText(Mnemonics::marked(m_preferences, TextId::VehicleCancel));
    m_ratesButton->setText(Mnemonics::marked(m_preferences, TextId::VehicleRates));
    // In the order of Vehicle::Kind and Vehicle::Fuel.
    for (const TextId id : { TextId::VehicleOwnCar, TextId::VehicleCompanyCar, TextId::VehicleBenefitCar })
        m_kindCombo->addItem(uiText(m_preferences, id));
    for (const TextId id : { TextId::VehicleFuelPetrolOrDiesel, TextId::VehicleFuelPlugInHybrid,
             TextId::VehicleFuelElectric, TextId::VehicleFuelOther })
        m_fuelCombo->addItem(uiText(m_preferences, id));
}

void VehicleDialog::acceptIfValid()
{
    const QString reading = m_startReadingEdit->text().trimmed();
    std::optional<qint64> start;
    if (!reading.isEmpty()) {
        start = parseReading(reading);
        if (!start) {
            refuseReading(m_startReadingEdit);
            m_startReadingEdit->selectAll();
            return;
        }
    }
    // The years typed by hand; those with trips keep nothing typed.
    QList<OdometerYear> years;
    for (int row = 0; row < m_yearsTable->rowCount(); ++row) {
        OdometerYear year;
        year.year = qint16(m_yearsTable->item(row, 0)->text().toInt());
        for (const int column : { 1, 2 }) {
            QTableWidgetItem *item = m_yearsTable->item(row, column);
            if (!(item->flags() & Qt::ItemIsEditable))
                continue;
            const QString text = item->text().trimmed();
            std::optional<qint64> value = text.isEmpty() ? std::nullopt : parseReading(text);
            if (!text.isEmpty() && !value) {
                m_yearsTable->setCurrentItem(item);
                refuseReading(m_yearsTable);
                return;
            }
            (column == 1 ? year.start : year.end) = value;
        }
        if (year.start || year.end)
            years.append(year);
    }
    // Years the table does not list keep what was typed for them.
    for (const OdometerYear &kept : std::as_const(m_vehicle.years)) {
        const QList<QTableWidgetItem *> listed = m_yearsTable->findItems(QString::number(kept.year), Qt::MatchExactly);
        if (std::none_of(
                listed.cbegin(), listed.cend(), [](const QTableWidgetItem *item) { return item->column() == 0; }))
            years.append(kept);
    }
    std::sort(years.begin(), years.end(), [](const OdometerYear &a, const OdometerYear &b) { return a.year < b.year; });
    m_vehicle.registration = m_registrationEdit->text().trimmed();
    m_vehicle.makeAndModel = m_makeAndModelEdit->text().trimmed();
    m_vehicle.kind = Vehicle::Kind(m_kindCombo->currentIndex());
    m_vehicle.fuel = Vehicle::Fuel(m_fuelCombo->currentIndex());
    m_vehicle.startReading = start;
    m_vehicle.years = years;
    accept();
}
