#include "bill/screens/DlgSelectSlipPrinter.h"
#include "bill/model/BillNames.h"
#include "bill/model/BillPageSetup.h"
#include "bill/model/BillTemplate.h"
#include "bill/model/DrawParams.h"
#include "bill/model/PdfPrinterOutput.h"

#include "app/Procedure.h"
#include "utils/text/StringList.h"
#include "utils/text/TypedNumber.h"
#include "utils/text/xStringConvert.h"
#include "utils/widgets/AlignLayout.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/FormHelper.h"
#include "utils/widgets/KeyboardHelper.h"
#include "utils/widgets/TypedEdit.h"
#include "utils/widgets/xPrinter.h"

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace dlgselectslipprinter_detail {

QString Mm1(double AValue)
{
    return QString::asprintf("%.1f", AValue);
}

// An offset in millimetres with one decimal, or as many as it has (up to
// five): the edit's text is what OK stores, so -2.25 must not read -2.3.
QString OffsetText(double AValue)
{
    const QString one = Mm1(AValue);
    if (std::abs(one.toDouble() - AValue) < 1e-9)
        return one;
    QString t = QString::number(AValue, 'f', 5);
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    return t;
}

// The millimetres typed, as the save reads them; 0 while the text does not
// read (the save names it).
double EditValue(const QLineEdit* AEdit)
{
    double v = 0;
    QString error;
    return TTypedNumber::ReadDecimal(AEdit->text(), QString(), v, error) ? v : 0;
}

void FocusAndSelect(QLineEdit* AEdit)
{
    AEdit->setFocus(Qt::OtherFocusReason);
    AEdit->selectAll();
}

QWidget* TopForm(QWidget* AOwner)
{
    return AOwner ? AOwner->window() : nullptr;
}

} // namespace dlgselectslipprinter_detail

using namespace dlgselectslipprinter_detail;

// ---------------------------------------------------------------- offset pad

TFrameAdjustTextOffset::TFrameAdjustTextOffset(QWidget* AParent)
    : QFrame(AParent)
{
    setObjectName(QStringLiteral("FrameAdjustTextOffset"));
    auto makeButton = [this](QToolButton*& AButton, const QString& AName, Qt::ArrowType AArrow) {
        AButton = new QToolButton(this);
        AButton->setObjectName(AName);
        AButton->setAutoRaise(true);
        AButton->setArrowType(AArrow);
        AButton->setFixedSize(23, 22);
        AButton->setFocusPolicy(Qt::NoFocus);
        connect(AButton, &QToolButton::clicked, this, [this, AButton] { ButtonClicked(AButton); });
    };
    makeButton(btnUp, QStringLiteral("btnUp"), Qt::UpArrow);
    makeButton(btnLeft, QStringLiteral("btnLeft"), Qt::LeftArrow);
    makeButton(btnDown, QStringLiteral("btnDown"), Qt::DownArrow);
    makeButton(btnRight, QStringLiteral("btnRight"), Qt::RightArrow);
    btnUp->setToolTip(QStringLiteral("向上移动 0.5 毫米"));
    btnDown->setToolTip(QStringLiteral("向下移动 0.5 毫米"));
    btnLeft->setToolTip(QStringLiteral("向左移动 0.5 毫米"));
    btnRight->setToolTip(QStringLiteral("向右移动 0.5 毫米"));

    pnlBackground = new QFrame(this);
    pnlBackground->setObjectName(QStringLiteral("pnlBackground"));
    pnlBackground->setFocusPolicy(Qt::ClickFocus);
    pnlBackground->setAutoFillBackground(true);
    QPalette pal = pnlBackground->palette();
    pal.setColor(QPalette::Window, Qt::white);
    pnlBackground->setPalette(pal);
    pnlBackground->setFrameShape(QFrame::Box);

    Shape1 = new QFrame(pnlBackground);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameShape(QFrame::Box);
    Shape1->setStyleSheet(QStringLiteral("QFrame#Shape1 { border: 1px dashed silver; }"));

    pnlText = new QLabel(QStringLiteral("文字"), pnlBackground);
    pnlText->setObjectName(QStringLiteral("pnlText"));
    pnlText->setAlignment(Qt::AlignCenter);
    pnlText->setStyleSheet(QStringLiteral("QLabel#pnlText { border: 1px solid gray; background: #FFFFE1; }"));
    resize(180, 120);
}

double TFrameAdjustTextOffset::RoundTo05(double X)
{
    return std::trunc(2 * X) / 2;
}

QString TFrameAdjustTextOffset::OffsetText(double AValue)
{
    return dlgselectslipprinter_detail::OffsetText(AValue);
}

