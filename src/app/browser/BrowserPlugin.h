#pragma once

#include "app/widgets/DocumentViews.h"

#include <QObject>

namespace solbargo {

// The browser plugin: order documents shown by Qt WebEngine in pages that are locked down
// (PreviewPage) and keep a missing banner small (sizeMissingPicturesToTheirText).
class BrowserPlugin final : public QObject, public DocumentViews {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID SOLBARGO_DOCUMENT_VIEWS_IID)
    Q_INTERFACES(solbargo::DocumentViews)

public:
    QWidget *makeView(const QString &allowedPictureUrl, QWidget *parent) override;
    void showDocument(QWidget *view, const QString &html) override;
    void printToPdf(QWidget *view, std::function<void(const QByteArray &pdf)> onPrinted) override;
};

} // namespace solbargo
