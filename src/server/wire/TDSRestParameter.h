#pragma once

#include "server/json/JsonText.h"
#include "server/json/JsonValue.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <variant>

namespace solbargo {

// One row of a proxy function's constant parameter table.
struct TDSRestParameterMetaData {
    const char *Name;
    int Direction;
    int DBXType;
    const char *TypeName;
};

// The current value of a parameter. Integer codes hold qint64, the decimal codes double,
// streams their bytes, JSON values (code 37) a shared JSON value, which may itself be null,
// or, as a reply gave an array or an object, its text where it lies in the reply.
using ParamValue = std::variant<std::monostate, bool, qint64, double, QString, QByteArray,
                                std::shared_ptr<const json::Value>, json::JsonText>;

// The JSON form of a value in a request body: null, true/false, numbers (integers as
// integers), text as strings, a stream as the array of its byte values, JSON as it is.
json::Value toJson(const ParamValue &value);

struct TDSRestParameter {
    QString Name;
    int Direction = 1;
    int DBXType = 26;
    QString TypeName;
    ParamValue Value;

    bool isNull() const { return std::holds_alternative<std::monostate>(Value); }
};

} // namespace solbargo