int TFrameAdjustTextOffset::SamplePos(double X)
{
    // C++ integer division truncates toward zero, as the pad's rule wants.
    return 20 + int(20 * std::trunc(X)) / 10;
}

QRect TFrameAdjustTextOffset::RestRect() const
{
    const QSize bg = pnlBackground->size();
    const int w = std::max(bg.width() - 40, 1);
    const int h = std::max(bg.height() - 40, 1);
    return QRect((bg.width() - w) / 2, (bg.height() - h) / 2, w, h);
}

void TFrameAdjustTextOffset::SetHorOffset(double V)
{
    FHorizontalOffset = V;
    pnlText->move(SamplePos(V), pnlText->y());
}

void TFrameAdjustTextOffset::SetVerOffset(double V)
{
    FVerticalOffset = V;
    pnlText->move(pnlText->x(), SamplePos(V));
}

void TFrameAdjustTextOffset::resizeEvent(QResizeEvent* AEvent)
{
    QFrame::resizeEvent(AEvent);
    const int w = width();
    const int h = height();
    btnLeft->move(0, (h - btnLeft->height()) / 2);
    btnRight->move(w - btnRight->width(), (h - btnRight->height()) / 2);
    btnUp->move((w - btnUp->width()) / 2, 0);
    btnDown->move((w - btnDown->width()) / 2, h - btnDown->height());
    const int left = btnLeft->width() + 1;
    const int right = btnRight->width() + 1;
    const int top = btnUp->height() + 1;
    const int bottom = btnDown->height() + 1;
    pnlBackground->setGeometry(left, top, std::max(w - left - right, 1), std::max(h - top - bottom, 1));
    const QRect rest = RestRect();
    pnlText->resize(rest.size());
    Shape1->setGeometry(rest.adjusted(-1, -1, 1, 1));
    SetHorOffset(FHorizontalOffset);
    SetVerOffset(FVerticalOffset);
}

void TFrameAdjustTextOffset::ButtonClicked(QToolButton* AButton)
{
    QLineEdit* edit = nullptr;
    double value = 0;
    if (AButton == btnLeft || AButton == btnRight) {
        value = RoundTo05(FHorizontalOffset) + (AButton == btnLeft ? -0.5 : 0.5);
        SetHorOffset(value);
        edit = EditHorOffset;
    } else {
        value = RoundTo05(FVerticalOffset) + (AButton == btnUp ? -0.5 : 0.5);
        SetVerOffset(value);
        edit = EditVerOffset;
    }
    if (edit) {
        // The edit is not focused, so its change handler leaves the pad alone.
        pnlBackground->setFocus(Qt::OtherFocusReason);
        edit->setText(OffsetText(value));
    }
}

// ------------------------------------------------------------ printer dialog

TDlgSelectSlipPrinter::TDlgSelectSlipPrinter(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    setObjectName(QStringLiteral("DlgSelectSlipPrinter"));
    setWindowTitle(QStringLiteral("打印"));
    CreateControls();
}

