#pragma once

#include "core/language.h"
#include "core/settingsstore.h"

#include <QByteArray>
#include <QString>

// The employee's details that head the printed journal.
struct EmployeeDetails {
    QString company;
    QString firstName;
    QString surname;
    // The social security number, kept whether or not it is printed.
    QString number;
    bool numberInUse = false;
};

// The heading the printed journal carries: the interval's dates, or the user's own text.
struct PrintHeading {
    bool useDefault = true;
    QString customText;
};

// The user's choices, as typed values over the settings store; nobody else spells a key.
// The unit word and the language are read once, when the program starts, and change only
// through their setters, which store them at once. The other values are read from the store
// at every call, so a window shows what is stored when it opens.
class Preferences
{
public:
    // Reads the unit word and the language from the store; writes nothing.
    explicit Preferences(SettingsStore store = SettingsStore());
    Preferences(const Preferences &) = delete;
    Preferences &operator=(const Preferences &) = delete;

    // The word shown after distances: "km", "miles" or "mil", kept as it was chosen (in the
    // language of its day). Any other stored text, the empty one too, is shown as it is stored
    // (cut at a NUL and at the store's length limit); only an absent value reads as "km".
    QString unitWord() const { return m_unitWord; }
    void setUnitWord(const QString &word);

    // A stored language other than Swedish's "100" is English.
    Language language() const { return m_language; }
    void setLanguage(Language language);

    EmployeeDetails employee() const;
    void setEmployee(const EmployeeDetails &details);
    // The number-in-use flag as stored: "1" or "0" as the program writes it. The employee dialog
    // takes only a whole 1 as on (numberInUse), the print any number that rounds to 1, so a
    // hand-edited value keeps its meaning in both.
    QString employeeNumberInUseText() const;

    PrintHeading printHeading() const;
    void setPrintHeading(const PrintHeading &heading);

    // The user chose to keep the journal in the user's data folder, the program's own folder
    // holding one that cannot be written.
    bool journalInDataFolder() const;
    void setJournalInDataFolder(bool inDataFolder);

    // The mileage allowance's rate per unit of distance as stored: a decimal number with a point
    // and no exponent, or empty for no allowance. A hand-edited text is handed back as it is; the
    // code that reads it as a rate takes anything that is not such a number as no rate.
    QString allowanceRateText() const;
    void setAllowanceRateText(const QString &rate);
    // The currency the amounts are shown in: until the user sets one, "kr" in Swedish and none in English.
    QString allowanceCurrency() const;
    void setAllowanceCurrency(const QString &currency);
    // Days are recorded as trips with odometer readings (off until the user turns it on).
    bool tripsEnabled() const;
    void setTripsEnabled(bool enabled);
    // The kind that new and imported trips take when no marked place decides it, as the data file's
    // kind letter (B, P or C); empty until the user chooses one, and then nothing is stored.
    QString defaultTripKindLetter() const;
    void setDefaultTripKindLetter(const QString &letter);
    // The Swedish company-car limits the statistics show, in km and occasions a year; they are
    // settings because the rules change. Defaults: private use is minor up to 10 occasions and
    // 1 000 km (100 mil); business driving of 30 000 km (3 000 mil) reduces the benefit value.
    // A stored text that is not a whole number of at least 0 reads as the default.
    int privateOccasionsLimit() const;
    void setPrivateOccasionsLimit(int occasions);
    int privateDistanceLimitKm() const;
    void setPrivateDistanceLimitKm(int km);
    int businessDistanceThresholdKm() const;
    void setBusinessDistanceThresholdKm(int km);
    // The journal keeps a change history (off until the user turns it on; a journal whose file
    // holds one keeps it whatever this says).
    bool keepHistory() const;
    void setKeepHistory(bool keep);
    // Week numbers follow ISO 8601, as Swedish and European calendars show them (off until the
    // user turns it on: weeks begin on Sunday and week 1 holds 1 January).
    bool isoWeekNumbers() const;
    void setIsoWeekNumbers(bool iso);
    // The main window's size, place and maximised state as the window saved them; empty when
    // none is stored. Kept in the window state's file, not among the settings.
    // With screens (a text that names the screens' arrangement), the one saved for that
    // arrangement, or the last one saved for any when it has none.
    QByteArray mainWindowGeometry(const QString &screens = QString()) const;
    void setMainWindowGeometry(const QByteArray &geometry, const QString &screens = QString());

private:
    int storedCount(const QString &key, int defaultValue) const;

    SettingsStore m_store;
    QString m_unitWord;
    Language m_language = Language::English;
};
