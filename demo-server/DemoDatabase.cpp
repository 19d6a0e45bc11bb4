/*
 * Creates the SQLite file on first start, opens an existing one otherwise, and answers the
 * server's queries from it. The constructor does its writing over a connection of its own, closed
 * before it returns; after that each query borrows a read-only connection through a Lease, binds
 * the caller's values and steps the rows. Queries for the client go through encodeDataSetList with
 * a column table whose order must match the SELECT list, while the others return plain values. The
 * pool of idle connections is the state that request threads share, and its mutex is held only to
 * take or return one.
 */
#include "DemoDatabase.h"

#include "DemoCatalogue.h"
#include "SqlDataSet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

namespace solbargo::demo {
namespace {

using payload::DataType;

// Sizes as the business database declares its columns.
constexpr SqlColumn kCustomerColumns[] = {
    {"CT_NUM", DataType::dtWideString, 17},
    {"CT_INTITULE", DataType::dtWideString, 69},
    {"Adresse", DataType::dtWideString, 35},
    {"Complement", DataType::dtWideString, 35},
    {"CodePostal", DataType::dtWideString, 9},
    {"Ville", DataType::dtWideString, 35},
    {"Pays", DataType::dtWideString, 35},
    {"EmailCial", DataType::dtWideString, 255},
    {"CT_Coef", DataType::dtFmtBCD, 0, 24, kAmountScale},
    {"MDP", DataType::dtWideString, 64},
};

// Shared by catalogue() and article(): both SELECT lists must yield these ten values in this
// order. Their computed columns carry no alias, so position alone ties a value to its name and
// type here.
constexpr SqlColumn kArticleColumns[] = {
    {"AR_Ref", DataType::dtWideString, 19},
    {"AR_Design", DataType::dtWideString, 69},
    {"CL_No1", DataType::dtInt32},
    {"AS_QteSto", DataType::dtFmtBCD, 0, 24, kAmountScale},
    {"AC_PrixVen", DataType::dtDouble},
    {"AC_Coef", DataType::dtDouble},
    {"AR_PrixAch", DataType::dtFmtBCD, 0, 24, kAmountScale},
    {"AR_PrixVen", DataType::dtFmtBCD, 0, 24, kAmountScale},
    {"AR_Photo", DataType::dtWideString, 259},
    {"ME_Fichier", DataType::dtWideString, 259},
};

// Same order as the SELECT list in deliveryAddresses().
constexpr SqlColumn kAddressColumns[] = {
    {"LI_No", DataType::dtInt32},
    {"CT_Num", DataType::dtWideString, 17},
    {"LI_Intitule", DataType::dtWideString, 35},
    {"LI_Adresse", DataType::dtWideString, 35},
    {"LI_Complement", DataType::dtWideString, 35},
    {"LI_CodePostal", DataType::dtWideString, 9},
    {"LI_Ville", DataType::dtWideString, 35},
    {"LI_Pays", DataType::dtWideString, 35},
};

// Mode 0600. The constructor also uses its complement as a mask, to find out whether an existing
// file grants anything more.
constexpr auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// A new database is built beside its final name and renamed once complete, so that an
// interrupted first start leaves nothing half made. The file exists, readable by its owner
// only, before SQLite writes a byte to it; its journals take the same permissions.
void createDatabase(const std::string &path)
{
    // The steps depend on each other: directory, leftover removed, empty file with its
    // permissions, content, rename. The constructor takes a file under the final name as complete,
    // so nothing may appear there earlier.
    const QString finalPath = QString::fromStdString(path);
    QDir().mkpath(QFileInfo(finalPath).absolutePath());
    const QString building = finalPath + QStringLiteral(".building");
    // An interrupted start may have left this file, and O_EXCL below would then fail on every
    // later start.
    QFile::remove(building);
    // O_EXCL makes the call fail rather than open a file or follow a link that is already there,
    // so the 0600 mode is sure to apply to a file made here.
    const int fd = ::open(building.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        throw SqlError("cannot create the database " + building.toStdString());
    ::close(fd);
    {
        // SQLite takes an empty file as a new database. The inner block ends the connection before
        // the rename, so the file is not moved while SQLite has it open.
        SqlConnection db(building.toStdString(), SqlConnection::Mode::ReadWriteCreate);
        createSchema(db);
        prepareSchema(db);
        seedDemoData(db);
    }
    // QFile::rename does not overwrite: if another process has put a database there meanwhile,
    // this fails and that database stays.
    if (!QFile::rename(building, finalPath))
        throw SqlError("cannot move the new database to " + path);
}

// Splits on semicolons, trims spaces and drops empty pieces: " one ; ;two;" gives "one" and "two".
// An empty list gives no addresses.
std::vector<std::string> splitAddresses(const std::string &list)
{
    std::vector<std::string> addresses;
    std::string_view rest = list;
    while (!rest.empty()) {
        const auto semicolon = rest.find(';');
        // Without a semicolon, find() gives npos and substr() takes all that remains.
        std::string_view one = rest.substr(0, semicolon);
        while (!one.empty() && one.front() == ' ')
            one.remove_prefix(1);
        while (!one.empty() && one.back() == ' ')
            one.remove_suffix(1);
        if (!one.empty())
            addresses.emplace_back(one);
        rest = semicolon == std::string_view::npos ? std::string_view() : rest.substr(semicolon + 1);
    }
    return addresses;
}

} // namespace

// A file that exists skips creation but has its permissions narrowed before it is opened. Both
// cases then go through the same preparation and account steps, and an SqlError from any of them
// leaves here with the path added.
DemoDatabase::DemoDatabase(const Setup &setup) : m_path(setup.path)
{
    const QString path = QString::fromStdString(m_path);
    try {
        if (!QFileInfo::exists(path))
            createDatabase(m_path);
        else if ((QFile::permissions(path) & ~kOwnerOnly) != 0 && !QFile::setPermissions(path, kOwnerOnly))
            throw SqlError("cannot make it readable by its owner only");
        SqlConnection db(m_path, SqlConnection::Mode::ReadWriteCreate);
        // Runs for an older file as well as a new one, so a new database goes through
        // prepareSchema twice: before seeding and here.
        prepareSchema(db);
        // Done at each start, so a changed guest login or password in the setup reaches an
        // existing database.
        if (!setup.guestLogin.empty())
            setGuestAccount(db, setup.guestLogin, setup.guestPassword);
        if (setup.generatedArticles)
            generateArticles(db, *setup.generatedArticles);
    } catch (const SqlError &e) {
        // SQLite's words ("file is not a database") do not say which file.
        throw SqlError("database " + m_path + ": " + e.what());
    }
}

DemoDatabase::~DemoDatabase() = default;

// Takes an idle connection or opens one. The pool has no upper limit: it grows to the largest
// number of leases held at the same time and keeps those connections until the database object
// goes.
DemoDatabase::Lease::Lease(DemoDatabase &db) : m_db(db)
{
    {
        std::lock_guard lock(db.m_poolMutex);
        if (!db.m_idle.empty()) {
            m_connection = std::move(db.m_idle.back());
            db.m_idle.pop_back();
        }
    }
    if (!m_connection) {
        // Opened outside the lock, so that other threads can take and return connections
        // meanwhile. The mapping may reach 256 MiB; a negative cache_size counts KiB, here 16 MiB
        // for each connection.
        m_connection = std::make_unique<SqlConnection>(db.m_path, SqlConnection::Mode::ReadOnly);
        // Read through the operating system's cache rather than copies of its pages.
        m_connection->execute("PRAGMA mmap_size = 268435456; PRAGMA cache_size = -16384");
    }
}

// Callers declare the lease before their statements, so the statements are destroyed first and the
// connection comes back with none of them open. Leases must end before the DemoDatabase does.
DemoDatabase::Lease::~Lease()
{
    std::lock_guard lock(m_db.m_poolMutex);
    m_db.m_idle.push_back(std::move(m_connection));
}

// Only looks the account up; comparing the hash with a password is left to
// DemoMethods::checkPassword.
std::optional<DemoDatabase::Login> DemoDatabase::findLogin(const std::string &login)
{
    Lease db(*this);
    SqlStatement q(*db, "SELECT CT_Num, CT_PasswordHash FROM F_Comptet WHERE CT_Login = ?1");
    q.bind(1, login);
    if (!q.step())
        return std::nullopt;
    return Login{q.text(0), q.text(1)};
}

std::string DemoDatabase::customerRecord(const std::string &ctNum, const std::string &typedPassword)
{
    Lease db(*this);
    // The typed password is bound as a result column, ?2, so it fills the last column, MDP,
    // without being stored.
    SqlStatement q(*db, "SELECT CT_Num, CT_Intitule, CT_Adresse, CT_Complement, CT_CodePostal, CT_Ville, CT_Pays,"
                        " CT_EmailCial, CT_Coef, ?2 FROM F_Comptet WHERE CT_Num = ?1");
    q.bind(1, ctNum).bind(2, typedPassword);
    std::vector<SqlColumn> columns(std::begin(kCustomerColumns), std::end(kCustomerColumns));
    // Widens MDP for a long password: 80 bytes declare a size of 80, while 10 bytes keep the 64 of
    // the table.
    columns.back().size = std::max<int>(columns.back().size, int(typedPassword.size()));
    return encodeDataSetList(q, "Client", columns);
}

std::string DemoDatabase::catalogue(const std::string &ctNum, const CategoryCriteria &criteria)
{
    // Only the count of placeholders comes from the request; the numbers are bound. The
    // purchase price goes out only where the price rule uses it: no price agreed and a
    // coefficient to apply. The account's coefficient is read once, not joined per article.
    std::string sql = "SELECT a.AR_Ref, a.AR_Design, a.CL_No1, s.AS_QteSto,"
                      " COALESCE(ac.AC_PrixVen, 0),"
                      " COALESCE(ac.AC_Coef, ?2),"
                      " CASE WHEN COALESCE(ac.AC_PrixVen, 0) <= 0 AND COALESCE(ac.AC_Coef, ?2) > 0"
                      " THEN a.AR_PrixAch ELSE 0 END,"
                      " a.AR_PrixVen, a.AR_Photo, a.ME_Fichier"
                      " FROM F_Article a"
                      " LEFT JOIN F_ArtStock s ON s.AR_Ref = a.AR_Ref"
                      " LEFT JOIN F_ArtClient ac ON ac.AR_Ref = a.AR_Ref AND ac.CT_Num = ?1"
                      " WHERE a.CL_No1 ";
    // Parameters 1 and 2 are the account and its coefficient, so families start at 3: two excluded
    // families give "NOT IN (?3, ?4)". The binding loop below must use the same offset.
    sql += criteria.exclude ? "NOT IN (" : "IN (";
    for (std::size_t i = 0; i < criteria.families.size(); ++i)
        sql += (i ? ", ?" : "?") + std::to_string(i + 3);
    sql += ") ORDER BY a.AR_Design, a.AR_Ref";

    Lease db(*this);
    SqlStatement coefficient(*db, "SELECT CT_Coef FROM F_Comptet WHERE CT_Num = ?1");
    coefficient.bind(1, ctNum);
    // An unknown account counts as coefficient 0, so an article without a customer row then shows
    // 0 as its purchase price.
    const std::int64_t accountCoefficient = coefficient.step() ? coefficient.integer(0) : 0;
    SqlStatement q(*db, sql);
    q.bind(1, ctNum).bind(2, accountCoefficient);
    for (std::size_t i = 0; i < criteria.families.size(); ++i)
        q.bind(int(i + 3), criteria.families[i]);
    return encodeDataSetList(q, "Articles", kArticleColumns);
}

// No account here, so no price rule that would use the purchase price.
std::string DemoDatabase::article(const std::string &ref)
{
    Lease db(*this);
    // NULL, NULL and 0 stand in the places of the agreed price, the coefficient and the purchase
    // price, to keep the ten columns aligned.
    SqlStatement q(*db, "SELECT a.AR_Ref, a.AR_Design, a.CL_No1, s.AS_QteSto, NULL, NULL, 0, a.AR_PrixVen,"
                        " a.AR_Photo, a.ME_Fichier FROM F_Article a LEFT JOIN F_ArtStock s ON s.AR_Ref = a.AR_Ref"
                        " WHERE a.AR_Ref = ?1");
    q.bind(1, ref);
    return encodeDataSetList(q, "Article", kArticleColumns);
}

// The account condition applies whatever the other two arguments are: a liNo that belongs to
// another customer gives no row.
std::string DemoDatabase::deliveryAddresses(std::int64_t liNo, std::int64_t doExpedit, const std::string &ctNum)
{
    Lease db(*this);
    SqlStatement q(*db, "SELECT LI_No, CT_Num, LI_Intitule, LI_Adresse, LI_Complement, LI_CodePostal, LI_Ville, LI_Pays"
                        " FROM F_LivraisonClient WHERE CT_Num = ?1 AND (?2 <= 0 OR LI_No = ?2)"
                        " AND (?3 = 0 OR LI_Expedit = ?3) ORDER BY LI_No");
    q.bind(1, ctNum).bind(2, liNo).bind(3, doExpedit);
    return encodeDataSetList(q, "Livraison", kAddressColumns);
}

std::vector<std::string> DemoDatabase::salesContacts(const std::string &ctNum)
{
    Lease db(*this);
    SqlStatement q(*db, "SELECT CT_EmailCial FROM F_Comptet WHERE CT_Num = ?1");
    q.bind(1, ctNum);
    return q.step() ? splitAddresses(q.text(0)) : std::vector<std::string>();
}

// Cuts the text into the longest runs of ASCII letters, digits and underscores and looks each run
// up whole: "CLT001/CLT002" is two lookups, while "XCLT001" does not name CLT001. An account named
// twice is listed twice.
std::vector<std::string> DemoDatabase::accountNumbersIn(std::string_view text)
{
    const auto isWordCharacter = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    };
    Lease db(*this);
    SqlStatement q(*db, "SELECT CT_Num FROM F_Comptet WHERE CT_Num = ?1 COLLATE NOCASE AND CT_Num <> ?2");
    std::vector<std::string> numbers;
    std::size_t start = 0;
    while (start < text.size()) {
        if (!isWordCharacter(text[start])) {
            ++start;
            continue;
        }
        std::size_t end = start;
        while (end < text.size() && isWordCharacter(text[end]))
            ++end;
        // SQLite refuses to bind to a statement that has been stepped and not reset, and this one
        // is reused for each word.
        q.reset();
        q.bind(1, text.substr(start, end - start)).bind(2, std::string_view(kGuestAccount));
        if (q.step())
            numbers.push_back(q.text(0));
        start = end;
    }
    return numbers;
}

std::int64_t DemoDatabase::dataVersion()
{
    Lease db(*this);
    // The qualification is needed: inside the class the bare name finds this member, which takes
    // no argument.
    return demo::dataVersion(*db);
}

// The second branch drops the last four characters of AR_Photo, so "CAB0010.png" looks up the
// picture of CAB0010. No result means that neither branch found a picture.
std::optional<std::string> DemoDatabase::photo(const std::string &ref)
{
    Lease db(*this);
    // An article without a photo of its own may name a seeded article's ("CAB0010.png"):
    // the generated ones share them.
    SqlStatement q(*db, "SELECT PH_Image FROM F_Photo WHERE AR_Ref = ?1"
                        " UNION ALL SELECT p.PH_Image FROM F_Article a"
                        " JOIN F_Photo p ON p.AR_Ref = substr(a.AR_Photo, 1, length(a.AR_Photo) - 4)"
                        " WHERE a.AR_Ref = ?1 AND a.AR_Photo LIKE '%.png' LIMIT 1");
    q.bind(1, ref);
    if (!q.step())
        return std::nullopt;
    return q.blob(0);
}

} // namespace solbargo::demo
