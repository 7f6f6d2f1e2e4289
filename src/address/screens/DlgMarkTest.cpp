/*
 * Sends a typed receiver address and the saved origin city to a courier's mark lookup, then shows
 * the mark, the response text and the time taken. ReadMark does the work on the calling thread, so
 * the window is blocked until the lookup returns. The origin is read from the settings at each
 * use, and EditSender merely displays it. Adding the mark field to a template is left to a
 * callback that Init_ stores.
 */
#include "address/screens/DlgMarkTest.h"

#include "address/Mark.h"
#include "address/screens/DlgMarkSenderAddress.h"
#include "app/Procedure.h"
#include "app/Sys.h"
#include "utils/widgets/FormHelper.h"
#include "utils/widgets/KeyboardHelper.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThread>

namespace dlgmarktest_detail {

// A narrow string, which the constructor decodes with fromUtf8().
const char* const kSampleReceiver = "广东省深圳市罗湖区深南中路9999号901室";

TSettingField_SenderAddressForMark* Origin()
{
    TSys* sys = Sys();
    return sys && sys->Setting() ? sys->Setting()->SenderAddressForMark : nullptr;
}

QString PartsText(const TDetailedAddressRecord& A)
{
    // The four texts are filled in by one arg() call, so a "%1" typed inside an address is not
    // taken for a placeholder.
    return QStringLiteral("%1,%2,%3,%4").arg(A.Province, A.City, A.District, A.GetTownAndStreet());
}

// The user sees the cleared fields before the lookup blocks the window.
void RepaintAndPause(QWidget* AWindow)
{
    AWindow->repaint();
    QThread::msleep(100);
}

} // namespace dlgmarktest_detail

TDlgMarkTest::TDlgMarkTest(QWidget* AOwner)
    : TKestDlgNoButton(AOwner)
{
    setObjectName(QStringLiteral("DlgMarkTest"));
    setWindowTitle(QStringLiteral("大头笔(集包专用) 测试"));
    resize(640, 520);
    const auto label = [this](const QString& AText, int ATop) {
        auto* l = new QLabel(AText, this);
        l->setGeometry(12, ATop, 90, 24);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    };
    const auto button = [this](const char* AName, const QString& AText, int ALeft, int ATop, int AWidth) {
        auto* b = new QPushButton(AText, this);
        b->setObjectName(QLatin1String(AName));
        b->setGeometry(ALeft, ATop, AWidth, 28);
        // Otherwise Enter in the receiver field could press one of these buttons, for instance
        // starting a lookup.
        b->setAutoDefault(false);
        return b;
    };

    label(QStringLiteral("始发城市："), 14);
    EditSender = new QLineEdit(this);
    EditSender->setObjectName(QStringLiteral("EditSender"));
    EditSender->setGeometry(106, 14, 420, 24);
    EditSender->setReadOnly(true);
    btnSetting = button("btnSetting", QStringLiteral("设置"), 534, 12, 90);

    label(QStringLiteral("收件地址："), 48);
    EditReceiver = new QLineEdit(QString::fromUtf8(dlgmarktest_detail::kSampleReceiver), this);
    EditReceiver->setObjectName(QStringLiteral("EditReceiver"));
    EditReceiver->setGeometry(106, 48, 518, 24);

    btnZto = button("btnZto", QStringLiteral("↓读取中通大头笔"), 106, 82, 160);
    btnGuoTong = button("btnGuoTong", QStringLiteral("↓读取国通大头笔"), 276, 82, 160);
    btnXinFeng = button("btnXinFeng", QStringLiteral("↓读取信丰大头笔"), 446, 82, 160);

    label(QStringLiteral("大头笔："), 120);
    EditMark = new QLineEdit(this);
    EditMark->setObjectName(QStringLiteral("EditMark"));
    EditMark->setGeometry(106, 120, 518, 28);
    EditMark->setReadOnly(true);
    QFont markFont = EditMark->font();
    // Sized from the field's own font: 9 points become 13.
    markFont.setPointSize(markFont.pointSize() + 4);
    markFont.setBold(true);
    EditMark->setFont(markFont);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(12, 158, 612, 306);
    Memo1->setReadOnly(true);

    btnSenderSetting = button("btnSenderSetting", QStringLiteral("包裹始发城市设置"), 12, 478, 150);
    btnAddMarkField = button("btnAddMarkField", QStringLiteral("添加大头笔打印字段"), 172, 478, 160);
    btnClose = button("btnClose", QStringLiteral("关闭返回"), 524, 478, 100);

    // The three lookup buttons differ only in the company number they pass to ReadMark.
    connect(btnZto, &QPushButton::clicked, this, [this] { ReadMark(10004); });
    connect(btnGuoTong, &QPushButton::clicked, this, [this] { ReadMark(10021); });
    connect(btnXinFeng, &QPushButton::clicked, this, [this] { ReadMark(10028); });
    connect(btnSetting, &QPushButton::clicked, this, &TDlgMarkTest::SetSenderClick);
    connect(btnSenderSetting, &QPushButton::clicked, this, &TDlgMarkTest::SetSenderClick);
    connect(btnAddMarkField, &QPushButton::clicked, this, &TDlgMarkTest::AddMarkFieldClick);
    connect(btnClose, &QPushButton::clicked, this, &TDlgMarkTest::reject);
    ShowSender();
    // The address to test is what is typed; the origin is set by its own dialog.
    TKeyboardHelper::SetOpeningField(EditReceiver);
}

void TDlgMarkTest::Init_(const QString& AReceiverText, TTryAddMarkField ATryAddMarkField)
{
    if (!AReceiverText.isEmpty())
        EditReceiver->setText(AReceiverText);
    // Another address to test is typed over this one.
    EditReceiver->selectAll();
    // The callback may be empty; AddMarkFieldClick tests it before calling.
    FTryAddMarkField = std::move(ATryAddMarkField);
    ShowSender();
}

