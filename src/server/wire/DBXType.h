/*
 * Numbers the types and directions of remote method parameters and groups them, so that converting
 * code can ask what family a type belongs to and whether a parameter travels to the server, back
 * from it, or both ways.
 */
#pragma once

namespace solbargo {

// Data type codes of remote method parameters, as the server's metadata numbers them.
namespace DBXType {
// Unscoped, so the codes compare directly with plain int values.
enum : int {
    Boolean = 4,
    Int32 = 6,
    Double = 7,
    BCD = 8,
    Int64 = 18,
    Table = 23,
    Currency = 25,
    WideString = 26,
    Single = 27,
    Stream = 33,
    JsonValue = 37,
};
}

// Parameter directions.
namespace ParamDirection {
enum : int { In = 1, Out = 2, InOut = 3, Return = 4 };
}

inline bool isDecimalCode(int code)
{
    return code == DBXType::Double || code == DBXType::BCD || code == DBXType::Currency || code == DBXType::Single;
}

inline bool isIntegerCode(int code)
{
    return code == DBXType::Int32 || code == DBXType::Int64;
}

inline bool isInput(int direction)
{
    return direction == ParamDirection::In || direction == ParamDirection::InOut;
}

// InOut passes both this test and isInput(); a code outside the four directions passes neither.
inline bool isOutput(int direction)
{
    return direction == ParamDirection::Out || direction == ParamDirection::InOut
           || direction == ParamDirection::Return;
}

} // namespace solbargo
