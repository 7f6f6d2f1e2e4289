#include "bill/printing/FormPrintExpress.h"

#include "app/Procedure.h"
#include "bill/model/BillNames.h"
#include "bill/printing/FormPrintShippingLabel.h"
#include "bill/printing/FormRecentExpressTrack.h"
#include "bill/printing/FrameBillForExpress.h"
#include "bill/screens/BillPanel.h"
#include "bill/screens/FormHotData.h"
#include "data/Bcd.h"
#include "data/DataSet.h"
#include "ui/DmBusinessModules.h"
#include "ui/LayoutUtils.h"
#include "ui/ModuleTable.h"
#include "utils/system/xWin.h"
#include "utils/text/AtomicFile.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/FrameGeneralMenuTree.h"

#include <QAction>
#include <QClipboard>
#include <QDataStream>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHideEvent>
#include <QMenu>
#include <QToolButton>

#include <memory>
#include <utility>

TFormPrintExpress::TFormPrintExpress(QWidget* AOwner)
    : TBaseChildForm(AOwner)
{
    setObjectName(QStringLiteral("FormPrintExpress"));
    Parts.Build(this, 140);
    pnlToolbar = Parts.pnlToolbar;
    Panel1 = new QFrame(Parts.layoutClient);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->hide();

    frmExpress = new TFrameBillForExpress(Parts.layoutClient);
    Parts.PlaceFrame(frmExpress);
    frmExpress->SetBillID(1001);
    CreateMenus();

    TFrameBillForExpress* f = frmExpress;
    btnBestTemplates = Parts.AddButton(QStringLiteral("btnBestTemplates"), QStringLiteral("常用快递模板"),
        [f](QToolButton* b) { f->Sub_PopupMenu_BestTemplates(b); });
    Parts.AddAddressButtons(f, btnSelectSender, btnSelectReceiver, btnPasteReceiver);
    btnInputAddress = Parts.AddButton(QStringLiteral("btnInputAddress"), QStringLiteral("填写面单"),
        [this](QToolButton*) { Sub_InputAddress(); });
    btnPrint = Parts.AddButton(QStringLiteral("btnPrint"), QStringLiteral("打印快递单"),
        [f](QToolButton*) { f->PrintDocument_Manual(); });
    btnPrintShippingMark = Parts.AddButton(QStringLiteral("btnPrintShippingMark"), QStringLiteral("发货标签"),
        [this](QToolButton*) { Sub_Show_ShippingLabel(); });
    btnDesign = Parts.AddButton(QStringLiteral("btnDesign"), QStringLiteral("模板设计"),
        [f](QToolButton* b) { f->Sub_PopupMenu_Design(b); });
    btnToolsBox = Parts.AddButton(QStringLiteral("btnToolsBox"), QStringLiteral("工具箱"),
        [this](QToolButton* b) { PopupMenu_ToolsBox->popup(b->mapToGlobal(QPoint(0, b->height()))); });

    TLayoutUtils::SetFormStyle_Left_Client(this);
    frmLeftTree = TFrameGeneralMenuTreeFactory::CreateAt(Parts.layoutLeft, PopupMenu_Left);
    if (frmLeftTree) {
        frmLeftTree->FMenu2 = frmExpress->PopupMenu_DesignLeft;
        frmLeftTree->FAutoClearSelectionAfterMenuClick = true;
    }
}

QAction* TFormPrintExpress::NewItem(
    QMenu* AMenu, const QString& AName, const QString& ACaption, std::function<void()> AHandler)
{
    QAction* a = AMenu->addAction(ACaption);
    a->setObjectName(AName);
    if (AHandler)
        connect(a, &QAction::triggered, this, [AHandler] { AHandler(); });
    return a;
}

QMenu* TFormPrintExpress::NewFolder(QMenu* AMenu, const QString& AName, const QString& ACaption)
{
    QMenu* sub = AMenu->addMenu(ACaption);
    sub->menuAction()->setObjectName(AName);
    return sub;
}

