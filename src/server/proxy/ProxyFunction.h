#pragma once

#include "server/wire/TDSRestParameter.h"

#include <QStringView>

#include <span>

namespace solbargo {

// What a proxy function hands back to its caller.
enum class ProxyResult {
    None,
    Scalar, // Boolean, integer, double or text return value
    DataSets, // a dataset list (none when the server returned null)
    JsonObject, // a JSON object
    Stream, // bytes
    CachedDataSets, // a handle on a dataset list kept in the server's cache
    CachedJsonObject, // a handle on a JSON object kept in the server's cache
    CachedStream, // a handle on bytes kept in the server's cache
};

// One function of a generated proxy: its remote method and its constant parameter table
// (parameters in declaration order, then the return value).
struct ProxyFunction {
    const char *Name; // "GetPhoto_Cache"
    const char *CommandText; // "TServerMethods1.GetPhoto"
    const char *RequestType; // "GET" or "POST"
    const char *SlotName; // "FGetPhotoCommand_Cache"
    std::span<const TDSRestParameterMetaData> Parameters;
    ProxyResult Result;
    bool TakesRequestFilter;

    bool isCache() const
    {
        return Result == ProxyResult::CachedDataSets || Result == ProxyResult::CachedJsonObject
               || Result == ProxyResult::CachedStream;
    }
};

// The functions of TServerMethods1Client, in declaration order (generated).
std::span<const ProxyFunction> serverMethods1Functions();
// The function of that name (exact letter case), or nullptr.
const ProxyFunction *findServerMethods1Function(QStringView name);

} // namespace solbargo