void TDlgSelectSlipPrinter::CreateControls()
{
    auto* pnlClient = new QWidget(this);
    pnlClient->setObjectName(QStringLiteral("pnlClient"));
    TControlHelper::SetAlign(pnlClient, alClient);
    auto* root = new QVBoxLayout(pnlClient);
    root->setContentsMargins(10, 10, 10, 0);

    auto* grpPrinter = new QGroupBox(QStringLiteral("打印机"));
    auto* pg = new QGridLayout(grpPrinter);
    cboPrinter = new QComboBox;
    cboPrinter->setObjectName(QStringLiteral("cboPrinter"));
    cboPrinter->setEditable(false);
    cboPrinter->setMinimumWidth(260);
    btnProperty = new QPushButton(QStringLiteral("属性(&P)..."));
    btnProperty->setObjectName(QStringLiteral("btnProperty"));
    lblPrinterStatus = new QLabel;
    lblPrinterStatus->setObjectName(QStringLiteral("lblPrinterStatus"));
    pg->addWidget(new QLabel(QStringLiteral("打印机名称：")), 0, 0);
    pg->addWidget(cboPrinter, 0, 1);
    pg->addWidget(btnProperty, 0, 2);
    btnPdfFolder = new QPushButton(QStringLiteral("保存位置..."));
    btnPdfFolder->setObjectName(QStringLiteral("btnPdfFolder"));
    btnPdfFolder->setVisible(false);
    lblPrinterStatus->setWordWrap(true);
    pg->addWidget(new QLabel(QStringLiteral("打印机状态：")), 1, 0);
    pg->addWidget(lblPrinterStatus, 1, 1);
    pg->addWidget(btnPdfFolder, 1, 2);
    pg->setColumnStretch(1, 1);
    root->addWidget(grpPrinter);

    auto* grpOffset = new QGroupBox(QStringLiteral("文字整体偏移"));
    auto* og = new QHBoxLayout(grpOffset);
    auto* edits = new QGridLayout;
    auto offsetRow = [&](int ARow, const QString& ACaption, QLineEdit*& AEdit, const QString& AName,
                         QLabel*& ALink, const QString& AHint) {
        AEdit = new QLineEdit(QStringLiteral("5.0"));
        AEdit->setObjectName(AName);
        AEdit->setFixedWidth(70);
        AEdit->setToolTip(AHint);
        ALink = new QLabel(QStringLiteral("<a href=\"#\">调整</a>"));
        ALink->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        edits->addWidget(new QLabel(ACaption), ARow, 0);
        edits->addWidget(AEdit, ARow, 1);
        edits->addWidget(new QLabel(QStringLiteral("毫米")), ARow, 2);
        edits->addWidget(ALink, ARow, 3);
    };
    offsetRow(0, QStringLiteral("上下偏移"), EditVerOffset, QStringLiteral("EditVerOffset"), lblAdjustVer,
        QStringLiteral("垂直偏移：\r\n\r\n负数表示上移，如 -5 表示上移5毫米\r\n\r\n正数表示下移，如  5 "
                       "表示下移5毫米\r\n\r\n"));
    offsetRow(1, QStringLiteral("左右偏移"), EditHorOffset, QStringLiteral("EditHorOffset"), lblAdjustHor,
        QStringLiteral("水平偏移：\r\n\r\n负数表示左移，如 -5 表示左移5毫米\r\n\r\n正数表示右移，如  5 "
                       "表示右移5毫米\r\n\r\n"));
    lblHowToAdjust = new QLabel(QStringLiteral("<a href=\"#\">如何调整文字偏移</a>"));
    lblHowToAdjust->setVisible(false);
    edits->addWidget(lblHowToAdjust, 2, 0, 1, 4);
    edits->setRowStretch(3, 1);
    og->addLayout(edits);
    pnlAdjustOffset = new QWidget;
    pnlAdjustOffset->setObjectName(QStringLiteral("pnlAdjustOffset"));
    pnlAdjustOffset->setMinimumSize(170, 110);
    auto* padLayout = new QVBoxLayout(pnlAdjustOffset);
    padLayout->setContentsMargins(0, 0, 0, 0);
    frmOffset = new TFrameAdjustTextOffset(pnlAdjustOffset);
    padLayout->addWidget(frmOffset);
    frmOffset->EditHorOffset = EditHorOffset;
    frmOffset->EditVerOffset = EditVerOffset;
    og->addWidget(pnlAdjustOffset, 1);
    root->addWidget(grpOffset);

    grpPaperEnter = new QGroupBox(QStringLiteral("进纸方向"));
    auto* pe = new QHBoxLayout(grpPaperEnter);
    rbPaperEnterIsHorizontal = new QRadioButton(QStringLiteral("水平进纸(纵向)"));
    rbPaperEnterIsHorizontal->setObjectName(QStringLiteral("rbPaperEnterIsHorizontal"));
    rbPaperEnterIsVertical = new QRadioButton(QStringLiteral("垂直进纸(横向)"));
    rbPaperEnterIsVertical->setObjectName(QStringLiteral("rbPaperEnterIsVertical"));
    rbPaperEnterIsHorizontal->setChecked(true);
    pe->addWidget(rbPaperEnterIsHorizontal);
    pe->addWidget(rbPaperEnterIsVertical);
    pe->addStretch();
    root->addWidget(grpPaperEnter);

    auto* grpCopies = new QGroupBox(QStringLiteral("份数"));
    auto* cg = new QHBoxLayout(grpCopies);
    EditPrintCopies = new TTypedSpinBox(QStringLiteral("打印份数"));
    EditPrintCopies->setObjectName(QStringLiteral("EditPrintCopies"));
    EditPrintCopies->setRange(1, 10000);
    EditPrintCopies->setValue(1);
    EditPrintCopies->setFixedWidth(90);
    cg->addWidget(new QLabel(QStringLiteral("打印份数")));
    cg->addWidget(EditPrintCopies);
    cg->addStretch();
    root->addWidget(grpCopies);

    auto* bottom = new QHBoxLayout;
    btnFactHeight = new QPushButton(QStringLiteral("纸张大小(连续进纸时设置)"));
    btnFactHeight->setObjectName(QStringLiteral("btnFactHeight"));
    btnPreview = new QPushButton(QStringLiteral("预览"));
    btnPreview->setObjectName(QStringLiteral("btnPreview"));
    btnPreview->setVisible(false);
    btnViewPrintJobs = new QPushButton(QStringLiteral("查看打印任务"));
    btnViewPrintJobs->setVisible(false);
    bottom->addWidget(btnFactHeight);
    bottom->addWidget(btnPreview);
    bottom->addWidget(btnViewPrintJobs);
    bottom->addStretch();
    root->addLayout(bottom);
    root->addStretch();

    auto makeMenu = [this](bool AVertical) {
        auto* menu = new QMenu(this);
        const QString less = AVertical ? QStringLiteral("向上移动") : QStringLiteral("向左移动");
        const QString more = AVertical ? QStringLiteral("向下移动") : QStringLiteral("向右移动");
        const QStringList down {QStringLiteral("5.0"), QStringLiteral("4.0"), QStringLiteral("3.0"),
            QStringLiteral("2.0"), QStringLiteral("1.0"), QStringLiteral("0.5")};
        auto add = [this, menu, AVertical](const QString& ACaption) {
            QAction* a = menu->addAction(ACaption);
            connect(a, &QAction::triggered, this,
                [this, ACaption, AVertical] { MenuItemClicked(ACaption, AVertical); });
        };
        for (const QString& step : down)
            add(QStringLiteral("%1 %2 毫米").arg(less, step));
        menu->addSeparator();
        for (auto it = down.crbegin(); it != down.crend(); ++it)
            add(QStringLiteral("%1 %2 毫米").arg(more, *it));
        return menu;
    };
    PopupMenuVer = makeMenu(true);
    PopupMenuVer->setObjectName(QStringLiteral("PopupMenuVer"));
    PopupMenuHor = makeMenu(false);
    PopupMenuHor->setObjectName(QStringLiteral("PopupMenuHor"));
    connect(lblAdjustVer, &QLabel::linkActivated, this, [this] { PopupMenuVer->popup(QCursor::pos()); });
    connect(lblAdjustHor, &QLabel::linkActivated, this, [this] { PopupMenuHor->popup(QCursor::pos()); });

    // Only the user's typing moves the sample (filling the edits does not).
    connect(EditVerOffset, &QLineEdit::textEdited, this,
        [this] { frmOffset->SetVerOffset(EditValue(EditVerOffset)); });
    connect(EditHorOffset, &QLineEdit::textEdited, this,
        [this] { frmOffset->SetHorOffset(EditValue(EditHorOffset)); });
    connect(btnProperty, &QPushButton::clicked, this, [this] { btnPropertyClick(); });
    connect(btnFactHeight, &QPushButton::clicked, this, [this] { btnFactHeightClick(); });
    connect(btnPreview, &QPushButton::clicked, this, [this] { btnPreviewClick(); });
    connect(btnPdfFolder, &QPushButton::clicked, this, [this] {
        TPdfPrinterOutput::ChooseFolder(this);
        PrinterChanged();
    });
    connect(cboPrinter, &QComboBox::currentIndexChanged, this, [this] { PrinterChanged(); });

    resize(470, 480);
}

