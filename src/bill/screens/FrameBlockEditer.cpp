#include "bill/screens/FrameBlockEditer.h"

#include "app/Procedure.h"
#include "bill/model/BlockKinds.h"
#include "bill/model/ConfigLine.h"
#include "bill/screens/BillPanel.h"
#include "bill/screens/DlgBlockStyles.h"
#include "ui/CustomControls.h"
#include "utils/system/UiServices.h"
#include "utils/text/AtomicFile.h"
#include "utils/text/DateTimeValue.h"
#include "utils/text/TypedNumber.h"
#include "utils/widgets/MemoHelper.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

namespace frameblockediter_detail {

const char* const kCellHints[] = {nullptr, nullptr, nullptr, nullptr, nullptr, "5  ----------- 拾万仟佰拾元",
    "6  ----------- 邮编", "7  ------------------- 万仟佰拾元角分", "8  ----------------- 拾万仟佰拾元角分",
    "9  --------------- 佰拾万仟佰拾元角分", "10 ------------- 仟佰拾万仟佰拾元角分",
    "11 ----------- 亿仟佰拾万仟佰拾元角分", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    "18 ----------- 居民身份证号码", nullptr, nullptr};

QToolButton* Toggle(const QString& AText, QWidget* AParent)
{
    auto* b = new QToolButton(AParent);
    b->setText(AText);
    b->setCheckable(true);
    b->setAutoRaise(true);
    b->setFixedSize(24, 22);
    return b;
}

QComboBox* Combo(const QStringList& AItems, bool AEditable = true)
{
    auto* c = new QComboBox;
    c->setEditable(AEditable);
    c->addItems(AItems);
    return c;
}

int NumberOr(const QString& S, int ADefault)
{
    int v = 0;
    QString error;
    return TTypedNumber::ReadInteger(
               S, QString(), std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), v, error)
        ? v
        : ADefault;
}

// A whole number picked or typed into a style's combo box; a text that is
// no number is said over the box and nothing changes.
bool ReadStyleNumber(QWidget* ABox, const QString& AName, const QString& AText, int AMin, int& AValue)
{
    QString error;
    if (TTypedNumber::ReadInteger(AText, AName, AMin, std::numeric_limits<int>::max(), AValue, error))
        return true;
    TProcedure::ShowHintText(ABox, error, MsgFlags::IconWarning);
    return false;
}

// "<name>：" for labels of at most four characters.
QString WithColon(const QString& S)
{
    return S.size() <= 4 ? S + QStringLiteral("：") : S;
}

QString KindWord(TBlockKindType AKind)
{
    switch (AKind) {
    case bkCheck:
        return QStringLiteral("勾选");
    case bkDateTime:
        return QStringLiteral("日期时间");
    case bkMoney:
        return QStringLiteral("金额");
    case bkNumber:
        return QStringLiteral("数值");
    case bkText:
        return QStringLiteral("文字");
    case bkBarCode:
        return QStringLiteral("条码");
    case bkLine:
        return QStringLiteral("直线");
    case bkRectangle:
        return QStringLiteral("矩形");
    case bkImage:
        return QStringLiteral("图片");
    default:
        return QString();
    }
}

} // namespace frameblockediter_detail

namespace fbe = frameblockediter_detail;

