#pragma once

#include "journal/journalday.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <random>

// A journal of many kinds of distances and routes, the same on every run and every platform
// (std::mt19937's sequence is fixed; no distribution is used). Its data file, as written under
// a point and a comma locale, is kept in data/ to show that the written bytes never change.
// Routes hold no line break and no backslash, whose writing was changed on purpose.
inline QList<JournalDay> goldenJournal()
{
    std::mt19937 random(20040307);
    auto below = [&random](uint32_t n) { return uint32_t(random() % n); };

    const QStringList pieces { QStringLiteral("Office"), QStringLiteral("Kund AB"), QStringLiteral("Göteborg"),
        QStringLiteral("Ærø – Straße"), QStringLiteral("5 €"), QStringLiteral("naïve"), QStringLiteral("\t"),
        QStringLiteral("日本"), QStringLiteral("\U0001F697"), QStringLiteral("a  b"), QStringLiteral(" "),
        QStringLiteral("'quoted' \"and\" #; = %1"), QString(QChar(0x00A0)), QString(QChar(0x2028)),
        QString(QChar(0x2029)), QStringLiteral("Š‰œŸ"), QString(QChar(0xD800)), QStringLiteral("-") };

    QList<JournalDay> days;
    qint16 year = 2020;
    qint16 month = 12;
    qint16 day = 31;
    for (int i = 0; i < 1500; ++i) {
        JournalDay d;
        d.year = year;
        d.month = month;
        d.day = day;
        const uint32_t r = below(1000000);
        switch (i % 12) {
        case 0:
            d.distance = r;
            break; // whole, up to six digits
        case 1:
            d.distance = (r % 100000) / 10.0;
            break;
        case 2:
            d.distance = (r % 10000) / 100.0;
            break;
        case 3:
            d.distance = (r % 1000) / 1000.0;
            break;
        case 4:
            d.distance = (r % 100000) / 100000.0;
            break; // written without the leading zero
        case 5:
            d.distance = (r % 1000) / 10.0 + (r / 1000 % 1000) / 10.0;
            break; // 0.1 + 0.2 and the like
        case 6:
            d.distance = noDistance;
            break;
        case 7:
            d.distance = -double(r % 10000) / 10.0;
            break;
        case 8:
            d.distance = 0.1 * (r % 1000);
            break;
        case 9:
            d.distance = (r % 10) / 100000.0;
            break; // 0.00001 and its kin
        case 10:
            d.distance = r % 2 ? 0 : -0.0;
            break;
        default:
            d.distance = (r % 10000) / 1000.0 + 0.5;
            break;
        }
        const uint32_t count = below(6);
        for (uint32_t p = 0; p < count; ++p)
            d.route += pieces[qsizetype(below(uint32_t(pieces.size())))];
        if (i % 250 == 17)
            d.route = QString(500, u'x');
        days.append(d);

        day = qint16(day - 1 - below(3));
        if (day < 1) {
            day = 28;
            if (--month < 1) {
                month = 12;
                --year;
            }
        }
    }
    return days;
}
