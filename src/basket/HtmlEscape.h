#pragma once

#include <QString>

namespace solbargo {

// The text with &, <, >, " and ' written as character references, so that whatever a
// customer or the catalogue typed reads as text in an HTML document, in an element or in a
// quoted attribute, and never as markup or script.
QString htmlEscaped(QStringView text);

} // namespace solbargo
