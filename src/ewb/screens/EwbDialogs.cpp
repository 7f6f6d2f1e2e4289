/*
 * Holds the dialogs around printing electronic waybills: choosing printer, offsets and number of
 * labels, showing the numbers after a print, correcting a refused sender address and displaying
 * the content of a waybill. Each is run by a static Show function that builds the dialog on the
 * stack, fills it through its Init method, executes it and copies the user's choice into the
 * reference parameters. In the printer dialog the template ID is the key to everything remembered:
 * printer, offsets, logo setting and the support for child labels. Init_ForManual must therefore
 * set it before anything else, and CheckAndSave stores the choices under it.
 */
#include "ewb/screens/EwbDialogs.h"

#include "app/Options.h"
#include "app/Procedure.h"
#include "app/Software.h"
#include "bill/model/BillNames.h"
#include "bill/model/BillTemplate.h"
#include "bill/screens/DlgSelectSlipPrinter.h"
#include "ewb/model/CainiaoTemplates.h"
#include "ewb/model/EwbPrintRoad.h"
#include "ui/LayoutUtils.h"
#include "utils/system/UiServices.h"
#include "utils/text/AtomicFile.h"
#include "utils/text/DateTimeValue.h"
#include "utils/text/StringList.h"
#include "utils/text/TypedNumber.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/FormHelper.h"
#include "utils/widgets/KeyboardHelper.h"
#include "utils/widgets/PrinterPropertyDialog.h"
#include "utils/widgets/xPrinter.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryFile>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QVBoxLayout>

namespace ewbdialogs {

// A client area above the OK/Cancel bar, laid out top to bottom.
QVBoxLayout* ClientLayout(QWidget* ADialog, int AWidth, int AHeight)
{
    // AHeight is the height of the content alone; 48 more are added for the bar. For 480 x 420 the
    // dialog becomes 480 x 468 and the client fills the upper 420.
    ADialog->resize(AWidth, AHeight + 48);
    auto* client = new QWidget(ADialog);
    // FitHeight finds the client by this object name, so the two must be changed together.
    client->setObjectName(QStringLiteral("layoutClient"));
    client->setGeometry(0, 0, AWidth, AHeight);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(16, 12, 16, 8);
    return layout;
}

// An offset edit's millimetres as the save reads them; 0 while the text
// does not read (the save names it).
double OffsetValue(const QLineEdit* AEdit)
{
    double v = 0;
    QString error;
    return TTypedNumber::ReadDecimal(AEdit->text(), QString(), v, error) ? v : 0;
}

} // namespace ewbdialogs

namespace ewd = ewbdialogs;

// ---------------------------------------------------------------- printer

