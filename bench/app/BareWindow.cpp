// The reference for the start-up benchmark: a bare Qt Widgets window of the application's
// size, with nothing in it.
#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.setFixedSize(380, 640);
    window.show();
    return QApplication::exec();
}