double TDlgSelectSlipPrinter::MenuStep(const QString& ACaption)
{
    const int from = ACaption.indexOf(QStringLiteral("移动"));
    const int to = ACaption.indexOf(QStringLiteral("毫米"));
    if (from < 0 || to < from)
        return 0;
    return TxStringConvert::StrToFloatDef(ACaption.mid(from + 2, to - from - 2).trimmed(), 0);
}

double TDlgSelectSlipPrinter::ApplyMenuItem(
    const QString& ACurrentText, const QString& ACaption, bool AVertical)
{
    const double step = MenuStep(ACaption);
    double current = 0;
    QString error;
    TTypedNumber::ReadDecimal(ACurrentText, QString(), current, error);
    const bool less = ACaption.contains(AVertical ? QStringLiteral("上") : QStringLiteral("左"));
    return less ? current - step : current + step;
}

void TDlgSelectSlipPrinter::MenuItemClicked(const QString& ACaption, bool AVertical)
{
    if (MenuStep(ACaption) == 0)
        return;
    QLineEdit* edit = AVertical ? EditVerOffset : EditHorOffset;
    // A step from a text that does not read would overwrite it from 0.
    double current = 0;
    if (!TTypedEdit::ReadDecimal(
            edit, AVertical ? QStringLiteral("上下偏移") : QStringLiteral("左右偏移"), current))
        return;
    const double value = ApplyMenuItem(edit->text(), ACaption, AVertical);
    if (AVertical)
        frmOffset->SetVerOffset(value);
    else
        frmOffset->SetHorOffset(value);
    edit->setText(OffsetText(value));
    FocusAndSelect(edit);
}

