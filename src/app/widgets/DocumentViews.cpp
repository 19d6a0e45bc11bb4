#include "app/widgets/DocumentViews.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QPluginLoader>

#include <unistd.h>

// Qt GUI exports this for Qt WebEngine, which declares it the same way.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);
QT_END_NAMESPACE

namespace solbargo {

namespace {

// Qt WebEngine needs the application's shared OpenGL context. Asked for before the
// application starts, that context would load the OpenGL driver with the window; it is made
// here instead, when the browser is first needed.
void provideSharedOpenGLContext()
{
    if (QOpenGLContext::globalShareContext())
        return;
    auto *context = new QOpenGLContext(QCoreApplication::instance());
    context->create();
    qt_gl_set_global_share_context(context);
}

// The browser engine refuses to start its sandbox for the root user and ends the whole
// process. As root it runs without one (it shows only the order's own document, scripts off,
// with the banner the only thing fetched); anyone else keeps the sandbox.
void allowTheBrowserAsRoot()
{
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

} // namespace

DocumentViews *loadDocumentViews(Failure &failure)
{
    provideSharedOpenGLContext();
    allowTheBrowserAsRoot();
    // Qt keeps a loaded plugin, and its instance, for the rest of the process.
    // Looked for in the library paths: the executable's folder first, then where the package
    // installs it.
    const QString name = QStringLiteral("solbargo-browser");
    QPluginLoader loader(name);
    if (auto *views = qobject_cast<DocumentViews *>(loader.instance()))
        return views;
    failure = {QCoreApplication::translate(
                   "solbargo::DocumentViews",
                   "L'aperçu de la commande ne peut pas s'afficher : un fichier de Solbargo manque ou est "
                   "abîmé. La commande peut tout de même être envoyée ; réinstallez Solbargo pour revoir "
                   "l'aperçu."),
               loader.errorString() + QCoreApplication::translate("solbargo::DocumentViews", "\nFichier cherché : ")
                   + name + QCoreApplication::translate("solbargo::DocumentViews", " dans ")
                   + QCoreApplication::libraryPaths().join(QStringLiteral(", "))};
    return nullptr;
}

} // namespace solbargo
