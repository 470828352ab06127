#include "core/preferences.h"

namespace {

// Sections and keys of the store, as earlier versions of the program wrote them.
const QString settingsSection = QStringLiteral("Settings");
const QString unitKey = QStringLiteral("Langdenhet");
const QString languageKey = QStringLiteral("Language");
const QString allowanceRateKey = QStringLiteral("AllowanceRate");
const QString allowanceCurrencyKey = QStringLiteral("AllowanceCurrency");
const QString journalInDataFolderKey = QStringLiteral("JournalInDataFolder");
const QString isoWeekNumbersKey = QStringLiteral("IsoWeekNumbers");

const QString tripsSection = QStringLiteral("Trips");
const QString keepHistoryKey = QStringLiteral("KeepHistory");
const QString tripsEnabledKey = QStringLiteral("Enabled");
const QString defaultTripKindKey = QStringLiteral("DefaultKind");
const QString privateOccasionsKey = QStringLiteral("PrivateOccasionsLimit");
const QString privateDistanceKey = QStringLiteral("PrivateDistanceLimitKm");
const QString businessDistanceKey = QStringLiteral("BusinessDistanceThresholdKm");

const QString employeeSection = QStringLiteral("Userinfo");
const QString companyKey = QStringLiteral("Company");
const QString firstNameKey = QStringLiteral("Name");
const QString surnameKey = QStringLiteral("Surname");
const QString numberKey = QStringLiteral("Personnummer");
const QString numberInUseKey = QStringLiteral("Aktiverat_personnummer");

const QString mainWindowSection = QStringLiteral("MainWindow");
const QString geometryKey = QStringLiteral("Geometry");

const QString printSection = QStringLiteral("Print");
const QString headingKey = QStringLiteral("Heading");
const QString useDefaultHeadingKey = QStringLiteral("UseDefaultHeading");

// The stored language: "0" English, "100" Swedish.
constexpr int englishCode = 0;
constexpr int swedishCode = 100;

} // namespace

Preferences::Preferences(SettingsStore store)
    : m_store(store)
    , m_unitWord(m_store.value(settingsSection, unitKey, QStringLiteral("km")))
    , m_language(m_store.value(settingsSection, languageKey, QStringLiteral("0")) == QString::number(swedishCode)
              ? Language::Swedish
              : Language::English)
{
}

void Preferences::setUnitWord(const QString &word)
{
    m_unitWord = word;
    m_store.setValue(settingsSection, unitKey, word);
}

void Preferences::setLanguage(Language language)
{
    m_language = language;
    m_store.setValue(settingsSection, languageKey, language == Language::Swedish ? swedishCode : englishCode);
}

EmployeeDetails Preferences::employee() const
{
    EmployeeDetails details;
    details.company = m_store.value(employeeSection, companyKey, QString());
    details.firstName = m_store.value(employeeSection, firstNameKey, QString());
    details.surname = m_store.value(employeeSection, surnameKey, QString());
    details.number = m_store.value(employeeSection, numberKey, QString());
    // Only a stored whole number 1 turns the number on.
    details.numberInUse = employeeNumberInUseText().toInt() == 1;
    return details;
}

QString Preferences::employeeNumberInUseText() const
{
    return m_store.value(employeeSection, numberInUseKey, QStringLiteral("0"));
}

void Preferences::setEmployee(const EmployeeDetails &details)
{
    m_store.setValue(employeeSection, numberKey, details.number);
    m_store.setValue(employeeSection, numberInUseKey, details.numberInUse ? 1 : 0);
    m_store.setValue(employeeSection, companyKey, details.company);
    m_store.setValue(employeeSection, firstNameKey, details.firstName);
    m_store.setValue(employeeSection, surnameKey, details.surname);
}

PrintHeading Preferences::printHeading() const
{
    PrintHeading heading;
    heading.customText = m_store.value(printSection, headingKey, QString());
    heading.useDefault = m_store.value(printSection, useDefaultHeadingKey, true) == QLatin1String("True");
    return heading;
}

void Preferences::setPrintHeading(const PrintHeading &heading)
{
    m_store.setValue(printSection, headingKey, heading.customText);
    m_store.setValue(printSection, useDefaultHeadingKey, heading.useDefault);
}

bool Preferences::journalInDataFolder() const
{
    return m_store.value(settingsSection, journalInDataFolderKey, false) == QLatin1String("True");
}

void Preferences::setJournalInDataFolder(bool inDataFolder)
{
    m_store.setValue(settingsSection, journalInDataFolderKey, inDataFolder);
}

