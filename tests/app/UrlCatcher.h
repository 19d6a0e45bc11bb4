#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>

// Stands in for the browser: keeps the addresses it is asked to open.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    QStringList opened;

public slots:
    void open(const QUrl &url) { opened << url.toString(); }
};
