#pragma once

#include <QDate>
#include <QDateTime>

// "Today" and "now" for the whole program; tests fix them to a chosen date.
namespace Clock {

QDate today();
QDateTime now();

// Fixes the date (and a time of 12:00) until reset() is called.
void setToday(const QDate &date);
// Fixes the moment itself until reset() is called.
void setNow(const QDateTime &moment);
void reset();

} // namespace Clock
