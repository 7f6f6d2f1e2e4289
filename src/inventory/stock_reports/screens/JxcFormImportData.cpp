#include "inventory/stock_reports/screens/JxcFormImportData.h"

#include "app/App.h"
#include "app/Procedure.h"
#include "app/forms/DmMainMenu.h"
#include "inventory/stock_reports/model/JxcImportData.h"
#include "utils/system/xWin.h"
#include "utils/widgets/FormHelper.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TBaseFrameImportFromFdb::TBaseFrameImportFromFdb(QWidget* AParent)
    : QWidget(AParent)
{
    setObjectName(QStringLiteral("FrameImport"));
    auto* layout = new QVBoxLayout(this);
    lblStatus = new QLabel(QStringLiteral("准备导入..."), this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setAlignment(Qt::AlignCenter);
    layout->addStretch(1);
    layout->addWidget(lblStatus);
    layout->addStretch(1);
}

void TBaseFrameImportFromFdb::DisplayStatus(const QString& ATitle)
{
    lblStatus->setText(ATitle);
    lblStatus->repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool TFrameMovingReceiverToCustomer::Sub_Import()
{
    DisplayStatus(QStringLiteral("准备转换..."));
    TImportResult result;
    QString error;
    if (!TJxcMoveReceiverToCustomer::Run(
            result, [this](const QString& AStatus) { DisplayStatus(AStatus); }, &error)) {
        DisplayStatus(QStringLiteral("转换失败"));
        TProcedure::MsgBox(
            this, QStringLiteral("转换失败，没有导入任何客户。#13#10#13#10") + error, QString(), 16);
        return false;
    }
    DisplayStatus(QStringLiteral("转换结束"));
    TProcedure::MsgBox(this,
        QStringLiteral("转换结束。#13#10") + TJxcMoveReceiverToCustomer::SummaryLine(result)
            + QStringLiteral("#13#10#13#10请关闭岚杉软件，重新打开！"),
        QString(), 64);
    return true;
}

TFormMoveReceiverToCustomer::TFormMoveReceiverToCustomer(QWidget* AOwner)
    : TBaseFormSingle(AOwner)
{
    setObjectName(QStringLiteral("FormMoveReceiverToCustomer"));
    setWindowTitle(QStringLiteral("将收件人资料 转换为 客户资料"));
    resize(520, 320);
    auto* root = new QVBoxLayout(this);
    FIntro = new QWidget(this);
    auto* layout = new QVBoxLayout(FIntro);
    layout->setContentsMargins(24, 16, 24, 16);
    layout->addWidget(
        new QLabel(QStringLiteral("功能说明：\n\n1、将快递打印保存下来的收件人资料批量转换为客户资料"
                                  "\n\n2、重复的地址会忽略"),
            FIntro));
    layout->addSpacing(12);
    lblCount = new QLabel(TJxcMoveReceiverToCustomer::CountText(), FIntro);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    lblCount->setStyleSheet(QStringLiteral("color: blue;"));
    layout->addWidget(lblCount);
    layout->addStretch(1);
    btnStart = new QPushButton(QStringLiteral("开始转换"), FIntro);
    btnStart->setObjectName(QStringLiteral("btnStart"));
    btnStart->setMinimumSize(120, 32);
    layout->addWidget(btnStart, 0, Qt::AlignHCenter);
    root->addWidget(FIntro);
    connect(btnStart, &QPushButton::clicked, this, &TFormMoveReceiverToCustomer::btnStartClick);
}

void TFormMoveReceiverToCustomer::btnStartClick()
{
    FIntro->hide();
    auto* frame = new TFrameMovingReceiverToCustomer(this);
    layout()->addWidget(frame);
    const bool ok = frame->Sub_Import();
    if (ok) {
        TFormHelper::CloseAsOK(this);
        return;
    }
    frame->deleteLater();
    lblCount->setText(TJxcMoveReceiverToCustomer::CountText());
    FIntro->show();
}

bool TFormMoveReceiverToCustomer_UI::Show(QWidget* AOwner)
{
    TFormMoveReceiverToCustomer form(AOwner);
    form.exec();
    return true;
}

bool TFrameImportingFromSingleVersion::Sub_Import(const QString& ASourcePath, const QString& ACurrentPath)
{
    DisplayStatus(QStringLiteral("准备导入..."));
    TFdbImportResults results;
    QString error;
    if (!TJxcImportFromFdb::Run(
            ASourcePath, ACurrentPath, results, [this](const QString& AStatus) { DisplayStatus(AStatus); },
            &error)) {
        TProcedure::MsgBox(this, error, QString(), 16);
        return false;
    }
    TProcedure::MsgBox(this,
        TJxcImportFromFdb::SummaryText(results).replace(QLatin1Char('\n'), QStringLiteral("#13#10"))
            + QStringLiteral("#13#10#13#10请关闭岚杉软件，重新打开！"),
        QString(), 64);
    return true;
}

TFormImportSingleVersion::TFormImportSingleVersion(QWidget* AOwner)
    : TBaseFormSingle(AOwner)
{
    setObjectName(QStringLiteral("FormImportSingleVersion"));
    setWindowTitle(QStringLiteral("导入、合并单机版数据"));
    resize(520, 360);
    auto* root = new QVBoxLayout(this);
    FIntro = new QWidget(this);
    auto* layout = new QVBoxLayout(FIntro);
    layout->setContentsMargins(24, 16, 24, 16);
    layout->addWidget(
        new QLabel(QStringLiteral("多个单机版软件升级为局域网版时，合并数据：\n\n1、合并客户资料"
                                  "\n2、合并供应商资料\n3、合并商品资料\n\n"
                                  "销售单、采购单不会导入，不会合并！"),
            FIntro));
    layout->addStretch(1);
    btnOpen = new QPushButton(QStringLiteral("选择数据库文件，并立即导入"), FIntro);
    btnOpen->setObjectName(QStringLiteral("btnOpen"));
    btnOpen->setMinimumSize(200, 32);
    layout->addWidget(btnOpen, 0, Qt::AlignHCenter);
    root->addWidget(FIntro);
    connect(btnOpen, &QPushButton::clicked, this, &TFormImportSingleVersion::btnOpenClick);
}

void TFormImportSingleVersion::btnOpenClick()
{
    const QString path
        = TxWin::ShowDialog_OpenFile(QCoreApplication::applicationDirPath() + QStringLiteral("/data.dat"),
            QStringLiteral("请选择数据文件data.fdb"), QStringLiteral("fdb数据文件"), QStringLiteral("*.fdb"),
            true);
    if (!path.isEmpty())
        ImportFile(path);
}

void TFormImportSingleVersion::ImportFile(const QString& APath)
{
    FIntro->hide();
    auto* frame = new TFrameImportingFromSingleVersion(this);
    layout()->addWidget(frame);
    const bool ok = frame->Sub_Import(APath, App() ? App()->fdbFilePath : QString());
    if (ok) {
        TFormHelper::CloseAsOK(this);
        return;
    }
    frame->deleteLater();
    FIntro->show();
}

bool TFormImportFormSingleVersion_UI::Show(QWidget* AOwner)
{
    TFormImportSingleVersion form(AOwner);
    return form.exec() == QDialog::Accepted;
}

void TJxcImportDataSetup::Register()
{
    TDmMainMenu::RegisterItemFunction(
        QStringLiteral("menuImport_Qd"), &TFormImportFormSingleVersion_UI::Show);
    TDmMainMenu::RegisterItemFunction(
        QStringLiteral("menuJxcMoveReceiverToCustomer"), &TFormMoveReceiverToCustomer_UI::Show);
}
