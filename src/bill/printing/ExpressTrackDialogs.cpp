/*
 * Shows and edits print records in four modal dialogs: a stored waybill rebuilt on a template, a
 * single number, numbers for a run of rows, and the remark. An Init method hands in the record or
 * its ID before exec(). The input dialogs keep plain pointers to the caller's records, which must
 * outlive them, and write through TExpressTrackRecords in CheckAndSave(); a refusal shows the
 * error text and returns false. The fill dialog collects its edits in row faces, so no record
 * changes until that save.
 */
#include "bill/printing/ExpressTrackDialogs.h"

#include "app/Procedure.h"
#include "bill/model/BillTemplate.h"
#include "bill/printing/BillPrintFormParts.h"
#include "bill/printing/ExpressTrackFace.h"
#include "bill/printing/FrameBillFactory.h"
#include "bill/printing/FrameBillForBusiness.h"
#include "bill/printing/model/ExpressTrackRecords.h"
#include "bill/screens/BillPanel.h"
#include "utils/system/ImageList.h"
#include "utils/text/DateTimeValue.h"
#include "utils/text/TypedNumber.h"
#include "utils/text/xDateTime.h"
#include "utils/text/xExpressNo.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/FormHelper.h"
#include "utils/widgets/ListViewHelper.h"
#include "utils/widgets/MemoHelper.h"
#include "utils/widgets/TypedEdit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <limits>

// The fill dialog's row: the record stays the caller's.
class TFace_ExpressTrack : public TExpressTrack_BaseFace_ForListItem {
public:
    using TExpressTrack_BaseFace_ForListItem::TExpressTrack_BaseFace_ForListItem;
    // Row number in the caller's list, counted from 1 and set by Init_ForTrackList(); it is not
    // the position in this dialog.
    int OldRowNo = 0;
    // The number as edited here. The record keeps its own ExpressNo until CheckAndSave() hands
    // this one over.
    QString NewExpressNo;
    // Rewrites the whole row from the record and the two fields above. The row does not follow
    // changes by itself, so code that sets NewExpressNo has to call this afterwards.
    void Display() override
    {
        QTreeWidgetItem* it = ListItem();
        if (!it || !Data())
            return;
        const TExpressTrack& t = *Data();
        const TBillTemplateList* list = BillTemplateList();
        TListItemHelper::SetText_ByCol(it, 0, QString::number(OldRowNo));
        TListItemHelper::SetText_ByCol(it, 1, t.SenderName);
        TListItemHelper::SetText_ByCol(it, 2, TExpressTrackRecords::ReceiverText(t));
        TListItemHelper::SetText_ByCol(
            it, 3, list ? list->GetTemplateName_ByTemplateID(t.TemplateID) : QString());
        TListItemHelper::SetText_ByCol(it, 4, NewExpressNo);
        TListItemHelper::SetText_ByCol(it, 5, TxDateTime::ToChsReadable_LanshanPrint_3(t.PrintedDateTime));
        // The column number doubles as the picture index, so the image list must keep the order
        // record, sender, receiver.
        for (int col = 0; col <= 2; ++col)
            TListItemHelper::SetImageIndex_ByCol(it, col, col);
    }
};

// --- TDlgPrintExpressForTrack ---

