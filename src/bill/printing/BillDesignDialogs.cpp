/*
 * Builds the dialogs that change a bill template's paper size and margins, create or copy a
 * template, add field blocks, choose one font for all blocks and trim the favourites of a bill.
 * Most share one path: a Show function makes the dialog, Init fills it from the template, bill or
 * panel, and CheckAndSave reads the input back, refuses bad values with a message and stores the
 * rest. Init has to succeed first, since it sets the template, bill or panel that CheckAndSave
 * works on. The favourites dialog differs: its buttons write each change at once. Templates and
 * bills come from the shared BillTemplateList and BillNames, which are tested for null before use.
 */
#include "bill/printing/BillDesignDialogs.h"

#include "app/CommonProcedure.h"
#include "bill/model/BillNames.h"
#include "bill/model/BillTemplate.h"
#include "bill/model/BlockKinds.h"
#include "bill/model/ConfigLine.h"
#include "bill/screens/BillPanel.h"
#include "bill/screens/DlgSelectBillTemplate.h"
#include "data/AnyDBTransaction.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "utils/system/CjkFontFamily.h"
#include "utils/system/FontHelper.h"
#include "utils/system/UiServices.h"
#include "utils/text/DateTimeValue.h"
#include "utils/text/TypedNumber.h"
#include "utils/widgets/EditHelper.h"
#include "utils/widgets/KeyboardHelper.h"
#include "utils/widgets/TypedEdit.h"

#include <QComboBox>
#include <QFile>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace billdesigndialogs_detail {

// Limits both what can be typed as a name and the name proposed for a copy.
constexpr int TemplateNameLength = 50; // t_Bill_Template.TemplateName

void SaveFailed(const QString& AReason) // not a write: tells that a save failed
{
    Ui().MessageBox(QStringLiteral("保存失败！\r\n\r\n") + AReason, QString(), MsgFlags::IconStop);
}

// Shows the message, then returns the user to the refused box with its text selected, so the next
// key replaces it. A combo box that is not editable has no line edit, hence the test.
void Refuse(QComboBox* ABox, const QString& AMessage)
{
    Ui().MessageBox(AMessage, QString(), MsgFlags::IconStop);
    ABox->setFocus();
    if (QLineEdit* edit = ABox->lineEdit())
        edit->selectAll();
}

QWidget* Body(QDialog* ADialog)
{
    auto* body = new QWidget(ADialog);
    body->setGeometry(0, 0, ADialog->width(), ADialog->height() - 48);
    return body;
}

} // namespace billdesigndialogs_detail

namespace bdd = billdesigndialogs_detail;

// ---------------------------------------------------------------- paper size

TDlgBillPaperSize_NoJpg::TDlgBillPaperSize_NoJpg(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    setWindowTitle(QStringLiteral("纸张大小"));
    resize(300, 190);
    auto* box = new QGroupBox(QStringLiteral("纸张大小"), this);
    box->setGeometry(12, 10, 276, 120);
    auto* grid = new QGridLayout(box);
    EditFactWidth = new QLineEdit(box);
    EditFactHeight = new QLineEdit(box);
    grid->addWidget(new QLabel(QStringLiteral("宽度："), box), 0, 0);
    grid->addWidget(EditFactWidth, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("毫米"), box), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("高度："), box), 1, 0);
    grid->addWidget(EditFactHeight, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("毫米"), box), 1, 2);
}

// One decimal, so a stored 210.04 shows as "210.0". CheckAndSave formats the stored size through
// this same function to find out whether the user changed anything.
QString TDlgBillPaperSize_NoJpg::ShownSide(double AMM)
{
    return QString::asprintf("%.1f", AMM);
}

// Keeps the pointer without owning it, so the template must outlive the dialog. The boxes show the
// real paper size, which can differ from PaperWidthMM and PaperHeightMM where a correction was
// stored.
void TDlgBillPaperSize_NoJpg::Init(TBillTemplate* ATemplate)
{
    FTemplate = ATemplate;
    EditFactWidth->setText(ShownSide(ATemplate->RealPaperWidth()));
    EditFactHeight->setText(ShownSide(ATemplate->RealPaperHeight()));
}

bool TDlgBillPaperSize_NoJpg::CheckAndSave()
{
    double sides[2] = {0, 0};
    QLineEdit* edits[2] = {EditFactWidth, EditFactHeight};
    // Both sides are read before anything is stored, so a bad height does not leave a new width
    // behind. The first side refused gets the focus and ends the check.
    for (int i = 0; i < 2; ++i) {
        if (!TBillTemplateDB::ReadPaperSide(edits[i]->text(), sides[i])) {
            Ui().MessageBox(
                TBillTemplateDB::PaperSideMessage(i == 0, edits[i]->text()), QString(), MsgFlags::IconStop);
            edits[i]->setFocus();
            edits[i]->selectAll();
            return false;
        }
    }
    // The paper left as shown is no change where no correction differs
    // from it (a new template has its size as both): the row stays.
    double shown[2] = {0, 0};
    // The typed sides are compared with the shown text read back, not with the stored numbers: a
    // stored 210.04 shows as "210.0", and comparing 210.0 with 210.04 would take an untouched box
    // for a change and round the paper. Exact equality of the doubles works because both come from
    // the same reader. Where a correction does differ from the template's own size, the sides are
    // stored even if left as shown.
    if (FTemplate->RealPaperWidth() == FTemplate->PaperWidthMM
        && FTemplate->RealPaperHeight() == FTemplate->PaperHeightMM
        && TBillTemplateDB::ReadPaperSide(ShownSide(FTemplate->RealPaperWidth()), shown[0])
        && TBillTemplateDB::ReadPaperSide(ShownSide(FTemplate->RealPaperHeight()), shown[1])
        && sides[0] == shown[0] && sides[1] == shown[1])
        return true;
    QString error;
    if (!TBillTemplateDB::StorePaperSize(*FTemplate, sides[0], sides[1], error)) {
        bdd::SaveFailed(error);
        return false;
    }
    return true;
}