TDlgSelectEwbPrinter::TDlgSelectEwbPrinter(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    // Builds all groups, including the copies and logo groups, which stay hidden until
    // Init_ForManual shows them. The values set here are the defaults for a template without
    // stored settings.
    setObjectName(QStringLiteral("DlgSelectEwbPrinter"));
    setWindowTitle(QStringLiteral("打印电子面单"));
    QVBoxLayout* layout = ewd::ClientLayout(this, 480, 420);

    auto* grpPrinter = new QGroupBox(QStringLiteral("打印机"));
    auto* p = new QGridLayout(grpPrinter);
    p->addWidget(new QLabel(QStringLiteral("打印机名称：")), 0, 0);
    cboPrinter = new QComboBox;
    cboPrinter->setObjectName(QStringLiteral("cboPrinter"));
    p->addWidget(cboPrinter, 0, 1);
    btnProperty = new QPushButton(QStringLiteral("属性(&P)..."));
    btnProperty->setObjectName(QStringLiteral("btnProperty"));
    p->addWidget(btnProperty, 0, 2);
    p->setColumnStretch(1, 1);
    layout->addWidget(grpPrinter);
    connect(btnProperty, &QPushButton::clicked, this,
        [this] { TPrinterPropertyDialogMan::ShowFor(cboPrinter->currentText(), this); });

    grpOffset = new QGroupBox(QStringLiteral("文字偏移"));
    grpOffset->setObjectName(QStringLiteral("grpOffset"));
    auto* o = new QGridLayout(grpOffset);
    o->addWidget(new QLabel(QStringLiteral("左右偏移：")), 0, 0);
    EditHorOffset = new QLineEdit(QStringLiteral("0"));
    EditHorOffset->setObjectName(QStringLiteral("EditHorOffset"));
    o->addWidget(EditHorOffset, 0, 1);
    o->addWidget(new QLabel(QStringLiteral("上下偏移：")), 1, 0);
    EditVerOffset = new QLineEdit(QStringLiteral("0"));
    EditVerOffset->setObjectName(QStringLiteral("EditVerOffset"));
    o->addWidget(EditVerOffset, 1, 1);
    pnlAdjustOffset = new QFrame;
    pnlAdjustOffset->setObjectName(QStringLiteral("pnlAdjustOffset"));
    pnlAdjustOffset->setMinimumSize(170, 110);
    auto* pad = new QVBoxLayout(pnlAdjustOffset);
    pad->setContentsMargins(0, 0, 0, 0);
    frmOffset = new TFrameAdjustTextOffset(pnlAdjustOffset);
    // The frame gets both edits, and the edits report typing back to it through the connections
    // below, so the numbers and the picture describe the same offset.
    frmOffset->EditHorOffset = EditHorOffset;
    frmOffset->EditVerOffset = EditVerOffset;
    pad->addWidget(frmOffset);
    o->addWidget(pnlAdjustOffset, 0, 2, 3, 1);
    o->setRowStretch(2, 1);
    layout->addWidget(grpOffset);
    // textEdited is emitted for typing only, not for setText. Text set by code therefore does not
    // come back through here, which is why Init_ForManual sets the frame's offsets itself. While
    // the text is no number, such as a lone minus sign, the frame goes to 0.
    connect(EditHorOffset, &QLineEdit::textEdited, this,
        [this] { frmOffset->SetHorOffset(ewd::OffsetValue(EditHorOffset)); });
    connect(EditVerOffset, &QLineEdit::textEdited, this,
        [this] { frmOffset->SetVerOffset(ewd::OffsetValue(EditVerOffset)); });

    grpBasicCopies = new QGroupBox(QStringLiteral("打印数量"));
    grpBasicCopies->setObjectName(QStringLiteral("grpBasicCopies"));
    auto* c = new QGridLayout(grpBasicCopies);
    c->addWidget(new QLabel(QStringLiteral("打印数量：")), 0, 0);
    EditBasicCopies = new TTypedSpinBox(QStringLiteral("打印数量"));
    EditBasicCopies->setObjectName(QStringLiteral("EditBasicCopies"));
    // Zero can be entered; CheckAndSave gives the count to Check_Copies, and Show_ForManual turns
    // a zero into a refusal to print.
    EditBasicCopies->setRange(0, 10000);
    EditBasicCopies->setValue(1);
    c->addWidget(EditBasicCopies, 0, 1);
    rbMasterAll = new QRadioButton;
    rbMasterAll->setObjectName(QStringLiteral("rbMasterAll"));
    rbMasterChild = new QRadioButton;
    rbMasterChild->setObjectName(QStringLiteral("rbMasterChild"));
    lblCopiesNotice_MutipleEwbNos = new QLabel;
    lblCopiesNotice_MutipleEwbNos->setObjectName(QStringLiteral("lblCopiesNotice_MutipleEwbNos"));
    c->addWidget(rbMasterAll, 1, 0, 1, 2);
    c->addWidget(rbMasterChild, 2, 0, 1, 2);
    c->addWidget(lblCopiesNotice_MutipleEwbNos, 3, 0, 1, 2);
    // A hidden group also switches off its part of CheckAndSave, which checks the count only while
    // the group is visible.
    grpBasicCopies->hide();
    layout->addWidget(grpBasicCopies);

    grpNeedLogo = new QGroupBox(QStringLiteral("强制打印快递公司Logo（菜鸟电子面单）"));
    grpNeedLogo->setObjectName(QStringLiteral("grpNeedLogo"));
    auto* l = new QVBoxLayout(grpNeedLogo);
    cbxNeedLogo = new QCheckBox(QStringLiteral("打印快递公司Logo （适用于未印刷Logo的空白菜鸟电子面单）"));
    cbxNeedLogo->setObjectName(QStringLiteral("cbxNeedLogo"));
    l->addWidget(cbxNeedLogo);
    auto* help = new QLabel(QStringLiteral("<a href=\"#\">查看详细说明</a>"));
    help->setObjectName(QStringLiteral("lblNeedLogoHelp"));
    connect(help, &QLabel::linkActivated, this, [] { TWebHelpID::OpenBrowser_ByHelpID(241); });
    l->addWidget(help);
    grpNeedLogo->hide();
    layout->addWidget(grpNeedLogo);
    layout->addStretch();

    TStringList names;
    TxPrinter::GetSortedPrinterNames(names);
    for (int i = 0; i < names.Count(); ++i)
        cboPrinter->addItem(names[i]);
    // The PDF printer has no settings of its own to show.
    const auto propertyFollows = [this] {
        btnProperty->setEnabled(
            cboPrinter->count() > 0 && !TxPrinter::IsPdfPrinter(cboPrinter->currentText()));
    };
    connect(cboPrinter, &QComboBox::currentTextChanged, this, propertyFollows);
    // Preselects the current printer, or the first one where that is not in the list.
    // Init_ForManual may replace it by the printer remembered for the template.
    const int current = cboPrinter->findText(TxPrinter::GetCurrentPrintName());
    cboPrinter->setCurrentIndex(current >= 0 ? current : 0);
    // Called once by hand: the first item added to an empty combo box is already current, so
    // selecting index 0 emits no change and the button would keep its initial state.
    propertyFollows();
    // The shop's stored mode is the starting choice; without options it is separate labels.
    const TOptions* options = Options();
    if (options && options->Ewb.MutiplePackagePrintModeT() == mmMasteChild)
        rbMasterChild->setChecked(true);
    else
        rbMasterAll->setChecked(true);
    // Connected last, so setting the value 1 above does not run CopiesChanged before
    // Init_ForManual has supplied the template.
    connect(EditBasicCopies, &QSpinBox::valueChanged, this, [this] { CopiesChanged(); });
}

