#pragma once

class QWebEnginePage;

namespace solbargo {

// Makes the page show a picture that cannot be loaded (a banner address that is wrong or
// out of reach) at the size of its alternative text, instead of the size its style gives
// the picture: a missing banner then never pushes the order out of sight. The document
// itself is left as it is.
void sizeMissingPicturesToTheirText(QWebEnginePage *page);

} // namespace solbargo
