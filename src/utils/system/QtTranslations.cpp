#include "utils/system/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace qttranslations_detail {

bool g_installed = false;

} // namespace qttranslations_detail

bool TQtTranslations::InstallChinese()
{
    using namespace qttranslations_detail;
    if (g_installed)
        return true;
    auto* app = QCoreApplication::instance();
    if (!app)
        return false;
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // qtbase holds the widgets' texts; the others cover the rest of Qt.
    for (const char* name : {"qtbase_zh_CN", "qt_zh_CN", "qtwebengine_zh_CN"}) {
        auto* translator = new QTranslator(app);
        if (translator->load(QString::fromLatin1(name), dir)
            && QCoreApplication::installTranslator(translator))
            g_installed = true;
        else
            delete translator;
    }
    return g_installed;
}
