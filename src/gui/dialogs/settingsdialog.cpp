#include "gui/dialogs/settingsdialog.h"

#include "core/preferences.h"
#include "gui/allowancesettings.h"
#include "gui/dialogs/groupedspinbox.h"
#include "gui/messages.h"
#include "gui/mnemonics.h"
#include "gui/namedwidget.h"
#include "gui/uitext.h"
#include "journal/allowance.h"
#include "journal/journal.h"
#include "journal/numberformat.h"
#include "journal/unitconversion.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The prompts stand on one line and set the pages' width; the longer note wraps within it.
QLabel *wrappingLabel(const QString &name, QWidget *parent)
{
    auto *label = named<QLabel>(name, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

SettingsDialog::SettingsDialog(Preferences &preferences, QWidget *parent)
    : QDialog(parent)
    , m_preferences(preferences)
    , m_pageTabs(named<QTabWidget>(QStringLiteral("pageTabs"), this))
    , m_unitPage(named<QWidget>(QStringLiteral("unitPage"), this))
    , m_languagePage(named<QWidget>(QStringLiteral("languagePage"), this))
    , m_unitPromptLabel(named<QLabel>(QStringLiteral("unitPromptLabel"), m_unitPage))
    , m_unitNoteLabel(wrappingLabel(QStringLiteral("unitNoteLabel"), m_unitPage))
    , m_languagePromptLabel(named<QLabel>(QStringLiteral("languagePromptLabel"), m_languagePage))
    , m_kmRadio(named<QRadioButton>(QStringLiteral("kmRadio"), m_unitPage))
    , m_otherUnitRadio(named<QRadioButton>(QStringLiteral("otherUnitRadio"), m_unitPage))
    , m_englishRadio(named<QRadioButton>(QStringLiteral("englishRadio"), m_languagePage))
    , m_swedishRadio(named<QRadioButton>(QStringLiteral("swedishRadio"), m_languagePage))
    , m_keepHistoryCheck(named<QCheckBox>(QStringLiteral("keepHistoryCheck"), m_unitPage))
    , m_isoWeeksCheck(named<QCheckBox>(QStringLiteral("isoWeeksCheck"), m_languagePage))
    , m_okButton(named<QPushButton>(QStringLiteral("okButton"), this))
    , m_cancelButton(named<QPushButton>(QStringLiteral("cancelButton"), this))
{
    setObjectName(QStringLiteral("SettingsDialog"));
    m_okButton->setText(Mnemonics::okText());
    m_okButton->setDefault(true);

    // Each page's two options form one group of their own.
    auto *units = new QButtonGroup(this);
    units->addButton(m_kmRadio);
    units->addButton(m_otherUnitRadio);
    auto *languages = new QButtonGroup(this);
    languages->addButton(m_englishRadio);
    languages->addButton(m_swedishRadio);

    auto *unitLayout = new QVBoxLayout(m_unitPage);
    unitLayout->addWidget(m_unitPromptLabel);
    unitLayout->addWidget(m_kmRadio);
    unitLayout->addWidget(m_otherUnitRadio);
    unitLayout->addSpacing(fontMetrics().height() / 2);
    unitLayout->addWidget(m_unitNoteLabel);
    unitLayout->addSpacing(fontMetrics().height() / 2);
    unitLayout->addWidget(m_keepHistoryCheck);
    unitLayout->addStretch();

    // Swedish stands above English.
    auto *languageLayout = new QVBoxLayout(m_languagePage);
    languageLayout->addWidget(m_languagePromptLabel);
    languageLayout->addWidget(m_swedishRadio);
    languageLayout->addWidget(m_englishRadio);
    languageLayout->addSpacing(fontMetrics().height() / 2);
    languageLayout->addWidget(m_isoWeeksCheck);
    languageLayout->addStretch();

    // The unit page first; the tab widget shows one page at a time, in one place.
    m_pageTabs->addTab(m_unitPage, QString());
    m_pageTabs->addTab(m_languagePage, QString());
    buildAllowancePage();
    buildTripsPage();
    m_pageTabs->tabBar()->setExpanding(false);

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(m_okButton, QDialogButtonBox::AcceptRole);
    buttons->addButton(m_cancelButton, QDialogButtonBox::RejectRole);

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->addWidget(m_pageTabs);
    layout->addSpacing(style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing, nullptr, this) * 2);
    layout->addWidget(buttons);

    connect(m_okButton, &QPushButton::clicked, this, &SettingsDialog::saveAndClose);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    applyTexts();

    // The unit word was stored in the language of its day, so only an exact "km" is the first unit.
    (Mnemonics::plain(m_kmRadio->text()) == m_preferences.unitWord() ? m_kmRadio : m_otherUnitRadio)->setChecked(true);
    (m_preferences.language() == Language::Swedish ? m_swedishRadio : m_englishRadio)->setChecked(true);
    showStoredAllowance();
    m_keepHistoryCheck->setChecked(m_preferences.keepHistory());
    m_isoWeeksCheck->setChecked(m_preferences.isoWeekNumbers());
    showStoredTrips();
    m_pageTabs->setCurrentIndex(0);
}

void SettingsDialog::setHistoryStarted(bool started)
{
    m_keepHistoryCheck->setEnabled(!started);
    m_keepHistoryCheck->setToolTip(started ? uiText(m_preferences, TextId::HistoryStartedTip) : QString());
    if (started)
        m_keepHistoryCheck->setChecked(true);
}

void SettingsDialog::applyTexts()
{
    setWindowTitle(uiText(m_preferences, TextId::SettingsCaption));
    m_pageTabs->setAccessibleName(windowTitle());
    m_cancelButton->setText(Mnemonics::marked(m_preferences, TextId::SettingsCancel));
    m_pageTabs->setTabText(0, Mnemonics::marked(m_preferences, TextId::SettingsUnitTab));
    m_unitPromptLabel->setText(uiText(m_preferences, TextId::SettingsUnitPrompt));
    m_unitNoteLabel->setText(uiText(m_preferences, TextId::SettingsUnitNote));
    m_kmRadio->setText(Mnemonics::marked(m_preferences, TextId::Kilometres));
    m_otherUnitRadio->setText(Mnemonics::marked(m_preferences, TextId::Miles));
    m_pageTabs->setTabText(1, Mnemonics::marked(m_preferences, TextId::SettingsLanguageTab));
    m_languagePromptLabel->setText(uiText(m_preferences, TextId::SettingsLanguagePrompt));
    m_englishRadio->setText(Mnemonics::marked(m_preferences, TextId::SettingsEnglish));
    m_swedishRadio->setText(Mnemonics::marked(m_preferences, TextId::SettingsSwedish));
    m_keepHistoryCheck->setText(Mnemonics::marked(m_preferences, TextId::KeepHistorySetting));
    m_isoWeeksCheck->setText(Mnemonics::marked(m_preferences, TextId::IsoWeekNumbersSetting));
    applyAllowanceTexts();
    applyTripsTexts();
}

bool SettingsDialog::askToConvert()
{
    m_convertedDays.clear();
    m_convertsEveryDay = false;
    const DistanceUnit from = distanceUnitOf(m_preferences.unitWord());
    const DistanceUnit to = m_kmRadio->isChecked() ? DistanceUnit::Kilometre : DistanceUnit::SwedishMile;
    if (!m_journal || from == to || m_journal->count() == 0)
        return true;
    const QString fromWord = m_preferences.unitWord().trimmed();
    const QString toWord
        = Mnemonics::plain((to == DistanceUnit::Kilometre ? m_kmRadio : m_otherUnitRadio)->text()).trimmed();
    const Messages::Button answer
        = Messages::ask(uiText(m_preferences, TextId::ConvertDistancesQuestion).arg(fromWord, toWord),
            { Messages::Button::Yes, Messages::Button::No, Messages::Button::Cancel }, Messages::Icon::Question,
            Messages::Button::No);
    if (answer == Messages::Button::Cancel)
        return false;
    const QList<JournalDay> &days = m_journal->days();
    if (answer == Messages::Button::Yes) {
        UnitConversion conversion = ::convertedDays(days, from, to);
        if (!conversion.tooWide.isEmpty()) {
            QStringList named;
            for (const JournalDay &day :
                std::as_const(conversion.tooWide).first(std::min<qsizetype>(conversion.tooWide.size(), 10)))
                named.append(QStringLiteral("%1-%2-%3")
                                 .arg(day.year, 4, 10, QLatin1Char('0'))
                                 .arg(day.month, 2, 10, QLatin1Char('0'))
                                 .arg(day.day, 2, 10, QLatin1Char('0')));
            Messages::inform(uiText(m_preferences, TextId::ConvertDistancesTooWide).arg(toWord, named.join(u'\n')));
            return false;
        }
        m_convertedDays = std::move(conversion.days);
        m_convertsEveryDay = true;
        return true;
    }
    // Trips' readings are in km whatever the unit, so their days follow them in any case.
    QList<JournalDay> following = days;
    bool changed = false;
    for (JournalDay &day : following) {
        if (day.trips.isEmpty())
            continue;
        day.distance = tripsDistance(day.trips, to);
        changed = true;
    }
    if (changed)
        m_convertedDays = std::move(following);
    return true;
}

void SettingsDialog::saveAndClose()
{
    if (!askToConvert())
        return;
    // The language goes first: the unit word is stored in the newly chosen language.
    m_preferences.setLanguage(m_englishRadio->isChecked() ? Language::English : Language::Swedish);
    m_preferences.setUnitWord(uiText(m_preferences, m_kmRadio->isChecked() ? TextId::Kilometres : TextId::Miles));
    saveAllowance();
    // A started history is kept whatever the setting says; the setting stays as the user left it,
    // and is written only when changed.
    if (m_keepHistoryCheck->isEnabled() && m_keepHistoryCheck->isChecked() != m_preferences.keepHistory())
        m_preferences.setKeepHistory(m_keepHistoryCheck->isChecked());
    saveTrips();
    // Written only once the user has turned it on or off, so that an untouched settings file stays
    // as it was.
    if (m_isoWeeksCheck->isChecked() != m_preferences.isoWeekNumbers())
        m_preferences.setIsoWeekNumbers(m_isoWeeksCheck->isChecked());
    accept();
}

// --- Allowance page ---

void SettingsDialog::buildAllowancePage()
{
    m_allowancePage = named<QWidget>(QStringLiteral("allowancePage"), this);
    m_rateLabel = named<QLabel>(QStringLiteral("rateLabel"), m_allowancePage);
    m_rateEdit = named<QLineEdit>(QStringLiteral("rateEdit"), m_allowancePage);
    m_currencyLabel = named<QLabel>(QStringLiteral("currencyLabel"), m_allowancePage);
    m_currencyEdit = named<QLineEdit>(QStringLiteral("currencyEdit"), m_allowancePage);
    m_rateHintLabel = wrappingLabel(QStringLiteral("rateHintLabel"), m_allowancePage);
    m_rateLabel->setBuddy(m_rateEdit);
    m_currencyLabel->setBuddy(m_currencyEdit);

    // Digits with at most one decimal separator, the locale's or a point; blanks around are
    // allowed, as the rate is read.
    const QString separators
        = QRegularExpression::escape(QString(NumberFormat::decimalSeparator()) + QStringLiteral("."));
    m_rateEdit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\s*[0-9]*([") + separators + QStringLiteral("][0-9]*)?\\s*")), m_rateEdit));
    m_rateEdit->setMaxLength(20);
    m_currencyEdit->setMaxLength(10);
    const int width = m_rateEdit->fontMetrics().horizontalAdvance(QStringLiteral("0000000000"));
    m_rateEdit->setMaximumWidth(width);
    m_currencyEdit->setMaximumWidth(width);

    auto *fields = new QFormLayout;
    fields->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    fields->addRow(m_rateLabel, m_rateEdit);
    fields->addRow(m_currencyLabel, m_currencyEdit);
    auto *layout = new QVBoxLayout(m_allowancePage);
    layout->addLayout(fields);
    layout->addSpacing(fontMetrics().height() / 2);
    layout->addWidget(m_rateHintLabel);
    layout->addStretch();
    m_pageTabs->addTab(m_allowancePage, QString());

    connect(m_rateEdit, &QLineEdit::textChanged, this, &SettingsDialog::rateEdited);
    // The rate is per the unit chosen on the first page.
    for (QRadioButton *unit : { m_kmRadio, m_otherUnitRadio })
        connect(unit, &QRadioButton::toggled, this, &SettingsDialog::applyAllowanceTexts);
}

void SettingsDialog::applyAllowanceTexts()
{
    m_pageTabs->setTabText(
        m_pageTabs->indexOf(m_allowancePage), Mnemonics::marked(m_preferences, TextId::AllowancePage));
    const QString unit = Mnemonics::plain(m_otherUnitRadio->isChecked() ? m_otherUnitRadio->text() : m_kmRadio->text());
    m_rateLabel->setText(
        Mnemonics::marked(m_preferences, TextId::AllowanceRatePer).arg(Mnemonics::escaped(unit)) + u':');
    m_currencyLabel->setText(Mnemonics::marked(m_preferences, TextId::AllowanceCurrency) + u':');
    m_rateHintLabel->setText(uiText(m_preferences, TextId::AllowanceEmptyRateHint));
}

void SettingsDialog::showStoredAllowance()
{
    const Allowance allowance = storedAllowance(m_preferences);
    QString rate;
    if (allowance.hasRate()) {
        // As stored, with the locale's separator: never an exponent.
        rate = storedAllowanceRate(*allowance.rate);
        rate.replace(u'.', NumberFormat::decimalSeparator());
    }
    m_rateEdit->setText(rate);
    m_currencyEdit->setText(allowance.currency);
    m_shownCurrency = m_currencyEdit->text().trimmed();
    rateEdited();
}

void SettingsDialog::rateEdited()
{
    const QString text = m_rateEdit->text();
    m_okButton->setEnabled(text.trimmed().isEmpty() || parseAllowanceRate(text).has_value());
}

void SettingsDialog::saveAllowance()
{
    Allowance allowance;
    allowance.rate = parseAllowanceRate(m_rateEdit->text());
    allowance.currency = m_currencyEdit->text().trimmed();
    // Left as shown, the currency stays unset, and follows the language chosen in this dialog.
    if (allowance.currency == m_shownCurrency)
        allowance.currency = storedAllowance(m_preferences).currency;
    storeAllowance(m_preferences, allowance);
}

// --- Trips page ---

namespace {

constexpr int kmPerMil = 10;
constexpr int largestLimitKm = 10'000'000;

int shownLimit(int km, bool inMil)
{
    return inMil ? (km + kmPerMil / 2) / kmPerMil : km;
}

// The km a box stands for: those kept when it still shows them, else what it shows.
int limitKm(const QSpinBox *spin, int keptKm, bool inMil)
{
    if (spin->value() == shownLimit(keptKm, inMil))
        return keptKm;
    return inMil ? spin->value() * kmPerMil : spin->value();
}

} // namespace

void SettingsDialog::buildTripsPage()
{
    m_tripsPage = named<QWidget>(QStringLiteral("tripsPage"), this);
    m_recordTripsCheck = named<QCheckBox>(QStringLiteral("recordTripsCheck"), m_tripsPage);
    m_limitsLabel = wrappingLabel(QStringLiteral("limitsLabel"), m_tripsPage);
    m_privateOccasionsLabel = named<QLabel>(QStringLiteral("privateOccasionsLabel"), m_tripsPage);
    m_privateOccasionsSpin = named<GroupedSpinBox>(QStringLiteral("privateOccasionsSpin"), m_tripsPage);
    m_privateDistanceLabel = named<QLabel>(QStringLiteral("privateDistanceLabel"), m_tripsPage);
    m_privateDistanceSpin = named<GroupedSpinBox>(QStringLiteral("privateDistanceSpin"), m_tripsPage);
    m_businessDistanceLabel = named<QLabel>(QStringLiteral("businessDistanceLabel"), m_tripsPage);
    m_businessDistanceSpin = named<GroupedSpinBox>(QStringLiteral("businessDistanceSpin"), m_tripsPage);
    m_privateOccasionsLabel->setBuddy(m_privateOccasionsSpin);
    m_privateDistanceLabel->setBuddy(m_privateDistanceSpin);
    m_businessDistanceLabel->setBuddy(m_businessDistanceSpin);
    m_privateOccasionsSpin->setRange(0, 10'000);
    // The smallest step as the accessibility bus reports it (see YearSpinBox): one.
    for (QSpinBox *spin : { m_privateOccasionsSpin, m_privateDistanceSpin, m_businessDistanceSpin })
        spin->setProperty("stepSize", spin->singleStep());
    for (QSpinBox *spin : { m_privateDistanceSpin, m_businessDistanceSpin }) {
        spin->setRange(0, largestLimitKm);
    }

    auto *fields = new QFormLayout;
    fields->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    fields->addRow(m_privateOccasionsLabel, m_privateOccasionsSpin);
    fields->addRow(m_privateDistanceLabel, m_privateDistanceSpin);
    fields->addRow(m_businessDistanceLabel, m_businessDistanceSpin);
    auto *layout = new QVBoxLayout(m_tripsPage);
    layout->addWidget(m_recordTripsCheck);
    layout->addSpacing(fontMetrics().height());
    layout->addWidget(m_limitsLabel);
    layout->addLayout(fields);
    layout->addStretch();
    m_pageTabs->addTab(m_tripsPage, QString());

    // The distances are in the unit chosen on the first page.
    connect(m_kmRadio, &QRadioButton::toggled, this, &SettingsDialog::unitToggled);
}

void SettingsDialog::applyTripsTexts()
{
    m_pageTabs->setTabText(m_pageTabs->indexOf(m_tripsPage), Mnemonics::marked(m_preferences, TextId::TripsPage));
    m_recordTripsCheck->setText(Mnemonics::marked(m_preferences, TextId::RecordTrips));
    m_limitsLabel->setText(uiText(m_preferences, TextId::CompanyCarLimits));
    const QString unit = Mnemonics::plain(m_otherUnitRadio->isChecked() ? m_otherUnitRadio->text() : m_kmRadio->text());
    m_privateOccasionsLabel->setText(Mnemonics::marked(m_preferences, TextId::PrivateOccasionsLimit) + u':');
    m_privateDistanceLabel->setText(
        Mnemonics::marked(m_preferences, TextId::PrivateDistanceLimit).arg(Mnemonics::escaped(unit)) + u':');
    m_businessDistanceLabel->setText(
        Mnemonics::marked(m_preferences, TextId::BusinessDistanceThreshold).arg(Mnemonics::escaped(unit)) + u':');
}

void SettingsDialog::showStoredTrips()
{
    m_recordTripsCheck->setChecked(m_preferences.tripsEnabled());
    m_privateOccasionsSpin->setValue(m_preferences.privateOccasionsLimit());
    m_privateDistanceKm = m_preferences.privateDistanceLimitKm();
    m_businessDistanceKm = m_preferences.businessDistanceThresholdKm();
    m_limitsInMil = !m_kmRadio->isChecked();
    m_privateDistanceSpin->setValue(shownLimit(m_privateDistanceKm, m_limitsInMil));
    m_businessDistanceSpin->setValue(shownLimit(m_businessDistanceKm, m_limitsInMil));
    applyTripsTexts();
}

void SettingsDialog::unitToggled()
{
    const bool inMil = !m_kmRadio->isChecked();
    if (inMil == m_limitsInMil)
        return;
    m_privateDistanceKm = limitKm(m_privateDistanceSpin, m_privateDistanceKm, m_limitsInMil);
    m_businessDistanceKm = limitKm(m_businessDistanceSpin, m_businessDistanceKm, m_limitsInMil);
    m_limitsInMil = inMil;
    m_privateDistanceSpin->setValue(shownLimit(m_privateDistanceKm, inMil));
    m_businessDistanceSpin->setValue(shownLimit(m_businessDistanceKm, inMil));
    applyTripsTexts();
}

void SettingsDialog::saveTrips()
{
    // Only what changed is written, so that a settings file without trips stays as it was.
    if (m_recordTripsCheck->isChecked() != m_preferences.tripsEnabled())
        m_preferences.setTripsEnabled(m_recordTripsCheck->isChecked());
    if (m_privateOccasionsSpin->value() != m_preferences.privateOccasionsLimit())
        m_preferences.setPrivateOccasionsLimit(m_privateOccasionsSpin->value());
    const int privateKm = limitKm(m_privateDistanceSpin, m_privateDistanceKm, m_limitsInMil);
    if (privateKm != m_preferences.privateDistanceLimitKm())
        m_preferences.setPrivateDistanceLimitKm(privateKm);
    const int businessKm = limitKm(m_businessDistanceSpin, m_businessDistanceKm, m_limitsInMil);
    if (businessKm != m_preferences.businessDistanceThresholdKm())
        m_preferences.setBusinessDistanceThresholdKm(businessKm);
}
