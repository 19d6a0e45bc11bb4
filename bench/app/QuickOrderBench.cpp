// A quick order of 1,000 pasted lines checked against the nine categories' lists of a large
// catalogue (108,000 articles; SOLBARGO_BENCH_ARTICLES sets another count), once the lists
// are there: reading the text, finding each reference, the report and the basket lines. The
// window does the same after the last list arrives.
#include "basket/QuickOrderReport.h"
#include "bench/ArticleScale.h"

#include <benchmark/benchmark.h>

#include <QRandomGenerator>

#include <vector>

using namespace solbargo;

namespace {

const int ArticlesPerCategory =
    qEnvironmentVariableIsSet("SOLBARGO_BENCH_ARTICLES") ? bench::scaledArticleCount() / 9 : 12'000;

std::vector<std::vector<Article>> catalogueLists()
{
    std::vector<std::vector<Article>> lists;
    for (int c = 0; c < int(AllCategories.size()); ++c) {
        std::vector<Article> &list = lists.emplace_back();
        for (int i = 0; i < ArticlesPerCategory; ++i) {
            Article article;
            article.reference = QStringLiteral("REF%1-%2").arg(c).arg(i, 6, 10, QLatin1Char('0'));
            article.designation = QStringLiteral("Article %1 de la catégorie %2").arg(i).arg(c);
            article.stockText = QStringLiteral("Stock: %1").arg(i % 300);
            article.stock = i % 300;
            article.unitPrice = 1 + i % 500;
            list.push_back(std::move(article));
        }
    }
    return lists;
}

// What a spreadsheet puts on the clipboard: a header, then a reference and a quantity per
// line; one line in twenty is unknown, one in fifty has a decimal quantity.
QString pastedLines(int count)
{
    QRandomGenerator random(42);
    QString text = QStringLiteral("Référence\tQuantité\n");
    for (int i = 0; i < count; ++i) {
        const int category = random.bounded(9);
        const int article = random.bounded(ArticlesPerCategory);
        QString reference = QStringLiteral("ref%1-%2").arg(category).arg(article, 6, 10, QLatin1Char('0'));
        if (i % 20 == 0)
            reference = QStringLiteral("INCONNU-%1").arg(i);
        text += reference + u'\t' + (i % 50 == 0 ? QStringLiteral("2,5") : QString::number(1 + i % 40)) + u'\n';
    }
    return text;
}

void BM_CheckThousandPastedLines(benchmark::State &state)
{
    const std::vector<std::vector<Article>> lists = catalogueLists();
    const QString text = pastedLines(1000);
    for (auto _ : state) {
        const QuickOrderLines lines = linesOfRows(rowsOfText(text).rows);
        const QSet<QString> wanted = wantedReferences(lines);
        QHash<QString, ListedArticle> listed;
        for (std::size_t c = 0; c < lists.size(); ++c)
            collectListed(wanted, AllCategories[c], lists[c], listed);
        const QuickOrderReport report = reportOf(lines, listed);
        benchmark::DoNotOptimize(report.basketLines());
    }
    state.counters["articles"] = double(lists.size() * ArticlesPerCategory);
}
BENCHMARK(BM_CheckThousandPastedLines)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
