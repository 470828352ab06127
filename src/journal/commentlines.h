#pragma once

#include <QByteArrayView>
#include <QStringView>

// The program's own lines among the data file's comment lines: an apostrophe, a capital letter, a
// tab and tab-separated fields of a fixed form. A comment line of any other form (a note written
// by hand, "'T<tab>note") is a plain comment, skipped, whatever letter it begins with.
enum class CommentLineKind {
    Comment,
    // Eight fields; whether their values read is the trip's own rule.
    Trip,
    // Pairs of times, each empty or yyyy-MM-ddTHH:mm:ss.
    Stamp,
    // A time, a kind letter, four fields and the hash (which may be missing).
    HistoryEntry,
    // A time, a count of entries and the seal.
    Seal,
    // The vehicle: at least five fields; whether they read is the vehicle's own rule.
    Vehicle,
    // A rate of the vehicle's table: five fields; whether they read is the rate's own rule.
    Rate,
    // A saved place: exactly six fields, the last (the mark) empty or one capital letter.
    Place,
    // A day template: exactly three fields (name, distance, route); its trips follow it.
    Template,
    // A trip of the template before it: exactly seven fields.
    TemplateTrip,
};

// The kind of a line without its line end; Comment also for a line that is no comment line.
CommentLineKind commentLineKind(QStringView line);
// The same for a line's bytes in UTF-8 or Windows-1252: the form is ASCII in both.
CommentLineKind commentLineKind(QByteArrayView line);
