// The order preview's browser comes from a plugin loaded on first use, as the application
// loads it: the program does not link the browser engine.

#include "app/widgets/DocumentViews.h"
#include "tests/support/PdfText.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <memory>

using namespace solbargo;

// Qt Test runs the slots in the order they are declared, so the missing plugin is tried before any
// other test here has added the plugin's folder or loaded it.
class DocumentViewsTest : public QObject {
    Q_OBJECT

private slots:
    void missingPluginIsToldInFrenchWithTheLoadersWordsApart();
    void pluginViewShowsTheDocument();
    void pluginPrintsTheDocumentOnceInAsPdf();
    void aViewGoneBeforeItsPdfHearsNothing();

private:
    DocumentViews *views();
};

void DocumentViewsTest::missingPluginIsToldInFrenchWithTheLoadersWordsApart()
{
    const QStringList paths = QCoreApplication::libraryPaths();
    QTemporaryDir empty;
    // Replaces the whole list, which is shared by the process, so that the loader finds nothing
    // but an empty folder.
    QCoreApplication::setLibraryPaths({empty.path()});
    Failure failure;
    QCOMPARE(loadDocumentViews(failure), nullptr);
    // Put back ahead of the text checks, because a failing QVERIFY leaves the function at once and
    // the later tests need the real paths.
    QCoreApplication::setLibraryPaths(paths);
    QVERIFY(failure.text.startsWith(QStringLiteral("L'aperçu de la commande ne peut pas s'afficher")));
    QVERIFY(failure.text.contains(QStringLiteral("La commande peut tout de même être envoyée")));
    QVERIFY2(failure.details.contains(QStringLiteral("solbargo-browser")), qPrintable(failure.details));
}

void DocumentViewsTest::pluginViewShowsTheDocument()
{
    QCoreApplication::addLibraryPath(QStringLiteral(SOLBARGO_PLUGIN_DIR));
    Failure failure;
    DocumentViews *views = loadDocumentViews(failure);
    QVERIFY2(views, qPrintable(failure.details));

    QWidget parent;
    parent.resize(380, 520);
    QWidget *view = views->makeView(QStringLiteral("http://127.0.0.1:9/bandeau.png"), &parent);
    QCOMPARE(view->parentWidget(), &parent);
    // The view is known here only as a QWidget, so its signal is named by string and its title
    // read as a property. The spy exists before the document is shown, so the signal cannot be
    // missed.
    QSignalSpy loaded(view, SIGNAL(loadFinished(bool)));
    views->showDocument(view, QStringLiteral("<html><head><title>Commande n° 7</title></head><body>BON</body></html>"));
    QVERIFY(loaded.wait(20'000));
    QCOMPARE(loaded.first().first().toBool(), true);
    QCOMPARE(view->property("title").toString(), QStringLiteral("Commande n° 7"));
}

DocumentViews *DocumentViewsTest::views()
{
    QCoreApplication::addLibraryPath(QStringLiteral(SOLBARGO_PLUGIN_DIR));
    Failure failure;
    DocumentViews *views = loadDocumentViews(failure);
    // Only warned about, because QVERIFY returns without a value and cannot stand in a function
    // that returns a pointer. Callers check for null themselves.
    if (!views)
        qWarning("%s", qPrintable(failure.details));
    return views;
}

void DocumentViewsTest::pluginPrintsTheDocumentOnceInAsPdf()
{
    DocumentViews *views = this->views();
    QVERIFY(views);
    QWidget parent;
    parent.resize(380, 520);
    QWidget *view = views->makeView(QString(), &parent);
    // The style hides the paragraph on screen only, so finding its text in the PDF proves that the
    // page was laid out for print.
    views->showDocument(view, QStringLiteral("<html><body><style>@media screen { p { display: none; } }</style>"
                                             "<p>Sur papier seulement</p><h1>BON DE COMMANDE n° 7</h1></body></html>"));
    // Asked at once: the print waits for the document, and answers later, never from inside.
    QByteArray pdf;
    bool printed = false;
    views->printToPdf(view, [&](const QByteArray &bytes) {
        pdf = bytes;
        printed = true;
    });
    // No events have been handled since the call, so this catches a callback made from inside
    // printToPdf().
    QVERIFY(!printed);
    QTRY_VERIFY_WITH_TIMEOUT(printed, 30'000);
    QVERIFY2(pdf.startsWith("%PDF-"), pdf.left(40).constData());

    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("commande.pdf")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(pdf);
    // Closing flushes the bytes, which pdfText() then reads back through the file's name.
    file.close();
    QString problem;
    const QString text = testing::pdfText(file.fileName(), problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(text, QStringLiteral("Sur papier seulement BON DE COMMANDE n° 7"));
}

void DocumentViewsTest::aViewGoneBeforeItsPdfHearsNothing()
{
    DocumentViews *views = this->views();
    QVERIFY(views);
    // Held by pointer so the parent can be destroyed halfway through the test, and its child view
    // with it.
    auto parent = std::make_unique<QWidget>();
    QWidget *view = views->makeView(QString(), parent.get());
    QSignalSpy loaded(view, SIGNAL(loadFinished(bool)));
    views->showDocument(view, QStringLiteral("<html><body>BON</body></html>"));
    // The document is loaded before printing is asked for, so the parent disappears during the
    // print and not during the load.
    QVERIFY(loaded.wait(20'000));
    bool printed = false;
    views->printToPdf(view, [&](const QByteArray &) { printed = true; });
    parent.reset();
    // Long enough for a page this size to print many times over.
    QTest::qWait(3'000);
    QVERIFY(!printed);
}

QTEST_MAIN(DocumentViewsTest)
#include "DocumentViewsTest.moc"
