#include "app/browser/MissingPictureSizing.h"

#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace solbargo {

void sizeMissingPicturesToTheirText(QWebEnginePage *page)
{
    // Runs before the document is parsed, in a world of its own: the document's scripts
    // neither see nor undo it. A picture counts as missing once it has failed to load. Its
    // height must be the content's: "auto" keeps the whole page's height when the picture
    // fails before the first layout.
    QWebEngineScript script;
    script.setName(QStringLiteral("solbargo-missing-picture-sizing"));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setRunsOnSubFrames(false);
    script.setSourceCode(QStringLiteral(R"(
(function () {
    function fit(picture) {
        if (picture instanceof HTMLImageElement && picture.complete && picture.naturalWidth === 0) {
            picture.style.setProperty('width', 'auto', 'important');
            picture.style.setProperty('max-width', '100%', 'important');
            picture.style.setProperty('height', 'max-content', 'important');
        }
    }
    window.addEventListener('error', function (event) { fit(event.target); }, true);
    document.addEventListener('DOMContentLoaded', function () {
        Array.prototype.forEach.call(document.images, fit);
    });
})();
)"));
    page->scripts().insert(script);
}

} // namespace solbargo
