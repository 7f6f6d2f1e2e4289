/*
 * Corrects the stock balance of one goods, entered either as the counted quantity or as the
 * increase. The two entries are kept in step through FOldQty, the balance read when the dialog
 * opened, and FTypedEdit remembers which one the user typed into last. Init_ForAdd prepares a new
 * correction and Init_ForModify shows a stored one. FModifyingChangeID tells the two apart
 * afterwards: at 0 CheckAndSave reads both entries and saves a correction, above 0 it saves the
 * remark alone.
 */
#include "inventory/stock_reports/screens/JxcDlgStockCorrect.h"

#include "app/App.h"
#include "app/Procedure.h"
#include "data/AnyDB.h"
#include "inventory/model/JxcDecimal.h"
#include "inventory/model/JxcGoods.h"
#include "inventory/model/JxcScanLikeQty.h"
#include "inventory/screens/JxcTypedNumbers.h"
#include "inventory/stock_reports/model/JxcStockCorrect.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/KeyboardHelper.h"
#include "utils/widgets/TypedEdit.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

TJxcDlgStockCorrect::TJxcDlgStockCorrect(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    setObjectName(QStringLiteral("JxcDlgStockCorrect"));
    setWindowTitle(QStringLiteral("库存修正"));
    resize(460, 330);
    auto* body = new QWidget(this);
    auto* form = new QFormLayout(body);
    form->setContentsMargins(16, 12, 16, 8);
    lblGoods = new QLabel(body);
    lblGoods->setObjectName(QStringLiteral("lblGoods"));
    lblGoods->setWordWrap(true);
    form->addRow(QStringLiteral("商品名称"), lblGoods);
    auto makeEdit = [body](const char* AName) {
        auto* e = new QLineEdit(body);
        e->setObjectName(QString::fromLatin1(AName));
        return e;
    };
    EditOldQty = makeEdit("EditOldQty");
    EditOldQty->setReadOnly(true);
    lblOldQty = new QLabel(QStringLiteral("软件显示库存"), body);
    form->addRow(lblOldQty, EditOldQty);
    EditIncQty = makeEdit("EditIncQty");
    auto* incRow = new QHBoxLayout;
    incRow->addWidget(EditIncQty);
    incRow->addWidget(new QLabel(QStringLiteral("(负数表示减小库存)"), body));
    form->addRow(QStringLiteral("增加库存"), incRow);
    EditNewQty = makeEdit("EditNewQty");
    lblNewQty = new QLabel(QStringLiteral("实际库存数量"), body);
    form->addRow(lblNewQty, EditNewQty);
    EditDateTime = makeEdit("EditDateTime");
    EditDateTime->setReadOnly(true);
    form->addRow(QStringLiteral("操作时间"), EditDateTime);
    memoRemark = new QPlainTextEdit(body);
    memoRemark->setObjectName(QStringLiteral("memoRemark"));
    // QPlainTextEdit has no length limit of its own, so the size of the remark is attached as a
    // property.
    memoRemark->setProperty(DataFieldSizeProperty, TJxcStockCorrect::RemarkSize);
    form->addRow(QStringLiteral("操作备注"), memoRemark);
    TControlHelper::SetAlign(body, alClient);
    // textEdited comes only from the user's typing, never from the other
    // edit's update, so the two never recompute each other in a loop.
    connect(EditNewQty, &QLineEdit::textEdited, this, &TJxcDlgStockCorrect::EditNewQtyEdited);
    connect(EditIncQty, &QLineEdit::textEdited, this, &TJxcDlgStockCorrect::EditIncQtyEdited);
    // Tab leads from the remark, the last row of the form, up to the increase.
    setTabOrder(memoRemark, EditIncQty);
    TKeyboardHelper::SetOpeningField(memoRemark);
}

void TJxcDlgStockCorrect::ShowQty(QLineEdit* AEdit, double AValue)
{
    AEdit->setText(TJxcDecimal::TextQty(AValue));
}

// The other entry follows a text that reads; after one that does not it
// shows nothing, and the save names the entry typed.
void TJxcDlgStockCorrect::EditNewQtyEdited()
{
    // A key other than 0 means that a stored row is shown, and its figures must stay as they were
    // saved.
    if (FModifyingChangeID != 0)
        return;
    // Noted before the text is read, so that CheckAndSave starts with this entry even when it does
    // not read.
    FTypedEdit = EditNewQty;
    double qty = 0;
    QString error;
    // The name is left empty because the error text is not shown while typing. With FOldQty 10, a
    // count of 7 gives an increase of -3.
    if (TJxcStockCorrect::ReadNewQty(EditNewQty->text(), QString(), qty, error))
        ShowQty(EditIncQty, TJxcStockCorrect::IncFromNew(FOldQty, qty));
    else
        EditIncQty->clear();
}

void TJxcDlgStockCorrect::EditIncQtyEdited()
{
    if (FModifyingChangeID != 0)
        return;
    FTypedEdit = EditIncQty;
    double qty = 0;
    QString error;
    // The same the other way round: with FOldQty 10, an increase of -3 gives a count of 7. FOldQty
    // is passed to the reading as well, which ReadNewQty does not need.
    if (TJxcStockCorrect::ReadIncQty(EditIncQty->text(), QString(), FOldQty, qty, error))
        ShowQty(EditNewQty, TJxcStockCorrect::NewFromInc(FOldQty, qty));
    else
        EditNewQty->clear();
}