void TDlgSelectEwbPrinter::Init_ForManual(int ATemplateID, int ACopies, TMutiplePackageMode AMode)
{
    // Set before the count is filled in, because setValue may run CopiesChanged at once, and that
    // asks by this ID whether child labels are supported.
    FTemplateID = ATemplateID;
    setWindowTitle(QStringLiteral("打印电子面单 - %1")
                       .arg(TEwbTemplateValues::GetTemplateName_ByTemplateID(ATemplateID)));
    const TOptions* options = Options();
    const QString printer
        = options ? options->EwbPrinters.GetPrinterName_ByTemplateID(ATemplateID) : QString();
    // The remembered printer is taken only if it is still in the list; a removed one leaves the
    // constructor's choice in place.
    if (const int at = cboPrinter->findText(printer); !printer.isEmpty() && at >= 0)
        cboPrinter->setCurrentIndex(at);
    double hor = 0, ver = 0;
    // Without a stored offset both edits keep their 0. The frame must be set along with the texts,
    // as setText does not reach it.
    if (TEwbTemplateValues::GetTemplateOffset_ByTempalteID(ATemplateID, hor, ver)) {
        // Shown whole: 确定 stores the edits' texts.
        EditHorOffset->setText(TFrameAdjustTextOffset::OffsetText(hor));
        EditVerOffset->setText(TFrameAdjustTextOffset::OffsetText(ver));
        frmOffset->SetHorOffset(hor);
        frmOffset->SetVerOffset(ver);
    }
    // The logo group exists for Cainiao templates only. For the others it stays hidden, and
    // CheckAndSave then leaves the logo list alone.
    if (TEwbUtils::IsCainiaoTemplateID(ATemplateID)) {
        grpNeedLogo->show();
        cbxNeedLogo->setChecked(options && options->Ewb.NeedLogoTemplates().IsNeedLogo(ATemplateID));
    }
    grpBasicCopies->show();
    // A count of 0 or less opens as 1, so the dialog starts with something printable.
    EditBasicCopies->setValue(qMax(1, ACopies));
    // The caller's mode counts only with more than one label. For a single label the stored mode
    // stays selected, ready for the user raising the count.
    if (ACopies > 1)
        (AMode == mmMasteChild ? rbMasterChild : rbMasterAll)->setChecked(true);
    // Needed although the value was set above: going from 1 to 1 emits no signal, and the notice,
    // the mode buttons and the height would not be worked out.
    CopiesChanged();
    // What is typed at the opening is the number of labels, never a stored offset.
    TKeyboardHelper::SetOpeningField(EditBasicCopies);
}

