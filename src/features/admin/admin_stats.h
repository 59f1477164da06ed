#pragma once
// The statistics answer as the overview shows it: the four tiles, the day counts of the sign-up bars,
// the rows by status and the rows of data recorded. A pure reading of any JSON value: what is missing or
// of another type reads 0 or empty.

#include "core/json/record.h"

#include <QColor>
#include <QList>
#include <QString>

namespace elmaro::admin {

struct StatTile {
    QString label;
    QString value;
    QString note; // empty: the tile has none
    QString icon;
    QColor color;
};

struct CountRow {
    QString label;
    qint64 count = 0;
    QColor dot; // invalid: no dot
};

struct AdminStats {
    qint64 total = 0, admins = 0, withGoogle = 0, new7 = 0, new30 = 0, active1 = 0, active7 = 0;
    qint64 mobile24h = 0, web24h = 0;
    QList<qint64> signups;     // one count a day, in the server's order
    QList<CountRow> byStatus;  // the five statuses, in order
    QList<CountRow> data;      // the six record names, in order

    QList<StatTile> tiles() const;

    static AdminStats read(const OrderedJson& answer);
};

} // namespace elmaro::admin