bool Preferences::tripsEnabled() const
{
    return m_store.value(tripsSection, tripsEnabledKey, false) == QLatin1String("True");
}

void Preferences::setTripsEnabled(bool enabled)
{
    m_store.setValue(tripsSection, tripsEnabledKey, enabled);
}

QString Preferences::defaultTripKindLetter() const
{
    return m_store.value(tripsSection, defaultTripKindKey, QString()).trimmed();
}

void Preferences::setDefaultTripKindLetter(const QString &letter)
{
    if (letter.isEmpty())
        m_store.remove(tripsSection, defaultTripKindKey);
    else
        m_store.setValue(tripsSection, defaultTripKindKey, letter);
}

int Preferences::storedCount(const QString &key, int defaultValue) const
{
    bool ok = false;
    const int value = m_store.value(tripsSection, key, defaultValue).toInt(&ok);
    return ok && value >= 0 ? value : defaultValue;
}

int Preferences::privateOccasionsLimit() const
{
    return storedCount(privateOccasionsKey, 10);
}

void Preferences::setPrivateOccasionsLimit(int occasions)
{
    m_store.setValue(tripsSection, privateOccasionsKey, occasions);
}

int Preferences::privateDistanceLimitKm() const
{
    return storedCount(privateDistanceKey, 1000);
}

void Preferences::setPrivateDistanceLimitKm(int km)
{
    m_store.setValue(tripsSection, privateDistanceKey, km);
}

int Preferences::businessDistanceThresholdKm() const
{
    return storedCount(businessDistanceKey, 30000);
}

void Preferences::setBusinessDistanceThresholdKm(int km)
{
    m_store.setValue(tripsSection, businessDistanceKey, km);
}

QString Preferences::allowanceRateText() const
{
    return m_store.value(settingsSection, allowanceRateKey, QString());
}

void Preferences::setAllowanceRateText(const QString &rate)
{
    m_store.setValue(settingsSection, allowanceRateKey, rate);
}

QString Preferences::allowanceCurrency() const
{
    // "kr" is a Swedish user's currency; in English no currency is assumed.
    return m_store.value(
        settingsSection, allowanceCurrencyKey, m_language == Language::Swedish ? QStringLiteral("kr") : QString());
}

void Preferences::setAllowanceCurrency(const QString &currency)
{
    m_store.setValue(settingsSection, allowanceCurrencyKey, currency);
}

namespace {

// The key of the geometry saved for one arrangement of screens, beside the last one saved.
QString geometryKeyFor(const QString &screens)
{
    return geometryKey + u'@' + screens;
}

} // namespace

QByteArray Preferences::mainWindowGeometry(const QString &screens) const
{
    // Stored as text, like every value of the store. Earlier versions kept it among the settings.
    const SettingsStore windows = SettingsStore::windowState();
    if (!screens.isEmpty() && windows.contains(mainWindowSection, geometryKeyFor(screens)))
        return QByteArray::fromBase64(windows.value(mainWindowSection, geometryKeyFor(screens), QString()).toLatin1());
    const QString stored = windows.contains(mainWindowSection, geometryKey)
        ? windows.value(mainWindowSection, geometryKey, QString())
        : m_store.value(mainWindowSection, geometryKey, QString());
    return QByteArray::fromBase64(stored.toLatin1());
}

void Preferences::setMainWindowGeometry(const QByteArray &geometry, const QString &screens)
{
    SettingsStore windows = SettingsStore::windowState();
    const QString text = QString::fromLatin1(geometry.toBase64());
    windows.setValue(mainWindowSection, geometryKey, text);
    if (!screens.isEmpty())
        windows.setValue(mainWindowSection, geometryKeyFor(screens), text);
    // The settings file keeps only settings: a geometry earlier versions wrote there goes.
    if (m_store.contains(mainWindowSection, geometryKey))
        m_store.remove(mainWindowSection, geometryKey);
}

bool Preferences::keepHistory() const
{
    return m_store.value(settingsSection, keepHistoryKey, false) == QLatin1String("True");
}

void Preferences::setKeepHistory(bool keep)
{
    m_store.setValue(settingsSection, keepHistoryKey, keep);
}

bool Preferences::isoWeekNumbers() const
{
    return m_store.value(settingsSection, isoWeekNumbersKey, false) == QLatin1String("True");
}

void Preferences::setIsoWeekNumbers(bool iso)
{
    m_store.setValue(settingsSection, isoWeekNumbersKey, iso);
}
