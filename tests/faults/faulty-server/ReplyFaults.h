#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace solbargo::testing {

// What the faulty server does to the answer of a remote method.
enum class Fault {
    Silent, // reads the request and never answers
    Trickle, // sends the real reply one byte a second
    Cut, // sends half of the real reply and closes
    HtmlError, // 500 with an HTML page
    NotJson, // 200 whose body is no JSON
    TruncatedJson, // 200 with the first half of the real JSON body
    NoDataSets, // the real reply with a dataset list of none
    TwoDataSets, // the real reply with its dataset given twice
    CorruptPayload, // a dataset whose compressed bytes are damaged
    TruncatedPayload, // a dataset whose stored form stops halfway
    InflateBomb, // a dataset that inflates to 64 MiB of zeros
    NotPicture, // a photo whose bytes are text
    HugeBody, // a 64 MiB body
    Expired, // the request goes on with a session the real server does not know
};

std::optional<Fault> faultNamed(std::string_view name);

// The body of a reply {"result":[<dataset list>, ...]} with the first result changed as the
// fault asks; the other results are kept. Throws std::runtime_error for a body without a
// dataset list.
std::string withDataSetFault(const std::string &body, Fault fault);

// The body of a photo reply {"result":[size, [bytes]]} holding text instead of a picture.
std::string photoThatIsNoPicture();

} // namespace solbargo::testing
