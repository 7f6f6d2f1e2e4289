#include "address/DlgMarkTest.h"

#include "address/DlgMarkSenderAddress.h"
#include "address/Mark.h"
#include "app/Sys.h"
#include "utils/system/UiServices.h"
#include "utils/system/xWin.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dlgmarktest_detail {

const QString SampleReceiverAddress = QStringLiteral("广东省深圳市罗湖区深南中路9999号901室");

TSettingField_SenderAddressForMark* Origin()
{
    TSys* sys = Sys();
    return sys && sys->Setting() ? sys->Setting()->SenderAddressForMark : nullptr;
}

bool IsOriginEmpty()
{
    const TSettingField_SenderAddressForMark* s = Origin();
    return !s || s->IsEmptySenderAddress();
}

} // namespace dlgmarktest_detail

using namespace dlgmarktest_detail;

TDlgMarkTest::TDlgMarkTest(QWidget* AOwner, std::function<bool(QWidget*)> AAddMarkField)
    : TKestDlgNoButton(AOwner)
    , FAddMarkField(std::move(AAddMarkField))
{
    setObjectName(QStringLiteral("DlgMarkTest"));
    setWindowTitle(QStringLiteral("大头笔(集包专用) 测试"));
    resize(640, 480);
    auto* root = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    const auto edit = [this, grid](const QString& ACaption, const char* AName, int ARow, bool AReadOnly) {
        grid->addWidget(new QLabel(ACaption, this), ARow, 0);
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(AName));
        e->setReadOnly(AReadOnly);
        grid->addWidget(e, ARow, 1);
        return e;
    };
    EditSender = edit(QStringLiteral("始发城市："), "EditSender", 0, true);
    btnSenderSetting = new QPushButton(QStringLiteral("包裹始发城市设置"), this);
    grid->addWidget(btnSenderSetting, 0, 2);
    EditReceiver = edit(QStringLiteral("收件地址："), "EditReceiver", 1, false);
    EditMark = edit(QStringLiteral("大头笔："), "EditMark", 2, true);
    root->addLayout(grid);
    auto* reads = new QHBoxLayout;
    btnZto = new QPushButton(QStringLiteral("↓读取中通大头笔"), this);
    btnGuoTong = new QPushButton(QStringLiteral("↓读取国通大头笔"), this);
    btnXinFeng = new QPushButton(QStringLiteral("↓读取信丰大头笔"), this);
    reads->addWidget(btnZto);
    reads->addWidget(btnGuoTong);
    reads->addWidget(btnXinFeng);
    reads->addStretch();
    root->addLayout(reads);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    root->addWidget(Memo1, 1);
    auto* bottom = new QHBoxLayout;
    btnSetting = new QPushButton(QStringLiteral("设置"), this);
    btnAddMarkField = new QPushButton(QStringLiteral("添加大头笔打印字段"), this);
    btnClose = new QPushButton(QStringLiteral("关闭返回"), this);
    bottom->addWidget(btnSetting);
    bottom->addWidget(btnAddMarkField);
    bottom->addStretch();
    bottom->addWidget(btnClose);
    root->addLayout(bottom);

    connect(btnZto, &QPushButton::clicked, this, [this]() { ReadMark(10004); });
    connect(btnGuoTong, &QPushButton::clicked, this, [this]() { ReadMark(10021); });
    connect(btnXinFeng, &QPushButton::clicked, this, [this]() { ReadMark(10028); });
    connect(btnSetting, &QPushButton::clicked, this, &TDlgMarkTest::SetSenderAddress);
    connect(btnSenderSetting, &QPushButton::clicked, this, &TDlgMarkTest::SetSenderAddress);
    connect(btnAddMarkField, &QPushButton::clicked, this, &TDlgMarkTest::AddMarkField);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    EditReceiver->setText(SampleReceiverAddress);
    ShowSender();
}

void TDlgMarkTest::ShowSender()
{
    const TSettingField_SenderAddressForMark* s = Origin();
    EditSender->setText(
        s ? QStringLiteral("%1 %2 %3").arg(s->SenderProvince, s->SenderCity, s->SenderDistrict) : QString());
}