// Adapts the dialog to the groups now showing. With groups of 400 and a bar of 48 the height is
// 400 + 48 + 40 = 488, and the client gets 440. With groups of 200 the sum is 288, so the minimum
// of 360 applies and the client gets 312.
void TDlgSelectEwbPrinter::FitHeight()
{
    auto* client = findChild<QWidget*>(QStringLiteral("layoutClient"));
    if (!client || !client->layout())
        return;
    // Showing or hiding a group changes the size the layout wants; dropping the cached hint makes
    // the next line measure the present state.
    client->layout()->invalidate();
    const int groups = client->layout()->sizeHint().height();
    const int h = qMax(360, groups + pnlOKCancel->height() + 40);
    resize(width(), h);
    client->setGeometry(0, 0, width(), h - pnlOKCancel->height());
}

int TDlgSelectEwbPrinter::Copies() const
{
    return EditBasicCopies->value();
}

TMutiplePackageMode TDlgSelectEwbPrinter::PackageMode() const
{
    // Read after exec() too, when the dialog itself is hidden: only whether
    // the choice was offered counts.
    return rbMasterChild->isChecked() && rbMasterChild->isVisibleTo(this) ? mmMasteChild : mmMasterMaster;
}

// Decides what is offered for the count: nothing for one label, a notice where the courier has no
// child labels, otherwise the choice of two modes. Each path ends in FitHeight because the visible
// rows differ. Hiding the buttons has meaning too: PackageMode treats a child mode that is not
// offered as separate labels.
void TDlgSelectEwbPrinter::CopiesChanged()
{
    // An entered 0 is handled like 1 here; whether it is acceptable is decided on confirming.
    const int n = qMax(1, EditBasicCopies->value());
    rbMasterAll->hide();
    rbMasterChild->hide();
    lblCopiesNotice_MutipleEwbNos->hide();
    if (n <= 1) {
        FitHeight();
        return;
    }
    // For a count of 3 the notice speaks of 3 separate labels with 3 different numbers; there is
    // nothing to choose.
    if (!TEwbChildActionFactory::IsSupportChild(FTemplateID)) {
        lblCopiesNotice_MutipleEwbNos->setText(
            QStringLiteral("（%1张独立电子面单，%2个不同的快递单号）").arg(n).arg(n));
        lblCopiesNotice_MutipleEwbNos->show();
        FitHeight();
        return;
    }
    const TBillCompanyList* companies = BillCompanyList();
    const QString name = companies ? companies->GetCompanyShortName_ByTemplateID(FTemplateID) : QString();
    // For a count of 3 the first button offers 3 separate labels, the second 1 master and 2 child
    // labels. The courier's name is left blank if the company list is not available.
    rbMasterAll->setText(QStringLiteral("%1一票一件，打印 %2 张独立电子面单").arg(name).arg(n));
    rbMasterChild->setText(QStringLiteral("%1一票多件，母单 %2 张，子单 %3 张").arg(name).arg(1).arg(n - 1));
    rbMasterAll->show();
    rbMasterChild->show();
    FitHeight();
}