TDlgPrintExpressForTrack::TDlgPrintExpressForTrack(QWidget* AOwner)
    : TBaseFormSizable_WithTopToolBar(AOwner)
{
    setWindowTitle(QStringLiteral("查看打印记录"));
    // Wraps a toolbar step so that a click does nothing while there is no frame. The buttons are
    // built before Init_ByTrackID() creates the frame, so FFrame is read at the click through this
    // and not copied here.
    auto run = [this](auto AStep) {
        return [this, AStep](QToolButton* b) {
            if (FFrame)
                AStep(FFrame, b);
        };
    };
    auto add = [this](const QString& ACaption, bool ARight, std::function<void(QToolButton*)> AClick) {
        return TBillPrintFormParts::AddBarButton(pnlToolbar, QString(), ACaption, std::move(AClick), ARight);
    };
    btnBestTemplates = add(QStringLiteral("常用快递"), false,
        run([](TFrameBillForBusiness* f, QToolButton* b) { f->Sub_PopupMenu_BestTemplates(b); }));
    btnDesign = add(QStringLiteral("模板设计"), false,
        run([](TFrameBillForBusiness* f, QToolButton* b) { f->Sub_PopupMenu_Design(b); }));
    btnInputAddress = add(QStringLiteral("填写面单"), false,
        run([](TFrameBillForBusiness* f, QToolButton*) { f->Sub_InputAddress(); }));
    btnPrint = add(QStringLiteral("打印快递单"), false,
        run([](TFrameBillForBusiness* f, QToolButton*) { f->PrintDocument_Manual(); }));
    // The quick prints stand left of "关闭返回".
    pnlToolbar->setProperty("ppNextRight", btnClose->x());
    btnPrintQuicklyThenClose = add(QStringLiteral("快速打印并关闭"), true,
        run([](TFrameBillForBusiness* f, QToolButton* b) { f->Sub_PopupMenu_PrintQuicklyThenClose(b); }));
    btnPrintQuickly = add(QStringLiteral("快速打印"), true,
        run([](TFrameBillForBusiness* f, QToolButton* b) { f->Sub_PopupMenu_PrintQuicklyThenHold(b); }));
    resize(1100, 720);
}

// The record is loaded into a local copy that is needed only until the frame has been built from
// its stored values. On failure FFrame stays null and the dialog must not be shown.
bool TDlgPrintExpressForTrack::Init_ByTrackID(int ATrackID, int ATemplateID)
{
    TExpressTrack track;
    if (ATrackID <= 0 || !track.LoadFromDB(ATrackID))
        return false;
    FFrame = TFrameBillFactory::CreateFrame_ForStoredPrint(
        this, ATemplateID > 0 ? ATemplateID : track.TemplateID, track.InnerValuesText);
    if (!FFrame)
        return false;
    // This print is a new one, so the send time is set to the present after the frame has been
    // filled from the stored values.
    FFrame->Set_SendDateTime(dtv::Now());
    FFrame->BillPanel1->setFocus();
    return true;
}

// False covers both a record that could not be shown and a dialog closed without mrOk; callers
// cannot tell the two apart.
bool TDlgPrintExpressForTrack_UI::Show(QWidget* AOwner, int ATrackID, int ATemplateID)
{
    TDlgPrintExpressForTrack dlg(AOwner);
    if (!dlg.Init_ByTrackID(ATrackID, ATemplateID))
        return false;
    return dlg.exec() == TFormHelper::mrOk;
}

// --- TDlgInputExpressNo ---

TDlgInputExpressNo::TDlgInputExpressNo(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    setWindowTitle(QStringLiteral("快递单号"));
    auto* body = new QWidget(this);
    TControlHelper::SetAlign(body, alClient);
    auto* grid = new QGridLayout(body);
    grid->addWidget(new QLabel(QStringLiteral("快递公司："), body), 0, 0);
    lblCompany = new QLabel(body);
    lblCompany->setStyleSheet(QStringLiteral("color:#0645ad;text-decoration:underline;"));
    grid->addWidget(lblCompany, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("快递单号："), body), 1, 0);
    cboExpressNo = new QComboBox(body);
    cboExpressNo->setEditable(true);
    cboExpressNo->setMinimumWidth(240);
    grid->addWidget(cboExpressNo, 1, 1);
    btnFillOther = new QPushButton(QStringLiteral("批量填写后续单号"), pnlOKCancel);
    btnFillOther->move(12, 10);
    // The number is saved before the dialog closes, and a refused number keeps it open with
    // IsFillOther still false. After an OK the caller reads the flag to learn whether to go on
    // with the following records.
    connect(btnFillOther, &QPushButton::clicked, this, [this] {
        if (CheckAndSave()) {
            IsFillOther = true;
            TFormHelper::CloseAsOK(this);
        }
    });
    resize(420, 180);
}