void TFormPrintExpress::CreateMenus()
{
    TFrameBillForExpress* f = frmExpress;
    PopupMenu_Left = new QMenu(this);
    PopupMenu_Left->setObjectName(QStringLiteral("PopupMenu_Left"));
    QMenu* express = NewFolder(PopupMenu_Left, QStringLiteral("N1"), QStringLiteral("快递单"));
    NewItem(express, QStringLiteral("menuPrintExpress"), QStringLiteral("快递单打印"))->setVisible(false);
    NewItem(express, QStringLiteral("menuTrack"), QStringLiteral("快递单打印记录"), [f] {
        f->SetActiveBlock(nullptr);
        // The print-record window registers itself under this opener.
        TBusinessModules::Show_SlipPrinter_ExpressTrack();
    });
    QMenu* history = NewFolder(PopupMenu_Left, QStringLiteral("N12"), QStringLiteral("历史数据"));
    NewItem(history, QStringLiteral("popGoodsContents"), QStringLiteral("货物内容"),
        [this] { TFormHotData_UI::Show_Express_GoodsName(this); });
    NewItem(history, QStringLiteral("popRemark"), QStringLiteral("备注"))->setVisible(false);
    NewItem(history, QStringLiteral("popOther"), QStringLiteral("其它"))->setVisible(false);
    QMenu* mark = NewFolder(PopupMenu_Left, QStringLiteral("popZto"), QStringLiteral("大头笔"));
    // The destination-mark test and field belong to the address layer.
    NewItem(mark, QStringLiteral("popMarkTest"), QStringLiteral("大头笔测试"),
        [this] { frmExpress->Show_DlgMark(); });
    NewItem(mark, QStringLiteral("popAddMarkField"), QStringLiteral("添加大头笔"),
        [this] { frmExpress->Try_AddMarkField(this); });
    NewItem(mark, QStringLiteral("popMarkSenderCity"), QStringLiteral("始发城市"))->setVisible(false);
    NewItem(PopupMenu_Left, QStringLiteral("popHelp"), QStringLiteral("使用说明 "))->setVisible(false);

    PopupMenu_ToolsBox = new QMenu(this);
    PopupMenu_ToolsBox->setObjectName(QStringLiteral("PopupMenu_ToolsBox"));
    NewItem(PopupMenu_ToolsBox, QStringLiteral("popClearSender"), QStringLiteral("清空发件人"),
        [f] { f->ClearSenderAddressRecord(); });
    NewItem(PopupMenu_ToolsBox, QStringLiteral("popClearReceiver"), QStringLiteral("清空收件人"),
        [f] { f->ClearReceiverAddressRecord(); });
    NewItem(
        PopupMenu_ToolsBox, QStringLiteral("popClearSenderAndReceiver"), QStringLiteral("清空发件人和收件人"))
        ->setVisible(false);
    PopupMenu_ToolsBox->addSeparator();
    NewItem(PopupMenu_ToolsBox, QStringLiteral("popCopySender"), QStringLiteral("复制发件人到剪贴板"),
        [this] { CopySenderToClipboard(); });
    NewItem(PopupMenu_ToolsBox, QStringLiteral("popCopyReceiver"), QStringLiteral("复制收件人到剪贴板"),
        [this] { CopyReceiverToClipboard(); });
    PopupMenu_ToolsBox->addSeparator();
    NewItem(PopupMenu_ToolsBox, QStringLiteral("popInputExpressNo"), QStringLiteral("补填快递单号"),
        [this] { Sub_InputExpressNo(); });
    PopupMenu_ToolsBox->addSeparator();
    NewItem(PopupMenu_ToolsBox, QStringLiteral("popControlPrinters"), QStringLiteral("控制面板\\打印机"),
        [] { TxWin::OpenControlPanel_Printers(); });
}

QAction* TFormPrintExpress::Item(const QString& AName) const
{
    for (QMenu* menu : {PopupMenu_Left, PopupMenu_ToolsBox})
        for (QAction* a : menu->findChildren<QAction*>())
            if (a->objectName() == AName)
                return a;
    return nullptr;
}

void TFormPrintExpress::Sub_InputAddress()
{
    frmExpress->Sub_InputAddress();
}

void TFormPrintExpress::Sub_InputExpressNo()
{
    TFormRecentExpressTrack_UI::Show(this, 0, 0);
}

bool TFormPrintExpress::Sub_Show_ShippingLabel()
{
    frmExpress->SetActiveBlock(nullptr);
    return TFormPrintShippingLabel_UI::Show3(this, frmExpress->SenderAddressRecord(),
        frmExpress->FieldValue(QStringLiteral("货物内容")), frmExpress->FieldValue(QStringLiteral("件数")),
        frmExpress->ReceiverAddressRecord());
}

