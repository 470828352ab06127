#include "gui/mnemonics.h"

#include "core/preferences.h"
#include "texts/catalogue.h"

#include <QStringList>

#include <algorithm>
#include <array>

namespace {

struct Entry {
    TextId id;
    const char16_t *english;
    const char16_t *swedish;
};

// The catalogue's texts with their markers ('&&' for a literal '&'). The letters are chosen per
// window: the main window's own controls with its menu titles; each menu's items; each dialog.
constexpr std::array entries {
    // Main window: menu titles and buttons (File Edit Help, Delete, Edit..., Add...).
    Entry { TextId::FileMenu, u"&File", u"&Arkiv" },
    Entry { TextId::EditMenu, u"&Edit", u"&Redigera" },
    Entry { TextId::HelpMenu, u"&Help", u"&Hjälp" },
    Entry { TextId::Delete, u"&Delete", u"&Ta bort" },
    Entry { TextId::EditButton, u"Ed&it...", u"Re&digera..." },
    Entry { TextId::AddButton, u"&Add...", u"&Lägg till..." },
    // File menu.
    Entry { TextId::Revert, u"&Revert", u"&Återgå" },
    Entry { TextId::Save, u"&Save", u"&Spara" },
    Entry { TextId::RestoreMenuItem, u"Restore from &backup...", u"Återställ &från säkerhetskopia..." },
    Entry { TextId::Print, u"&Print...", u"S&kriv ut..." },
    Entry { TextId::ExportPdfMenuItem, u"Export P&DF...", u"Exportera &PDF..." },
    Entry { TextId::ExportCsvMenuItem, u"Export &CSV...", u"Exportera &CSV..." },
    Entry { TextId::Exit, u"E&xit", u"A&vsluta" },
    // Edit menu: Undo and Redo, then Add, Edit and Delete (as the buttons' texts, own letters
    // here), Settings and Employee information.
    Entry { TextId::UndoMenuItem, u"&Undo", u"&Ångra" },
    Entry { TextId::RedoMenuItem, u"&Redo", u"&Gör om" },
    Entry { TextId::UndoAdd, u"&Undo add %1", u"&Ångra tillägg %1" },
    Entry { TextId::UndoEdit, u"&Undo edit %1", u"&Ångra ändring %1" },
    Entry { TextId::UndoDelete, u"&Undo delete %1", u"&Ångra borttagning %1" },
    Entry { TextId::RedoAdd, u"&Redo add %1", u"&Gör om tillägg %1" },
    Entry { TextId::RedoEdit, u"&Redo edit %1", u"&Gör om ändring %1" },
    Entry { TextId::RedoDelete, u"&Redo delete %1", u"&Gör om borttagning %1" },
    Entry { TextId::Settings, u"&Settings...", u"&Inställningar..." },
    Entry { TextId::EmployeeInformation, u"E&mployee information...", u"P&ersoninformation..." },
    // Help menu and its On the Web menu.
    Entry { TextId::OnTheWebMenu, u"On the &Web", u"&På Internet" },
    Entry { TextId::About, u"&About", u"&Om" },
    Entry { TextId::OtherPrograms, u"&Other program from Bexmark", u"&Andra program av Bexmark" },
    Entry { TextId::StatisticsMenu, u"S&tatistics...", u"St&atistik..." },
    Entry { TextId::HistoryMenu, u"&History...", u"&Historik..." },
    // The settings dialog's history check box, the print interval dialog's appendix check box.
    Entry { TextId::KeepHistorySetting, u"Keep a change &history", u"&För en ändringshistorik" },
    Entry { TextId::PrintCorrectionsAppendix, u"Print the corrections as an appe&ndix",
        u"Skriv ut rättelserna som &bilaga" },
    // History window: From, To, Export CSV, Close.
    Entry { TextId::HistoryFrom, u"&From", u"&Från" },
    Entry { TextId::HistoryTo, u"&To", u"&Till" },
    Entry { TextId::HistoryExportCsv, u"E&xport CSV...", u"&Exportera CSV..." },
    Entry { TextId::HistoryClose, u"&Close", u"&Stäng" },
    Entry { TextId::CheckJournalMenu, u"&Check journal...", u"&Kontrollera körjournalen..." },

    // The settings dialog's allowance page: its tab, the rate (%1 the unit word) and the currency.
    Entry { TextId::AllowancePage, u"&Allowance", u"Ersä&ttning" },
    Entry { TextId::AllowanceRatePer, u"&Rate per %1", u"Ersättning &per %1" },
    Entry { TextId::AllowanceCurrency, u"Currenc&y", u"&Valuta" },

    // Day dialog, both forms: Year Month Day, the distance, Route, OK, Cancel.
    Entry { TextId::AddYear, u"&Year", u"&År" },
    Entry { TextId::AddMonth, u"&Month", u"&Månad" },
    Entry { TextId::AddDay, u"&Day", u"&Dag" },
    Entry { TextId::AddDistance, u"# o&f", u"A&ntal" },
    Entry { TextId::AddRoute, u"&Route", u"&Färdväg" },
    Entry { TextId::AddCancel, u"&Cancel", u"Av&bryt" },
    Entry { TextId::EditYear, u"&Year", u"&År" },
    Entry { TextId::EditMonth, u"&Month", u"&Månad" },
    Entry { TextId::EditDay, u"&Day", u"&Dag" },
    Entry { TextId::EditDistance, u"&Number of", u"A&ntal" },
    Entry { TextId::EditRoute, u"&Route", u"&Färdväg" },
    Entry { TextId::EditCancel, u"&Cancel", u"Av&bryt" },

    // Print interval dialog: the start date's fields, the end date's (their second letters),
    // the heading, the trip rows, Preview, Print or Export, Cancel.
    Entry { TextId::IntervalYear, u"&Year", u"&År" },
    Entry { TextId::IntervalMonth, u"&Month", u"&Månad" },
    Entry { TextId::IntervalDay, u"&Day", u"&Dag" },
    Entry { TextId::IntervalHeading, u"&Heading", u"R&ubrik för utskrift" },
    Entry { TextId::PrintTripRows, u"One &row per trip", u"En rad &per resa" },
    Entry { TextId::PreviewButton, u"Pre&view", u"&Förhandsgranska" },
    Entry { TextId::IntervalPrint, u"&Print...", u"&Skriv ut..." },
    Entry { TextId::ExportButton, u"E&xport...", u"&Exportera..." },
    Entry { TextId::IntervalCancel, u"&Cancel", u"&Avbryt" },

    // Settings dialog: the two tabs, the four options, OK, Cancel.
    Entry { TextId::SettingsUnitTab, u"&Unit", u"&Enhet" },
    Entry { TextId::SettingsLanguageTab, u"&Language", u"Spr&åk" },
    Entry { TextId::Kilometres, u"&km", u"&km" },
    Entry { TextId::Miles, u"&miles", u"&mil" },
    Entry { TextId::SettingsEnglish, u"&English (Engelska)", u"E&ngelska (English)" },
    Entry { TextId::SettingsSwedish, u"&Swedish (Svenska)", u"&Svenska (Swedish)" },
    Entry { TextId::SettingsCancel, u"&Cancel", u"Av&bryt" },

    // Journal check: the date fields as in the print interval dialog, the problems, Close.
    Entry { TextId::CheckProblems, u"&Problems", u"&Problem" },
    Entry { TextId::CheckClose, u"&Close", u"&Stäng" },

    // Restore dialog: Restore, Cancel.
    Entry { TextId::RestoreButton, u"&Restore", u"&Återställ" },
    Entry { TextId::RestoreCancel, u"&Cancel", u"&Avbryt" },

    // Employee dialog: Company, First name, Surname, the number's check, OK, Cancel.
    Entry { TextId::EmployeeCompany, u"&Company", u"&Företag" },
    Entry { TextId::EmployeeFirstName, u"&First name", u"För&namn" },
    Entry { TextId::EmployeeSurname, u"&Surname", u"&Efternamn" },
    Entry { TextId::EmployeeUseNumber, u"&Use social security number", u"&Använd personnummer" },
    Entry { TextId::EmployeeCancel, u"Ca&ncel", u"Av&bryt" },

    // Settings dialog, trips page: its tab, the check box and the three limits.
    Entry { TextId::TripsPage, u"&Trips", u"&Resor" },
    Entry { TextId::RecordTrips, u"Record each tri&p with odometer readings",
        u"Re&gistrera varje resa med mätarställning" },
    Entry { TextId::PrivateOccasionsLimit, u"Pr&ivate trips a year, at most", u"Pr&ivata resor per år, högst" },
    Entry { TextId::PrivateDistanceLimit, u"Private &distance a year, at most (%1)",
        u"Privat körsträcka per år, &högst (%1)" },
    Entry { TextId::BusinessDistanceThreshold, u"&Business distance a year that lowers the benefit value (%1)",
        u"Tjänstekörning per år som s&änker förmånsvärdet (%1)" },

    // Day dialog with trips: the table's caption and its two buttons.
    Entry { TextId::TripsLabel, u"&Trips", u"&Resor" },
    Entry { TextId::AddTrip, u"&Add trip", u"&Lägg till resa" },
    Entry { TextId::RemoveTrip, u"Remo&ve trip", u"&Ta bort resa" },
};

// The end date's fields of the print interval dialog share the start date's texts.
constexpr std::array secondEntries {
    Entry { TextId::IntervalYear, u"Y&ear", u"Å&r" },
    Entry { TextId::IntervalMonth, u"M&onth", u"Må&nad" },
    Entry { TextId::IntervalDay, u"D&ay", u"Da&g" },
};

const Entry *find(TextId id)
{
    const auto found = std::find_if(entries.begin(), entries.end(), [id](const Entry &e) { return e.id == id; });
    return found == entries.end() ? nullptr : &*found;
}

QString entryText(const Entry &entry, Language language)
{
    return QString::fromUtf16(language == Language::Swedish ? entry.swedish : entry.english);
}

QString markedFrom(const Entry *entry, TextId id, Language language)
{
    const QString text = catalogueText(id, language);
    if (entry) {
        const QString marked = entryText(*entry, language);
        // A text changed in the catalogue keeps its words and loses its letter until the table
        // follows it.
        if (Mnemonics::plain(marked) == text)
            return marked;
    }
    return Mnemonics::escaped(text);
}

} // namespace