void TDlgSelectSlipPrinter::Init(TBillTemplate* ATemplate, TBill* ABill)
{
    FTemplate = ATemplate;
    FBill = ABill;
    setWindowTitle(QStringLiteral("打印 - %1").arg(ATemplate->TemplateName));
    TxPrinter::FillCbo(cboPrinter);
    if (cboPrinter->count() > 0)
        cboPrinter->setCurrentIndex(0);
    auto select = [this](const QString& AName) {
        if (AName.isEmpty())
            return;
        const int i = cboPrinter->findText(AName, Qt::MatchFixedString);
        if (i >= 0)
            cboPrinter->setCurrentIndex(i);
    };
    select(TxPrinter::GetCurrentPrintName());
    select(ABill->LastPrinterName);
    PrinterChanged();

    EditHorOffset->setText(OffsetText(ATemplate->Offset_Hor));
    EditVerOffset->setText(OffsetText(ATemplate->Offset_Ver));
    frmOffset->SetHorOffset(ATemplate->Offset_Hor);
    frmOffset->SetVerOffset(ATemplate->Offset_Ver);

    grpPaperEnter->setVisible(ABill->AllowSelectOrientation);
    if (ATemplate->PaperEnterIsHorizontal())
        rbPaperEnterIsHorizontal->setChecked(true);
    else
        rbPaperEnterIsVertical->setChecked(true);
    // What is typed at the opening is the copies, never a stored offset.
    TKeyboardHelper::SetOpeningField(EditPrintCopies);
}

void TDlgSelectSlipPrinter::PrinterChanged()
{
    const bool pdf = IsPdfPrinterSelected();
    btnPdfFolder->setVisible(pdf);
    btnProperty->setEnabled(!pdf && cboPrinter->count() > 0);
    if (!pdf) {
        lblPrinterStatus->setText(cboPrinter->count() > 0 ? QStringLiteral("准备就绪") : QString());
        return;
    }
    const QString folder = TPdfPrinterOutput::Folder();
    lblPrinterStatus->setText(folder.isEmpty()
            ? QStringLiteral("保存为PDF文件（打印时选择保存位置）")
            : QStringLiteral("保存为PDF文件，保存到：%1").arg(QDir::toNativeSeparators(folder)));
}

bool TDlgSelectSlipPrinter::IsPdfPrinterSelected() const
{
    return TxPrinter::IsPdfPrinter(SelectedPrinterName());
}

void TDlgSelectSlipPrinter::SetPreviewSheet(TBillSheet* ASheet)
{
    m_previewSheet = ASheet;
    btnPreview->setVisible(ASheet != nullptr);
}

bool TDlgSelectSlipPrinter::CheckOffsetEdits()
{
    // A number first, then no further than the paper's side (the template's rule).
    for (const bool top : {true, false}) {
        QLineEdit* edit = top ? EditVerOffset : EditHorOffset;
        const QString name = top ? QStringLiteral("上下偏移") : QStringLiteral("左右偏移");
        double offset = 0;
        if (!TTypedEdit::ReadDecimal(edit, name, offset))
            return false;
        const double side = !FTemplate ? 0 : top ? FTemplate->RealPaperHeight() : FTemplate->RealPaperWidth();
        if (!TBillTemplateDB::ReadOffset(edit->text(), side, offset)) {
            TTypedEdit::Refuse(edit, TBillTemplateDB::OffsetMessage(top, edit->text(), side, name));
            return false;
        }
    }
    return true;
}

TBillPageSetup TDlgSelectSlipPrinter::PageSetup() const
{
    return TBillPageSetup::Make(*FTemplate, *FBill, EditValue(EditHorOffset), EditValue(EditVerOffset),
        rbPaperEnterIsHorizontal->isChecked());
}

int TDlgSelectSlipPrinter::PreviewDpi(int APrinterDpi)
{
    int dpi = APrinterDpi > 0 ? APrinterDpi : 600;
    while (dpi > 600)
        dpi /= 2;
    return dpi;
}

QImage TDlgSelectSlipPrinter::RenderPreview(int* ADpi) const
{
    if (!m_previewSheet || !FTemplate || !FBill)
        return QImage();
    const TBillPageSetup page = PageSetup();
    const int dpi = PreviewDpi(TxPrinter::Resolution(SelectedPrinterName()));
    if (ADpi)
        *ADpi = dpi;
    return page.RenderPage(*m_previewSheet, dpi);
}