// A null record leaves the dialog empty, and CheckAndSave() then refuses. CompanyID and the
// company label are filled only when the template is found.
void TDlgInputExpressNo::Init_ByTrack(TExpressTrack* ATrack)
{
    FTrack = ATrack;
    if (!ATrack)
        return;
    const TBillTemplateList* list = BillTemplateList();
    // Without its template the record still shows its number: OK must not empty it.
    if (const TBillTemplate* t = list ? list->Find_ByTemplateID(ATrack->TemplateID) : nullptr) {
        // The template's recent numbers come as one text with a number on each line; the pattern
        // accepts both Windows and Unix line ends.
        for (const QString& line :
            t->GetNearExpressNosText().split(QRegularExpression(QStringLiteral("\r?\n"))))
            cboExpressNo->addItem(line);
        CompanyID = t->CompanyID;
        lblCompany->setText(TExpressTrackNames::CompanyName(t->TemplateID));
    }
    // This has to follow the items: the first item added to an empty combo box becomes current and
    // puts its text in the edit field, which would show a recent number instead of the record's
    // own.
    cboExpressNo->setCurrentText(ATrack->ExpressNo);
}

bool TDlgInputExpressNo::CheckAndSave()
{
    if (!FTrack)
        return false;
    QString error;
    // Spaces around the number are cut off before saving. The error text is shown as it comes
    // back, so the reason for a refusal is worded in TExpressTrackRecords and not here.
    if (TExpressTrackRecords::SaveExpressNo(*FTrack, cboExpressNo->currentText().trimmed(), error))
        return true;
    TProcedure::MsgBox(this, error, QStringLiteral("提示"), 16);
    cboExpressNo->setFocus();
    return false;
}

// --- TDlgFillExpressNo ---

TDlgFillExpressNo::TDlgFillExpressNo(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    auto* body = new QWidget(this);
    TControlHelper::SetAlign(body, alClient);
    auto* col = new QVBoxLayout(body);
    auto* note
        = new QLabel(QStringLiteral("注意事项1、面单上的快递单号必须是连续的，否则不能使用此功能（如顺丰快递"
                                    "的单号就是没有规律的）\r\n\r\n"
                                    "注意事项2、打印时，快递单也必须顺序放入打印，否则不能使用此功能\r\n"),
            body);
    note->setWordWrap(true);
    col->addWidget(note);
    lblNoSelection
        = new QLabel(QStringLiteral("请输入首条记录的快递单号，系统会帮助你生成后续记录的快递单号！"), body);
    col->addWidget(lblNoSelection);
    pnlTools = new QWidget(body);
    auto* tools = new QHBoxLayout(pnlTools);
    tools->setContentsMargins(0, 0, 0, 0);
    tools->addWidget(new QLabel(QStringLiteral("选中行的快递单号"), pnlTools));
    cboExpressNo = new QComboBox(pnlTools);
    cboExpressNo->setEditable(true);
    cboExpressNo->setMinimumWidth(180);
    tools->addWidget(cboExpressNo);
    tools->addWidget(new QLabel(QStringLiteral("单号递增、递减"), pnlTools));
    cboInterval = new QComboBox(pnlTools);
    cboInterval->setEditable(true);
    cboInterval->addItems(
        {QStringLiteral("1"), QStringLiteral("-1"), QStringLiteral("4"), QStringLiteral("-4")});
    tools->addWidget(cboInterval);
    tools->addWidget(new QLabel(QStringLiteral("（负数表示递减）"), pnlTools));
    btnGenerate = new QPushButton(QStringLiteral("生成后续单号"), pnlTools);
    btnClear = new QPushButton(QStringLiteral("清除后续单号"), pnlTools);
    tools->addWidget(btnGenerate);
    tools->addWidget(btnClear);
    tools->addStretch();
    col->addWidget(pnlTools);
    lvMain = new QTreeWidget(body);
    lvMain->setRootIsDecorated(false);
    lvMain->setColumnCount(6);
    lvMain->setHeaderLabels({QString(), QStringLiteral("发件方"), QStringLiteral("收件方"),
        QStringLiteral("快递单模板"), QStringLiteral("快递单号"), QStringLiteral("打印时间")});
    const int widths[] = {40, 80, 200, 100, 120, 120};
    for (int i = 0; i < 6; ++i)
        lvMain->setColumnWidth(i, widths[i]);
    col->addWidget(lvMain);
    connect(lvMain, &QTreeWidget::itemSelectionChanged, this, [this] { SelectionChanged(); });
    // Typing changes the selected row at once. The text also changes when Init_ForTrackList() adds
    // items or SelectionChanged() loads a row; the focus test stops such changes from being
    // written into a row while the user is elsewhere.
    connect(cboExpressNo, &QComboBox::editTextChanged, this, [this](const QString& AText) {
        TFace_ExpressTrack* f = FaceAt(TListViewHelper::GetItemIndex(lvMain));
        if (f && cboExpressNo->hasFocus()) {
            f->NewExpressNo = AText;
            f->Display();
        }
    });
    connect(btnGenerate, &QPushButton::clicked, this, [this] { btnGenerateClick(); });
    connect(btnClear, &QPushButton::clicked, this, [this] { btnClearClick(); });
    // Hidden until a row is selected; SelectionChanged() swaps the tools with the hint label.
    pnlTools->hide();
    resize(760, 480);
}

