#include "OutboxCheck.h"

#include "tests/support/MimeMessage.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace solbargo::load {

QStringList mailFiles(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name);
}

OutboxTally tallyOutbox(const QString &folder, const QStringList &before, const QStringList &sentOrders,
                        const QStringList &failedOrders)
{
    // As the order document writes the customer's reference.
    static const QRegularExpression referenceField(QStringLiteral("Référence de commande: \\[([^\\]<]*)\\]"));
    const QSet<QString> earlier(before.begin(), before.end());
    const QSet<QString> sent(sentOrders.begin(), sentOrders.end());
    const QSet<QString> failed(failedOrders.begin(), failedOrders.end());

    OutboxTally tally;
    tally.sent = sent.size();
    QHash<QString, int> found;
    const QDir dir(folder);
    for (const QString &name : mailFiles(folder)) {
        if (earlier.contains(name))
            continue;
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            ++tally.others;
            continue;
        }
        const auto mime = testing::Mime::parse(file.readAll());
        const auto html = mime.parts.find(QStringLiteral("text/html"));
        const QString reference =
            html == mime.parts.end() ? QString() : referenceField.match(QString::fromUtf8(html->second)).captured(1);
        if (sent.contains(reference)) {
            ++found[reference];
        } else {
            ++tally.others;
            if (failed.contains(reference))
                ++tally.othersFailed;
        }
    }
    for (const QString &reference : sent) {
        const int times = found.value(reference);
        if (times == 0)
            ++tally.missing;
        else if (times == 1)
            ++tally.exactlyOnce;
        else
            ++tally.duplicated;
    }
    return tally;
}

} // namespace solbargo::load
