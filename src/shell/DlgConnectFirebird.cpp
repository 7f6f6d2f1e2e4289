/*
 * Connects a LAN client to its master and asks for the two IDs this needs. The connection window
 * waits until it is shown, then a short timer runs the connection steps, whose lines go into the
 * memo, and the result closes the window. The ID dialog checks both numbers and hands them back
 * only on OK. MakeConnectHooks wraps both windows as callbacks, so the connecting code can call
 * them without knowing the window classes.
 */
#include "shell/DlgConnectFirebird.h"

#include "app/Procedure.h"
#include "utils/text/TypedNumber.h"
#include "utils/widgets/EditHelper.h"
#include "utils/widgets/FormHelper.h"
#include "utils/widgets/TypedEdit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace dlgconnectfirebird_detail {

constexpr int IconWarning = 48;

// A positive 32-bit whole number, else 0.
int PositiveIdOf(const QString& AText)
{
    // 0 stands for "no usable ID", so callers need only test for a value above 0. The upper limit
    // has nine digits, as many as the input boxes accept, and fits an int.
    int value = 0;
    QString error;
    return TTypedNumber::ReadInteger(AText, QString(), 0, 999999999, value, error) ? value : 0;
}

} // namespace dlgconnectfirebird_detail

// --- TDlgConnectFirebird ---