// The items hold the faces as plain data, so the faces are released first and the items removed
// after that. Once clear() has run there would be no way left to reach them.
TDlgFillExpressNo::~TDlgFillExpressNo()
{
    for (int i = 0; i < lvMain->topLevelItemCount(); ++i)
        TListItemHelper::FreeData(lvMain->topLevelItem(i));
    lvMain->clear();
}

void TDlgFillExpressNo::Init_ForTrackList(
    const std::vector<TExpressTrack*>& ATracks, TImageList* AImages, int ASelectedIndex, int ATemplateID)
{
    TImageList::SetImages(lvMain, AImages);
    for (size_t i = 0; i < ATracks.size(); ++i) {
        auto* face = new TFace_ExpressTrack(ATracks[i], lvMain);
        // With ASelectedIndex 4 the first row shows 5 and the next one 6, which match the rows of
        // the list the user came from.
        face->OldRowNo = ASelectedIndex + int(i) + 1;
        face->NewExpressNo = ATracks[i]->ExpressNo;
        face->Display();
    }
    FTemplateID = ATemplateID;
    const TBillTemplateList* list = BillTemplateList();
    const TBillTemplate* t = list ? list->Find_ByTemplateID(ATemplateID) : nullptr;
    setWindowTitle(QStringLiteral("批量填写后续单号(%1)").arg(t ? t->TemplateName : QString()));
    if (t) {
        for (const QString& line :
            t->GetNearExpressNosText().split(QRegularExpression(QStringLiteral("\r?\n"))))
            cboExpressNo->addItem(line);
        // A template without a step of its own holds 0 and is offered 1, the same reading that
        // btnGenerateClick() gives to a typed 0.
        cboInterval->setCurrentText(QString::number(t->ExpressNoInterval == 0 ? 1 : t->ExpressNoInterval));
    }
    // Done last, when the faces and the recent numbers are in place: the selection change leads to
    // SelectionChanged(), which shows the tools and puts the first row's number over the recent
    // one.
    TListViewHelper::SelectFirst(lvMain, true);
}

// Gives null for a negative index or one past the end. The loops over RowCount() use the result
// unchecked, relying on Init_ForTrackList() being the one place that adds rows and giving each row
// a face.
TFace_ExpressTrack* TDlgFillExpressNo::FaceAt(int AIndex) const
{
    QTreeWidgetItem* it = AIndex >= 0 ? lvMain->topLevelItem(AIndex) : nullptr;
    return it ? dynamic_cast<TFace_ExpressTrack*>(TListItemHelper::GetData(it)) : nullptr;
}

