// Program entry of Vantrel.

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication Application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantrel"));
    QMainWindow Window;
    Window.setWindowTitle(QStringLiteral("Vantrel"));
    Window.show();
    return QApplication::exec();
}