// Checks everything before storing anything: printer, offsets, then the count with its
// confirmation. Each refusal returns false and leaves the dialog open. After that come the
// template's offsets, the options and the bill's last printer, in that order.
bool TDlgSelectEwbPrinter::CheckAndSave()
{
    if (cboPrinter->currentText().isEmpty()) {
        TProcedure::MsgBox(this, QStringLiteral("请选择打印机！"), QString(), 16);
        return false;
    }
    // The offsets only where they are shown (a child-label print leaves the
    // template's as they are): a number, no further than the paper's side.
    const bool offsets = grpOffset->isVisibleTo(this);
    // The vertical offset is checked first. With both wrong the user is told about that one, and
    // about the horizontal one at the next attempt.
    for (const bool top : {true, false}) {
        if (!offsets)
            break;
        QLineEdit* edit = top ? EditVerOffset : EditHorOffset;
        const QString name = top ? QStringLiteral("上下偏移") : QStringLiteral("左右偏移");
        double offset = 0;
        if (!TTypedEdit::ReadDecimal(edit, name, offset))
            return false;
        const double side = TEwbTemplateValues::GetTemplatePaperSide_ByTemplateID(FTemplateID, top);
        // A readable number may still lie too far out, so the text is read again against the
        // paper's side belonging to this direction. The refusal names the offset and the limit.
        if (!TBillTemplateDB::ReadOffset(edit->text(), side, offset)) {
            TTypedEdit::Refuse(edit, TBillTemplateDB::OffsetMessage(top, edit->text(), side, name));
            return false;
        }
    }
    // The count is read from what is typed; text that gives no number is refused before any
    // question is asked.
    if (grpBasicCopies->isVisible()) {
        int n = 0;
        if (!EditBasicCopies->ReadOrRefuse(n))
            return false;
        QString text, caption;
        // The rule check comes first and alone decides for one label. From two labels on the user
        // must also confirm, with No as the default button, since a mistyped count would use up
        // that many labels.
        const bool ok = TEwbPrintChecks::Check_Copies(n, text, caption)
            && (n < 2
                || TProcedure::MsgBox(this, QStringLiteral("真的要一次性打印 %1 张电子面单吗？").arg(n),
                       QStringLiteral("打印多张"),
                       MsgFlags::IconQuestion | MsgFlags::YesNo | MsgFlags::DefaultNo)
                    == 6);
        if (!ok) {
            // A message appears only if the check left a text, so a No to the question is not
            // followed by a second box. In both cases the count is selected, so typing replaces
            // it.
            if (!text.isEmpty())
                TProcedure::MsgBox(this, text, caption, 16);
            EditBasicCopies->selectAll();
            EditBasicCopies->setFocus();
            return false;
        }
    }
    // The offsets first: a refused save leaves the dialog open and nothing changed.
    QString error;
    // Both texts have passed the loop above, so OffsetValue reads here the numbers just checked.
    // Where the offsets were not shown, the condition stops at its first half and nothing is
    // written.
    if (offsets
        && !TEwbTemplateValues::SaveTemplateOffset(
            FTemplateID, ewd::OffsetValue(EditHorOffset), ewd::OffsetValue(EditVerOffset), error)) {
        TProcedure::MsgBox(this, QStringLiteral("保存失败！\r\n\r\n") + error, QString(), 16);
        return false;
    }
    // Without options the choices are not remembered, but the print still goes ahead with what the
    // dialog holds.
    TOptions* options = Options();
    if (options) {
        // Unchecking has to delete the template from the list; merely not adding it would leave an
        // earlier choice in force.
        if (grpNeedLogo->isVisible()) {
            if (cbxNeedLogo->isChecked())
                options->Ewb.NeedLogoTemplates().Add(FTemplateID);
            else
                options->Ewb.NeedLogoTemplates().Delete(FTemplateID);
        }
        options->EwbPrinters.AddPrinterName(FTemplateID, cboPrinter->currentText());
        // The package mode only where it was offered: a one-label print, or a
        // courier without child labels, leaves the shop's choice as it was.
        // Stored before the print: a crash must not turn the next parcels
        // back to the other mode.
        if (rbMasterChild->isVisibleTo(this))
            options->Ewb.SetMutiplePackagePrintModeT(PackageMode());
        // One write after all changes, so printer, logo and package mode reach the file together.
        options->SaveToIniOrReport();
    }
    // The printer is also remembered on the bill itself, which is saved separately from the
    // options. A missing list or bill is passed over.
    if (TBillNames* names = BillNames())
        if (TBill* bill = names->Find_EwbBill_1002()) {
            bill->LastPrinterName = cboPrinter->currentText();
            bill->SaveToIni();
        }
    return true;
}

// Holds one shared function, empty until someone assigns to the returned reference. Once set, it
// answers in place of the dialog.
TDlgSelectEwbPrinter_UI::TRunner& TDlgSelectEwbPrinter_UI::Runner()
{
    static TRunner runner;
    return runner;
}