namespace Mnemonics {

QString marked(TextId id, Language language)
{
    return markedFrom(find(id), id, language);
}

QString marked(const Preferences &preferences, TextId id)
{
    return marked(id, preferences.language());
}

QString markedSecond(TextId id, Language language)
{
    const auto found
        = std::find_if(secondEntries.begin(), secondEntries.end(), [id](const Entry &e) { return e.id == id; });
    return markedFrom(found == secondEntries.end() ? nullptr : &*found, id, language);
}

QString escaped(const QString &text)
{
    QString result = text;
    return result.replace(u'&', QStringLiteral("&&"));
}

QString okText()
{
    return QStringLiteral("&OK");
}

QString plain(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A marker goes; of a doubled '&' one stays.
        if (text.at(i) == u'&' && ++i == text.size())
            break;
        result.append(text.at(i));
    }
    return result;
}

QChar key(const QString &text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != u'&')
            continue;
        if (text.at(i + 1) != u'&')
            return text.at(i + 1).toLower();
        ++i;
    }
    return {};
}

QStringList stale()
{
    QStringList found;
    const auto check = [&found](const Entry &entry) {
        for (const Language language : { Language::English, Language::Swedish }) {
            const QString marked = entryText(entry, language);
            if (plain(marked) != catalogueText(entry.id, language) || key(marked).isNull())
                found.append(marked);
        }
    };
    std::for_each(entries.begin(), entries.end(), check);
    std::for_each(secondEntries.begin(), secondEntries.end(), check);
    return found;
}

} // namespace Mnemonics
