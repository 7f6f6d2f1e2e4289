#include "bill/screens/DlgImportingBillTemplates.h"

#include "app/Procedure.h"
#include "bill/model/BillTemplateImport.h"
#include "utils/system/UiServices.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QThread>
#include <QVBoxLayout>

namespace dlgimportingbilltemplates_detail {

void ShowProgress(void* AContext, int AStep, int ADone, int ATotal)
{
    auto* label = static_cast<QLabel*>(AContext);
    const QString text = TBillTemplateImport::ProgressText(AStep, ADone, ATotal);
    if (label->text() == text)
        return;
    label->setText(text);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace dlgimportingbilltemplates_detail

bool TDlgImportingBillTemplates_UI::Show_(QWidget* AOwner, const QString& ADatabaseFilePath)
{
    using namespace dlgimportingbilltemplates_detail;
    QString error;
    QStringList skipped;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return TBillTemplateImport::Import(ADatabaseFilePath, error, nullptr, nullptr, &skipped);
    // No buttons: the import cannot be stopped half way.
    QDialog dialog(AOwner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialog.setObjectName(QStringLiteral("DlgImportingBillTemplates"));
    dialog.setWindowTitle(QStringLiteral("正在导入模板数据..."));
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.resize(360, 90);
    auto* label = new QLabel(QStringLiteral("正在导入，请稍候..."), &dialog);
    label->setObjectName(QStringLiteral("lblStatus"));
    label->setAlignment(Qt::AlignCenter);
    (new QVBoxLayout(&dialog))->addWidget(label);
    dialog.show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const bool ok = TBillTemplateImport::Import(ADatabaseFilePath, error, &ShowProgress, label, &skipped);
    if (ok) {
        label->setText(TBillTemplateImport::DoneText());
        label->repaint();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(100);
    }
    dialog.hide();
    if (!ok)
        TProcedure::MsgBox(AOwner, error, QStringLiteral("导入模板失败"), MsgFlags::IconStop);
    else if (!skipped.isEmpty())
        TProcedure::MsgBox(AOwner, TBillTemplateImport::SkippedText(skipped),
            QStringLiteral("部分模板未导入"), MsgFlags::IconWarning);
    return ok;
}