// AMode and ACopies go both ways: they fill the dialog, and they are overwritten only after it was
// confirmed. A cancelled dialog leaves the caller's values as they were.
bool TDlgSelectEwbPrinter_UI::Show_ForManual(
    QWidget* AOwner, int ATemplateID, TMutiplePackageMode& AMode, int& ACopies)
{
    // Asked before the printer check, so a runner also works on a machine without printers.
    if (Runner())
        return Runner()(ATemplateID, AMode, ACopies);
    if (TPrinterUtils::Check_IsNoPrinter(AOwner))
        return false;
    TDlgSelectEwbPrinter dlg(AOwner);
    dlg.Init_ForManual(ATemplateID, ACopies, AMode);
    if (dlg.exec() != TFormHelper::mrOk)
        return false;
    ACopies = dlg.Copies();
    AMode = dlg.PackageMode();
    // A confirmed count of 0 is written back but reported as false, so a true result means at
    // least one label.
    return ACopies > 0;
}

// ---------------------------------------------------------------- success

TDlgEwbSuccess::TDlgEwbSuccess(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    setObjectName(QStringLiteral("DlgEwbSuccess"));
    setWindowTitle(QStringLiteral("打印命令发送成功，复制快递单号"));
    QVBoxLayout* layout = ewd::ClientLayout(this, 640, 460);
    lblText = new QLabel;
    lblText->setObjectName(QStringLiteral("lblText"));
    lblText->setWordWrap(true);
    layout->addWidget(lblText);
    WebBrowser1 = TWebBrowserHelper::CreateBrowser(this, QStringLiteral("WebBrowser1"));
    if (IWebBrowserControl* browser = TWebBrowserHelper::AsBrowser(WebBrowser1)) {
        // A copy link is only a signal to the dialog: it is handled here, and true keeps the view
        // from going to it. Index 0 is an ordinary address, among them the page file that Init_
        // opens, and has to load.
        browser->OnBeforeNavigate = [this](const QString& AUrl) {
            if (TEwbSuccessTexts::CopyLinkIndex(AUrl) == 0)
                return false;
            OpenLink(QUrl(AUrl));
            return true;
        };
        TWebBrowserHelper::NavigateBlank(WebBrowser1);
    } else {
        // Reached when there is no usable browser; deleting null does nothing. The text browser
        // takes the same object name and member, so the rest of the class finds it in the same
        // place.
        delete WebBrowser1;
        auto* page = new QTextBrowser;
        page->setObjectName(QStringLiteral("WebBrowser1"));
        // Otherwise the text browser would try to load the link as a document and lose the page.
        // The click still arrives through anchorClicked.
        page->setOpenLinks(false);
        connect(page, &QTextBrowser::anchorClicked, this, [this](const QUrl& AUrl) { OpenLink(AUrl); });
        WebBrowser1 = page;
    }
    layout->addWidget(WebBrowser1, 1);
    btnSaveJpg = new QPushButton(QStringLiteral("保存图片"), pnlOKCancel);
    btnSaveJpg->setObjectName(QStringLiteral("btnSaveJpg"));
    btnSaveJpg->setGeometry(16, 10, 82, 28);
    connect(btnSaveJpg, &QPushButton::clicked, this, [this] { SaveJpg(); });
    // The print command has already been sent, so there is nothing left to cancel.
    btnCancel->hide();
}

bool TDlgEwbSuccess::Init_(
    int ATemplateID, const TAddressRecord& AReceiverAddress, const TEwbMasterAction_OutputRecords& ARecords)
{
    // The records must not be empty: SaveJpg takes the first one without asking. Show does not
    // open the dialog on false.
    if (ARecords.isEmpty())
        return false;
    FTemplateID = ATemplateID;
    FEwbRecords = ARecords;
    lblText->setText(TEwbSuccessTexts::LabelText(ARecords));
    const QString company = TEwbTemplateValues::GetCompanyName_ByTemplateID(ATemplateID);
    // The two texts belong to the page's copy links; the second one also includes the receiver's
    // address. They are kept beside the HTML so that a click can put the plain text on the
    // clipboard.
    FText1 = TEwbSuccessTexts::CopyText1(company, ARecords);
    FText2 = TEwbSuccessTexts::CopyText2(company, AReceiverAddress, ARecords);
    FHtml = TEwbSuccessTexts::MakePage(FText1, FText2, ARecords);
    if (IWebBrowserControl* browser = TWebBrowserHelper::AsBrowser(WebBrowser1)) {
        // A page written into a blank view may not show local pictures; a
        // page file beside them may.
        m_pageFile
            = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/EwbSuccess_XXXXXX.html"));
        // The leading bytes are the UTF-8 byte order mark, which makes the browser read the
        // Chinese text correctly. The flush matters because the view opens the file by name while
        // it is still open here. If any step fails, the page is written straight into the view.
        // The file is a member, since a QTemporaryFile removes its file when destroyed.
        if (m_pageFile->open() && m_pageFile->write("\xEF\xBB\xBF" + FHtml.toUtf8()) > 0
            && m_pageFile->flush())
            TWebBrowserHelper::NavigateUrl(
                WebBrowser1, QUrl::fromLocalFile(m_pageFile->fileName()).toString());
        else
            browser->WriteDocument(FHtml);
    } else if (auto* page = qobject_cast<QTextBrowser*>(WebBrowser1))
        page->setHtml(FHtml);
    return true;
}

