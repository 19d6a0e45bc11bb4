/*
 * Builds the query condition from a family number: 990 gives "in (990)", while 0 excludes the
 * eight named families.
 */
#include "CategoryCriteria.h"

namespace solbargo {

QString categoryCriteria(int family)
{
    if (family == family::Others)
        return QStringLiteral("and (F_Article.CL_No1 not in (2144,997,996,995,994,992,990,989))");
    return QStringLiteral("and (F_Article.CL_No1 in (") + QString::number(family) + QStringLiteral("))");
}

} // namespace solbargo
