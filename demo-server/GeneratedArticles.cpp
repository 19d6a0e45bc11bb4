#include "GeneratedArticles.h"

#include "DemoCatalogue.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace solbargo::demo {
namespace {

// The share of each category tile in a distributor's catalogue, per thousand articles.
struct Share {
    int family;
    int perThousand;
};
constexpr std::array<Share, 9> kShares = {{
    {989, 250}, // network cable: the 250,000 category of a million
    {995, 200}, // connectivity
    {990, 120},
    {992, 120},
    {997, 90},
    {994, 60},
    {996, 60},
    {2144, 60},
    {kGeneratedFamily, 40}, // "Autres": tools, trunking, services
}};

// Makers, each with the letters of its part numbers.
constexpr std::array<std::array<const char *, 2>, 24> kMakers = {{
    {"Arvelec", "AV"},    {"Brisnet", "BR"},    {"Celtika", "CK"},  {"Dolmeco", "DM"}, {"Electra Sud", "ES"},
    {"Fibrelys", "FL"},   {"Galvano", "GV"},    {"Hexacom", "HX"},  {"Iroise", "IR"},  {"Jurabel", "JB"},
    {"Kermor", "KM"},     {"Lumicâble", "LC"},  {"Maréo", "MR"},    {"Norvolt", "NV"}, {"Opaline", "OP"},
    {"Provélec", "PV"},   {"Quadrinet", "QN"},  {"Rivalis", "RV"},  {"Sequana", "SQ"}, {"Triskel", "TK"},
    {"Uniconnect", "UC"}, {"Vauban Pro", "VB"}, {"Westline", "WL"}, {"Xantis", "XT"},
}};

// The seeded articles a generated one of this family takes after: its own family's, or
// for "Autres", those of the families no other tile names.
std::vector<const SeededArticle *> models(int family)
{
    std::vector<const SeededArticle *> found;
    for (const SeededArticle &a : seededArticles()) {
        bool named = false;
        for (const Share &s : kShares)
            named |= s.family == a.family;
        if (a.family == family || (family == kGeneratedFamily && !named))
            found.push_back(&a);
    }
    return found;
}

// Which family each of a thousand consecutive articles goes to, the shares interleaved.
std::array<int, 1000> familyPattern()
{
    std::array<int, 1000> pattern{};
    std::array<int, kShares.size()> given{};
    for (int i = 0; i < 1000; ++i) {
        // The family furthest behind its share so far.
        std::size_t best = 0;
        double bestLag = -1;
        for (std::size_t s = 0; s < kShares.size(); ++s) {
            const double lag = double(kShares[s].perThousand) * (i + 1) / 1000 - given[s];
            if (lag > bestLag) {
                bestLag = lag;
                best = s;
            }
        }
        ++given[best];
        pattern[std::size_t(i)] = int(best);
    }
    return pattern;
}

// Whole cents, in ten-thousandths of a euro.
std::int64_t scaled(std::int64_t amount, int percent)
{
    return (amount * percent + 5'000) / 10'000 * 100;
}

struct Row {
    char ref[16];
    std::string designation;
    int family = 0;
    std::int64_t buy = 0, sell = 0, quantity = 0;
    std::string photo, sheet;
};

// Article `k` of its family among `pool`: the model's line and variant, a maker, and a
// series that changes once every maker has had every model.
void describe(Row &row, const std::vector<const SeededArticle *> &pool, int k)
{
    const SeededArticle &model = *pool[std::size_t(k) % pool.size()];
    const int round = k / int(pool.size());
    const auto &maker = kMakers[std::size_t(round) % kMakers.size()];
    const int series = 1000 + (round / int(kMakers.size())) % 9000;
    row.designation = model.designation;
    row.designation += ' ';
    row.designation += maker[0];
    row.designation += ' ';
    row.designation += maker[1];
    row.designation += '-';
    row.designation += std::to_string(series);
    const int percent = 85 + (round * 7) % 40; // makers differ in price
    row.buy = scaled(model.buy, percent);
    row.sell = scaled(model.sell, percent);
    row.quantity = k % 11 == 7 ? 0 : std::int64_t(k * 13 % 500) * 10'000 + (model.byMetre ? 5'000 : 0);
    row.photo = model.hasPhoto && k % 4 != 3 ? model.ref + ".png" : std::string();
    row.sheet = k % 3 == 0 ? std::string(row.ref) + ".pdf" : std::string();
}

void removeGenerated(SqlConnection &db)
{
    db.execute("DELETE FROM F_ArtStock WHERE AR_Ref >= 'GEN' AND AR_Ref < 'GEO';"
               "DELETE FROM F_Article WHERE AR_Ref >= 'GEN' AND AR_Ref < 'GEO';");
}

} // namespace

