// The catalogue's remote calls against a scripted server: the article query and the photo
// (what the data set calls make of a server error or a server out of reach is in the basket's
// RemoteCallOutcomes).

#include "catalogue/ArticleQuery.h"
#include "catalogue/PhotoFetch.h"
#include "server/json/JsonValue.h"
#include "server/payload/DataSetBuilder.h"
#include "server/payload/DataSetList.h"
#include "server/proxy/TClientModule2.h"
#include "tests/support/LoopbackSettings.h"
#include "tests/support/ScriptedServer.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include <memory>

using namespace solbargo;
using namespace solbargo::testing;

namespace {

// Builds the reply with the program's own payload writer, so the test covers reading a real
// encoded data set: one column, one row, as the single element of "result".
std::string articleReply()
{
    payload::DataSetBuilder builder("Articles");
    builder.addColumn("AR_Ref", payload::DataType::dtWideString, 18);
    builder.addRow({payload::WideText{u"RJ45-01"}});
    const json::Value list = payload::writeDataSetList(payload::TFDJSONDataSets({builder.build()}));
    return json::write(json::Object{{"result", json::Array{list}}});
}

// Writes the size first and then the bytes as decimal numbers, so "not a picture" gives
// {"result":[13,[110,111,...]]} and an empty array gives {"result":[0,[]]}.
std::string photoReply(const QByteArray &bytes)
{
    std::string reply = R"({"result":[)" + std::to_string(bytes.size()) + ",[";
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (i > 0)
            reply += ',';
        // Without the cast, a byte above 127 would print as negative where char is signed: the
        // first byte of a PNG, 137, would become -119.
        reply += std::to_string(static_cast<unsigned char>(bytes[i]));
    }
    return reply + "]]}";
}

// Encodes a small picture in memory, so the test needs no image file; the uneven 4 by 3 size would
// show up width and height being swapped.
QByteArray pngBytes()
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

TEST(ArticleQuery, SendsTheAccountAndCriteriaAndKeepsTheList)
{
    ScriptedServer server([](const RecordedRequest &) { return Reply::json(articleReply()); });
    TClientModule2 module(loopbackSettings(server.port()));
    const DataSetsOutcome outcome =
        queryArticles(*module.ServerMethods1Client(), u"C0042"_qs, u"and (F_Article.CL_No1 in (990))"_qs);
    // Both arguments travel as path segments in call order, with a closing slash. Spaces become
    // %20, while parentheses, dots and underscores stay as they are.
    EXPECT_EQ(server.lastRequest().target(), "/datasnap/rest/TServerMethods1/Get_ClientArticlesCatalogueNames/C0042/"
                                             "and%20(F_Article.CL_No1%20in%20(990))/");
    // Has to be an ASSERT, because the next line dereferences the result.
    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(outcome.result->count(), 1);
    EXPECT_FALSE(outcome.serverError);
    EXPECT_FALSE(outcome.failure);
}

TEST(ArticlePhoto, DecodedPictureOrNothing)
{
    const QByteArray png = pngBytes();
    // The reference asked for is part of the request path, so it alone selects the reply: a
    // picture, bytes that are no picture, no bytes, or a 404 for anything else.
    ScriptedServer server([png](const RecordedRequest &r) {
        const std::string t = r.target();
        if (t.find("/PNG/") != std::string::npos)
            return Reply::json(photoReply(png));
        if (t.find("/TEXT/") != std::string::npos)
            return Reply::json(photoReply("not a picture"));
        if (t.find("/NONE/") != std::string::npos)
            return Reply::json(photoReply({}));
        return Reply::http(404, "Not Found", R"({"error":"no photo"})");
    });
    TClientModule2 module(loopbackSettings(server.port()));
    TServerMethods1Client &proxy = *module.ServerMethods1Client();

    const ArticlePhoto shown = fetchArticlePhoto(proxy, u"PNG"_qs);
    EXPECT_EQ(shown.size, png.size());
    EXPECT_EQ(shown.picture.size(), QSize(4, 3));

    const ArticlePhoto notAPicture = fetchArticlePhoto(proxy, u"TEXT"_qs);
    // The size still reports that bytes came, although they could not be decoded; a null picture
    // alone therefore does not mean that the article has no photo.
    EXPECT_NE(notAPicture.size, 0);
    EXPECT_TRUE(notAPicture.picture.isNull());

    // An empty photo and a server error come out the same, as size 0 and a null picture, so a
    // caller of fetchArticlePhoto needs no separate error path.
    for (const QString &reference : {u"NONE"_qs, u"MISSING"_qs}) {
        const ArticlePhoto none = fetchArticlePhoto(proxy, reference);
        EXPECT_EQ(none.size, 0) << reference.toStdString();
        EXPECT_TRUE(none.picture.isNull());
    }

    // With nothing listening on the port the call cannot connect, and that too ends as size 0
    // rather than as an exception.
    TClientModule2 nowhere(loopbackSettings(closedLoopbackPort()));
    EXPECT_EQ(fetchArticlePhoto(*nowhere.ServerMethods1Client(), u"PNG"_qs).size, 0);
}
