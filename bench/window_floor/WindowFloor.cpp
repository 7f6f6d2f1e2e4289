// The floor of the program's start-up: a Qt widgets program that shows one
// window with one label and closes it as soon as it is shown, the same way
// the program does with PP_EXIT_AFTER_SHOWN_MS=0. No project code.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("快递单打印")));
    window.resize(1024, 700);
    window.show();
    QTimer::singleShot(0, &window, &QWidget::close);
    return QApplication::exec();
}