TFrameBlockEditer::TFrameBlockEditer(QWidget* AParent)
    : QFrame(AParent)
{
    setObjectName(QStringLiteral("FrameBlockEditer"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    CreateControls();
    hide();
}

QWidget* TFrameBlockEditer::NewEditorPanel()
{
    auto* p = new QWidget(pnlEdit);
    auto* row = new QHBoxLayout(p);
    row->setContentsMargins(0, 0, 0, 0);
    pnlEdit->layout()->addWidget(p);
    p->hide();
    return p;
}

void TFrameBlockEditer::CreateControls()
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 2, 4, 4);
    root->setSpacing(2);

    auto* pnlTitle = new QWidget(this);
    auto* title = new QHBoxLayout(pnlTitle);
    title->setContentsMargins(0, 0, 0, 0);
    lblBlockName = new QLabel(pnlTitle);
    btnHideBlock = new QPushButton(QStringLiteral("删除"), pnlTitle);
    btnSetting = new QPushButton(QStringLiteral("属性"), pnlTitle);
    btnCopyBlock = new QPushButton(QStringLiteral("复制"), pnlTitle);
    title->addWidget(lblBlockName, 1);
    for (QPushButton* b : {btnHideBlock, btnSetting, btnCopyBlock}) {
        b->setFixedSize(52, 26);
        b->setAutoDefault(false);
        title->addWidget(b);
    }
    root->addWidget(pnlTitle);

    pnlFontStyle = new QWidget(this);
    auto* font = new QHBoxLayout(pnlFontStyle);
    font->setContentsMargins(0, 0, 0, 0);
    font->setSpacing(1);
    cboFontName = fbe::Combo(QFontDatabase::families());
    cboFontName->setMinimumWidth(90);
    cboFontSize = fbe::Combo({QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"),
        QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("11"),
        QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("16"), QStringLiteral("18"),
        QStringLiteral("20"), QStringLiteral("22"), QStringLiteral("24"), QStringLiteral("26"),
        QStringLiteral("28"), QStringLiteral("36"), QStringLiteral("48"), QStringLiteral("72")});
    cboFontSize->setFixedWidth(48);
    btnFontBold = fbe::Toggle(QStringLiteral("B"), pnlFontStyle);
    btnFontItalic = fbe::Toggle(QStringLiteral("I"), pnlFontStyle);
    btnHorAlignLeft = fbe::Toggle(QStringLiteral("左"), pnlFontStyle);
    btnHorAlignCenter = fbe::Toggle(QStringLiteral("中"), pnlFontStyle);
    btnHorAlignRight = fbe::Toggle(QStringLiteral("右"), pnlFontStyle);
    btnMoreStyles = new QToolButton(pnlFontStyle);
    btnMoreStyles->setText(QStringLiteral("格"));
    btnResize = new QToolButton(pnlFontStyle);
    btnResize->setText(QStringLiteral("?"));
    font->addWidget(cboFontName, 1);
    font->addWidget(cboFontSize);
    for (QToolButton* b : {btnFontBold, btnFontItalic, btnHorAlignLeft, btnHorAlignCenter, btnHorAlignRight,
             btnMoreStyles, btnResize})
        font->addWidget(b);
    root->addWidget(pnlFontStyle);

    pnlEdit = new QWidget(this);
    auto* editLayout = new QVBoxLayout(pnlEdit);
    editLayout->setContentsMargins(0, 0, 0, 0);
    root->addWidget(pnlEdit);

    pnlCheck = NewEditorPanel();
    cbxMain = new QCheckBox(pnlCheck);
    pnlCheck->layout()->addWidget(cbxMain);

    pnlDateTime = NewEditorPanel();
    lblDateFormat = new TKestLinkLabel(pnlDateTime);
    lblDateFormat->setText(QStringLiteral("日期样式"));
    // The date with its hour ("N时") and minute ("N分") lists.
    dtpMain = new TDateHHMMPicker(pnlDateTime);
    dtpMain->setFixedSize(dtpMain->size());
    pnlDateTime->layout()->addWidget(lblDateFormat);
    pnlDateTime->layout()->addWidget(dtpMain);

    pnlMemo = NewEditorPanel();
    cbmMain = new TComboMemo(pnlMemo);
    pnlMemo->setFixedHeight(52);
    pnlMemo->layout()->addWidget(cbmMain);

    pnlMoney = NewEditorPanel();
    lblMoney = new QLabel(QStringLiteral("支票金额："), pnlMoney);
    EditMoney = new QLineEdit(pnlMoney);
    lblMoneyFormat = new TKestLinkLabel(pnlMoney);
    lblMoneyFormat->setText(QStringLiteral("金额符号样式"));
    for (QWidget* w : std::initializer_list<QWidget*> {lblMoney, EditMoney, lblMoneyFormat})
        pnlMoney->layout()->addWidget(w);

    pnlNumber = NewEditorPanel();
    lblFloat = new QLabel(QStringLiteral("数值数量："), pnlNumber);
    EditFloat = new QLineEdit(pnlNumber);
    pnlNumber->layout()->addWidget(lblFloat);
    pnlNumber->layout()->addWidget(EditFloat);

    pnlImage = NewEditorPanel();
    btnSelectImage = new QPushButton(QStringLiteral("选择图片"), pnlImage);
    btnExportImage = new QPushButton(QStringLiteral("导出图片"), pnlImage);
    btnClearImage = new QPushButton(QStringLiteral("清空图片"), pnlImage);
    for (QPushButton* b : {btnSelectImage, btnExportImage, btnClearImage})
        pnlImage->layout()->addWidget(b);

    pnlLine = NewEditorPanel();
    cboLineWidth = fbe::Combo({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
        QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("10")});
    pnlLine->layout()->addWidget(new QLabel(QStringLiteral("线条宽度：")));
    pnlLine->layout()->addWidget(cboLineWidth);

    pnlRectangle = NewEditorPanel();
    QStringList borders;
    for (int i = 1; i <= 10; ++i)
        borders << QString::number(i);
    cboRectangleBorderWidth = fbe::Combo(borders);
    cboRectangleRoundAngle = fbe::Combo(
        {QStringLiteral("0"), QString(), QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30"),
            QStringLiteral("40"), QStringLiteral("50"), QString(), QStringLiteral("100"),
            QStringLiteral("150"), QStringLiteral("200"), QStringLiteral("250"), QStringLiteral("300")});
    pnlRectangle->layout()->addWidget(new QLabel(QStringLiteral("边框粗细")));
    pnlRectangle->layout()->addWidget(cboRectangleBorderWidth);
    pnlRectangle->layout()->addWidget(new QLabel(QStringLiteral("矩形圆角")));
    pnlRectangle->layout()->addWidget(cboRectangleRoundAngle);

    pnlBarcode = NewEditorPanel();
    EditBarcodeNumber = new QLineEdit(pnlBarcode);
    cbxBarCodeTextVisible = new QCheckBox(QStringLiteral("显示文字"), pnlBarcode);
    pnlBarcode->layout()->addWidget(new QLabel(QStringLiteral("条码：")));
    pnlBarcode->layout()->addWidget(EditBarcodeNumber);
    pnlBarcode->layout()->addWidget(cbxBarCodeTextVisible);

    PopupMenu_Cells = new QMenu(this);
    PopupMenu_Cells->setToolTipsVisible(true);
    mnuCellCount = PopupMenu_Cells->addMenu(QStringLiteral("格子数量"));
    mnuCellCount->setToolTipsVisible(true);
    for (int i = 0; i <= 20; ++i) {
        QAction* a = mnuCellCount->addAction(QString::number(i));
        a->setCheckable(true);
        if (const char* hint = fbe::kCellHints[i])
            a->setToolTip(QString::fromUtf8(hint));
        connect(a, &QAction::triggered, this, [this, i]() {
            if (TBlock* b = Active(); b && b->IsTextBlock()) {
                b->Styles().SetCellCount(i);
                if (i == 0)
                    b->Styles().SetCellSpaceMM(0);
                b->Repaint();
            }
        });
    }
    mnuCellCount->addSeparator();
    // Any other count or spacing is typed in the block's properties.
    connect(mnuCellCount->addAction(QStringLiteral("自定义...")), &QAction::triggered, this,
        [this]() { OpenProperties(TBlockStylesPage::First); });
    mnuCellSpace = PopupMenu_Cells->addMenu(QStringLiteral("格子间距"));
    for (int i = 0; i <= 10; ++i) {
        QAction* a = mnuCellSpace->addAction(QStringLiteral("%1毫米").arg(i));
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, i]() {
            if (TBlock* b = Active(); b && b->IsTextBlock()) {
                b->Styles().SetCellSpaceMM(i);
                b->Repaint();
            }
        });
    }
    mnuCellSpace->addSeparator();
    connect(mnuCellSpace->addAction(QStringLiteral("自定义...")), &QAction::triggered, this,
        [this]() { OpenProperties(TBlockStylesPage::First); });
    for (const char* date : {"日期大小写(年月日)", "日期大小写(年)", "日期大小写(月)", "日期大小写(日)"})
        PopupMenu_Cells->addAction(QString::fromUtf8(date))->setVisible(false);
    mnuCurrency = PopupMenu_Cells->addMenu(QStringLiteral("货币符号"));
    mnuMoneyFormat = PopupMenu_Cells->addMenu(QStringLiteral("金额大小写"));
    connect(PopupMenu_Cells->addAction(QStringLiteral("更多特殊格式...")), &QAction::triggered, this,
        [this]() { OpenProperties(TBlockStylesPage::First); });

    // Commands.
    connect(btnHideBlock, &QPushButton::clicked, this, [this]() { DeleteActiveBlock(); });
    connect(btnCopyBlock, &QPushButton::clicked, this, [this]() { CopyActiveBlock(); });
    connect(btnSetting, &QPushButton::clicked, this, [this]() { OpenProperties(TBlockStylesPage::First); });
    connect(
        lblDateFormat, &TKestLinkLabel::clicked, this, [this]() { OpenProperties(TBlockStylesPage::Date); });
    connect(lblMoneyFormat, &TKestLinkLabel::clicked, this,
        [this]() { OpenProperties(TBlockStylesPage::Money); });
    connect(
        btnResize, &QToolButton::clicked, this, [this]() { TBillControlsProcedure::ShowResizeHelp(this); });
    connect(btnMoreStyles, &QToolButton::clicked, this, [this]() {
        BuildCellsMenu();
        PopupMenu_Cells->popup(btnMoreStyles->mapToGlobal(QPoint(0, btnMoreStyles->height())));
    });
    connect(btnSelectImage, &QPushButton::clicked, this, [this]() {
        const QString path = Ui().OpenFileDialog(QStringLiteral("选择图片文件（要求小于500KB）"),
            QStringLiteral("图片|*.bmp;*.jpg;*.jpeg;*.png"), QString());
        if (!path.isEmpty())
            LoadPictureFile(path);
    });
    connect(btnExportImage, &QPushButton::clicked, this, [this]() { ExportPictureFile(); });
    connect(btnClearImage, &QPushButton::clicked, this, [this]() {
        if (auto* img = dynamic_cast<TGraphicBlock_Image*>(Active())) {
            img->FStream.clear();
            img->Repaint();
        }
    });

    // Font row.
    auto applyStyle = [this]() {
        TBlock* b = Active();
        if (!b || FFilling || (!b->IsTextBlock() && !dynamic_cast<TDataBlock_BarCode*>(b)))
            return;
        b->Styles().SetFontIsBold(btnFontBold->isChecked());
        b->Styles().SetFontIsItalic(btnFontItalic->isChecked());
        if (auto* bar = dynamic_cast<TDataBlock_BarCode*>(b)) {
            bar->SetTextVisible(true);
            cbxBarCodeTextVisible->setChecked(true);
        }
        b->Repaint();
    };
    connect(btnFontBold, &QToolButton::clicked, this, applyStyle);
    connect(btnFontItalic, &QToolButton::clicked, this, applyStyle);
    auto alignButton = [this](QToolButton* AButton, THorAlign AAlign) {
        connect(AButton, &QToolButton::clicked, this, [this, AButton, AAlign](bool ADown) {
            TBlock* b = Active();
            if (!b || !b->IsTextBlock())
                return;
            for (QToolButton* other : {btnHorAlignLeft, btnHorAlignCenter, btnHorAlignRight})
                if (other != AButton)
                    other->setChecked(false);
            b->Styles().SetHorAlign(ADown ? AAlign : haAuto);
            b->Repaint();
        });
    };
    alignButton(btnHorAlignLeft, haLeft);
    alignButton(btnHorAlignCenter, haCenter);
    alignButton(btnHorAlignRight, haRight);
    connect(cboFontName, &QComboBox::textActivated, this, [this, applyStyle](const QString& AName) {
        if (TBlock* b = Active()) {
            b->Styles().SetFontName(AName);
            applyStyle();
        }
    });
    connect(cboFontSize, &QComboBox::textActivated, this, [this, applyStyle](const QString& ASize) {
        int size = 0;
        TBlock* b = Active();
        if (b && fbe::ReadStyleNumber(cboFontSize, QStringLiteral("字号"), ASize, 1, size)) {
            b->Styles().SetFontSize(size);
            applyStyle();
        }
    });

    // Value editors: user edits only.
    connect(cbxMain, &QCheckBox::clicked, this, [this](bool AChecked) {
        TDataBlock* d = ActiveData();
        if (!d || d->BlockKindType != bkCheck)
            return;
        d->FField->SetAsBoolean(AChecked);
        if (AChecked)
            FBillPanel->Sheet().ClearOtherCheckBlocks(d);
        FieldChanged();
    });
    dtpMain->OnDateTimeChange = [this](QObject*) {
        TDataBlock* d = ActiveData();
        if (FFilling || !d || d->BlockKindType != bkDateTime)
            return;
        d->FField->SetAsDateTime(dtpMain->DateTime());
        FieldChanged();
    };
    connect(cbmMain->FMemo, &QPlainTextEdit::textChanged, this, [this]() {
        TDataBlock* d = ActiveData();
        if (FFilling || !d || d->BlockKindType != bkText)
            return;
        d->FField->SetAsString(cbmMain->Text());
        FieldChanged();
    });
    connect(EditFloat, &QLineEdit::textEdited, this, [this](const QString& AText) {
        TDataBlock* d = ActiveData();
        if (!d || d->BlockKindType != bkNumber)
            return;
        // A number is kept as the number it is; a text that is no number is
        // kept as typed, so the page prints what the edit shows, and is
        // named when the edit ends.
        double v = 0;
        QString error;
        if (TTypedNumber::ReadDecimal(AText, QString(), v, error))
            d->FField->SetAsFloat(v);
        else
            d->FField->SetAsString(AText.trimmed());
        FieldChanged();
    });
    connect(EditFloat, &QLineEdit::editingFinished, this, [this] {
        TDataBlock* d = ActiveData();
        double v = 0;
        QString error;
        if (d && d->BlockKindType == bkNumber
            && !TTypedNumber::ReadDecimal(EditFloat->text(), d->FField->FieldName, v, error))
            TProcedure::ShowHintText(EditFloat, error, MsgFlags::IconWarning);
    });
    connect(EditMoney, &QLineEdit::textEdited, this, [this](const QString& AText) {
        TDataBlock* d = ActiveData();
        if (!d || d->BlockKindType != bkMoney)
            return;
        d->FField->SetAsString(AText);
        FieldChanged();
    });
    // An amount that is no number prints as typed where its capitals
    // belong: named when the edit ends, as a number block's is.
    connect(EditMoney, &QLineEdit::editingFinished, this, [this] {
        TDataBlock* d = ActiveData();
        double v = 0;
        QString error;
        if (d && d->BlockKindType == bkMoney
            && !TTypedNumber::ReadDecimal(EditMoney->text(), d->FField->FieldName, v, error))
            TProcedure::ShowHintText(EditMoney, error, MsgFlags::IconWarning);
    });
    connect(EditBarcodeNumber, &QLineEdit::textEdited, this, [this](const QString& AText) {
        TDataBlock* d = ActiveData();
        if (!d || d->BlockKindType != bkBarCode)
            return;
        d->FField->SetAsString(AText.trimmed());
        FieldChanged();
    });
    connect(cbxBarCodeTextVisible, &QCheckBox::clicked, this, [this](bool AChecked) {
        if (auto* bar = dynamic_cast<TDataBlock_BarCode*>(Active())) {
            bar->SetTextVisible(AChecked);
            bar->Repaint();
        }
    });
    connect(cboLineWidth, &QComboBox::textActivated, this, [this](const QString& AText) {
        auto* line = dynamic_cast<TGraphicBlock_Line*>(Active());
        int w = 0;
        if (!line || !fbe::ReadStyleNumber(cboLineWidth, QStringLiteral("线条宽度"), AText, 0, w))
            return;
        line->SetLineWidth(w <= 0 ? 1 : w);
        FBillPanel->DragMan().StickLinesToControlSide();
        FBillPanel->Sheet().CheckIsOverlaped();
        line->Repaint();
    });
    connect(cboRectangleBorderWidth, &QComboBox::textActivated, this, [this](const QString& AText) {
        auto* r = dynamic_cast<TGraphicBlock_Rectangle*>(Active());
        int w = 0;
        if (r && fbe::ReadStyleNumber(cboRectangleBorderWidth, QStringLiteral("边框粗细"), AText, 0, w)) {
            r->BorderWidth = w;
            r->Repaint();
        }
    });
    connect(cboRectangleRoundAngle, &QComboBox::textActivated, this, [this](const QString& AText) {
        auto* r = dynamic_cast<TGraphicBlock_Rectangle*>(Active());
        int angle = 0;
        if (r && fbe::ReadStyleNumber(cboRectangleRoundAngle, QStringLiteral("矩形圆角"), AText, 0, angle)) {
            r->RoundAngle = angle;
            r->Repaint();
        }
    });
    // Typing holds the active block against hovering over other blocks.
    for (QWidget* w : std::initializer_list<QWidget*> {cbxMain, dtpMain->FDatePicker, dtpMain->FComboBoxHour,
             dtpMain->FComboBoxMinute, cbmMain->FMemo, EditMoney, EditFloat, cboLineWidth, EditBarcodeNumber})
        w->installEventFilter(this);

    adjustSize();
    FMinWidth = 322;
    FHeightWithFontStyleBar = sizeHint().height();
    FHeightNoFontStyleBar = FHeightWithFontStyleBar - pnlFontStyle->sizeHint().height();
}