// With the embedded browser the text is worked out from the stored HTML, not read from the view,
// so it does not depend on the page having loaded.
QString TDlgEwbSuccess::PageText() const
{
    if (auto* page = qobject_cast<QTextBrowser*>(WebBrowser1))
        return page->toPlainText();
    return QTextDocumentFragment::fromHtml(FHtml).toPlainText();
}

// Shared by both kinds of view. It copies the text belonging to the clicked link, lines joined
// with CR LF, and then closes the dialog as confirmed.
void TDlgEwbSuccess::OpenLink(const QUrl& AUrl)
{
    const int index = TEwbSuccessTexts::CopyLinkIndex(AUrl.toString());
    if (index == 0)
        return;
    QGuiApplication::clipboard()->setText(CopyText(index).join(QStringLiteral("\r\n")));
    TProcedure::ShowHintText(this, QStringLiteral("成功复制到剪贴板！"), 64);
    // The 800 ms leave time to read the hint. If the user closes the dialog sooner and it is
    // destroyed, the shot is dropped with it.
    QTimer::singleShot(800, this, [this] { done(TFormHelper::mrOk); });
}

// Saves the picture of the first record only, also when several labels were printed. Without a
// waybill number nothing happens, as the number is part of the proposed file name.
void TDlgEwbSuccess::SaveJpg()
{
    const QString no = FEwbRecords.first().EwbNo;
    if (no.isEmpty())
        return;
    // The proposed name joins the day, the company and the waybill number with underscores.
    const QString name = QStringLiteral("%1_%2_%3.jpg")
                             .arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")),
                                 TEwbTemplateValues::GetCompanyName_ByTemplateID(FTemplateID), no);
    const QString path
        = Ui().SaveFileDialog(QStringLiteral("保存图片"), QStringLiteral("图片|*.jpg"), QString(), name);
    // An empty path means the user cancelled the file dialog.
    if (path.isEmpty())
        return;
    if (QString reason; !TAtomicFile::CopyFile(FEwbRecords.first().JpgFilePath, path, &reason))
        Ui().MessageBoxFor(this, TAtomicFile::NotSavedText(QStringLiteral("图片"), path, reason), QString(),
            MsgFlags::IconStop);
}

bool TDlgEwbSuccess_UI::Show(QWidget* AOwner, int ATemplateID, const TEwbMasterAction_OutputRecords& ARecords,
    const TAddressRecord& AReceiverAddress)
{
    TDlgEwbSuccess dlg(AOwner);
    if (dlg.Init_(ATemplateID, AReceiverAddress, ARecords))
        dlg.exec();
    // True even if there were no records and nothing was shown; the print itself does not depend
    // on this dialog.
    return true;
}

// ---------------------------------------------------------------- sender correction

TDlgCorrectCainiaoSenderAddress::TDlgCorrectCainiaoSenderAddress(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    setObjectName(QStringLiteral("DlgCorrectCainiaoSenderAddress"));
    QVBoxLayout* layout = ewd::ClientLayout(this, 560, 300);
    auto* explain = new QLabel(QStringLiteral("申请电子面单单号失败，无法取到菜鸟快递单号！\n\n"
                                              "原因：快递单上的发件地址与注册菜鸟时的发件地址不一致！\n\n"
                                              "***** 菜鸟要求发件地址和注册菜鸟时的发件地址一致 *****"));
    layout->addWidget(explain);
    layout->addWidget(new QLabel(QStringLiteral("当前发件地址")));
    EditOldAddress = new QLineEdit;
    EditOldAddress->setObjectName(QStringLiteral("EditOldAddress"));
    EditOldAddress->setReadOnly(true);
    layout->addWidget(EditOldAddress);
    layout->addWidget(new QLabel(QStringLiteral("菜鸟匹配地址")));
    cboNewAddress = new QComboBox;
    cboNewAddress->setObjectName(QStringLiteral("cboNewAddress"));
    layout->addWidget(cboNewAddress);
    lblCountHint = new QLabel;
    lblCountHint->setObjectName(QStringLiteral("lblCountHint"));
    lblCountHint->hide();
    layout->addWidget(lblCountHint);
    layout->addWidget(new QLabel(QStringLiteral("修改发件地址为注册菜鸟账号时的地址")));
    btnOK->setText(QStringLiteral("确定，更改发件地址"));
}

