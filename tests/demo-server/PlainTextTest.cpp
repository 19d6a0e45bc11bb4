#include "demo-server/PlainText.h"

#include <gtest/gtest.h>

using solbargo::demo::htmlToPlainText;

TEST(PlainText, TagsBreaksCellsAndEntities)
{
    struct Case {
        const char *html;
        const char *text;
    };
    const Case cases[] = {
        {"a<br>b<BR/>c< br / >d", "a\r\nb\r\nc\r\nd"},
        {"<table><tr><td>1</td><td>2</td></tr></table>", "1 2 \r\n\r\n"},
        {"<h1>Titre</h1><div>x</div>", "Titre\r\nx\r\n"},
        {"<b>gras</b> <font color=\"red\">rouge</font>", "gras rouge"},
        {"<br style=\"x\">y", "y"}, // a break with attributes is just a tag
        {"<brx>y</trx>", "y"},
        {"P.U:&ensp;2,10&nbsp;€ &lt;b&gt; &quot;x&quot; &amp;", "P.U: 2,10 € <b> \"x\" &"},
        {"&amp;lt; &amp;amp; &unknown; &", "&lt; &amp; &unknown; &"}, // decoded once
        {"&lt;br&gt;", "<br>"}, // decoded text is not a tag
        {"a < b and c > d", "a  d"}, // what lies between < and > goes
        {"1 < 2", "1 < 2"}, // no closing >
        {"x<y<z>w", "xw"},
        {"line\none\r\ntwo", "line\r\none\r\ntwo"},
        {"<a\nhref=x>lien</a>", "lien"},
        {"", ""},
        // What no reader sees as text goes with its element.
        {"<html><head><title>Bon</title><style>img { width: 100%; }</style></head><body>BON DE COMMANDE",
         "BON DE COMMANDE"},
        {"<STYLE type=\"text/css\">td{}</Style >a<script>if (a<b) x();</script>b", "ab"},
        {"<style/>a</style>b", "b"},
        {"<stylesheet>a</stylesheet>", "a"},
        {"<style>never closed", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(htmlToPlainText(c.html), c.text) << c.html;
}

TEST(PlainText, TheAuditsInputsAreReadInOnePass)
{
    // A single tag of 30,000 and of 60,000 characters, unclosed angle brackets by the
    // thousand, and 2 MB of entities: each read in one pass.
    for (std::size_t size : {30'000u, 60'000u}) {
        const std::string tag = "<" + std::string(size, 'a') + ">";
        EXPECT_EQ(htmlToPlainText("x" + tag + "y"), "xy");
    }
    EXPECT_EQ(htmlToPlainText(std::string(200'000, '<')), std::string(200'000, '<'));
    std::string entities;
    for (int i = 0; i < 2'000'000 / 6; ++i)
        entities += "&ensp;";
    EXPECT_EQ(htmlToPlainText(entities), std::string(2'000'000 / 6, ' '));
}