TBlock* TFrameBlockEditer::Active() const
{
    return FBillPanel ? FBillPanel->Sheet().ActiveBlock() : nullptr;
}

TDataBlock* TFrameBlockEditer::ActiveData() const
{
    auto* d = dynamic_cast<TDataBlock*>(Active());
    return d && d->FField ? d : nullptr;
}

void TFrameBlockEditer::HoldActive()
{
    if (FBillPanel)
        FBillPanel->Sheet().IsHoldLastActive = true;
}

bool TFrameBlockEditer::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AEvent->type() == QEvent::FocusIn)
        HoldActive();
    return QFrame::eventFilter(AWatched, AEvent);
}

void TFrameBlockEditer::mousePressEvent(QMouseEvent* AEvent)
{
    AEvent->accept();
}

void TFrameBlockEditer::FieldChanged()
{
    if (TBlock* b = Active())
        b->Repaint();
    FBillPanel->Sheet().RepaintAllBlocks_WhenInnerChanged();
}

void TFrameBlockEditer::SetBillPanel(TBillPanel* APanel)
{
    if (FBillPanel) {
        disconnect(FBillPanel, nullptr, this, nullptr);
        FBillPanel->Sheet().OnBlockDblClick = nullptr;
    }
    FBillPanel = APanel;
    FLastBlock = nullptr;
    if (!APanel)
        return;
    // The panel may outlive the bar.
    APanel->Sheet().OnBlockDblClick = [self = QPointer<TFrameBlockEditer>(this)](TBlock* ABlock) {
        if (self)
            self->BlockDblClicked(ABlock);
    };
    connect(APanel, &TBillPanel::ActiveBlockChanged, this, [this]() {
        if (Active())
            DoShow();
        else
            DoHide();
    });
    connect(APanel, &TBillPanel::ActiveBlockResized, this, [this]() { DoMove(); });
    connect(APanel, &TBillPanel::BlockClicked, this, [this](TBlock* ABlock) {
        if (ABlock == Active())
            SetEditFocus();
    });
}