void TFormPrintExpress::CopySenderToClipboard()
{
    frmExpress->CopySenderToClipboard();
}

void TFormPrintExpress::CopyReceiverToClipboard()
{
    frmExpress->CopyReceiverToClipboard();
}

int TFormPrintExpress::BillID() const
{
    return frmExpress->BillPanel1->Sheet().BillID;
}

void TFormPrintExpress::SetBillID(int ABillID)
{
    frmExpress->BillPanel1->Sheet().BillID = ABillID;
}

void TFormPrintExpress::FormShow()
{
    TBaseChildForm::FormShow();
    FormActivate();
}

void TFormPrintExpress::hideEvent(QHideEvent* AEvent)
{
    // A closing form saved in its close step already, when it was active.
    // The design stays in the window until it is left (the close question).
    if (!AEvent->spontaneous() && !m_closing && frmExpress->TemplateID() > 0)
        SaveFrame();
    TBaseChildForm::hideEvent(AEvent);
}

void TFormPrintExpress::FormActivate()
{
    TBaseChildForm::FormActivate();
    if (IsFirstActive && frmLeftTree) {
        frmLeftTree->BuildTree();
        frmLeftTree->SetSelectedMenuItem(Item(QStringLiteral("menuPrintExpress")));
    }
    const bool first = std::exchange(IsFirstActive, false);
    if (!frmExpress->CurrentBill() || !BillNames())
        return;
    const int id = BillNames()->GetLastTemplateIDOrFirst_ByBillID(frmExpress->BillID());
    const bool switched = id > 0 && id != frmExpress->TemplateID();
    if (switched)
        frmExpress->SetTemplateID(id);
    // Refreshes the lock button with the panel's own state.
    frmExpress->BillPanel1->SetIsLockBlocks(frmExpress->BillPanel1->IsLockBlocks());
    if (!first && !switched) {
        // Another window (a batch form) may have changed the stored layout.
        frmExpress->ReloadBlocksConfig();
    }
}

void TFormPrintExpress::changeEvent(QEvent* AEvent)
{
    TBaseChildForm::changeEvent(AEvent);
    if (AEvent->type() == QEvent::ActivationChange && !isActiveWindow() && frmExpress->TemplateID() > 0)
        SaveFrame();
}

bool TFormPrintExpress::FormCloseQuery()
{
    return frmExpress->Sub_QuerySaveDesign();
}

void TFormPrintExpress::FormClose()
{
    m_closing = true;
    if (isActiveWindow() && frmExpress->TemplateID() > 0)
        SaveFrame();
    TBaseChildForm::FormClose();
}

void TFormPrintExpress::SaveFrame()
{
    // The field values only: a changed design is asked about when it is left.
    frmExpress->SetActiveBlock(nullptr);
    frmExpress->SaveLastFieldValues();
}

void TFormPrintExpress::RegisterModule()
{
    TModuleFormRegistry::Register<TFormPrintExpress>(TTabModuleID::tmExpress);
}

// ---------------------------------------------------------------- table files

namespace formprintexpress_files_detail {

constexpr quint32 Magic = 0x50504453; // "PPDS"
constexpr quint32 Version = 1;

enum Tag : quint8 { tNull, tText, tInt, tInt64, tDouble, tBcd, tBool, tBytes };

void WriteValue(QDataStream& AOut, const QVariant& AValue)
{
    if (!AValue.isValid() || AValue.isNull()) {
        AOut << quint8(tNull);
        return;
    }
    switch (AValue.typeId()) {
    case QMetaType::Int:
        AOut << quint8(tInt) << qint32(AValue.toInt());
        return;
    case QMetaType::LongLong:
        AOut << quint8(tInt64) << qint64(AValue.toLongLong());
        return;
    case QMetaType::Double:
        AOut << quint8(tDouble) << AValue.toDouble();
        return;
    case QMetaType::Bool:
        AOut << quint8(tBool) << AValue.toBool();
        return;
    case QMetaType::QByteArray:
        AOut << quint8(tBytes) << AValue.toByteArray();
        return;
    default:
        break;
    }
    if (AValue.metaType() == QMetaType::fromType<TBcd>()) {
        // Exact decimals travel as their text.
        AOut << quint8(tBcd) << AValue.value<TBcd>().ToString();
        return;
    }
    AOut << quint8(tText) << AValue.toString();
}

bool ReadValue(QDataStream& AIn, QVariant& AValue)
{
    quint8 tag = tNull;
    AIn >> tag;
    switch (tag) {
    case tNull:
        AValue = QVariant();
        break;
    case tText:
    case tBcd: {
        QString s;
        AIn >> s;
        AValue = s;
        break;
    }
    case tInt: {
        qint32 v = 0;
        AIn >> v;
        AValue = int(v);
        break;
    }
    case tInt64: {
        qint64 v = 0;
        AIn >> v;
        AValue = qlonglong(v);
        break;
    }
    case tDouble: {
        double v = 0;
        AIn >> v;
        AValue = v;
        break;
    }
    case tBool: {
        bool v = false;
        AIn >> v;
        AValue = v;
        break;
    }
    case tBytes: {
        QByteArray v;
        AIn >> v;
        AValue = v;
        break;
    }
    default:
        return false;
    }
    return AIn.status() == QDataStream::Ok;
}

struct StoredField {
    QString Name;
    qint32 Type = 0;
    qint32 Size = 0;
};

} // namespace formprintexpress_files_detail