int TDlgFillExpressNo::RowCount() const
{
    return lvMain->topLevelItemCount();
}

QString TDlgFillExpressNo::NewExpressNo(int AIndex) const
{
    const TFace_ExpressTrack* f = FaceAt(AIndex);
    return f ? f->NewExpressNo : QString();
}

// Gives 0 for a row that does not exist; real row numbers start at 1.
int TDlgFillExpressNo::OldRowNo(int AIndex) const
{
    const TFace_ExpressTrack* f = FaceAt(AIndex);
    return f ? f->OldRowNo : 0;
}

void TDlgFillExpressNo::SelectionChanged()
{
    const TFace_ExpressTrack* f = FaceAt(TListViewHelper::GetItemIndex(lvMain));
    pnlTools->setVisible(f != nullptr);
    lblNoSelection->setVisible(f == nullptr);
    if (f)
        cboExpressNo->setEditText(f->NewExpressNo);
}

// Numbers the rows below the selected one. Each number is worked out from the starting number and
// not from the row above: with a step of 4 the next rows ask for 4, 8 and 12 beyond the start. The
// selected row is left alone, as it already follows the edit field.
void TDlgFillExpressNo::btnGenerateClick()
{
    const int selected = TListViewHelper::GetItemIndex(lvMain);
    if (selected < 0)
        return;
    const QString number = cboExpressNo->currentText().trimmed();
    if (number.isEmpty()) {
        TProcedure::MsgBox(this, QStringLiteral("请先输入起始快递单号！"), QStringLiteral("提示"), 16);
        cboExpressNo->setFocus();
        return;
    }
    // The step as typed: letters are named, never taken as 1.
    int interval = 0;
    if (!TTypedEdit::ReadInteger(cboInterval, QStringLiteral("单号递增、递减"),
            std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), interval))
        return;
    if (interval == 0)
        interval = 1;
    // The last number given out, for the message when the numbers run out. It begins as the
    // starting number in case the very first following row fails.
    QString last = number;
    for (int i = selected + 1, k = 1; i < RowCount(); ++i, ++k) {
        // A step beyond an int has no number either.
        const qint64 step = qint64(interval) * k;
        // The product is made in 64 bits so that this test sees its true value. A step of
        // 2000000000 gives 4000000000 at k = 2, above the int limit of 2147483647, and casting
        // that would pass on a wrong step.
        const bool fits = step >= std::numeric_limits<int>::min() && step <= std::numeric_limits<int>::max();
        const QString next = fits ? TProcedure::GetNextExpressNo(number, int(step)) : QString();
        // Rows filled before this point keep their new numbers. With 10 rows and a stop at i = 7,
        // the message is given a count of 3 rows left.
        if (next.isEmpty()) {
            // Past zero: the rows from here keep what they had.
            TProcedure::MsgBox(
                this, TxExpressNo::RunOutText(last, RowCount() - i), QStringLiteral("提示"), 48);
            return;
        }
        TFace_ExpressTrack* f = FaceAt(i);
        f->NewExpressNo = next;
        f->Display();
        last = next;
    }
}

void TDlgFillExpressNo::btnClearClick()
{
    const int selected = TListViewHelper::GetItemIndex(lvMain);
    // The test on selected belongs to the loop condition because an index of -1 would start the
    // loop at row 0 and clear the whole list.
    for (int i = selected + 1; selected >= 0 && i < RowCount(); ++i) {
        TFace_ExpressTrack* f = FaceAt(i);
        f->NewExpressNo.clear();
        f->Display();
    }
}