void TDlgMarkTest::SetSenderAddress()
{
    if (TDlgMarkSenderAddress_UI::Show(this))
        ShowSender();
}

void TDlgMarkTest::ReadMark(int ACompanyID)
{
    Memo1->clear();
    EditMark->clear();
    repaint();
    TxWin::Delayms_WithProcessMessages(100);
    if (TMarkUtils::IsNeedSender_ByCompanyID(ACompanyID) && IsOriginEmpty()) {
        Ui().MessageBoxFor(
            this, QStringLiteral("包裹始发城市为空，请填写始发城市！"), windowTitle(), MsgFlags::IconStop);
        SetSenderAddress();
        return;
    }
    TDetailedAddressRecord sender;
    if (const TSettingField_SenderAddressForMark* s = Origin()) {
        sender.Province = s->SenderProvince;
        sender.City = s->SenderCity;
        sender.District = s->SenderDistrict;
    }
    TDetailedAddressRecord receiver;
    receiver.FromString(EditReceiver->text());
    Memo1->appendPlainText(
        QStringLiteral("发件：%1,%2,%3,%4")
            .arg(sender.Province, sender.City, sender.District, sender.GetTownAndStreet()));
    Memo1->appendPlainText(
        QStringLiteral("收件：%1,%2,%3,%4")
            .arg(receiver.Province, receiver.City, receiver.District, receiver.GetTownAndStreet()));
    Memo1->appendPlainText(QString());
    repaint();
    TxWin::Delayms_WithProcessMessages(100);

    std::unique_ptr<TMark> reader = TMarkFactory::Create_ByCompanyID(ACompanyID);
    if (!reader)
        return;
    reader->FInput.FSenderDetailedAddress = sender;
    reader->FInput.FReceiverDetailedAddress = receiver;
    reader->FInput.FReceiverFullAddress = EditReceiver->text();
    const quint32 started = TxWin::GetTickCount();
    reader->ReadMarkFromWeb();
    const quint32 elapsed = TxWin::GetTickCount() - started;
    const QString company = TMarkUtils::GetCompanyName(ACompanyID);
    EditMark->setText(reader->FOutput.GetMarkOneLine());
    EditMark->selectAll();
    EditMark->setFocus();
    Memo1->appendPlainText(QStringLiteral("%1大头笔查询结果：(耗时 %2 毫秒)").arg(company).arg(elapsed));
    Memo1->appendPlainText(QString());
    Memo1->appendPlainText(reader->FOutput.ResponseText);
    Memo1->appendPlainText(QString());
    Memo1->appendPlainText(QStringLiteral("%1大头笔：%2").arg(company, reader->FOutput.GetMarkOneLine()));
}

void TDlgMarkTest::AddMarkField()
{
    if (IsOriginEmpty()) {
        Ui().MessageBoxFor(
            this, QStringLiteral("包裹始发城市为空，请填写始发城市！"), windowTitle(), MsgFlags::IconStop);
        SetSenderAddress();
        return;
    }
    if (!FAddMarkField) {
        Ui().MessageBoxFor(this,
            QStringLiteral("点击 模板设计\\添加字段\\收件人，找到【大头笔（集包专用）】，将它打勾即可"),
            windowTitle(), MsgFlags::IconInformation);
        return;
    }
    if (FAddMarkField(this))
        accept();
}

void TDlgMarkTest::keyPressEvent(QKeyEvent* AEvent)
{
    if (AEvent->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    TKestDlgNoButton::keyPressEvent(AEvent);
}

void TDlgMarkTest_UI::Show(
    QWidget* AOwner, const QString& AReceiverText, std::function<bool(QWidget*)> AAddMarkField)
{
    TDlgMarkTest dlg(AOwner, std::move(AAddMarkField));
    if (!AReceiverText.isEmpty())
        dlg.EditReceiver->setText(AReceiverText);
    dlg.exec();
}
