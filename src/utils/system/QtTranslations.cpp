#include "utils/system/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace qttranslations_detail {

bool g_installed = false;

// Texts Qt 6.4's catalogues leave in English: the kind a file dialog shows
// beside a folder, a drive or a link.
class TGapTranslator : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* AContext, const char* ASource, const char* ADisambiguation = nullptr,
        int ACount = -1) const override
    {
        Q_UNUSED(ADisambiguation);
        Q_UNUSED(ACount);
        if (qstrcmp(AContext, "QAbstractFileIconProvider") != 0
            && qstrcmp(AContext, "QFileIconProvider") != 0)
            return QString();
        static const struct {
            const char* Source;
            const char16_t* Text;
        } texts[] = {{"Folder", u"文件夹"}, {"File Folder", u"文件夹"}, {"Drive", u"驱动器"},
            {"Shortcut", u"快捷方式"}, {"Alias", u"快捷方式"}};
        for (const auto& t : texts)
            if (qstrcmp(ASource, t.Source) == 0)
                return QString::fromUtf16(t.Text);
        return QString();
    }
};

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
    if (g_installed)
        QCoreApplication::installTranslator(new TGapTranslator(app));
    return g_installed;
}
