#include "core/clock.h"

namespace Clock {

namespace {
QDate g_fixedDate;
QDateTime g_fixedMoment;
} // namespace

QDate today()
{
    if (g_fixedMoment.isValid())
        return g_fixedMoment.date();
    return g_fixedDate.isValid() ? g_fixedDate : QDate::currentDate();
}

QDateTime now()
{
    if (g_fixedMoment.isValid())
        return g_fixedMoment;
    if (g_fixedDate.isValid())
        return QDateTime(g_fixedDate, QTime(12, 0));
    return QDateTime::currentDateTime();
}

void setToday(const QDate &date)
{
    g_fixedDate = date;
}
void setNow(const QDateTime &moment)
{
    g_fixedMoment = moment;
}
void reset()
{
    g_fixedDate = QDate();
    g_fixedMoment = QDateTime();
}

} // namespace Clock
