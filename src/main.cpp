#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ParcelPrinter"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PP_VERSION));
    QTextStream(stdout) << QStringLiteral("快递单打印 ParcelPrinter V%1\n").arg(QStringLiteral(PP_VERSION));
    return 0;
}