// Offers the addresses registered with Cainiao for this template's courier next to the address
// that was refused. Without a template list the courier's code is empty, both in the title and in
// the query.
void TDlgCorrectCainiaoSenderAddress::Init_(int ATemplateID, const QString& AOldAddress)
{
    const TCainiaoTemplateList* list = CainiaoTemplateList();
    setWindowTitle(QStringLiteral("申请电子面单失败（菜鸟电子面单\\%1）")
                       .arg(list ? list->GetCompanyName_ByTemplateID(ATemplateID) : QString()));
    EditOldAddress->setText(AOldAddress);
    QStringList addresses;
    if (TCainiaoSubscription* s = CainiaoSubscription()) {
        // The subscription data is fetched over HTTP only if that has not been done yet; later
        // openings use what is already held.
        if (!s->IsCalled)
            s->ReadFromWebUsingHttp();
        s->GetAddressStrings(list ? list->GetCpCode_ByTemplateID(ATemplateID) : QString(), addresses);
    }
    // The registered addresses are a choice: keys or a scan at the opening
    // pick among them and Enter takes one, never a text nobody chose. Only
    // where the account offers none does the box take the address typed.
    cboNewAddress->setEditable(addresses.isEmpty());
    cboNewAddress->addItems(addresses);
    if (!addresses.isEmpty())
        cboNewAddress->setCurrentIndex(0);
    TKeyboardHelper::SetOpeningField(cboNewAddress);
    // The hint appears from two addresses on, because a closed combo box does not show that there
    // are others to choose from.
    if (addresses.size() >= 2) {
        lblCountHint->setText(QStringLiteral("共发现 %1 个菜鸟地址，请点击下拉选择。").arg(addresses.size()));
        lblCountHint->show();
    }
}

bool TDlgCorrectCainiaoSenderAddress_UI::Show(
    QWidget* AOwner, int ATemplateID, QString& ANewAddress, const QString& AOldAddress)
{
    TDlgCorrectCainiaoSenderAddress dlg(AOwner);
    dlg.Init_(ATemplateID, AOldAddress);
    // ANewAddress is written only after a confirmation; a cancelled dialog leaves the caller's
    // text alone.
    if (dlg.exec() != TFormHelper::mrOk)
        return false;
    ANewAddress = dlg.cboNewAddress->currentText().trimmed();
    return true;
}

// ---------------------------------------------------------------- broken content

TDlgEwbBrokenContent::TDlgEwbBrokenContent(QWidget* AOwner)
    : TBaseFormSizable_WithTopToolBar(AOwner)
{
    setObjectName(QStringLiteral("DlgEwbBrokenContent"));
    setWindowTitle(QStringLiteral("电子面单内容"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    TControlHelper::SetAlign(Memo1, alClient);
    resize(600, 320);
}

void TDlgEwbBrokenContent::Init_ByEwbAddress(const TEwbContentRecord& ARecord)
{
    // The record is turned into lines of plain text and shown read-only, so it can be selected and
    // copied but not changed.
    Memo1->setPlainText(TEwbTemplateValues::BrokenContentLines(ARecord).join(QLatin1Char('\n')));
}

bool TDlgEwbBrokenContent_UI::Show(QWidget* AOwner, const TEwbContentRecord& ARecord)
{
    TDlgEwbBrokenContent dlg(AOwner);
    dlg.Init_ByEwbAddress(ARecord);
    dlg.exec();
    // False in every case: the dialog only displays the record and brings nothing back to the
    // caller.
    return false;
}