bool TJxcDlgStockCorrect::Init_ForAdd(int AGoodsID)
{
    if (AGoodsID < 1 || !JxcGoodsList())
        return false;
    TJxcGoods* goods = JxcGoodsList()->Find_ByGoodsID(AGoodsID);
    // The order matters: the object is reloaded from the database first, and only then are its key
    // checked and its StockQty used below.
    if (!goods || !goods->DB_Reload() || goods->GoodsID != AGoodsID)
        return false;
    FGoodsID = AGoodsID;
    // Rounded once and kept, so that the display, both conversions and the save start from the
    // same balance.
    FOldQty = TJxcStockBalance::RoundQty(goods->StockQty);
    const TApp* app = App();
    // Taken once at opening: the time shown is the time saved, however long the user stays in the
    // dialog. Without an application object the clock is read through dtv::Now.
    FCreationDateTime = app ? app->CurrentDateTime() : dtv::Now();
    lblGoods->setText(goods->GoodsNameAndSpecs());
    ShowQty(EditOldQty, FOldQty);
    ShowQty(EditIncQty, 0);
    ShowQty(EditNewQty, FOldQty);
    EditDateTime->setText(dtv::ToQDateTime(FCreationDateTime).toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    return true;
}

bool TJxcDlgStockCorrect::Init_ForModify(int AChangeID)
{
    TJxcStockChangeView view;
    if (!TJxcStockCorrect::LoadView(AChangeID, view))
        return false;
    // Set only after the row was loaded; from here on the edit handlers do nothing and
    // CheckAndSave saves just the remark.
    FModifyingChangeID = AChangeID;
    FGoodsID = view.Row.GoodsID;
    lblGoods->setText(view.GoodsText);
    lblOldQty->setText(QStringLiteral("修正之前库存"));
    lblNewQty->setText(QStringLiteral("修正之后库存"));
    // The three figures come from the stored row, not from the present stock of the goods.
    ShowQty(EditOldQty, view.Row.Qty0);
    ShowQty(EditIncQty, view.Row.TakeQty);
    ShowQty(EditNewQty, view.Row.Qty1);
    EditIncQty->setReadOnly(true);
    EditNewQty->setReadOnly(true);
    EditDateTime->setText(
        dtv::ToQDateTime(view.Row.CreationDateTime).toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    memoRemark->setPlainText(view.Row.Remark);
    return true;
}

bool TJxcDlgStockCorrect::CheckAndSave()
{
    QString error;
    const QString remark = memoRemark->toPlainText().trimmed();
    bool ok = false;
    if (FModifyingChangeID > 0) {
        ok = TJxcStockCorrect::SaveRemark(AnyDB(), FModifyingChangeID, remark, &error);
    } else {
        // Both entries as typed: one that does not read is named, never
        // taken as no change; the one the user typed first, the other
        // then shows nothing.
        double incQty = 0, newQty = 0;
        // Before anything was typed FTypedEdit is null, so the increase is read first.
        const bool newFirst = FTypedEdit == EditNewQty;
        for (int i = 0; i < 2; ++i) {
            // With newFirst true the comparison gives true for i = 0 and false for i = 1, so the
            // count is read before the increase; with newFirst false the order is reversed.
            const bool isNew = (i == 0) == newFirst;
            QLineEdit* edit = isNew ? EditNewQty : EditIncQty;
            const QString name = isNew ? lblNewQty->text() : QStringLiteral("增加库存");
            const bool read = isNew
                ? TJxcStockCorrect::ReadNewQty(edit->text(), name, newQty, error)
                : TJxcStockCorrect::ReadIncQty(edit->text(), name, FOldQty, incQty, error);
            if (!read) {
                TTypedEdit::Refuse(edit, error);
                return false;
            }
        }
        // A scan that landed in either count is asked about before it is stocked.
        QLineEdit* typed = newFirst ? EditNewQty : EditIncQty;
        // Only the typed entry is asked about, since the other was calculated from it. A refusal
        // leaves before anything is saved.
        if (!TJxcTypedNumbers::ConfirmQty(typed,
                {{0, newFirst ? lblNewQty->text() : QStringLiteral("增加库存"), typed->text(), FGoodsID,
                    newFirst ? newQty : incQty}}))
            return false;
        // The save takes newQty even when an increase was typed; it was then read from the text
        // EditIncQtyEdited had put into EditNewQty.
        ok = TJxcStockCorrect::Save(AnyDB(), {FGoodsID, FOldQty, newQty, FCreationDateTime, remark}, &error);
    }
    // A failure without a text returns false with no message box.
    if (!ok && !error.isEmpty())
        TProcedure::MsgBox(this, error, QStringLiteral("库存修正"), 16);
    return ok;
}

bool TJxcDlgStockCorrect_UI::Show_ForAdd(QWidget* AOwner, int AGoodsID)
{
    TJxcDlgStockCorrect dlg(AOwner);
    if (!dlg.Init_ForAdd(AGoodsID))
        return false;
    return dlg.exec() == QDialog::Accepted;
}

bool TJxcDlgStockCorrect_UI::Show_ForModify(QWidget* AOwner, int AChangeID)
{
    TJxcDlgStockCorrect dlg(AOwner);
    if (!dlg.Init_ForModify(AChangeID))
        return false;
    return dlg.exec() == QDialog::Accepted;
}