QString TFrameBlockEditer::FontName() const
{
    return cboFontName->currentText();
}

int TFrameBlockEditer::FontSize() const
{
    return fbe::NumberOr(cboFontSize->currentText(), 10);
}

bool TFrameBlockEditer::FontIsBold() const
{
    return btnFontBold->isChecked();
}

void TFrameBlockEditer::SetFontStyleBarVisible(bool V)
{
    FFontStyleBarVisible = V;
    pnlFontStyle->setVisible(V);
    pnlEdit->layout()->setContentsMargins(0, V ? 0 : 4, 0, 0);
}

QWidget* TFrameBlockEditer::VisibleEditor() const
{
    for (QWidget* p :
        {pnlCheck, pnlDateTime, pnlMemo, pnlMoney, pnlNumber, pnlImage, pnlLine, pnlRectangle, pnlBarcode})
        if (!p->isHidden())
            return p;
    return nullptr;
}

void TFrameBlockEditer::HideEditors()
{
    for (QWidget* p :
        {pnlCheck, pnlDateTime, pnlMemo, pnlMoney, pnlNumber, pnlImage, pnlLine, pnlRectangle, pnlBarcode})
        p->hide();
}

void TFrameBlockEditer::ShowEditor(QWidget* APanel)
{
    HideEditors();
    APanel->show();
}