void generateArticles(SqlConnection &db, const GeneratedArticles &wanted)
{
    db.execute("CREATE TABLE IF NOT EXISTS DemoGenerated (Count INTEGER NOT NULL, OneFamily INTEGER NOT NULL)");
    {
        SqlStatement made(db, "SELECT Count, OneFamily FROM DemoGenerated");
        if (made.step() && GeneratedArticles{int(made.integer(0)), made.integer(1) != 0} == wanted)
            return;
    }
    // A million rows go in faster without the list indexes and the version triggers, which
    // are made again once, at the end: the data version then moves once.
    db.execute("PRAGMA cache_size = -262144");
    SqlTransaction transaction(db);
    db.execute("DROP INDEX IF EXISTS F_Article_FamilyList; DROP INDEX IF EXISTS F_Article_List;");
    for (const char *table : {"F_Article", "F_ArtStock"})
        for (const char *change : {"INSERT", "UPDATE", "DELETE"}) {
            const std::string sql = std::string("DROP TRIGGER IF EXISTS ") + table + "_" + change + "_Version";
            db.execute(sql.c_str());
        }
    removeGenerated(db);

    SqlStatement article(
        db, "INSERT INTO F_Article (AR_Ref, AR_Design, CL_No1, AR_PrixAch, AR_PrixVen, AR_Photo, ME_Fichier)"
            " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    SqlStatement stock(db, "INSERT INTO F_ArtStock (AR_Ref, AS_QteSto) VALUES (?1, ?2)");
    std::array<std::vector<const SeededArticle *>, kShares.size()> pools;
    for (std::size_t s = 0; s < kShares.size(); ++s)
        pools[s] = models(kShares[s].family);
    const std::vector<const SeededArticle *> everyModel = [] {
        std::vector<const SeededArticle *> all;
        for (const SeededArticle &a : seededArticles())
            all.push_back(&a);
        return all;
    }();
    const std::array<int, 1000> pattern = familyPattern();
    std::array<int, kShares.size()> made{};
    Row row;
    for (int i = 0; i < wanted.count; ++i) {
        std::snprintf(row.ref, sizeof row.ref, "GEN%07d", i + 1);
        if (wanted.oneFamily) {
            // One category of this size, each designation a seeded one in a numbered lot.
            const std::size_t n = everyModel.size();
            row.designation =
                everyModel[std::size_t(i) % n]->designation + " (lot " + std::to_string(i / int(n) + 1) + ")";
            row.family = kGeneratedFamily;
            const double buy = 1 + double((i * 7919) % 50'000) / 100;
            row.buy = std::llround(buy * 100) * 100;
            row.sell = std::llround(buy * 1.65 * 100) * 100;
            row.quantity = std::int64_t((i * 13) % 500) * 10'000;
            row.photo.clear();
            row.sheet.clear();
        } else {
            const auto s = std::size_t(pattern[std::size_t(i % 1000)]);
            row.family = kShares[s].family;
            describe(row, pools[s], made[s]++);
        }
        article.reset();
        article.bind(1, std::string_view(row.ref)).bind(2, row.designation).bind(3, std::int64_t{row.family});
        article.bind(4, row.buy).bind(5, row.sell);
        row.photo.empty() ? article.bindNull(6) : article.bind(6, row.photo);
        row.sheet.empty() ? article.bindNull(7) : article.bind(7, row.sheet);
        article.step();
        stock.reset();
        stock.bind(1, std::string_view(row.ref)).bind(2, row.quantity);
        stock.step();
    }
    db.execute("DELETE FROM DemoGenerated");
    SqlStatement record(db, "INSERT INTO DemoGenerated (Count, OneFamily) VALUES (?1, ?2)");
    record.bind(1, std::int64_t{wanted.count}).bind(2, std::int64_t{wanted.oneFamily});
    record.step();
    db.execute("UPDATE DemoDataVersion SET Version = Version + 1");
    prepareSchema(db);
    transaction.commit();
    // The planner's figures, from a sample of each index: a full count takes seconds here.
    db.execute("PRAGMA analysis_limit = 1000; ANALYZE; PRAGMA analysis_limit = 0;");
}

} // namespace solbargo::demo
