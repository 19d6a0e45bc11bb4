/*
 * Builds a name-to-method map from the proxy's function list on the first lookup and answers later
 * ones from it. Each parameter is sorted by direction, an in-out one into both lists.
 */
#include "ServerMethodTable.h"

#include "server/proxy/ProxyFunction.h"
#include "server/wire/DBXType.h"

#include <map>

namespace solbargo::demo {
namespace {

std::map<std::string, ServerMethod, std::less<>> buildTable()
{
    std::map<std::string, ServerMethod, std::less<>> table;
    for (const ProxyFunction &f : serverMethods1Functions()) {
        if (f.isCache())
            continue;
        // "TServerMethods1.Name" or "TServerMethods1.\"Name\"".
        std::string name = std::string_view(f.CommandText).substr(std::string_view(f.CommandText).find('.') + 1).data();
        std::erase(name, '"');
        ServerMethod method{name, {}, {}};
        for (const TDSRestParameterMetaData &p : f.Parameters) {
            if (isInput(p.Direction))
                method.inputs.push_back(p);
            if (isOutput(p.Direction))
                method.outputs.push_back(p);
        }
        // emplace keeps the first method if a name comes twice.
        table.emplace(name, std::move(method));
    }
    return table;
}

} // namespace

const ServerMethod *findServerMethod(std::string_view name)
{
    // Initialised once even with several threads, and not changed afterwards, so the returned
    // pointers stay valid.
    static const auto table = buildTable();
    const auto it = table.find(name);
    return it == table.end() ? nullptr : &it->second;
}

} // namespace solbargo::demo