bool SaveClientDataSetToFile(TDataSet& ADataSet, const QString& AFileName)
{
    using namespace formprintexpress_files_detail;
    if (AFileName.isEmpty())
        return false;
    QDir().mkpath(QFileInfo(AFileName).absolutePath());
    ADataSet.CheckBrowseMode();
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_4);
        out << Magic << Version << qint32(ADataSet.DataFieldCount());
        for (int i = 0; i < ADataSet.DataFieldCount(); ++i) {
            const TField* f = ADataSet.DataField(i);
            out << f->FieldName() << qint32(f->DataType()) << qint32(f->Size());
        }
        // A clone without the filter sees every row.
        std::unique_ptr<TDataSet> all = ADataSet.Clone();
        if (all->Active())
            all->SetFiltered(false);
        const int rows = all->Active() ? all->RecordCount() : 0;
        out << qint32(rows);
        for (int r = 0; r < rows; ++r)
            for (int i = 0; i < all->DataFieldCount(); ++i)
                WriteValue(out, all->ValueAt(r, all->DataField(i)));
        if (out.status() != QDataStream::Ok)
            return false;
    }
    return TAtomicFile::WriteBytes(AFileName, bytes);
}

bool LoadClientDataSetFromFile(TDataSet& ADataSet, const QString& AFileName)
{
    using namespace formprintexpress_files_detail;
    QFile file(AFileName);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return false;
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0, version = 0;
    qint32 fieldCount = 0;
    in >> magic >> version >> fieldCount;
    if (in.status() != QDataStream::Ok || magic != Magic || version != Version || fieldCount < 0
        || fieldCount > 10000)
        return false;
    QList<StoredField> fields;
    for (int i = 0; i < fieldCount; ++i) {
        StoredField f;
        in >> f.Name >> f.Type >> f.Size;
        fields << f;
    }
    qint32 rowCount = 0;
    in >> rowCount;
    if (in.status() != QDataStream::Ok || rowCount < 0)
        return false;
    QList<QList<QVariant>> rows;
    for (int r = 0; r < rowCount; ++r) {
        QList<QVariant> row;
        row.reserve(fieldCount);
        for (int i = 0; i < fieldCount; ++i) {
            QVariant v;
            if (!ReadValue(in, v))
                return false;
            row << v;
        }
        rows << row;
    }

    ADataSet.Close();
    if (ADataSet.FieldCount() == 0)
        for (const StoredField& f : fields)
            ADataSet.AddField(f.Name, TFieldType(f.Type), f.Size);
    // Where each data field of the dataset finds its stored column.
    QList<int> columnOf;
    for (int i = 0; i < ADataSet.DataFieldCount(); ++i) {
        int column = -1;
        for (int c = 0; c < fields.size() && column < 0; ++c)
            if (fields[c].Name.compare(ADataSet.DataField(i)->FieldName(), Qt::CaseInsensitive) == 0)
                column = c;
        columnOf << column;
    }
    if (!ADataSet.Open())
        return false;
    QList<QList<QVariant>> mapped;
    mapped.reserve(rows.size());
    for (const QList<QVariant>& row : std::as_const(rows)) {
        QList<QVariant> values;
        for (int column : std::as_const(columnOf))
            values << (column >= 0 ? row[column] : QVariant());
        mapped << values;
    }
    return ADataSet.LoadRecords(mapped);
}