// True means the dialog was accepted, which includes an OK that changed nothing. A null template
// gives false without opening a dialog.
bool TDlgBillPaperSize_NoJpg_UI::Show(QWidget* AOwner, TBillTemplate* ATemplate)
{
    if (!ATemplate)
        return false;
    TDlgBillPaperSize_NoJpg dlg(AOwner);
    dlg.Init(ATemplate);
    return dlg.exec() == QDialog::Accepted;
}

// ---------------------------------------------------------------- margins

TDlgBillMargins::TDlgBillMargins(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    resize(520, 380);
    Image1 = new QLabel(this);
    Image1->setGeometry(0, 0, 520, 260);
    Image1->setAlignment(Qt::AlignCenter);
    // Init scales the picture itself with its proportions kept; scaling by the label would stretch
    // it to fill 520 by 260.
    Image1->setScaledContents(false);
    // The empty entries set the negative values, zero and the positive values apart in the
    // drop-down. The boxes are editable, so values between these can be typed.
    const QStringList items {QString(), "-20", "-15", "-10", "-9", "-8", "-7", "-6", "-5", "-4", "-3", "-2",
        "-1", QString(), "0", QString(), "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "15", "20",
        QString()};
    cboTopMargin = new QComboBox(this);
    cboLeftMargin = new QComboBox(this);
    for (QComboBox* c : {cboTopMargin, cboLeftMargin}) {
        c->setEditable(true);
        c->addItems(items);
    }
    auto* lt = new QLabel(QStringLiteral("↑上边距："), this);
    auto* ll = new QLabel(QStringLiteral("←左边距："), this);
    lt->setGeometry(20, 275, 80, 24);
    cboTopMargin->setGeometry(100, 275, 90, 24);
    (new QLabel(QStringLiteral("毫米"), this))->setGeometry(195, 275, 40, 24);
    ll->setGeometry(260, 275, 80, 24);
    cboLeftMargin->setGeometry(340, 275, 90, 24);
    (new QLabel(QStringLiteral("毫米"), this))->setGeometry(435, 275, 40, 24);
}

QString TDlgBillMargins::MarginText(double AValue)
{
    // Rounding to five decimals first removes floating-point noise, so 2.9999999 becomes 3 and
    // shows as a whole number. The cast to an integer also drops the sign of a negative zero:
    // -0.000001 shows as "0", not "-0".
    const double r5 = std::round(AValue * 100000) / 100000;
    if (r5 == std::round(r5))
        return QString::number(qint64(std::round(r5)));
    // One decimal is enough if reading it back gives the same value. The tolerance lets
    // 0.30000000000000004 pass as "0.3", while 2.25 is off by 0.05 and goes on to two decimals.
    const QString one = QString::asprintf("%.1f", AValue);
    if (std::abs(one.toDouble() - AValue) < 1e-9)
        return one;
    return QString::asprintf("%.2f", AValue);
}

