/*
 * Converts row states to their names and back through one table, searched in order for the exact,
 * case-sensitive name.
 */
#include "server/payload/RowState.h"

#include <array>

namespace solbargo::payload {
namespace {

// Indexed by the numeric value of RowState, so the entries must stand in the order of the
// enumerators.
constexpr std::array<std::string_view, 14> kNames = {
    "rsInitializing", "rsDetached",        "rsInserted",          "rsDeleted",           "rsModified",
    "rsUnchanged",    "rsEditing",         "rsCalculating",       "rsChecking",          "rsDestroying",
    "rsForceWrite",   "rsImportingCurent", "rsImportingOriginal", "rsImportingProposed",
};

} // namespace

std::string_view rowStateName(RowState state)
{
    return kNames[static_cast<std::size_t>(state)];
}

std::optional<RowState> rowStateFromName(std::string_view name)
{
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name)
            return static_cast<RowState>(i);
    return std::nullopt;
}

} // namespace solbargo::payload
