/*
 * Asks a demo server for article pictures through the client module and checks which references
 * yield a PNG and which yield nothing. The fixture gives each test a fresh server and a client set
 * up for it. Pictures are fetched directly with their size, or by way of a cache handle whose
 * content is read afterwards.
 */
#include "DemoServerProcess.h"
#include "server/proxy/TClientModule2.h"

#include <gtest/gtest.h>

#include <QImage>

using namespace solbargo;
using solbargo::demo::test::DemoServerProcess;

namespace {

class Photo : public ::testing::Test {
protected:
    // Must stay above module, whose initializer reads this server's settings. Members are
    // destroyed in reverse, so the client goes before its server.
    DemoServerProcess server;
    TClientModule2 module{server.clientSettings()};

    QByteArray photo(const QString &name, qint64 &size)
    {
        // Neither a byte count nor the 0 expected for a missing picture, so a call that leaves
        // size untouched fails the tests.
        size = -1;
        return module.ServerMethods1Client()->GetPhoto(name, size);
    }
};

} // namespace

TEST_F(Photo, KnownReferencesGiveARealPicture)
{
    // The last one has a slash, which travels percent-encoded inside one segment.
    for (const char *ref : {"CAB0010", "VID0020", "OUT0010", "JAR-LC/SC-OM3-2"}) {
        qint64 size = 0;
        const QByteArray bytes = photo(QString::fromLatin1(ref), size);
        EXPECT_EQ(size, bytes.size()) << ref;
        // The eight-byte PNG signature.
        ASSERT_TRUE(bytes.startsWith("\x89PNG\r\n\x1a\n")) << ref;
        QImage image;
        ASSERT_TRUE(image.loadFromData(bytes, "PNG")) << ref;
        EXPECT_EQ(image.size(), QSize(320, 320)) << ref;
    }
    qint64 a = 0, b = 0;
    EXPECT_NE(photo(QStringLiteral("CAB0010"), a), photo(QStringLiteral("CAB0020"), b))
        << "each article its own picture";
}

TEST_F(Photo, AnythingElseHasNoPicture)
{
    const char *names[] = {
        "",
        "..",
        "../demo.sqlite",
        "../../../../etc/passwd",
        "/etc/passwd",
        "CAB0010/../CAB0020",
        "CAB0010.png", // the file name is not the reference
        "demo.sqlite",
        "SRV0010", // a service, without photo
        "cab0010", // references are exact
        "CAB0010' OR '1'='1",
        "%2e%2e",
    };
    for (const char *name : names) {
        qint64 size = -1;
        const QByteArray bytes = photo(QString::fromLatin1(name), size);
        EXPECT_EQ(size, 0) << name;
        EXPECT_TRUE(bytes.isEmpty()) << name;
    }
}

TEST_F(Photo, TheCacheFunctionKeepsThePictureForLater)
{
    qint64 size = 0;
    const IDSRestCachedStream handle = module.ServerMethods1Client()->GetPhoto_Cache(QStringLiteral("RES0010"), size);
    // The first result cached in a new session.
    EXPECT_EQ(handle->ItemPath(), QStringLiteral("0/0/0"));
    const QByteArray kept = handle->GetValue();
    EXPECT_EQ(kept.size(), size);
    qint64 direct = 0;
    EXPECT_EQ(kept, photo(QStringLiteral("RES0010"), direct));
}