// Returns false for an unknown template, and the dialog must then not be run. The ID is kept
// instead of the pointer, and CheckAndSave looks the template up again.
bool TDlgBillMargins::Init(int ATemplateID)
{
    const TBillTemplate* t
        = BillTemplateList() ? BillTemplateList()->Find_ByTemplateID(ATemplateID) : nullptr;
    if (!t)
        return false;
    FTemplateID = ATemplateID;
    setWindowTitle(QStringLiteral("页面边距(整体偏移) - %1").arg(t->TemplateName));
    // The top margin is the vertical offset and the left margin the horizontal one.
    cboTopMargin->setEditText(MarginText(t->Offset_Ver));
    cboLeftMargin->setEditText(MarginText(t->Offset_Hor));
    const QString path = TCommonProcedure::MakeJpgFilePath(ATemplateID);
    QPixmap pic;
    // A missing picture and one that fails to load are treated alike: a framed note takes its
    // place and the margins can still be edited.
    if (QFile::exists(path) && pic.load(path)) {
        Image1->setPixmap(pic.scaled(Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    } else {
        Image1->setText(QStringLiteral("无背景底图"));
        Image1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    }
    return true;
}

bool TDlgBillMargins::CheckAndSave()
{
    // A template that is no longer in the list when OK is pressed ends the save here.
    TBillTemplate* t = BillTemplateList() ? BillTemplateList()->Find_ByTemplateID(FTemplateID) : nullptr;
    if (!t)
        return false;
    double top = 0, left = 0;
    // The top margin is checked against the paper's height and the left one against its width.
    // Both are read before the store, so a refused left margin leaves the top one unsaved too.
    if (!TBillTemplateDB::ReadOffset(cboTopMargin->currentText(), t->RealPaperHeight(), top)) {
        bdd::Refuse(cboTopMargin,
            TBillTemplateDB::OffsetMessage(true, cboTopMargin->currentText(), t->RealPaperHeight()));
        return false;
    }
    if (!TBillTemplateDB::ReadOffset(cboLeftMargin->currentText(), t->RealPaperWidth(), left)) {
        bdd::Refuse(cboLeftMargin,
            TBillTemplateDB::OffsetMessage(false, cboLeftMargin->currentText(), t->RealPaperWidth()));
        return false;
    }
    QString error;
    // The order is horizontal, then vertical, the reverse of the order in which the boxes were
    // read. Both are doubles, so the compiler would not notice a swap.
    if (!TBillTemplateDB::StoreOffset(*t, left, top, error)) {
        bdd::SaveFailed(error);
        return false;
    }
    return true;
}

bool TDlgBillMargins_UI::Show(QWidget* AOwner, int ATemplateID)
{
    TDlgBillMargins dlg(AOwner);
    if (!dlg.Init(ATemplateID))
        return false;
    return dlg.exec() == QDialog::Accepted;
}

// ---------------------------------------------------------------- new template

TDlgNewTemplate::TDlgNewTemplate(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    resize(360, 250);
    auto* paper = new QGroupBox(QStringLiteral("纸张大小"), this);
    paper->setGeometry(12, 10, 336, 100);
    auto* g1 = new QGridLayout(paper);
    // These sizes stand only until Init puts the proposed or copied ones in their place.
    EditPaperWidth = new QLineEdit(QStringLiteral("100"), paper);
    EditPaperHeight = new QLineEdit(QStringLiteral("100"), paper);
    g1->addWidget(new QLabel(QStringLiteral("宽度："), paper), 0, 0);
    g1->addWidget(EditPaperWidth, 0, 1);
    g1->addWidget(new QLabel(QStringLiteral("毫米"), paper), 0, 2);
    g1->addWidget(new QLabel(QStringLiteral("高度："), paper), 1, 0);
    g1->addWidget(EditPaperHeight, 1, 1);
    g1->addWidget(new QLabel(QStringLiteral("毫米"), paper), 1, 2);
    auto* name = new QGroupBox(QStringLiteral("模板名称"), this);
    name->setGeometry(12, 118, 336, 70);
    auto* g2 = new QGridLayout(name);
    EditTemplateName = new QLineEdit(name);
    TCustomEditHelper::SetMaxLength(*EditTemplateName, bdd::TemplateNameLength);
    g2->addWidget(new QLabel(QStringLiteral("模板名称："), name), 0, 0);
    g2->addWidget(EditTemplateName, 0, 1);
    setFocusProxy(EditTemplateName);
}

// Prepares the dialog for a new template of one bill, with name and paper size proposed by
// DefaultNewTemplate. Init_ForCopy calls it too and then replaces most of what it filled in. False
// means the bill is unknown.
bool TDlgNewTemplate::Init(int ABillID)
{
    const TBill* bill = BillNames() ? BillNames()->Find_ByBillID(ABillID) : nullptr;
    if (!bill)
        return false;
    FBillID = ABillID;
    setWindowTitle(QStringLiteral("新建自定义模板 - %1").arg(bill->BillName));
    const TNewBillTemplate v = TBillTemplateDB::DefaultNewTemplate(ABillID);
    EditTemplateName->setText(v.TemplateName);
    EditTemplateName->selectAll();
    EditPaperWidth->setText(QString::number(v.PaperWidthMM));
    EditPaperHeight->setText(QString::number(v.PaperHeightMM));
    // A new template is named first; its paper is mostly the proposed one.
    TKeyboardHelper::SetOpeningField(EditTemplateName);
    return true;
}

// Prepares a copy of a template. ABlocksConfig is handed on to the insert as the blocks of the
// copy, so the caller decides which state of the blocks is copied.
bool TDlgNewTemplate::Init_ForCopy(int ATemplateID, const QString& ABlocksConfig)
{
    const TBillTemplate* t
        = BillTemplateList() ? BillTemplateList()->Find_ByTemplateID(ATemplateID) : nullptr;
    // Init has to run before the lines below: it sets the bill and fills the same title, name and
    // paper boxes, and would overwrite the copy's values if it came later.
    if (!t || !Init(t->BillID))
        return false;
    FCopyOfTemplateID = ATemplateID;
    FBlocksConfig = ABlocksConfig;
    setWindowTitle(QStringLiteral("另存为 - %1").arg(t->TemplateName));
    // The suffix adds 5 characters, so a name of 48 would reach 53 and is cut back to 50, losing
    // the end of the suffix rather than of the name.
    EditTemplateName->setText(QStringLiteral("%1 - 副本").arg(t->TemplateName).left(bdd::TemplateNameLength));
    EditTemplateName->selectAll();
    // The copy starts from the source's real size, corrections included, and this becomes the
    // paper size of the new template.
    EditPaperWidth->setText(QString::number(t->RealPaperWidth()));
    EditPaperHeight->setText(QString::number(t->RealPaperHeight()));
    return true;
}

// Serves new templates and copies alike: the source ID and the blocks keep their initial values
// unless Init_ForCopy has set them. The dialog stays open with its input when the check or the
// insert fails.
bool TDlgNewTemplate::CheckAndSave()
{
    TNewBillTemplate v;
    v.TemplateName = EditTemplateName->text().trimmed();
    v.CopyOfTemplateID = FCopyOfTemplateID;
    v.BlocksConfig = FBlocksConfig;
    v.BillID = FBillID;
    // Text that is not a number reads as 0, which the check refuses.
    TBillTemplateDB::ReadPaperSide(EditPaperWidth->text(), v.PaperWidthMM);
    TBillTemplateDB::ReadPaperSide(EditPaperHeight->text(), v.PaperHeightMM);
    const TNewTemplateCheck check = TBillTemplateDB::CheckNewTemplate(v);
    if (check != TNewTemplateCheck::Ok) {
        // A result other than an empty name or a bad width leads to the height box, so a further
        // kind of check result needs its own case here.
        QLineEdit* edit = check == TNewTemplateCheck::EmptyName ? EditTemplateName
            : check == TNewTemplateCheck::BadWidth              ? EditPaperWidth
                                                                : EditPaperHeight;
        edit->setFocus();
        Ui().MessageBox(TBillTemplateDB::CheckMessage(check), QString(), MsgFlags::IconStop);
        return false;
    }
    QString error;
    QString warning;
    // A positive ID means the template was inserted. A warning can come along with it; it is
    // shown, but the dialog still closes as accepted.
    FResultNewTemplateID = TBillTemplateDB::InsertUserTemplate(v, &error, &warning);
    if (FResultNewTemplateID <= 0) {
        // What was typed stays, for another try.
        bdd::SaveFailed(error);
        return false;
    }
    if (!warning.isEmpty())
        Ui().MessageBox(warning, QString(), MsgFlags::IconWarning);
    return true;
}

// Returns the new template's ID, or 0 when the bill is unknown or the dialog is cancelled, so
// callers must test for 0 before using it.
int TDlgNewTemplate_UI::Show(QWidget* AOwner, int ABillID)
{
    TDlgNewTemplate dlg(AOwner);
    if (!dlg.Init(ABillID))
        return 0;
    if (dlg.exec() != QDialog::Accepted)
        return 0;
    return dlg.ResultNewTemplateID();
}

// Like Show, with 0 also standing for a source template that was not found.
int TDlgNewTemplate_UI::Show_ForCopy(QWidget* AOwner, int ATemplateID, const QString& ABlocksConfig)
{
    TDlgNewTemplate dlg(AOwner);
    if (!dlg.Init_ForCopy(ATemplateID, ABlocksConfig))
        return 0;
    if (dlg.exec() != QDialog::Accepted)
        return 0;
    return dlg.ResultNewTemplateID();
}

// ---------------------------------------------------------------- field picker

namespace billdesigndialogs_detail {
// Holds a plain pointer to the row's TFace_Field, which FFaces owns.
constexpr int FaceRole = Qt::UserRole + 1;
// The tick state of a field row: 1 unticked, 2 ticked. Headings and blank rows have no value here
// and read as 0.
constexpr int PictureRole = Qt::UserRole + 2;
} // namespace billdesigndialogs_detail

TDlgSelectBlocks::TDlgSelectBlocks(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    setWindowTitle(QStringLiteral("添加字段"));
    resize(460, 560);
    btnOK->setText(QStringLiteral("确定"));
    btnCancel->setText(QStringLiteral("取消"));
    PageControl1 = new QTabWidget(this);
    PageControl1->setGeometry(8, 8, 444, 500);
}

TDlgSelectBlocks::~TDlgSelectBlocks() = default;

// Makes the tree of one tab. It has no parent at first; addTab in Init gives it to the tab widget,
// which then owns it. Groups cannot be folded, so they stay open after Init expands them.
QTreeWidget* TDlgSelectBlocks::NewTree()
{
    auto* tree = new QTreeWidget;
    tree->setHeaderHidden(true);
    tree->setRootIsDecorated(false);
    tree->setItemsExpandable(false);
    tree->setFont(QFont(QStringLiteral("宋体"), 10));
    // A click anywhere on a row toggles it. Toggle sets the check mark from the stored state, so a
    // click on the mark itself, which Qt has already flipped, ends with the same result instead of
    // being flipped twice.
    connect(tree, &QTreeWidget::itemClicked, this, [](QTreeWidgetItem* AItem, int) { Toggle(AItem); });
    tvList.push_back(tree);
    return tree;
}

int TDlgSelectBlocks::PictureOf(QTreeWidgetItem* ANode)
{
    return ANode ? ANode->data(0, bdd::PictureRole).toInt() : 0;
}

// Swaps 1 and 2 and sets the check mark to match. Rows with any other value, such as headings and
// blank rows, are left alone. CheckAndSave reads the stored number, not the check mark, so the two
// must change together.
void TDlgSelectBlocks::Toggle(QTreeWidgetItem* ANode)
{
    const int p = PictureOf(ANode);
    if (p != 1 && p != 2)
        return;
    ANode->setData(0, bdd::PictureRole, p == 1 ? 2 : 1);
    ANode->setCheckState(0, p == 1 ? Qt::Checked : Qt::Unchecked);
}

// Builds a row's text from the field's name, a line of dashes and its present value, as a preview
// of what the block would show.
QString TDlgSelectBlocks::NodeText(TBillField* AField, bool AIsPart, TDateTimePart APart)
{
    QString name = AField->FieldName;
    if (AIsPart)
        name += TDateTimePartProcedure::GetChsSuffix_Sys(APart);
    name += QLatin1Char(' ');
    // Pads to 25 characters so the values line up: a name of 4 characters and its space take 5,
    // and 20 dashes follow. A longer name gets just the space.
    while (name.size() < 25)
        name += QLatin1Char('-');
    QString value;
    if (AField->FieldType == ftBillBoolean)
        value = QStringLiteral(" √");
    else if (AIsPart)
        value = TDateTimePartProcedure::GetDateTimePartString(APart, AField->AsDateTime());
    else
        value = AField->AsString();
    // Line breaks become spaces to keep the row on one line. The pair is replaced first; otherwise
    // a carriage return would be left behind in the text.
    value.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (value.isEmpty())
        value = QStringLiteral("[空]");
    return name + QLatin1Char(' ') + value;
}

// Sorts the fields into tabs, headings and rows by GroupName, which is a sheet name, optionally
// followed by two backslashes and a part. Neighbours are compared, so fields of one sheet must
// follow each other; a sheet that comes back later gets a second tab.
void TDlgSelectBlocks::Init(TBillPanel* APanel)
{
    FBillPanel = APanel;
    const TBillFieldList& fields = APanel->Sheet().Fields;
    QString lastSheet;
    QString lastGroup;
    bool firstSheet = true;
    QTreeWidget* tree = nullptr;
    QTreeWidgetItem* group = nullptr;
    auto isNum = [](const QString& S) {
        if (S.isEmpty())
            return false;
        for (QChar c : S)
            if (!c.isDigit())
                return false;
        return true;
    };
    for (int i = 0; i < fields.Count(); ++i) {
        TBillField* f = fields[i];
        if (f->IsCustomField())
            continue;
        // The literal is two backslash characters, hence the skip of 2. Without them the whole
        // name is the sheet and the part is empty.
        const int cut = f->GroupName.indexOf(QStringLiteral("\\\\"));
        const QString sheetName = cut < 0 ? f->GroupName : f->GroupName.left(cut);
        const QString part = cut < 0 ? QString() : f->GroupName.mid(cut + 2);
        // The flag is needed for a first field with an empty sheet name: it would equal the
        // initial lastSheet, and no tree would be made for it.
        if (firstSheet || sheetName != lastSheet) {
            tree = NewTree();
            PageControl1->addTab(tree, sheetName);
            if (firstSheet)
                PageControl1->widget(0)->setObjectName(QStringLiteral("TabSheet0"));
            // A part made of digits is no heading text, so the first heading of a tab then takes
            // the sheet's name, as it does for an empty part.
            group = new QTreeWidgetItem(tree, {isNum(part) || part.isEmpty() ? sheetName : part});
            firstSheet = false;
        } else if (f->GroupName != lastGroup && !lastGroup.isEmpty()) {
            // A blank row closes the previous group. With parts 1, 2 and Goods in one sheet, 2
            // adds a blank row and goes on under the same heading, while Goods adds a blank row
            // and starts a heading of its own.
            new QTreeWidgetItem(group, {QString()});
            if (!isNum(part))
                group = new QTreeWidgetItem(tree, {part});
        }
        lastSheet = sheetName;
        lastGroup = f->GroupName;
        auto addNode = [&](bool AIsPart, TDateTimePart APart) {
            auto* node = new QTreeWidgetItem(group, {NodeText(f, AIsPart, APart)});
            node->setData(0, bdd::PictureRole, 1);
            node->setCheckState(0, Qt::Unchecked);
            auto face = std::make_unique<TFace_Field>();
            face->FField = f;
            face->IsDateTimePart = AIsPart;
            face->FDateTimePart = APart;
            face->Node = node;
            // The row keeps a plain pointer, which stays valid after the move below because moving
            // a unique_ptr does not move the object. The face points back to its row, and
            // CheckAndSave goes that way.
            node->setData(0, bdd::FaceRole, QVariant::fromValue<void*>(face.get()));
            FFaces.push_back(std::move(face));
        };
        if (f->FieldType == ftBillDateTime) {
            // A date-time field gets eight rows: the whole value first, then seven parts of it, so
            // each can become a block of its own.
            for (TDateTimePart p : {dtDateTime, dtDate, dtTime, dtYear, dtMonth, dtDay, dtHour, dtMinute})
                addNode(p != dtDateTime, p);
        } else {
            addNode(false, dtDateTime);
        }
    }
    for (QTreeWidget* t : tvList) {
        // Three blank rows end each tree. They carry no tick state, so clicking them does nothing.
        for (int k = 0; k < 3; ++k)
            new QTreeWidgetItem(t, {QString()});
        t->expandAll();
        if (t->topLevelItemCount() > 0) {
            t->setCurrentItem(t->topLevelItem(0));
            t->scrollToItem(t->topLevelItem(0));
        }
    }
}

// Adds a block for each ticked row, in the order of the fields and not of the clicks. With nothing
// ticked it still returns true and the dialog closes.
bool TDlgSelectBlocks::CheckAndSave()
{
    TBillSheet& sheet = FBillPanel->Sheet();
    for (const auto& face : FFaces) {
        if (PictureOf(face->Node) != 2)
            continue;
        // Decided by the field's type, so the row of the whole value also takes this way, with
        // dtDateTime as its part.
        if (face->FField->FieldType == ftBillDateTime)
            sheet.AddBlock_ByFieldName_WithDateTimePart(face->FField->FieldName, face->FDateTimePart);
        else
            sheet.AddBlock_ByFieldName(face->FField->FieldName);
    }
    // Run once after all blocks are in, since a block added later could overlap an earlier one.
    sheet.CheckIsOverlaped();
    sheet.CheckIsOutOfBoundary();
    FBillPanel->update();
    return true;
}

bool TDlgSelectBlocks_UI::Show(TBillPanel* APanel)
{
    if (!APanel)
        return false;
    TDlgSelectBlocks dlg(APanel->window());
    dlg.Init(APanel);
    return dlg.exec() == QDialog::Accepted;
}

// ---------------------------------------------------------------- batch font

TDlgChangeBlocksFont::TDlgChangeBlocksFont(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    setWindowTitle(QStringLiteral("修改字体"));
    resize(420, 230);
    auto* box = new QGroupBox(QStringLiteral("把本模板的所有字体修改成："), this);
    box->setGeometry(12, 10, 396, 160);
    cboFontName = new QComboBox(box);
    // Editable: a stored name such as "宋体" shows even where no such font is installed.
    cboFontName->setEditable(true);
    cboFontName->addItems(QFontDatabase::families());
    cboFontName->setGeometry(12, 28, 180, 26);
    cboFontSize = new QComboBox(box);
    cboFontSize->setEditable(true);
    for (int s : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        cboFontSize->addItem(QString::number(s));
    cboFontSize->setGeometry(200, 28, 60, 26);
    btnFontBold = new QToolButton(box);
    btnFontBold->setText(QStringLiteral("B"));
    btnFontBold->setCheckable(true);
    btnFontBold->setGeometry(270, 28, 26, 26);
    btnFontItalic = new QToolButton(box);
    btnFontItalic->setText(QStringLiteral("I"));
    btnFontItalic->setCheckable(true);
    btnFontItalic->setGeometry(300, 28, 26, 26);
    (new QLabel(QStringLiteral("示例："), box))->setGeometry(12, 70, 50, 24);
    lblExample = new QLabel(QStringLiteral("岚杉软件  321000  √"), box);
    lblExample->setGeometry(62, 64, 320, 80);

    QString saved;
    TBillControlsProcedure::AccessIni_BatchFont(rwRead, saved);
    const QFont f = FontOfText(saved);
    // The example label carries the working font: Restyle rebuilds it from the controls, and
    // FontText takes size and styles from it when the font is stored.
    lblExample->setFont(f);
    // While this flag is set Restyle returns at once, so the example keeps the font as read
    // instead of one built from half-filled controls.
    FFilling = true;
    cboFontName->setCurrentText(f.family());
    cboFontSize->setCurrentText(QString::number(f.pointSize()));
    btnFontBold->setChecked(f.bold());
    btnFontItalic->setChecked(f.italic());
    FFilling = false;
    connect(cboFontName, &QComboBox::currentTextChanged, this, [this]() { Restyle(); });
    connect(cboFontSize, &QComboBox::currentTextChanged, this, [this]() { Restyle(); });
    connect(btnFontBold, &QToolButton::toggled, this, [this]() { Restyle(); });
    connect(btnFontItalic, &QToolButton::toggled, this, [this]() { Restyle(); });

    btnSetDefaultFont = new QPushButton(QStringLiteral("设置为默认字体"), pnlOKCancel);
    btnSetDefaultFont->setObjectName(QStringLiteral("btnSetDefaultFont"));
    btnSetDefaultFont->move(12, 10);
    btnSetDefaultFont->resize(btnSetDefaultFont->sizeHint().width(), 28);
    // Stores the default font, a setting apart from the batch font that OK remembers, and leaves
    // the dialog open. The name is checked first, as for OK.
    connect(btnSetDefaultFont, &QPushButton::clicked, this, [this] {
        if (!CheckFontName())
            return;
        QString text = FontText();
        QString notSaved;
        if (!TBillControlsProcedure::AccessIni_DefaultFont(rwWrite, text, &notSaved)) {
            Ui().MessageBoxFor(this, notSaved, QString(), MsgFlags::IconStop);
            return;
        }
        Ui().ShowHintOver(btnSetDefaultFont, QStringLiteral("已设置为默认字体"), 1, 1500);
    });
}

TDlgChangeBlocksFont::~TDlgChangeBlocksFont() = default;

// Reads a stored font in either form, family, size and then styles. "宋体,12,3" has a number third
// and gives 12 points, bold and italic; a third part that is not a number goes to TFontHelper.
// Text without a size or a family gives 宋体 at 14 points.
QFont TDlgChangeBlocksFont::FontOfText(const QString& AText)
{
    QFont f(QStringLiteral("宋体"), 14);
    const QStringList parts = AText.split(QLatin1Char(','));
    if (parts.size() < 2 || parts[0].trimmed().isEmpty())
        return f;
    // Earlier versions wrote the styles as a number (bold 1, italic 2).
    bool number = false;
    // A missing third part reads as an empty string, which leaves the style at 0, so "宋体,12" gives
    // a plain font.
    const int style = parts.value(2).trimmed().toInt(&number);
    if (parts.size() >= 3 && !number) {
        TFontHelper::FromText(f, AText);
        return f;
    }
    f.setFamily(parts[0].trimmed());
    // At least 1, because Qt does not accept a point size of zero or less; a size that is not a
    // number reads as 0 and ends up here too.
    f.setPointSize(std::max(1, parts[1].trimmed().toInt()));
    f.setBold(style & 1);
    f.setItalic(style & 2);
    return f;
}

QString TDlgChangeBlocksFont::FontText() const
{
    QFont f = lblExample->font();
    f.setFamily(FontName());
    return TFontHelper::ToText(f);
}

void TDlgChangeBlocksFont::Restyle()
{
    if (FFilling)
        return;
    QFont f(FontName());
    // While a size is being typed or the box is empty, FontSize gives 0; the example then uses
    // Qt's default size instead of an invalid one.
    if (FontSize() > 0)
        f.setPointSize(FontSize());
    f.setBold(btnFontBold->isChecked());
    f.setItalic(btnFontItalic->isChecked());
    lblExample->setFont(f);
}

QString TDlgChangeBlocksFont::FontName() const
{
    return cboFontName->currentText().trimmed();
}

// Returns 0 for text that is no whole number from 1 up. The error text is dropped because Restyle
// calls this at each change of the box, where a message would interrupt the typing.
int TDlgChangeBlocksFont::FontSize() const
{
    int v = 0;
    QString error;
    return TTypedNumber::ReadInteger(
               cboFontSize->currentText(), QString(), 1, std::numeric_limits<int>::max(), v, error)
        ? v
        : 0;
}

bool TDlgChangeBlocksFont::CheckFontName()
{
    // Digits alone are a stray key or a scan, no font: every block would
    // print in a fallback. The same holds for a name the options file held
    // from an earlier version.
    const QString name = FontName();
    if (IsKnownFontName(name))
        return true;
    Ui().MessageBoxFor(this, QStringLiteral("没有名为“%1”的字体，请从列表中选择字体。").arg(name),
        QStringLiteral("修改字体"), MsgFlags::IconStop);
    cboFontName->setFocus();
    cboFontName->lineEdit()->selectAll();
    return false;
}

bool TDlgChangeBlocksFont::CheckAndSave()
{
    if (!CheckFontName())
        return false;
    // A size typed with letters changed every font but its size, without a word.
    int size = 0;
    // The number read here serves just as a check; Show reads the size again through FontSize once
    // the dialog is accepted.
    if (!TTypedEdit::ReadInteger(
            cboFontSize, QStringLiteral("字号"), 1, std::numeric_limits<int>::max(), size))
        return false;
    // Remembered only once taken: a cancelled dialog leaves the last font applied.
    QString text = FontText();
    TBillControlsProcedure::AccessIni_BatchFont(rwWrite, text);
    return true;
}

// The box is editable, so a size missing from its list, such as 13, is shown as well. A changed
// text also restyles the example through the box's signal.
void TDlgChangeBlocksFont::SetFontSize(int V)
{
    cboFontSize->setCurrentText(QString::number(V));
}

// Bold counts 1 and italic 2, so both together give 3. These are the same bits that FontOfText
// reads from a stored number.
int TDlgChangeBlocksFont::FontStyle() const
{
    return (btnFontBold->isChecked() ? 1 : 0) | (btnFontItalic->isChecked() ? 2 : 0);
}

// Changes no block itself: the caller gets family, style bits and size and applies them. The three
// arguments are left untouched when the dialog is cancelled.
bool TDlgChangeBlocksFont_UI::Show(QWidget* AOwner, QString& AFontName, int& AFontStyles, int& AFontSize)
{
    TDlgChangeBlocksFont dlg(AOwner);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    AFontName = dlg.FontName();
    AFontStyles = dlg.FontStyle();
    AFontSize = dlg.FontSize();
    return true;
}

// ---------------------------------------------------------------- favourites

TDlgDeleteBillTemplates::TDlgDeleteBillTemplates(QWidget* AOwner)
    : QDialog(AOwner)
{
    setWindowTitle(QStringLiteral("删除模板"));
    resize(460, 420);
    auto* layout = new QVBoxLayout(this);
    lvMain = new QTreeWidget(this);
    lvMain->setRootIsDecorated(false);
    lvMain->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvMain->setHeaderLabels(
        {QStringLiteral("模板名称"), QStringLiteral("打印次数"), QStringLiteral("发布时间")});
    lvMain->setColumnWidth(0, 250);
    lvMain->setColumnWidth(1, 60);
    lvMain->setColumnWidth(2, 80);
    layout->addWidget(lvMain);
    auto* bar = new QHBoxLayout;
    btnDeleteSelected = new QPushButton(QStringLiteral("删除选中的模板"), this);
    btnDeleteAll = new QPushButton(QStringLiteral("删除全部模板"), this);
    btnDeleteOwn = new QPushButton(QStringLiteral("删除自定义模板"), this);
    btnDeleteOwn->setObjectName(QStringLiteral("btnDeleteOwn"));
    btnClose = new QPushButton(QStringLiteral("关闭返回"), this);
    bar->addWidget(btnDeleteSelected);
    bar->addWidget(btnDeleteAll);
    bar->addWidget(btnDeleteOwn);
    bar->addStretch();
    bar->addWidget(btnClose);
    layout->addLayout(bar);
    connect(btnDeleteSelected, &QPushButton::clicked, this, [this]() { DeleteSelected(); });
    connect(btnDeleteAll, &QPushButton::clicked, this, [this]() { DeleteAll(); });
    connect(btnDeleteOwn, &QPushButton::clicked, this, [this]() { DeleteOwnTemplate(); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    // Loaded and sorted before Init runs, because Fill puts a separator wherever the company
    // changes from one row to the next, so the templates of one company must stand together.
    if (BillTemplateList()) {
        BillTemplateList()->LoadFromDB_All();
        BillTemplateList()->Sort_ByCompanyID();
    }
}

QString TDlgDeleteBillTemplates::PublishedText(TDateTime ADate, TDateTime ANow)
{
    // Whole days are compared, not hours: with a date of 44999.9 and a present of 45000.1 the
    // difference is 1 and the text is yesterday's, though less than five hours lie between.
    const int days = int(std::floor(ANow)) - int(std::floor(ADate));
    if (days == 0)
        return QStringLiteral("今天");
    if (days == 1)
        return QStringLiteral("昨天");
    if (days == 2)
        return QStringLiteral("前天");
    // A date of 2000 or earlier, such as an unset 0, shows as this fixed day. A date in the future
    // gives a negative difference and is written out in full.
    const TDateTime y2000 = dtv::EncodeDate(2000, 1, 1);
    if (ADate > y2000)
        return dtv::FormatDateTime(QStringLiteral("yyyy-mm-dd"), ADate);
    return QStringLiteral("2000-01-01");
}

// The bill found here is what the delete buttons later change and save, so the dialog must not be
// run after false. It is not owned.
bool TDlgDeleteBillTemplates::Init(int ABillID, int ACurrentTemplateID)
{
    FBill = BillNames() ? BillNames()->Find_ByBillID(ABillID) : nullptr;
    if (!FBill)
        return false;
    FBillID = ABillID;
    Fill(ACurrentTemplateID);
    return true;
}

// One function object shared by all these dialogs. It is returned by reference so that it can be
// set from outside; as long as it is empty, Fill and RebuildBestTemplateIDs leave the cloud
// templates out.
TDlgDeleteBillTemplates::TCloudTemplates& TDlgDeleteBillTemplates::CloudTemplates()
{
    static TCloudTemplates f;
    return f;
}

void TDlgDeleteBillTemplates::Fill(int ACurrentTemplateID)
{
    lvMain->clear();
    // Commas around both the list and the ID make the search match whole IDs: in ",12,112," the ID
    // 12 is found through ",12,", while 2 is not.
    const QString best = QLatin1Char(',') + FBill->BestTemplateIDs + QLatin1Char(',');
    const auto isBest = [&best](int AID) { return best.contains(QStringLiteral(",%1,").arg(AID)); };
    QTreeWidgetItem* current = nullptr;
    const TDateTime now = dtv::Now();
    const auto addRow = [this, &current, ACurrentTemplateID](
                            int AID, const QString& AName, int ACount, const QString& APublished) {
        auto* row = new QTreeWidgetItem(lvMain);
        row->setText(0, AName);
        row->setText(1, ACount > 0 ? QString::number(ACount) : QString());
        row->setTextAlignment(1, Qt::AlignCenter);
        row->setText(2, APublished);
        // The ID ties the row to its template. Separator rows have none and read as 0, by which
        // the other methods tell them apart.
        row->setData(0, Qt::UserRole, AID);
        if (AID == ACurrentTemplateID)
            current = row;
    };
    // Kind 1002: the cloud templates first, then one separator.
    if (FBillID == 1002 && CloudTemplates()) {
        bool any = false;
        const TDateTime y2000 = dtv::EncodeDate(2000, 1, 1);
        for (const TFavouriteCloudTemplate& t : CloudTemplates()()) {
            if (!isBest(t.TemplateID))
                continue;
            // An older date shows nothing on a cloud row.
            const QString published
                = t.PublishedDateTime > y2000 ? PublishedText(t.PublishedDateTime, now) : QString();
            addRow(t.TemplateID, t.TemplateName, t.TotalPrintedCount, published);
            any = true;
        }
        if (any)
            new QTreeWidgetItem(lvMain); // separator row
    }
    if (BillTemplateList()) {
        bool first = true;
        int lastCompany = 0;
        for (TBillTemplate* t : BillTemplateList()->PickTemplateListOfBill(FBillID)) {
            if (!isBest(t->TemplateID))
                continue;
            // No separator stands before the first row, where lastCompany does not hold a company
            // yet.
            if (!first && t->CompanyID != lastCompany)
                new QTreeWidgetItem(lvMain); // separator row
            addRow(t->TemplateID, FBillID == 1002 ? t->FullTemplateName() : t->TemplateName,
                t->TotalPrintedCount, PublishedText(t->PublishedDateTime, now));
            first = false;
            lastCompany = t->CompanyID;
        }
    }
    // Without a row for the current template the first row is selected; an empty list has none,
    // hence the test.
    QTreeWidgetItem* select = current ? current : lvMain->topLevelItem(0);
    if (select) {
        lvMain->setCurrentItem(select);
        lvMain->scrollToItem(select);
    }
}

// Writes the bill's favourites anew from the rows still in the list, so a row must be deleted
// before the call. The order comes from the cloud list and then the template list, not from the
// rows, and an ID that has no row drops out.
void TDlgDeleteBillTemplates::RebuildBestTemplateIDs()
{
    QList<int> kept;
    for (int i = 0; i < lvMain->topLevelItemCount(); ++i)
        if (const int id = lvMain->topLevelItem(i)->data(0, Qt::UserRole).toInt(); id > 0)
            kept << id;
    QStringList ids;
    if (FBillID == 1002 && CloudTemplates())
        for (const TFavouriteCloudTemplate& t : CloudTemplates()())
            if (kept.contains(t.TemplateID))
                ids << QString::number(t.TemplateID);
    if (BillTemplateList())
        for (int i = 0; i < BillTemplateList()->Count(); ++i)
            if (kept.contains(BillTemplateList()->Items(i)->TemplateID))
                ids << QString::number(BillTemplateList()->Items(i)->TemplateID);
    FBill->BestTemplateIDs = ids.join(QLatin1Char(','));
    FBill->SaveToIni();
}

void TDlgDeleteBillTemplates::DeleteSelected()
{
    if (lvMain->topLevelItemCount() == 0) {
        Ui().MessageBox(QStringLiteral("一条记录也没有！"), QString(), MsgFlags::IconStop);
        return;
    }
    QTreeWidgetItem* row = lvMain->currentItem();
    // A separator row can be the current one, so having a row is not enough: its ID must be
    // positive.
    if (!row || row->data(0, Qt::UserRole).toInt() <= 0) {
        Ui().MessageBox(QStringLiteral("请先选中一条记录！"), QString(), MsgFlags::IconWarning);
        return;
    }
    const int id = row->data(0, Qt::UserRole).toInt();
    QString text
        = QStringLiteral("要把模板“%1”从常用模板列表中移除吗？\n\n只是不在列表中显示，模板本身不会删除，"
                         "以后可以在“更多模板”中重新添加。")
              .arg(row->text(0));
    if (TBillTemplateDB::IsUserTemplateID(id))
        text += QStringLiteral("\n\n这是自己新建的模板，要彻底删除它，请用“删除自定义模板”。");
    // The default is No, and any answer but Yes leaves the list as it is.
    if (Ui().MessageBox(text, QStringLiteral("移出常用模板"),
            MsgFlags::IconQuestion | MsgFlags::YesNo | MsgFlags::DefaultNo)
        != MsgFlags::ResultYes)
        return;
    // Deleting the item also takes it out of the tree, so the rebuild below no longer finds its
    // ID.
    delete row;
    RebuildBestTemplateIDs();
}

void TDlgDeleteBillTemplates::DeleteAll()
{
    if (lvMain->topLevelItemCount() == 0) {
        Ui().MessageBox(QStringLiteral("一条记录也没有！"), QString(), MsgFlags::IconStop);
        return;
    }
    if (Ui().MessageBox(QStringLiteral("要清空常用模板列表吗？\n\n只是不在列表中显示，模板本身不会删除，"
                                       "以后可以在“更多模板”中重新添加。"),
            QStringLiteral("移出常用模板"), MsgFlags::IconQuestion | MsgFlags::YesNo | MsgFlags::DefaultNo)
        != MsgFlags::ResultYes)
        return;
    lvMain->clear();
    // With no rows left there is nothing to gather, so the stored list is emptied directly instead
    // of being rebuilt.
    FBill->BestTemplateIDs.clear();
    FBill->SaveToIni();
}

// Unlike DeleteSelected, which just takes a template off the list, this goes on to delete the
// template itself.
void TDlgDeleteBillTemplates::DeleteOwnTemplate()
{
    QTreeWidgetItem* row = lvMain->currentItem();
    const int id = row ? row->data(0, Qt::UserRole).toInt() : 0;
    if (id <= 0) {
        Ui().MessageBox(QStringLiteral("请先选中一条记录！"), QString(), MsgFlags::IconWarning);
        return;
    }
    // The name is passed along for the question to the user. If this returns false, the row and
    // the stored favourites stay as they were.
    if (!TDlgSelectBillTemplate::AskAndDeleteOwnTemplate(id, row->text(0)))
        return;
    delete row;
    RebuildBestTemplateIDs();
}

bool TDlgDeleteBillTemplates_UI::Show_ByBillID(int ABillID, int ACurrentTemplateID)
{
    TDlgDeleteBillTemplates dlg;
    if (!dlg.Init(ABillID, ACurrentTemplateID))
        return false;
    return dlg.exec() == QDialog::Accepted;
}

// Opens the list for bill kind 1002, the kind whose rows include cloud templates and full template
// names. The widget passed in is not used, so the dialog has no parent.
bool TDlgDeleteBillTemplates_UI::ShowForEwb(QWidget*, int ACurrentTemplateID)
{
    return Show_ByBillID(1002, ACurrentTemplateID);
}