void TDlgSelectSlipPrinter::btnPreviewClick()
{
    if (!CheckOffsetEdits())
        return;
    int dpi = 0;
    const QImage page = RenderPreview(&dpi);
    if (page.isNull())
        return;
    const TBillPageSetup setup = PageSetup();
    const int printerDpi = TxPrinter::Resolution(SelectedPrinterName());
    QString note = QStringLiteral("%1　纸张 %2 × %3 毫米　%4 dpi")
                       .arg(SelectedPrinterName(), Mm1(setup.PaperWidthMM), Mm1(setup.PaperHeightMM))
                       .arg(dpi);
    if (printerDpi != dpi)
        note += QStringLiteral("（打印机 %1 dpi）").arg(printerDpi);
    TDlgPrintPreview dlg(page, QStringLiteral("打印预览 - %1").arg(FTemplate->TemplateName), note, this);
    dlg.exec();
}

int TDlgSelectSlipPrinter::Copies() const
{
    return std::clamp(EditPrintCopies->value(), 1, 10000);
}

QString TDlgSelectSlipPrinter::SelectedPrinterName() const
{
    return cboPrinter->currentText();
}

void TDlgSelectSlipPrinter::FormShow()
{
    TBaseDlgOKCancel::FormShow();
    // Centred across the work area, top at a third of the free height.
    if (QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        const QSize size = frameGeometry().size();
        move(area.left() + std::max(0, (area.width() - size.width()) / 2),
            area.top() + std::max(0, (area.height() - size.height()) / 3));
    }
}

bool TDlgSelectSlipPrinter::CheckAndSave()
{
    int copies = 0;
    if (!CheckOffsetEdits() || !EditPrintCopies->ReadOrRefuse(copies))
        return false;
    if (copies > 10) {
        const int answer = TProcedure::MsgBox(
            this, QStringLiteral("真的要一次性打印 %1 份吗？").arg(copies), QStringLiteral("数量过多"), 308);
        if (answer != 6) {
            EditPrintCopies->setFocus(Qt::OtherFocusReason);
            EditPrintCopies->setValue(1);
            return false;
        }
    }
    // The PDF printer asks for its folder once, before anything is stored.
    if (IsPdfPrinterSelected() && !TPdfPrinterOutput::EnsureFolder(this)) {
        PrinterChanged();
        return false;
    }
    // The template first: a refused save leaves the dialog open and nothing changed.
    QString error;
    const std::optional<bool> feed = FBill->AllowSelectOrientation
        ? std::optional<bool>(rbPaperEnterIsHorizontal->isChecked())
        : std::nullopt;
    if (!TBillTemplateDB::StoreOffsetAndOrientation(
            *FTemplate, EditValue(EditHorOffset), EditValue(EditVerOffset), feed, error)) {
        TProcedure::MsgBox(this, QStringLiteral("保存失败！\r\n\r\n") + error, QString(), 16);
        return false;
    }
    FBill->LastPrinterName = SelectedPrinterName();
    FBill->SaveToIni();
    return true;
}

void TDlgSelectSlipPrinter::btnPropertyClick()
{
    const QString name = SelectedPrinterName();
    TxPrinter::SetCurrentPrint(name);
    QPrinter printer;
    TPrinterHelper::SetPrinterName(printer, name);
    TPrinterHelper::SetIsPortrait(printer, rbPaperEnterIsHorizontal->isChecked());
    printer.setCopyCount(EditPrintCopies->value());
    ShowPrinterPropertyDialog(printer, this);
    EditPrintCopies->setValue(std::clamp(printer.copyCount(), 1, 10000));
    if (TPrinterHelper::IsPortrait(printer))
        rbPaperEnterIsHorizontal->setChecked(true);
    else
        rbPaperEnterIsVertical->setChecked(true);
}

void TDlgSelectSlipPrinter::btnFactHeightClick()
{
    if (FTemplate)
        TDlgBillPaperSize_NeedJpg_UI::Show(this, FTemplate);
}

bool TDlgSelectSlipPrinter_UI::Show(QWidget* AOwner, int ATemplateID, int& ACopies, TBillSheet* APreviewSheet)
{
    TBillTemplate* t = BillTemplateList() ? BillTemplateList()->Find_ByTemplateID(ATemplateID) : nullptr;
    if (!t) {
        TProcedure::MsgBox(TopForm(AOwner), NoTemplateText(), QString(), 48);
        return false;
    }
    // A deleted template that printed records keeps its row without a kind.
    TBill* bill = BillNames() ? BillNames()->Find_ByBillID(t->BillID) : nullptr;
    if (!bill) {
        const QString why = t->BillID == 0 ? QStringLiteral("模板“%1”已经删除，不能再打印。")
                                           : QStringLiteral("模板“%1”的单据种类本软件不认识，不能打印。");
        TProcedure::MsgBox(TopForm(AOwner),
            why.arg(t->TemplateName) + QStringLiteral("\n\n%1。").arg(NoTemplateText()), QString(), 16);
        return false;
    }
    if (TPrinterUtils::Check_IsNoPrinter(AOwner))
        return false;
    TDlgSelectSlipPrinter dlg(AOwner);
    dlg.Init(t, bill);
    dlg.SetPreviewSheet(APreviewSheet);
    if (dlg.exec() != TFormHelper::mrOk)
        return false;
    ACopies = dlg.Copies();
    return true;
}