void TFrameBlockEditer::ShowFontOf(TBlock* ABlock, bool AWithAlignment)
{
    // A font not in the list shows as the default "宋体".
    const QString name = ABlock->Styles().FontName();
    const int at = cboFontName->findText(name);
    if (at >= 0)
        cboFontName->setCurrentIndex(at);
    else
        cboFontName->setEditText(QStringLiteral("宋体"));
    const int size = cboFontSize->findText(QString::number(ABlock->Styles().FontSize()));
    cboFontSize->setCurrentIndex(size >= 0 ? size : cboFontSize->findText(QStringLiteral("10")));
    btnFontBold->setChecked(ABlock->Styles().FontIsBold());
    btnFontItalic->setChecked(ABlock->Styles().FontIsItalic());
    for (QToolButton* b : {btnFontItalic, btnHorAlignLeft, btnHorAlignCenter, btnHorAlignRight})
        b->setVisible(AWithAlignment);
    const THorAlign a = ABlock->Styles().HorAlign();
    btnHorAlignLeft->setChecked(a == haLeft);
    btnHorAlignCenter->setChecked(a == haCenter);
    btnHorAlignRight->setChecked(a == haRight);
}

void TFrameBlockEditer::DisplayTitle()
{
    TBlock* b = Active();
    if (!b)
        return;
    QString name;
    if (auto* d = dynamic_cast<TDataBlock*>(b)) {
        if (auto* date = dynamic_cast<TTextBlock_DateTime*>(b))
            name = d->FField && !d->FField->FieldName.isEmpty() ? date->GetFieldNameWithChsSuffix()
                                                                : QString();
        else if (d->FField)
            name = d->FField->FieldName;
    }
    if (name.isEmpty())
        name = fbe::KindWord(b->BlockKindType);
    lblBlockName->setText(QStringLiteral("【%1】").arg(name));
}

