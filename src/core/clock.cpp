#include "core/clock.h"

namespace Clock {

namespace {
QDate g_fixedDate;
}

QDate today()
{
    return g_fixedDate.isValid() ? g_fixedDate : QDate::currentDate();
}

QDateTime now()
{
    if (g_fixedDate.isValid())
        return QDateTime(g_fixedDate, QTime(12, 0));
    return QDateTime::currentDateTime();
}

void setToday(const QDate &date)
{
    g_fixedDate = date;
}
void reset()
{
    g_fixedDate = QDate();
}

} // namespace Clock
