#pragma once

#include <QStringList>

namespace solbargo::load {

// The orders of a run against the mails in the outbox.
struct OutboxTally {
    qsizetype sent = 0;
    qsizetype exactlyOnce = 0;
    qsizetype missing = 0;
    qsizetype duplicated = 0; // sent orders found more than once
    qsizetype others = 0; // new mails of no order sent in this run
    qsizetype othersFailed = 0; // of those, orders whose sending had failed

    bool clean() const { return missing == 0 && duplicated == 0 && others == 0; }
};

// The names of the .eml files in the folder now.
QStringList mailFiles(const QString &folder);

// Reads every .eml that was not there `before` and finds the order reference in its HTML text.
OutboxTally tallyOutbox(const QString &folder, const QStringList &before, const QStringList &sentOrders,
                        const QStringList &failedOrders);

} // namespace solbargo::load