// Passes all rows to one SaveExpressNos() call, including unchanged ones and cleared ones with an
// empty number. There is a single result for the whole list, and on a refusal the edits stay in
// the faces for another try.
bool TDlgFillExpressNo::CheckAndSave()
{
    std::vector<std::pair<TExpressTrack*, QString>> numbers;
    for (int i = 0; i < RowCount(); ++i)
        numbers.emplace_back(FaceAt(i)->Data(), FaceAt(i)->NewExpressNo.trimmed());
    QString error;
    if (TExpressTrackRecords::SaveExpressNos(numbers, error))
        return true;
    TProcedure::MsgBox(this, error, QStringLiteral("提示"), 16);
    return false;
}

// Remembers the step for the template without looking at the dialog's result. A typed 0 is handed
// on as 0.
void TDlgFillExpressNo::FormClose()
{
    // A step that does not read is not kept for the next time.
    int interval = 0;
    QString error;
    // This reader returns its error in a string, which is dropped here, so closing with an
    // unreadable step raises no message; btnGenerateClick() uses the reader that works on the edit
    // box instead.
    if (TTypedNumber::ReadInteger(cboInterval->currentText(), QString(), std::numeric_limits<int>::min(),
            std::numeric_limits<int>::max(), interval, error))
        TProcedure::Sub_SaveExpressNoInterval(FTemplateID, interval);
    TBaseDlgOKCancel::FormClose();
}

// --- TDlgInputExpressRemark ---

TDlgInputExpressRemark::TDlgInputExpressRemark(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    setWindowTitle(QStringLiteral("我的备注"));
    auto* body = new QWidget(this);
    TControlHelper::SetAlign(body, alClient);
    auto* grid = new QGridLayout(body);
    grid->addWidget(new QLabel(QStringLiteral("发件人："), body), 0, 0);
    edtSender = new QLineEdit(body);
    edtSender->setReadOnly(true);
    grid->addWidget(edtSender, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("收件人："), body), 1, 0);
    edtReceiver = new QLineEdit(body);
    edtReceiver->setReadOnly(true);
    grid->addWidget(edtReceiver, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("我的备注："), body), 2, 0, Qt::AlignTop);
    memRemark = new QPlainTextEdit(body);
    grid->addWidget(memRemark, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("注：备注最长200个字"), body), 3, 1);
    // The limit comes from RemarkLength while the label above states 200 as fixed text, so a
    // change to one calls for a change to the other.
    TCustomMemoHelper::SetMaxLength(*memRemark, TExpressTrack::RemarkLength);
    resize(520, 320);
}

// ATrack must not be null, as it is used without a test; Show_ByTrack() checks it before coming
// here.
void TDlgInputExpressRemark::Init(TExpressTrack* ATrack)
{
    FTrack = ATrack;
    edtSender->setText(ATrack->SenderAddressRecord().ToString_Name_Address_Company_PhoneNo());
    edtReceiver->setText(ATrack->ReceiverAddressRecord().ToString_Name_Address_Company_PhoneNo());
    memRemark->setPlainText(ATrack->MyRemark);
}

bool TDlgInputExpressRemark::CheckAndSave()
{
    if (!FTrack)
        return false;
    QString error;
    // The remark goes over as typed, with no trimming, unlike the express numbers.
    if (TExpressTrackRecords::SaveMyRemark(*FTrack, memRemark->toPlainText(), error))
        return true;
    // What was typed stays, for another try.
    TProcedure::MsgBox(this, error, QStringLiteral("提示"), 16);
    return false;
}

bool TDlgInputExpressRemark_UI::Show_ByTrack(QWidget* AOwner, TExpressTrack* ATrack)
{
    if (!ATrack)
        return false;
    TDlgInputExpressRemark dlg(AOwner);
    dlg.Init(ATrack);
    return dlg.exec() == TFormHelper::mrOk;
}

// The local record lives until the modal dialog has returned, so the pointer the dialog keeps
// stays valid. A copy of the same record held by the caller is not updated and has to be reloaded
// after true.
bool TDlgInputExpressRemark_UI::Show_ByTrackID(QWidget* AOwner, int ATrackID)
{
    TExpressTrack track;
    if (ATrackID <= 0 || !track.LoadFromDB(ATrackID))
        return false;
    return Show_ByTrack(AOwner, &track);
}