void TFrameBlockEditer::DoShow()
{
    TBlock* b = Active();
    if (!b || b == FLastBlock)
        return;
    FLastBlock = b;
    FFilling = true;
    DisplayTitle();
    HideEditors();
    TDataBlock* d = ActiveData();
    if (d && d->BlockKindType != bkBarCode) {
        SetFontStyleBarVisible(true);
        ShowFontOf(b, true);
        TBillField* f = d->FField;
        const bool own = !f->IsCustomField();
        switch (d->BlockKindType) {
        case bkCheck:
            ShowEditor(pnlCheck);
            cbxMain->setText(f->FieldName.isEmpty() ? QStringLiteral("勾选") : f->FieldName);
            cbxMain->setChecked(f->AsBoolean());
            break;
        case bkDateTime:
            ShowEditor(pnlDateTime);
            dtpMain->SetDateTime(f->AsDateTime());
            break;
        case bkMoney:
            ShowEditor(pnlMoney);
            EditMoney->setText(f->AsString());
            lblMoney->setText(fbe::WithColon((own ? QString() : QStringLiteral("自定义")) + f->FieldName));
            break;
        case bkNumber:
            ShowEditor(pnlNumber);
            EditFloat->setText(f->AsString());
            lblFloat->setText(fbe::WithColon(f->FieldName));
            break;
        default:
            ShowEditor(pnlMemo);
            // The limit after the text: a longer value stored before stays
            // as it is shown, and printing names it.
            TCustomMemoHelper::SetMaxLength(*cbmMain->FMemo, 0);
            cbmMain->SetText(f->AsString());
            if (const auto& stored = FBillPanel->Sheet().StoredLengthOf)
                TCustomMemoHelper::SetMaxLength(*cbmMain->FMemo, stored(*f));
            {
                auto* s = dynamic_cast<TBillField_String*>(f);
                cbmMain->SetButtonVisible(s && s->IsCombo);
            }
            break;
        }
    } else if (d) {
        SetFontStyleBarVisible(true);
        ShowFontOf(b, false);
        ShowEditor(pnlBarcode);
        EditBarcodeNumber->setText(d->FField->AsString());
        cbxBarCodeTextVisible->setChecked(static_cast<TDataBlock_BarCode*>(d)->TextVisible());
    } else {
        SetFontStyleBarVisible(false);
        if (b->BlockKindType == bkImage)
            ShowEditor(pnlImage);
        else if (auto* r = dynamic_cast<TGraphicBlock_Rectangle*>(b)) {
            ShowEditor(pnlRectangle);
            cboRectangleBorderWidth->setEditText(QString::number(r->BorderWidth));
            cboRectangleRoundAngle->setEditText(QString::number(r->RoundAngle));
        } else if (auto* line = dynamic_cast<TGraphicBlock_Line*>(b)) {
            ShowEditor(pnlLine);
            cboLineWidth->setEditText(QString::number(line->LineWidth()));
        }
    }
    FFilling = false;
    if (QAction* hot = parentWidget()
            ? parentWidget()->findChild<QAction*>(QStringLiteral("ActionCallBack_ForEditorHotData"))
            : nullptr)
        hot->trigger();
    // The bar's height (title, the font row when shown, the one editor) is
    // known once it is shown.
    show();
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
    layout()->activate();
    setFixedHeight(layout()->sizeHint().height());
    DoMove();
    raise();
}

