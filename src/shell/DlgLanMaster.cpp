/*
 * Shows the state of the LAN master and lets the user change its network card and business port.
 * The status window reads its values from the application object and the options; a timer
 * refreshes only the counters and the pairing lock, while the other fields are read again after an
 * action that may change them. Changes go into the options first, are saved, and are then applied
 * and displayed. The card dialog returns just the chosen card's name, with an empty string meaning
 * no choice.
 */
#include "shell/DlgLanMaster.h"

#include "app/App.h"
#include "app/LanMasterReport.h"
#include "app/LanMasterServer.h"
#include "app/Options.h"
#include "app/Procedure.h"
#include "shell/FrameStatusBar.h"
#include "utils/system/UiServices.h"
#include "utils/system/xWin.h"
#include "utils/text/TypedNumber.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/FormHelper.h"

#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace dlglanmaster_detail {

// Case is ignored and parts of words count, so "MiniPort" also finds "Miniport" inside a longer
// description.
bool ContainsAny(const QString& AText, std::initializer_list<const char*> AWords)
{
    for (const char* w : AWords)
        if (AText.contains(QLatin1String(w), Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace dlglanmaster_detail

// --- TDlgSelectNetworkCard ---

TDlgSelectNetworkCard::TDlgSelectNetworkCard(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    setObjectName(QStringLiteral("DlgSelectNetworkCard"));
    setWindowTitle(QStringLiteral("请选择主机网卡"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    resize(591, 254 + 48);
    lblFound = new QLabel(this);
    lblFound->setObjectName(QStringLiteral("lblFound"));
    lblFound->setWordWrap(true);
    lblFound->setContentsMargins(8, 6, 8, 6);
    lblFound->setGeometry(0, 0, 591, 48);
    TControlHelper::SetAlign(lblFound, alTop);
    lvMain = new QTreeWidget(this);
    lvMain->setObjectName(QStringLiteral("lvMain"));
    lvMain->setRootIsDecorated(false);
    lvMain->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvMain->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvMain->setHeaderLabels(
        {QStringLiteral("网卡名称"), QStringLiteral("当前IP地址"), QStringLiteral("备注")});
    lvMain->setColumnWidth(0, 300);
    lvMain->setColumnWidth(1, 150);
    lvMain->setColumnWidth(2, 100);
    lvMain->setGeometry(0, 0, 591, 254);
    TControlHelper::SetAlign(lvMain, alClient); // grows with the dialog
    connect(lvMain, &QTreeWidget::itemDoubleClicked, this, [this] {
        btnOKClick();
        if (CheckAndSave())
            done(TFormHelper::mrOk);
    });
}

// The tests are not exclusive: each later match overwrites the earlier one, so their order is the
// priority. A description with both "Bluetooth" and "Virtual" ends up marked as a virtual card,
// and one without any of the words gets an empty remark.
QString TDlgSelectNetworkCard::RemarkOf(const QString& ADescription)
{
    using dlglanmaster_detail::ContainsAny;
    QString remark;
    if (ContainsAny(ADescription, {"Wireless"}))
        remark = QStringLiteral("无线网卡");
    if (ContainsAny(ADescription, {"PCIe"}))
        remark = QStringLiteral("有线网卡");
    if (ContainsAny(ADescription, {"Bluetooth"}))
        remark = QStringLiteral(" 蓝牙通讯设备");
    if (ContainsAny(ADescription, {"Virtual", "VMware", "MiniPort"}))
        remark = QStringLiteral(" 虚拟网卡");
    return remark;
}

// Fills the list and preselects the card used so far. When no description equals AOldCardName, for
// example because the adapter was removed, no row is preselected and the user has to pick one.
void TDlgSelectNetworkCard::Init(const QString& AOldCardName)
{
    FNetworkCardList.InitList();
    FNetworkCardList.SortByDeviceName();
    lvMain->clear();
    for (int i = 0; i < FNetworkCardList.Count(); ++i) {
        const TNetworkCard* card = FNetworkCardList.Items(i);
        // Passing lvMain as parent adds the row to the list. The column order matters:
        // SelectedCardName and CheckAndSave read the description from column 0 and the address
        // from column 1.
        auto* item = new QTreeWidgetItem(
            lvMain, {card->Description, card->IpAddresses_1_IpAddress, RemarkOf(card->Description)});
        // The description is the card's only key here. If two cards share it, the later row
        // becomes the current one.
        if (card->Description == AOldCardName)
            lvMain->setCurrentItem(item);
    }
    // The list leaves out the loopback adapter: an empty list alone would say nothing.
    lblFound->setText(FNetworkCardList.Count() > 0
            ? QStringLiteral("找到%1块网卡。请选择本机连接局域网（路由器或交换机）的那一块，"
                             "工作站通过它的IP地址连接本机。")
                  .arg(FNetworkCardList.Count())
            : QStringLiteral(
                "没有找到可以连接局域网的网卡：本机只有回环地址127.0.0.1，工作站无法通过它连接本机。"
                "请先把电脑连接到路由器或交换机（插好网线，或连上无线网络），"
                "再在【进销存 › 主机状态】中点击【选择网卡IP】。"));
}

QString TDlgSelectNetworkCard::SelectedCardName() const
{
    const QTreeWidgetItem* item = lvMain->currentItem();
    // Being current is not enough: Qt can make a row current without selecting it, for instance
    // when the list receives the focus. Without the second test a card nobody picked could be
    // returned.
    return item && item->isSelected() ? item->text(0) : QString();
}

// Refuses when no row is selected, and otherwise asks about doubtful cards without forbidding
// them. The two questions are independent, so a virtual card without an address has to be
// confirmed twice.
bool TDlgSelectNetworkCard::CheckAndSave()
{
    const QTreeWidgetItem* item = lvMain->currentItem();
    if (!item || !item->isSelected())
        return false;
    const QString ip = item->text(1).trimmed();
    // No address, or one that other computers cannot reach this machine by. Any answer other than
    // 6 turns the card down.
    if (ip.isEmpty() || ip == u"0.0.0.0" || ip == u"127.0.0.1") {
        if (TProcedure::MsgBox(this,
                QStringLiteral("该网卡IP地址为%1，可能未连接到路由器，要继续吗？").arg(ip), QString(), 308)
            != 6)
            return false;
    }
    // These are the words for which RemarkOf gives a Bluetooth or virtual remark; a new word there
    // probably belongs here too, as the two lists are kept separately.
    if (dlglanmaster_detail::ContainsAny(item->text(0), {"Virtual", "Bluetooth", "VMware", "MiniPort"}))
        return TProcedure::MsgBox(
                   this, QStringLiteral("该网卡不是一块真实有效的网卡，要继续吗？"), QString(), 308)
            == 6;
    return true;
}

// Returns the card's description, which the caller stores as the adapter name. Cancelling gives an
// empty string, so callers must not store the result unchecked.
QString TDlgSelectNetworkCard_UI::Show_ForLanMaster(QWidget* AOwner, const QString& AOldCardName)
{
    TDlgSelectNetworkCard dlg(AOwner);
    dlg.Init(AOldCardName);
    if (dlg.exec() != TFormHelper::mrOk)
        return QString();
    return dlg.SelectedCardName();
}

// --- TDlgLanMasterStatus ---

TDlgLanMasterStatus::TDlgLanMasterStatus(QWidget* AOwner)
    : TBaseFormSingle(AOwner)
{
    setObjectName(QStringLiteral("DlgLanMasterStatus"));
    setWindowTitle(QStringLiteral("主机状态"));
    resize(569, 403);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    layoutClient = new QWidget(this);
    layoutClient->setObjectName(QStringLiteral("layoutClient"));
    root->addWidget(layoutClient, 1);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    root->addWidget(StatusBar1);

    auto* grid = new QGridLayout(layoutClient);
    grid->setContentsMargins(30, 24, 30, 16);
    grid->setVerticalSpacing(12);
    int row = 0;
    // Appends one caption and read-only box to the grid and moves row on, so the order of the
    // calls is the order on screen. ALabel hands out the caption label for a row that needs it
    // later; only the business port does, because its caption can be clicked.
    auto addRow = [&](const QString& ACaption, const char* AName, QLabel** ALabel = nullptr) {
        auto* label = new QLabel(ACaption, layoutClient);
        auto* edit = new QLineEdit(layoutClient);
        edit->setObjectName(QLatin1String(AName));
        edit->setReadOnly(true);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        ++row;
        if (ALabel)
            *ALabel = label;
        return edit;
    };
    EditPcName = addRow(QStringLiteral("计算机名称"), "EditPcName");
    EditIpAddress = addRow(QStringLiteral("主机IP地址"), "EditIpAddress");
    EditFdbFilePath = addRow(QStringLiteral("数据库路径"), "EditFdbFilePath");
    EditUserID = addRow(QStringLiteral("主机编号"), "EditUserID");
    EditNetworkCardName = addRow(QStringLiteral("网卡适配器"), "EditNetworkCardName");
    EditBusinessPort = addRow(QStringLiteral("业务端口"), "EditBusinessPort", &lblBusinessPort);
    EditPairingCode = addRow(QStringLiteral("配对码"), "EditPairingCode");
    lblBusinessPort->setObjectName(QStringLiteral("lblBusinessPort"));
    lblBusinessPort->setCursor(Qt::PointingHandCursor);
    lblBusinessPort->setToolTip(QStringLiteral("点击修改业务端口"));
    // A plain QLabel has no clicked signal, so the click is picked up in eventFilter. The label
    // must have been assigned by addRow before this.
    lblBusinessPort->installEventFilter(this);
    auto* hint = new QLabel(QStringLiteral("分机第一次连接主机时，需要输入上面的配对码。"), layoutClient);
    hint->setStyleSheet(QStringLiteral("color: #666;"));
    // The seven rows above took 0 to 6, so the hint goes to row 7 and the buttons to row 8. The
    // empty row 9 then takes all spare height and keeps the rest together at the top.
    grid->addWidget(hint, row++, 1);

    auto* buttons = new QHBoxLayout;
    btnReportIP = new QPushButton(QStringLiteral("手动报告IP"), layoutClient);
    btnReportIP->setObjectName(QStringLiteral("btnReportIP"));
    btnSelectNetworkCard = new QPushButton(QStringLiteral("选择网卡IP"), layoutClient);
    btnSelectNetworkCard->setObjectName(QStringLiteral("btnSelectNetworkCard"));
    btnOpenFolder = new QPushButton(QStringLiteral("打开目录"), layoutClient);
    btnOpenFolder->setObjectName(QStringLiteral("btnOpenFolder"));
    btnAllowPairing = new QPushButton(QStringLiteral("允许分机重新配对"), layoutClient);
    btnAllowPairing->setObjectName(QStringLiteral("btnAllowPairing"));
    btnAllowPairing->setToolTip(
        QStringLiteral("配对码错误次数过多，分机配对已停止；确认无人猜测配对码后再允许"));
    for (QPushButton* b : {btnReportIP, btnSelectNetworkCard, btnOpenFolder, btnAllowPairing}) {
        b->setMinimumSize(100, 30);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    grid->addLayout(buttons, row++, 1);
    grid->setRowStretch(row, 1);

    connect(btnReportIP, &QPushButton::clicked, this, &TDlgLanMasterStatus::btnReportIPClick);
    connect(btnAllowPairing, &QPushButton::clicked, this, [this] {
        TLanMasterHttpServer::AllowPairingAgain();
        // Updates the button and the status text at once instead of leaving them until the next
        // timer tick.
        DisplayCounters();
    });
    connect(
        btnSelectNetworkCard, &QPushButton::clicked, this, &TDlgLanMasterStatus::btnSelectNetworkCardClick);
    connect(btnOpenFolder, &QPushButton::clicked, this, &TDlgLanMasterStatus::btnOpenFolderClick);

    TimerDisplayStatus = new QTimer(this);
    TimerDisplayStatus->setObjectName(QStringLiteral("TimerDisplayStatus"));
    // Twice a second the counters and the lock state are read again, since both can change while
    // the window is open. The timer is a child of the window and ends with it.
    TimerDisplayStatus->setInterval(500);
    connect(TimerDisplayStatus, &QTimer::timeout, this, &TDlgLanMasterStatus::DisplayCounters);
    TimerDisplayStatus->start();

    // The address is refreshed before DisplayServerValues runs, which only shows the stored
    // MasterIpAddress and does not look it up.
    if (TApp* app = App())
        app->LanMaster->RefreshMasterIpAddress();
    DisplayCounters();
    DisplayServerValues();
}

// Copies the current values into the boxes and changes nothing else. Without an application object
// or options the boxes concerned stay empty, except the port, which then shows the default.
void TDlgLanMasterStatus::DisplayServerValues()
{
    const TApp* app = App();
    const TOptions* options = Options();
    EditUserID->setText(options ? QString::number(options->LanMaster.MasterID) : QString());
    EditPcName->setText(app ? app->PCName : QString());
    EditNetworkCardName->setText(options ? options->LanMaster.NetworkAdapterName : QString());
    EditIpAddress->setText(app ? app->LanMaster->MasterIpAddress : QString());
    EditFdbFilePath->setText(app ? app->fdbFilePath : QString());
    // The effective port is shown, not the BusinessPort option, which lblBusinessPortClick sets to
    // 0 for the default.
    EditBusinessPort->setText(QString::number(
        options ? options->LanMaster.GetRealBusinessPort() : TOptions_LanMaster::DefaultBusinessPort));
    EditPairingCode->setText(options ? options->LanMaster.PairingCode : QString());
}

// Called by the timer and after actions, so it only reads state. The button for allowing pairing
// again is visible just while pairing is locked, and the status text gets its third part under the
// same condition.
void TDlgLanMasterStatus::DisplayCounters()
{
    const TApp* app = App();
    const bool locked = TLanMasterHttpServer::IsPairingLocked();
    btnAllowPairing->setVisible(locked);
    StatusBar1->showMessage(
        QStringLiteral("成功%1次，失败%2次%3")
            .arg(app ? app->LanMaster->ReportSuccessCount : 0)
            .arg(app ? app->LanMaster->ReportFailedCount : 0)
            .arg(locked ? QStringLiteral("；配对码错误次数过多，分机配对已停止") : QString()));
}

// Refreshes the address before reporting and updates the display before the message box, so the
// window behind the box already shows the new counts and address.
void TDlgLanMasterStatus::btnReportIPClick()
{
    if (TApp* app = App())
        app->LanMaster->RefreshMasterIpAddress();
    QString error;
    const bool ok = TReportMasterIpAddressProcedure::DoReport_Manual(error);
    DisplayCounters();
    DisplayServerValues();
    if (ok)
        TProcedure::MsgBox(this, QStringLiteral("恭喜，报告成功！"), QStringLiteral("报告成功"), 64);
    else
        TProcedure::MsgBox(
            this, QStringLiteral("报告失败！\r\n\r\n") + error, QStringLiteral("报告失败"), 16);
}

void TDlgLanMasterStatus::btnSelectNetworkCardClick()
{
    TOptions* options = Options();
    if (!options)
        return;
    const QString name
        = TDlgSelectNetworkCard_UI::Show_ForLanMaster(this, options->LanMaster.NetworkAdapterName);
    // Nothing was chosen, so the stored adapter name stays as it is.
    if (name.isEmpty())
        return;
    options->LanMaster.NetworkAdapterName = name;
    options->SaveToIniOrReport();
    // Comes after the new name is in the options, so that the refresh can work with the newly
    // chosen card; the boxes are filled last to show the result.
    if (TApp* app = App())
        app->LanMaster->RefreshMasterIpAddress();
    DisplayServerValues();
    // The main window's status bar may not exist, so it is updated only when there is one.
    if (TFrameStatusBar* bar = FrameStatusBar())
        bar->Display_AppDeployment();
}

void TDlgLanMasterStatus::btnOpenFolderClick()
{
    const TApp* app = App();
    const QString path = app ? app->fdbFilePath.trimmed() : QString();
    // Takes the folder from the database file's path: D:/data/shop.fdb gives D:/data. An empty
    // path is kept empty here, and the test below then shows the message without trying to open
    // anything.
    const QString folder = path.isEmpty() ? QString() : QFileInfo(path).absolutePath();
    if (folder.isEmpty() || !TxWin::Shell_OpenFolder(folder, 1))
        TProcedure::MsgBox(this, QStringLiteral("数据库所在的目录不存在：%1").arg(folder),
            QStringLiteral("打开目录"), MsgFlags::IconStop);
}

// Asks for a new port, stores it, restarts the web server and reports again. Cancelling or
// entering the port already in use leaves before anything is stored, so the server is not
// interrupted for nothing.
void TDlgLanMasterStatus::lblBusinessPortClick()
{
    TOptions* options = Options();
    if (!options)
        return;
    const int current = options->LanMaster.GetRealBusinessPort();
    QString value = QString::number(current);
    int port = 0;
    // Left in two ways only: cancelling returns from the method, and a number from 1 to 65535
    // breaks out with port set. Typing 70000 shows the error and asks again with 70000 still in
    // the box.
    for (;;) {
        if (!Ui().InputBox(QStringLiteral("新端口"), QStringLiteral("请输入新端口（默认3060）："), value))
            return;
        // A port as typed: one that is no number in range is named and
        // asked for again with the typed text, never dropped without a word.
        QString error;
        if (TTypedNumber::ReadInteger(value, QStringLiteral("新端口"), 1, 65535, port, error))
            break;
        Ui().MessageBoxFor(this, error, QStringLiteral("提示"), MsgFlags::IconWarning);
    }
    if (port == current)
        return;
    // The default port is stored as 0 and any other as typed, so an installation on the default
    // keeps no fixed number of its own.
    options->LanMaster.BusinessPort = port == TOptions_LanMaster::DefaultBusinessPort ? 0 : port;
    options->SaveToIniOrReport();
    DisplayServerValues();
    // The old server is stopped before the new start. The start call takes no port, so the new one
    // must already be in the options by now.
    TWebModuleProcedure::Sub_StopWebServer();
    if (!TWebModuleProcedure::Sub_StartWebServer()) {
        // Taken by another program: the workstations cannot reach this one.
        QString why = TWebModuleProcedure::StartError();
        // The start error comes first; the server's own error text is used only when that is empty
        // and a server object exists.
        if (why.isEmpty() && TWebModuleProcedure::Server())
            why = TWebModuleProcedure::Server()->ErrorText();
        Ui().MessageBoxFor(this,
            QStringLiteral("业务端口%1无法打开，分机无法连接主机：%2").arg(port).arg(why),
            QStringLiteral("业务端口"), MsgFlags::IconWarning);
    }
    // Reports only after the new port is stored and the restart was tried; the counters are then
    // read again to include this report.
    TReportMasterIpAddressProcedure::DoReport_Auto();
    DisplayCounters();
}

// Releasing any mouse button on the port caption opens the port input. That event is consumed by
// returning true; all others go to the base class.
bool TDlgLanMasterStatus::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AWatched == lblBusinessPort && AEvent->type() == QEvent::MouseButtonRelease) {
        lblBusinessPortClick();
        return true;
    }
    return TBaseFormSingle::eventFilter(AWatched, AEvent);
}

void TDlgLanMasterStatus_UI::Show(QWidget* AOwner)
{
    TDlgLanMasterStatus dlg(AOwner);
    dlg.exec();
}
