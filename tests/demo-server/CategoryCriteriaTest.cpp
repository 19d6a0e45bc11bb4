/*
 * Checks which texts CategoryCriteria::parse accepts. One table pairs accepted texts with the
 * exclude flag and family numbers they must yield, and the other lists texts that must give an
 * empty result. Each row's text is streamed on failure, as the rows share one test.
 */
#include "demo-server/CategoryCriteria.h"

#include <gtest/gtest.h>

using solbargo::demo::CategoryCriteria;

TEST(CategoryCriteria, ReadsTheTwoFormsTheTilesBuild)
{
    struct Case {
        const char *text;
        bool exclude;
        std::vector<std::int64_t> families;
    };
    // The numbers must come back in written order. The last two rows vary letter case and spacing:
    // `( 1 , 2 )` still reads as {1, 2}.
    const Case cases[] = {
        {"and (F_Article.CL_No1 in (990))", false, {990}},
        {"and (F_Article.CL_No1 in (2144))", false, {2144}},
        {"and (F_Article.CL_No1 not in (2144,997,996,995,994,992,990,989))",
         true,
         {2144, 997, 996, 995, 994, 992, 990, 989}},
        {"AND (f_article.cl_no1 NOT IN ( 1 , 2 ))", true, {1, 2}},
        {"  and(F_Article.CL_No1 in(0))  ", false, {0}},
    };
    for (const Case &c : cases) {
        const auto parsed = CategoryCriteria::parse(c.text);
        // Fatal, because the next lines dereference `parsed`.
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(parsed->exclude, c.exclude) << c.text;
        EXPECT_EQ(parsed->families, c.families) << c.text;
    }
}

TEST(CategoryCriteria, RefusesEverythingElse)
{
    // Some rows differ from an accepted text by one detail: a trailing newline is refused though
    // trailing spaces pass above, and 1234567890 is refused though it would fit in 64 bits.
    const char *refused[] = {
        "",
        "and (F_Article.CL_No1 in ())",
        "and (F_Article.CL_No1 in (990)",
        "and (F_Article.CL_No1 in (990)))",
        "and (F_Article.CL_No1 in (990)) or 1=1",
        "and (F_Article.CL_No1 in (990 or 1=1))",
        "and (F_Article.CL_No1 in (990)); DROP TABLE F_Article; --",
        "and (F_Article.CL_No1 in (990)) -- comment",
        "and (F_Article.CL_No1 in (990)) /* comment */",
        "and (F_Article.CL_No1 in ('990'))",
        "and (F_Article.CL_No1 in (-990))",
        "and (F_Article.CL_No1 in (9.5))",
        "and (F_Article.CL_No1 in (1234567890))",
        "and (F_Article.AR_Ref in (990))",
        "and (F_Article.CL_No1 = 990)",
        "or (F_Article.CL_No1 in (990))",
        "and (F_Article.CL_No1 in (990,))",
        "and (F_ArticleX.CL_No1 in (990))",
        "and (F_Article.CL_No1 in (990))\n",
        "and (F_Article.CL_No1 in (select CL_No from F_Famille))",
    };
    for (const char *text : refused)
        EXPECT_FALSE(CategoryCriteria::parse(text)) << text;
}
