#pragma once

#include <QDate>
#include <QDateTime>

// "Today" and "now" for the whole program; tests fix them to a chosen date.
namespace Clock {

QDate today();
QDateTime now();

// Fixes the date (and a time of 12:00) until reset() is called.
void setToday(const QDate &date);
void reset();

} // namespace Clock