// ---------------------------------------------------------------- preview

TDlgPrintPreview::TDlgPrintPreview(
    const QImage& APage, const QString& ACaption, const QString& ANote, QWidget* AOwner)
    : QDialog(AOwner)
{
    setObjectName(QStringLiteral("DlgPrintPreview"));
    setWindowTitle(ACaption);
    auto* root = new QVBoxLayout(this);
    scrollPage = new QScrollArea;
    scrollPage->setObjectName(QStringLiteral("scrollPage"));
    scrollPage->setAlignment(Qt::AlignCenter);
    scrollPage->setBackgroundRole(QPalette::Dark);
    lblPage = new QLabel;
    lblPage->setObjectName(QStringLiteral("lblPage"));
    lblPage->setFrameShape(QFrame::Box);
    lblPage->setLineWidth(1);
    // Shown whole within about 900 by 620 pixels, never enlarged.
    const QSize box(900, 620);
    const QImage shown = APage.width() > box.width() || APage.height() > box.height()
        ? APage.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation)
        : APage;
    lblPage->setPixmap(QPixmap::fromImage(shown));
    lblPage->adjustSize();
    scrollPage->setWidget(lblPage);
    root->addWidget(scrollPage, 1);
    auto* bottom = new QHBoxLayout;
    lblNote = new QLabel(ANote);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    auto* btnClose = new QPushButton(QStringLiteral("关闭"));
    btnClose->setObjectName(QStringLiteral("btnClose"));
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    bottom->addWidget(lblNote, 1);
    bottom->addWidget(btnClose);
    root->addLayout(bottom);
    resize(std::min(shown.width() + 60, 960), std::min(shown.height() + 100, 720));
}

// ------------------------------------------------------------------ printers

bool TPrinterUtils::Check_IsNoPrinter(QWidget* AOwner)
{
    TStringList names;
    TxPrinter::GetSortedPrinterNames(names);
    if (names.Count() > 0)
        return false;
    // Qt's printer list reports no spooler errors: an empty list is the
    // whole answer here.
    TProcedure::MsgBox(AOwner, QStringLiteral("一个打印机也没有，请先安装打印机！"), QString(), 16);
    return true;
}

// ---------------------------------------------------------------- paper size

TDlgBillPaperSize_NeedJpg::TDlgBillPaperSize_NeedJpg(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    setObjectName(QStringLiteral("DlgBillPaperSize_NeedJpg"));
    setWindowTitle(QStringLiteral("修正纸张大小"));
    auto* pnlClient = new QWidget(this);
    pnlClient->setObjectName(QStringLiteral("pnlClient"));
    TControlHelper::SetAlign(pnlClient, alClient);
    auto* root = new QVBoxLayout(pnlClient);
    root->setContentsMargins(12, 12, 12, 0);
    auto* grid = new QGridLayout;
    auto edit = [](QLineEdit*& AEdit, const QString& AName, bool AReadOnly) {
        AEdit = new QLineEdit;
        AEdit->setObjectName(AName);
        AEdit->setFixedWidth(80);
        AEdit->setReadOnly(AReadOnly);
    };
    edit(EditJpegWidth, QStringLiteral("EditJpegWidth"), true);
    edit(EditJpegHeight, QStringLiteral("EditJpegHeight"), true);
    edit(EditFactWidth, QStringLiteral("EditFactWidth"), false);
    edit(EditFactHeight, QStringLiteral("EditFactHeight"), false);
    auto row = [grid](int ARow, const QString& ACaption, QLineEdit* AWidth, QLineEdit* AHeight) {
        grid->addWidget(new QLabel(ACaption), ARow, 0);
        grid->addWidget(new QLabel(QStringLiteral("宽度：")), ARow, 1);
        grid->addWidget(AWidth, ARow, 2);
        grid->addWidget(new QLabel(QStringLiteral("毫米")), ARow, 3);
        grid->addWidget(new QLabel(QStringLiteral("高度：")), ARow, 4);
        grid->addWidget(AHeight, ARow, 5);
        grid->addWidget(new QLabel(QStringLiteral("毫米")), ARow, 6);
    };
    row(0, QStringLiteral("原始大小："), EditJpegWidth, EditJpegHeight);
    row(1, QStringLiteral("修正大小："), EditFactWidth, EditFactHeight);
    grid->setColumnStretch(7, 1);
    root->addLayout(grid);
    root->addWidget(new QLabel(QStringLiteral("注：0表示设计时的原始大小")));
    auto* help = new QLabel(QStringLiteral("1、连续进纸时，如果高度不准会越打越偏（偏上或者偏下）\r\n\r\n2、"
                                           "越打越偏上，请将纸张高度调大\r\n\r\n3、"
                                           "越打越偏下，请将纸张高度调小\r\n\r\n4、请根据实际打印效果进行微调"
                                           "（精确到0.01毫米）\r\n\r\n5、连打几十张"
                                           "、上百张之后，累积偏移会很明显，建议手动重新进纸"));
    help->setObjectName(QStringLiteral("lblHelp"));
    help->setWordWrap(true);
    help->setStyleSheet(QStringLiteral("color: #404040;"));
    root->addWidget(help);
    root->addStretch();
    resize(480, 380);
}

