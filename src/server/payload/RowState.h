/*
 * Declares the row states, numbered from 0 in the order written, and their conversion to and from
 * names, which relies on that numbering.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace solbargo::payload {

enum class RowState : std::uint8_t {
    rsInitializing,
    rsDetached,
    rsInserted,
    rsDeleted,
    rsModified,
    rsUnchanged,
    rsEditing,
    rsCalculating,
    rsChecking,
    rsDestroying,
    rsForceWrite,
    rsImportingCurent,
    rsImportingOriginal,
    rsImportingProposed,
};

std::string_view rowStateName(RowState state);
std::optional<RowState> rowStateFromName(std::string_view name);

} // namespace solbargo::payload