void TFrameBlockEditer::DoHide()
{
    hide();
    FLastBlock = nullptr;
}

void TFrameBlockEditer::DoMove()
{
    if (!FBillPanel || !Active())
        return;
    // Beside the panel when its scroll box scrolls, else on the scroll box.
    QWidget* parent = FBillPanel->parentWidget();
    // The scroll box may hold the panel in a content widget of the panel's
    // size: on a small paper the bar would not fit there and be cut off.
    QScrollArea* area = nullptr;
    for (QWidget* w = parent; w && !area; w = w->parentWidget())
        area = qobject_cast<QScrollArea*>(w);
    if (area) {
        const bool scrolls
            = area->horizontalScrollBar()->isVisible() || area->verticalScrollBar()->isVisible();
        parent = scrolls ? static_cast<QWidget*>(FBillPanel) : area->viewport();
    }
    if (!parent)
        parent = FBillPanel;
    if (parentWidget() != parent) {
        // A new parent hides the bar; it stays as it was shown.
        const bool shown = isVisible();
        setParent(parent);
        if (shown)
            show();
    }
    const int P = parent->height();
    QRect H = FBillPanel->DragMan().BlocksOutRect();
    H.moveTopLeft(FBillPanel->mapTo(parent, H.topLeft()));
    const QRect blockRect(FBillPanel->mapTo(parent, Active()->Bounds().topLeft()), Active()->Bounds().size());
    const int h = height();
    int top;
    if (H.bottom() + 1 + h < P)
        top = H.bottom() + 1;
    else if (H.top() < h)
        top = blockRect.bottom() + 1 - h;
    else
        top = H.top() - h;
    const int w = qMax(H.width(), FMinWidth);
    resize(w, h);
    int left;
    if (H.left() + w < parent->width())
        left = H.left();
    else if (H.left() + H.width() - w < 1)
        left = H.center().x() - w / 2;
    else
        left = H.left() + H.width() - w;
    if (left < 0)
        left = 5;
    move(left, top);
}

void TFrameBlockEditer::SetEditFocus()
{
    if (QWidget* e = VisibleEditor()) {
        if (e == pnlCheck)
            cbxMain->setFocus();
        else if (e == pnlDateTime)
            dtpMain->FDatePicker->setFocus();
        else if (e == pnlMemo) {
            cbmMain->FMemo->setFocus();
            cbmMain->FMemo->moveCursor(QTextCursor::End);
        } else if (e == pnlMoney) {
            EditMoney->setFocus();
            EditMoney->selectAll();
        } else if (e == pnlNumber) {
            EditFloat->setFocus();
            EditFloat->selectAll();
        }
    }
}

bool TFrameBlockEditer::LoadPictureFile(const QString& AFilePath)
{
    auto* img = dynamic_cast<TGraphicBlock_Image*>(Active());
    if (!img)
        return false;
    if (QFileInfo(AFilePath).size() > MaxPictureBytes) {
        TProcedure::MsgBox(this, QStringLiteral("图片过大，图片文件不能超过500KB"), QString(), 16);
        return false;
    }
    QFile f(AFilePath);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    img->FStream = f.readAll();
    img->Repaint();
    return true;
}

bool TFrameBlockEditer::ExportPictureFile()
{
    auto* img = dynamic_cast<TGraphicBlock_Image*>(Active());
    if (!img)
        return false;
    if (img->Picture().isNull()) {
        TProcedure::MsgBox(this, QStringLiteral("没有图片，请先选择图片！"), QString(), 48);
        return false;
    }
    // The file keeps the picture's own kind, byte for byte.
    const QByteArray& b = img->FStream;
    const QString suffix = b.startsWith("BM") ? QStringLiteral("bmp")
        : b.startsWith("\xFF\xD8")            ? QStringLiteral("jpg")
                                              : QStringLiteral("png");
    const QString path = Ui().SaveFileDialog(QStringLiteral("导出图片"),
        QStringLiteral("图片|*.%1").arg(suffix), QString(), QStringLiteral("图片.%1").arg(suffix));
    if (path.isEmpty())
        return false;
    QString reason;
    if (!TAtomicFile::WriteBytes(path, b, false, &reason)) {
        TProcedure::MsgBox(
            this, TAtomicFile::NotSavedText(QStringLiteral("图片"), path, reason), QString(), 16);
        return false;
    }
    return true;
}

