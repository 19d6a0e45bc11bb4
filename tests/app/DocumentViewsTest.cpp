// The order preview's browser comes from a plugin loaded on first use, as the application
// loads it: the program does not link the browser engine.

#include "app/widgets/DocumentViews.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using namespace solbargo;

class DocumentViewsTest : public QObject {
    Q_OBJECT

private slots:
    void missingPluginIsToldInFrenchWithTheLoadersWordsApart();
    void pluginViewShowsTheDocument();
};

void DocumentViewsTest::missingPluginIsToldInFrenchWithTheLoadersWordsApart()
{
    const QStringList paths = QCoreApplication::libraryPaths();
    QTemporaryDir empty;
    QCoreApplication::setLibraryPaths({empty.path()});
    Failure failure;
    QCOMPARE(loadDocumentViews(failure), nullptr);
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
    QSignalSpy loaded(view, SIGNAL(loadFinished(bool)));
    views->showDocument(view, QStringLiteral("<html><head><title>Commande n° 7</title></head><body>BON</body></html>"));
    QVERIFY(loaded.wait(20'000));
    QCOMPARE(loaded.first().first().toBool(), true);
    QCOMPARE(view->property("title").toString(), QStringLiteral("Commande n° 7"));
}

QTEST_MAIN(DocumentViewsTest)
#include "DocumentViewsTest.moc"
