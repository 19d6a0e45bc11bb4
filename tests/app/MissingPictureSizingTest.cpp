// A picture that cannot be loaded takes the size of its alternative text, so that the order
// that follows a missing banner is in sight; a picture that loads keeps its style.

#include "app/browser/MissingPictureSizing.h"
#include "app/browser/PreviewPage.h"
#include "basket/OrderDocument.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineView>

using namespace solbargo;

namespace {

// A purchase order with the given banner.
QString orderWithBanner(const QString &bannerUrl)
{
    OrderDocumentInput order;
    order.bannerImageUrl = bannerUrl;
    order.createdDate = QStringLiteral("15/03/2024");
    order.createdTime = QStringLiteral("10:24:05");
    order.customer.number = QStringLiteral("CLT001");
    return orderDocument(order);
}

// An address on this machine where nothing listens.
QString refusedAddress()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    const quint16 port = server.serverPort();
    server.close();
    return QStringLiteral("http://127.0.0.1:%1/images/bandeau-commande.png").arg(port);
}

struct Layout {
    bool pictureLoaded = false;
    double width = 0, height = 0, titleTop = 0, pageWidth = 0, viewHeight = 0;

    QString text() const
    {
        return QStringLiteral("picture %1 x %2%3, title at %4; page %5 wide, view %6 high")
            .arg(width)
            .arg(height)
            .arg(pictureLoaded ? QStringLiteral(" (loaded)") : QString())
            .arg(titleTop)
            .arg(pageWidth)
            .arg(viewHeight);
    }
};

Layout measure(QWebEngineView &view)
{
    QVariantList values;
    bool answered = false;
    view.page()->runJavaScript(
        QStringLiteral("(function () {"
                       "  var img = document.images[0], box = img.getBoundingClientRect();"
                       "  return [img.complete && img.naturalWidth > 0, box.width, box.height,"
                       "          document.querySelector('h1').getBoundingClientRect().top,"
                       "          document.body.getBoundingClientRect().width, window.innerHeight];"
                       "})()"),
        QWebEngineScript::ApplicationWorld, [&](const QVariant &result) {
            values = result.toList();
            answered = true;
        });
    if (!QTest::qWaitFor([&] { return answered; }, 10'000) || values.size() != 6)
        return {};
    return {values[0].toBool(),   values[1].toDouble(), values[2].toDouble(),
            values[3].toDouble(), values[4].toDouble(), values[5].toDouble()};
}

} // namespace

class MissingPictureSizingTest : public QObject {
    Q_OBJECT

private slots:
    void banner_data();
    void banner();
};

void MissingPictureSizingTest::banner_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("loads");
    QTest::newRow("nothing listens at the address") << refusedAddress() << false;
    QTest::newRow("the answer is no picture") << QStringLiteral("data:image/png;base64,cGFzIHVuZSBpbWFnZQ==") << false;
    const QByteArray wideBanner = "<svg xmlns='http://www.w3.org/2000/svg' width='760' height='64'>"
                                  "<rect width='760' height='64' fill='orange'/></svg>";
    QTest::newRow("a picture") << QStringLiteral("data:image/svg+xml;base64,")
                                      + QString::fromLatin1(wideBanner.toBase64())
                               << true;
}

void MissingPictureSizingTest::banner()
{
    QFETCH(QString, url);
    QFETCH(bool, loads);
    // Shown, as the preview is when the order is loaded into it, on the same kind of page.
    QWebEngineView view;
    QWebEngineProfile *profile = PreviewPage::makeProfile(url, &view);
    view.setPage(new PreviewPage(profile, &view));
    view.resize(380, 542);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    sizeMissingPicturesToTheirText(view.page());
    QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
    view.setHtml(orderWithBanner(url), QUrl());
    QVERIFY(loaded.wait(30'000) || !loaded.isEmpty());

    // A failed picture may be laid out again a moment after the load: what counts is where
    // things settle.
    Layout seen;
    const auto settled = [&] {
        seen = measure(view);
        if (loads)
            return seen.pictureLoaded && qAbs(seen.width - seen.pageWidth) < 1
                   && qAbs(seen.height - seen.pageWidth * 64 / 760) < 1;
        return !seen.pictureLoaded && seen.width < seen.pageWidth && seen.height < 40
               && seen.titleTop < seen.viewHeight / 4;
    };
    QTRY_VERIFY2_WITH_TIMEOUT(settled(), qPrintable(seen.text()), 10'000);
}

QTEST_MAIN(MissingPictureSizingTest)
#include "MissingPictureSizingTest.moc"