// The fewest decimals that read back as the kept correction (the column is
// single precision): the edit's text is what OK stores, so a typed 127.305
// must not come back as 127.31.
QString TDlgBillPaperSize_NeedJpg::FactText(double AValue)
{
    const float kept = float(AValue);
    QString s = QString::number(AValue, 'g', 9);
    for (int decimals = 0; decimals <= 6; ++decimals) {
        const QString t = QString::number(AValue, 'f', decimals);
        if (float(t.toDouble()) == kept) {
            s = t;
            break;
        }
    }
    return s == QStringLiteral("-0") ? QStringLiteral("0") : s;
}

void TDlgBillPaperSize_NeedJpg::Init(TBillTemplate* ATemplate)
{
    FTemplate = ATemplate;
    EditJpegWidth->setText(Mm1(ATemplate->PaperWidthMM));
    EditJpegHeight->setText(Mm1(ATemplate->PaperHeightMM));
    EditFactWidth->setText(FactText(ATemplate->FactWidth));
    EditFactHeight->setText(FactText(ATemplate->FactHeight));
}

bool TDlgBillPaperSize_NeedJpg::CheckAndSave()
{
    double typed = 0;
    if (!TTypedEdit::ReadDecimal(EditFactWidth, QStringLiteral("修正宽度"), typed)
        || !TTypedEdit::ReadDecimal(EditFactHeight, QStringLiteral("修正高度"), typed))
        return false;
    // Within 20 mm of the design, both ends included (a hair of float slack).
    auto inRange = [](double AFact, double ADesigned) {
        return AFact == 0 || std::abs(AFact - ADesigned) <= 20 + 1e-9;
    };
    const double w = EditValue(EditFactWidth);
    const double h = EditValue(EditFactHeight);
    if (!inRange(w, FTemplate->PaperWidthMM)) {
        TProcedure::MsgBox(this,
            QStringLiteral("输入的宽度超出范围，请重新输入！\r\n\r\n纸张宽度只能在正负20毫米范围内微调。"),
            QString(), 16);
        FocusAndSelect(EditFactWidth);
        return false;
    }
    if (!inRange(h, FTemplate->PaperHeightMM)) {
        TProcedure::MsgBox(this,
            QStringLiteral("输入的高度超出范围，请重新输入！\r\n\r\n纸张高度只能在正负20毫米范围内微调。"),
            QString(), 16);
        FocusAndSelect(EditFactHeight);
        return false;
    }
    QString error;
    if (!TBillTemplateDB::StoreFactSize(*FTemplate, w, h, error)) {
        TProcedure::MsgBox(this, QStringLiteral("保存失败！\r\n\r\n") + error, QString(), 16);
        return false;
    }
    return true;
}

bool TDlgBillPaperSize_NeedJpg_UI::Show(QWidget* AOwner, TBillTemplate* ATemplate)
{
    if (!ATemplate)
        return false;
    TDlgBillPaperSize_NeedJpg dlg(AOwner);
    dlg.Init(ATemplate);
    return dlg.exec() == TFormHelper::mrOk;
}

bool TDlgBillPaperSize_NeedJpg_UI::Show(QWidget* AOwner, int ATemplateID)
{
    TBillTemplate* t = BillTemplateList() ? BillTemplateList()->Find_ByTemplateID(ATemplateID) : nullptr;
    if (!t)
        return false;
    return Show(AOwner, t);
}
