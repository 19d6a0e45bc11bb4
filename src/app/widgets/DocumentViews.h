#pragma once

#include "server/wire/Failure.h"

#include <QtPlugin>

#include <functional>

class QByteArray;
class QString;
class QWidget;

namespace solbargo {

// Makes the views that show an order's document. They come from the browser plugin, loaded
// the first time an order is shown: the browser engine's libraries are neither loaded nor
// started with the window.
class DocumentViews {
public:
    virtual ~DocumentViews() = default;

    // A view inside `parent` that runs no script and fetches nothing from the network but
    // `allowedPictureUrl`.
    virtual QWidget *makeView(const QString &allowedPictureUrl, QWidget *parent) = 0;
    // Shows `html` in a view made by makeView.
    virtual void showDocument(QWidget *view, const QString &html) = 0;
    // Prints the document of a view made by makeView as a PDF of A4 pages, once its load (the
    // banner's included) is over. `onPrinted` runs later on the view's thread with the PDF, or
    // with nothing when it could not be made; not at all when the view is gone by then.
    virtual void printToPdf(QWidget *view, std::function<void(const QByteArray &pdf)> onPrinted) = 0;
};

// Loads the plugin; null, with what to tell the buyer in `failure`, when it cannot be.
DocumentViews *loadDocumentViews(Failure &failure);

} // namespace solbargo

#define SOLBARGO_DOCUMENT_VIEWS_IID "fr.solbargo.DocumentViews/2"
Q_DECLARE_INTERFACE(solbargo::DocumentViews, SOLBARGO_DOCUMENT_VIEWS_IID)
