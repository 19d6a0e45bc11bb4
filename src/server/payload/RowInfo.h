#pragma once

#include "server/payload/RowState.h"

#include <cstdint>

namespace solbargo::payload {

enum class RowVersion : std::uint8_t { Original, Current, Proposed };

// One stored row: its properties and which record holds each version of its values.
struct RowInfo {
    static constexpr std::uint32_t kNoRecord = UINT32_MAX;
    // Which of the properties below the stream stores (a property may be stored at its default).
    enum Stored : std::uint8_t { RowIdStored = 1, StateStored = 2, PriorStateStored = 4, ExceptionStored = 8 };

    std::uint32_t rowId = UINT32_MAX;
    std::uint32_t original = kNoRecord;
    std::uint32_t current = kNoRecord;
    std::uint32_t proposed = kNoRecord;
    RowState state = RowState::rsUnchanged;
    RowState priorState = RowState::rsDetached;
    std::uint8_t stored = 0;

    std::uint32_t record(RowVersion version) const
    {
        return version == RowVersion::Original ? original : version == RowVersion::Current ? current : proposed;
    }
    // The values a reader sees: Current when present, else Original.
    std::uint32_t visibleRecord() const { return current != kNoRecord ? current : original; }

    bool operator==(const RowInfo &) const = default;
};

} // namespace solbargo::payload