TDlgConnectFirebird::TDlgConnectFirebird(const TLanClientIDs& AIDs, QWidget* AOwner)
    : TBaseFormSingle(nullptr)
{
    // Its own top-level window with a task-bar entry, above its owner.
    Q_UNUSED(AOwner);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The window has no parent, so it must be modal to the whole application to keep the other
    // windows from being used meanwhile.
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(QStringLiteral("正在连接主机，请稍候..."));
    resize(529, 306);
    setMinimumHeight(200);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(Memo1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The steps start from the event loop and not from showEvent, which gives the window a chance
    // to appear first.
    Timer1->setInterval(10);
    connect(Timer1, &QTimer::timeout, this, &TDlgConnectFirebird::Timer1Timer);

    m_steps = std::make_unique<TConnectFirebirdSteps>(AIDs, this);
    // Memo1 has to exist by now, since lines are appended to it directly.
    m_steps->OnAddLine = [this](const QString& ALine) { Memo1->appendPlainText(ALine); };

    Memo1->clear();
    Memo1->appendPlainText(TConnectFirebirdSteps::VersionLine());
}

TDlgConnectFirebird::~TDlgConnectFirebird() = default;

// A window can get more than one show event, for instance when it is restored; m_started keeps a
// later one from connecting again.
void TDlgConnectFirebird::showEvent(QShowEvent* AEvent)
{
    TBaseFormSingle::showEvent(AEvent);
    if (!m_started) {
        m_started = true;
        Timer1->start();
    }
}

void TDlgConnectFirebird::Timer1Timer()
{
    // A QTimer repeats until stopped. Stopping it first keeps a second run from starting if events
    // are processed during the steps.
    Timer1->stop();
    const bool connected = m_steps->TryConnectFriebrid();
    done(connected ? TFormHelper::mrOk : TFormHelper::mrCancel);
}

// --- TDlgConnectFirebird_UI ---

bool TDlgConnectFirebird_UI::Show(QWidget* AOwner)
{
    return Show(AOwner, TConnectByRole::ReadLanClientIDs());
}

bool TDlgConnectFirebird_UI::Show(QWidget* AOwner, const TLanClientIDs& AIDs)
{
    TDlgConnectFirebird dlg(AIDs, AOwner);
    return dlg.exec() == TFormHelper::mrOk;
}

// The callbacks keep the bare AOwner pointer, so the owner must outlive the hooks. AskLanClientIDs
// takes the IDs by reference and so passes the entered values back to its caller.
TConnectByRoleHooks TDlgConnectFirebird_UI::MakeConnectHooks(QWidget* AOwner)
{
    TConnectByRoleHooks hooks;
    hooks.AskLanClientIDs = [AOwner](TLanClientIDs& AIDs) { return TDlgLanClientIDs_UI::Show(AOwner, AIDs); };
    hooks.ShowConnectDialog = [AOwner](const TLanClientIDs& AIDs) { return Show(AOwner, AIDs); };
    return hooks;
}

// --- TDlgLanClientIDs ---

TDlgLanClientIDs::TDlgLanClientIDs(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    setWindowTitle(QStringLiteral("请输入主机编号和分机编号"));
    resize(320, 150 + 48);

    // The numbers keep what was typed (no validator drops a letter); OK
    // reads them and names what it could not read.
    auto addRow = [this](const QString& ACaption, const QString& AName, int ATop) {
        auto* label = new QLabel(ACaption, this);
        label->setGeometry(40, ATop + 3, 80, 20);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(AName);
        // Nine characters match the upper limit 999999999 used when the text is read.
        TCustomEditHelper::SetMaxLength(*edit, 9);
        edit->setGeometry(124, ATop, 150, 24);
        label->setBuddy(edit);
        return edit;
    };
    edtMasterID = addRow(QStringLiteral("主机编号："), QStringLiteral("edtMasterID"), 40);
    edtWorkstationID = addRow(QStringLiteral("分机编号："), QStringLiteral("edtWorkstationID"), 84);
}

void TDlgLanClientIDs::Init(const TLanClientIDs& AIDs)
{
    edtMasterID->setText(AIDs.MasterID > 0 ? QString::number(AIDs.MasterID) : QString());
    edtWorkstationID->setText(AIDs.WorkstationID > 0 ? QString::number(AIDs.WorkstationID) : QString());
}

// Does not report bad text: an unreadable box simply gives 0. CheckAndSave is what tells the user.
TLanClientIDs TDlgLanClientIDs::GetIDs() const
{
    namespace d = dlgconnectfirebird_detail;
    TLanClientIDs ids;
    ids.MasterID = d::PositiveIdOf(edtMasterID->text());
    ids.WorkstationID = d::PositiveIdOf(edtWorkstationID->text());
    return ids;
}

bool TDlgLanClientIDs::CheckAndSave()
{
    namespace d = dlgconnectfirebird_detail;
    int id = 0;
    // First pass, for text that is not a number in range; the value read is not used. The second
    // box is read only if the first was fine, so one problem is reported at a time.
    if (!TTypedEdit::ReadInteger(edtMasterID, QStringLiteral("主机编号"), 0, 999999999, id)
        || !TTypedEdit::ReadInteger(edtWorkstationID, QStringLiteral("分机编号"), 0, 999999999, id))
        return false;
    const TLanClientIDs ids = GetIDs();
    // Second pass, for 0: it lies within the range above but is no valid ID, so typing 0 ends up
    // here.
    if (ids.MasterID <= 0) {
        TProcedure::MsgBox(
            this, QStringLiteral("请输入正确的主机编号！"), QStringLiteral("提示"), d::IconWarning);
        edtMasterID->setFocus();
        return false;
    }
    if (ids.WorkstationID <= 0) {
        TProcedure::MsgBox(
            this, QStringLiteral("请输入正确的分机编号！"), QStringLiteral("提示"), d::IconWarning);
        edtWorkstationID->setFocus();
        return false;
    }
    return TBaseDlgOKCancel::CheckAndSave();
}

// --- TDlgLanClientIDs_UI ---

bool TDlgLanClientIDs_UI::Show(QWidget* AOwner, TLanClientIDs& AIDs)
{
    TDlgLanClientIDs dlg(AOwner);
    dlg.Init(AIDs);
    if (dlg.exec() != TFormHelper::mrOk)
        return false;
    // AIDs is written only after OK; cancelling leaves the caller's values as they were.
    AIDs = dlg.GetIDs();
    return true;
}
