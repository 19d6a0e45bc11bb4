#pragma once

namespace solbargo {

// Qt's own texts (the buttons of message boxes, the context menus of fields) in French, as
// the rest of the application is, whatever the system's language. Without Qt's French
// catalogue on the machine they stay in English.
void installFrenchTranslations();

} // namespace solbargo
