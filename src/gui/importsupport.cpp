#include "gui/importsupport.h"

#include "core/preferences.h"
#include "journal/journal.h"
#include "journal/place.h"
#include "texts/catalogue.h"

QString importProblemText(const ImportProblem &problem, Language language)
{
    const auto text = [language](TextId id) { return catalogueText(id, language); };
    using Reason = ImportProblem::Reason;
    switch (problem.reason) {
    case Reason::FileUnreadable:
        return text(TextId::ImportFileUnreadable).arg(problem.detail);
    case Reason::FileTooLarge:
        return text(TextId::ImportFileTooLarge).arg(problem.detail);
    case Reason::NotWellFormed:
        return text(TextId::ImportNotWellFormed).arg(problem.detail);
    case Reason::NotThisFormat:
        return text(TextId::ImportNotThisFormat);
    case Reason::ColumnsNotChosen:
        return text(TextId::ImportNoColumns);
    case Reason::TooManyPoints:
        return text(TextId::ImportTooManyPoints).arg(problem.detail);
    case Reason::TooDeep:
        return text(TextId::ImportTooDeep);
    case Reason::JournalFull:
        return text(TextId::ImportJournalFull);
    case Reason::NoTime:
        return text(TextId::ImportNoTime);
    case Reason::BadTime:
        return text(TextId::ImportBadTime).arg(problem.detail);
    case Reason::BadCoordinate:
        return text(TextId::ImportBadCoordinate).arg(problem.detail);
    case Reason::TooShort:
        return text(TextId::ImportTooShort);
    case Reason::BadDate:
        return text(TextId::ImportBadDate).arg(problem.detail);
    case Reason::BadNumber:
        return text(TextId::ImportBadNumber).arg(problem.detail);
    case Reason::BadReadings:
        return text(TextId::ImportBadReadings).arg(problem.detail);
    case Reason::MissingField:
        return text(TextId::ImportMissingField).arg(problem.detail);
    case Reason::UnclosedQuote:
        return text(TextId::ImportUnclosedQuote);
    case Reason::NoDistance:
        return text(TextId::ImportNoDistance);
    case Reason::DistanceTooLong:
        return text(TextId::ImportDistanceTooLong).arg(problem.detail);
    }
    return QString();
}

ImportOptions importOptions(const Journal &journal, const Preferences &preferences)
{
    ImportOptions options;
    options.unit = distanceUnitOf(preferences.unitWord());
    options.places = importPlaces(journal.places());
    const QString letter = preferences.defaultTripKindLetter();
    if (letter.size() == 1)
        options.defaultKind = tripKindOfLetter(letter.front()).value_or(TripKind::Business);
    // Without marked places the rule gives every trip the default kind.
    options.kindsByRule = true;
    options.homeName = catalogueText(TextId::ImportHome, preferences.language());
    options.workName = catalogueText(TextId::ImportWork, preferences.language());
    return options;
}