void TFrameBlockEditer::DeleteActiveBlock()
{
    TBlock* b = Active();
    if (!b)
        return;
    if (TProcedure::MsgBox(this, QStringLiteral("\r\n真的要删除吗？"), QStringLiteral("删除"),
            MsgFlags::IconWarning | MsgFlags::YesNo | MsgFlags::DefaultNo)
        != 6)
        return;
    TBillSheet& sheet = FBillPanel->Sheet();
    sheet.SetActiveBlock(nullptr);
    sheet.RemoveBlock(b);
    sheet.CheckIsOverlaped();
    FBillPanel->update();
}

TBlock* TFrameBlockEditer::CopyActiveBlock()
{
    TBlock* src = Active();
    if (!src)
        return nullptr;
    TBillSheet& sheet = FBillPanel->Sheet();
    // The copy takes the source's config line: style, texts and field binding.
    const TConfigLine line(src->ConfigLineString());
    TBlock* b = TBlockFactory::CreateBlock_ByKindType(sheet, src->BlockKindType);
    if (!b)
        return nullptr;
    b->SetProperties_ByConfigLine(line);
    b->SetWidthMM(src->WidthMM());
    b->SetHeightMM(src->HeightMM());
    if (auto* d = dynamic_cast<TDataBlock*>(b)) {
        auto* s = static_cast<TDataBlock*>(src);
        if (s->FField && !s->FField->FieldName.isEmpty())
            d->FField = s->FField;
        else if (TBillField* f = sheet.CreateCustomField(d, QString()); f && s->FField)
            f->SetAsString(s->FField->AsString());
    }
    if (auto* img = dynamic_cast<TGraphicBlock_Image*>(b))
        img->FStream = static_cast<TGraphicBlock_Image*>(src)->FStream;
    b->SetBounds(QRect((FBillPanel->width() - b->Width()) / 2, (FBillPanel->height() - b->Height()) / 2,
        b->Width(), b->Height()));
    sheet.BringToFront(b);
    sheet.SetActiveBlock(b);
    FBillPanel->update();
    return b;
}

void TFrameBlockEditer::BuildCellsMenu()
{
    mnuMoneyFormat->clear();
    mnuCurrency->clear();
    mnuMoneyFormat->setEnabled(false);
    mnuCurrency->setEnabled(false);
    mnuMoneyFormat->menuAction()->setVisible(false);
    mnuCurrency->menuAction()->setVisible(false);
    TBlock* b = Active();
    for (QAction* a : mnuCellCount->actions())
        a->setChecked(false);
    for (QAction* a : mnuCellSpace->actions())
        a->setChecked(false);
    if (!b || !b->IsTextBlock())
        return;
    if (QAction* a = mnuCellCount->actions().value(b->Styles().CellCount()))
        a->setChecked(true);
    const double space = b->Styles().CellSpaceMM();
    if (space >= 0 && space <= 10 && space == int(space))
        mnuCellSpace->actions().value(int(space))->setChecked(true);
    auto* money = dynamic_cast<TTextBlock_Money*>(b);
    if (!money || !money->FField)
        return;
    mnuMoneyFormat->setEnabled(true);
    mnuCurrency->setEnabled(true);
    mnuMoneyFormat->menuAction()->setVisible(true);
    mnuCurrency->menuAction()->setVisible(true);
    auto touchEmpty = [this, money]() {
        if (money->FField->AsString().isEmpty()) {
            EditMoney->setText(QStringLiteral("1234"));
            EditMoney->selectAll();
            EditMoney->setFocus();
        }
    };
    for (int id : BlockMoneyFormatIDs()) {
        QAction* a = mnuMoneyFormat->addAction(
            BlockMoneyFormatCaption(money->FField->AsString(), id, QStringLiteral(" ------------ ")));
        a->setData(id);
        a->setCheckable(true);
        a->setChecked(money->FormatID() == id);
        connect(a, &QAction::triggered, this, [money, id, touchEmpty]() {
            money->SetFormatID(id);
            money->Repaint();
            touchEmpty();
        });
    }
    for (const QString& sign : BlockCurrencySigns()) {
        QAction* a = mnuCurrency->addAction(sign);
        a->setCheckable(true);
        a->setChecked(money->CurrencySign() == sign);
        connect(a, &QAction::triggered, this, [money, sign, touchEmpty]() {
            money->SetCurrencySign(sign);
            money->Repaint();
            touchEmpty();
        });
    }
}

void TFrameBlockEditer::OpenProperties(TBlockStylesPage APage)
{
    TBlock* b = Active();
    if (!b || b->BlockKindType == bkCheck)
        return;
    TDlgBlockStyles_UI::Show(this, b, FBillPanel, APage);
    DisplayTitle();
}

void TFrameBlockEditer::BlockDblClicked(TBlock* ABlock)
{
    if (!ABlock || ABlock != Active())
        return;
    if (ABlock->BlockKindType == bkCheck) {
        if (ActiveData())
            cbxMain->click();
    } else if (ABlock->IsTextBlock())
        btnMoreStyles->click();
    else if (ABlock->BlockKindType == bkImage)
        btnSelectImage->click();
}