bool TDlgMarkTest::SavedSender(TDetailedAddressRecord& ASender)
{
    const TSettingField_SenderAddressForMark* origin = dlgmarktest_detail::Origin();
    // Without settings ASender is left as the caller made it.
    if (!origin)
        return false;
    ASender.Province = origin->SenderProvince;
    ASender.City = origin->SenderCity;
    ASender.District = origin->SenderDistrict;
    // The parts are copied before this verdict, so a caller gets even an incomplete origin along
    // with the false.
    return origin->IsValidSenderAddress();
}

void TDlgMarkTest::ShowSender()
{
    TDetailedAddressRecord sender;
    // The result is ignored on purpose: an incomplete origin is shown as far as it goes.
    SavedSender(sender);
    // Trimming removes the pattern's own spaces around missing parts: three empty parts give an
    // empty field, not two spaces.
    EditSender->setText(
        QStringLiteral("%1 %2 %3").arg(sender.Province, sender.City, sender.District).trimmed());
}

bool TDlgMarkTest::CheckSenderSaved()
{
    TDetailedAddressRecord sender;
    if (SavedSender(sender))
        return true;
    TProcedure::MsgBox(this, QStringLiteral("包裹始发城市为空，请填写始发城市！"), QString(), 16);
    SetSenderClick();
    // False even if the user has just saved an origin in the dialog above, so the interrupted
    // action has to be started again.
    return false;
}

void TDlgMarkTest::SetSenderClick()
{
    // The display is refreshed only after a save.
    if (TDlgMarkSenderAddress_UI::Show(this))
        ShowSender();
}

void TDlgMarkTest::ReadMark(int ACompanyID)
{
    using namespace dlgmarktest_detail;
    // Cleared before any check, so an earlier mark cannot be mistaken for the result of this
    // lookup when the method returns early.
    Memo1->clear();
    EditMark->clear();
    RepaintAndPause(this);
    // Only a company that needs an origin is stopped here. For the others the sender read below
    // may be incomplete or blank and is passed on like that.
    if (TMarkUtils::IsNeedSender_ByCompanyID(ACompanyID) && !CheckSenderSaved())
        return;

    TDetailedAddressRecord sender;
    SavedSender(sender);
    TDetailedAddressRecord receiver;
    receiver.FromString(EditReceiver->text());
    Memo1->appendPlainText(QStringLiteral("发件：") + PartsText(sender));
    Memo1->appendPlainText(QStringLiteral("收件：") + PartsText(receiver));
    Memo1->appendPlainText(QString());
    // Painted again so that the parts being sent can be read while the lookup blocks the window.
    RepaintAndPause(this);

    std::unique_ptr<TMark> mark = TMarkFactory::Create_ByCompanyID(ACompanyID);
    // With no mark object for the number, the method ends with the two addresses left in the memo.
    if (!mark)
        return;
    mark->FInput.FSenderDetailedAddress = sender;
    mark->FInput.FReceiverDetailedAddress = receiver;
    // The lookup gets the receiver twice: split into parts by FromString, and as the full text
    // typed.
    mark->FInput.FReceiverFullAddress = EditReceiver->text();
    QElapsedTimer clock;
    clock.start();
    mark->ReadMarkFromWeb();
    // Taken before the texts are built, so the time shown covers ReadMarkFromWeb alone.
    const qint64 elapsed = clock.elapsed();
    const QString companyName = TMarkUtils::GetCompanyName(ACompanyID);
    const QString oneLine = mark->FOutput.GetMarkOneLine();
    EditMark->setText(oneLine);
    // Selected and focused, so the mark can be copied at once.
    EditMark->selectAll();
    EditMark->setFocus();
    Memo1->appendPlainText(QStringLiteral("%1大头笔查询结果：(耗时 %2 毫秒)").arg(companyName).arg(elapsed));
    Memo1->appendPlainText(QString());
    Memo1->appendPlainText(mark->FOutput.ResponseText);
    Memo1->appendPlainText(QString());
    Memo1->appendPlainText(QStringLiteral("%1大头笔：%2").arg(companyName, oneLine));
}

void TDlgMarkTest::AddMarkFieldClick()
{
    // Here an origin is required whatever the company, unlike in ReadMark.
    if (!CheckSenderSaved())
        return;
    // With no callback the user is told how to add the field by hand, and the dialog stays open.
    if (!FTryAddMarkField) {
        TProcedure::MsgBox(this,
            QStringLiteral("点击 模板设计\\添加字段\\收件人，找到【大头笔（集包专用）】，将它打勾即可"),
            QString(), 64);
        return;
    }
    // The dialog closes with mrOk only when the callback reports the field as added; otherwise it
    // stays open.
    if (FTryAddMarkField(this))
        done(TFormHelper::mrOk);
}

void TDlgMarkTest::keyPressEvent(QKeyEvent* AEvent)
{
    // Escape ends the dialog the same way as the close button and is not passed on to the base
    // class.
    if (AEvent->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    TKestDlgNoButton::keyPressEvent(AEvent);
}

void TDlgMarkTest_UI::Show(
    QWidget* AWaybillFrame, const QString& AReceiverText, TTryAddMarkField ATryAddMarkField)
{
    TDlgMarkTest dlg(AWaybillFrame);
    // Without a frame the callback is dropped even if one was given, so AddMarkFieldClick falls
    // back to its hint.
    dlg.Init_(AReceiverText, AWaybillFrame ? std::move(ATryAddMarkField) : TTryAddMarkField());
    dlg.exec();
}
