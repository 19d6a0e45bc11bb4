// The order of what a search finds: the exact reference, then the references that start with
// a word typed, then the items whose designation holds every word whole, then the rest, each
// rank in the list's order.

#include "app/list/SearchRank.h"
#include "app/list/SearchWords.h"

#include <QStringList>
#include <QTest>

using namespace solbargo;

class SearchRankTest : public QObject {
    Q_OBJECT

private slots:
    void searchFindsAndRanks_data();
    void searchFindsAndRanks();
};

void SearchRankTest::searchFindsAndRanks_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("items"); // "reference|designation", in the list's order
    QTest::addColumn<QStringList>("found"); // the references found, in the order shown

    QTest::newRow("numbers are whole numbers")
        << "cordon 2 m" << QStringList{"CAB0010|Cordon RJ45 Cat5e F/UTP 1 m", "CAB0011|Cordons RJ45 Cat5e 1 m (lot x2)",
                                       "CAB0020|Cordon RJ45 Cat5e F/UTP 2 m", "CAB0030|Cordon RJ45 Cat5e F/UTP 10 m",
                                       "CAB0040|Cordon RJ45 Cat6 slim 2,5 m", "CAB0050|Cordon RJ45 Cat6 U/UTP 12 m"}
        << QStringList{"CAB0020", "CAB0011"};
    QTest::newRow("exact reference, then references that start with it")
        << "cab0020"
        << QStringList{"XCAB0020|Cordon de marque", "RAL01|Rallonge pour CAB0020", "CAB00201|Cordon 2 m gris",
                       "CAB0020|Cordon 2 m"}
        << QStringList{"CAB0020", "CAB00201", "RAL01", "XCAB0020"};
    QTest::newRow("exact reference whatever the case, accents and blanks")
        << "  ré-45b\t" << QStringList{"RÉ-45B0|Raccord", "RÉ-45B|Raccord"} << QStringList{"RÉ-45B", "RÉ-45B0"};
    QTest::newRow("reference that starts with any word")
        << "gris cab" << QStringList{"GRI01|Câble gris (cab)", "CAB0010|Cordon gris", "FIB01|Cable gris"}
        << QStringList{"CAB0010", "GRI01", "FIB01"};
    QTest::newRow("every word whole in the designation")
        << "cat6 cordon"
        << QStringList{"CAB01|Cordon RJ45 Cat6A S/FTP", "CAB02|Cordons Cat6", "CAB03|Cordon RJ45 Cat6 U/UTP",
                       "CAB04|Cordon Cat6 slim"}
        << QStringList{"CAB03", "CAB04", "CAB01", "CAB02"};
    QTest::newRow("whole words around signs")
        << "utp f/utp (lot" << QStringList{"CAB01|Cordon F/UTPX (lot 1)", "CAB02|Cordon F/UTP (lot 1)"}
        << QStringList{"CAB02", "CAB01"};
    QTest::newRow("accented words whole")
        << "CABLE reseau" << QStringList{"CAB01|Câbles réseaux", "CAB02|Câble réseau"} << QStringList{"CAB02", "CAB01"};
    QTest::newRow("a number starts a reference made of digits")
        << "1234" << QStringList{"91234|Vis", "X1234|Vis 1234", "12345|Vis"} << QStringList{"12345", "X1234"};
    QTest::newRow("decimal numbers") << "2,5"
                                     << QStringList{"ELE01|Câble 3G2,5", "ELE02|Câble 2,55 mm²", "ELE03|Tube 12,5",
                                                    "ELE04|Gaine 2,50 mm"}
                                     << QStringList{"ELE04", "ELE01"};
    QTest::newRow("one rank keeps the list's order")
        << "hdmi" << QStringList{"AUD03|Câble HDMI 3 m", "AUD01|Câble HDMI 1 m", "AUD02|Câble HDMI 2 m"}
        << QStringList{"AUD03", "AUD01", "AUD02"};
}

// Each item read as the catalogue search reads it: its designation and reference folded, on
// two lines, and the words looked for in them; and as a list reads it, with its fields.
void SearchRankTest::searchFindsAndRanks()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, items);
    QFETCH(QStringList, found);
    const SearchWords words(typed);
    QStringList references;
    std::vector<SearchRank> ranks;
    for (const QString &item : items) {
        const QString reference = item.section(u'|', 0, 0);
        const std::string designationText = foldForSearch(item.section(u'|', 1));
        const std::string referenceText = foldForSearch(reference);
        const std::string folded = designationText + '\n' + referenceText;
        const std::string_view text(folded);
        const std::size_t referenceStart = designationText.size() + 1;
        const std::optional<SearchRank> rank =
            words.rank(text, text.substr(referenceStart), text.substr(0, designationText.size()));
        QCOMPARE(rank.has_value(), words.foundIn(folded, text.substr(referenceStart)));
        // As the lists rank, from the fields kept with the text: the same.
        const RankedFields fields = rankedFields(text, referenceStart, referenceText.size(), 0, designationText.size());
        QCOMPARE(findAndRank(words, text, fields), rank);
        if (!rank)
            continue;
        references << reference;
        ranks.push_back(*rank);
    }
    std::vector<QString> ordered(references.begin(), references.end());
    orderByRank(ordered, ranks);
    QCOMPARE(QStringList(ordered.begin(), ordered.end()), found);
}

QTEST_GUILESS_MAIN(SearchRankTest)
#include "SearchRankTest.moc"
