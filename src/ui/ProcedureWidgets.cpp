// The members of TProcedure that handle widgets themselves (waiting panels,
// module windows, drop-down input), defined above the core, which links no
// widgets.
#include "app/App.h"
#include "app/Procedure.h"
#include "data/ColumnFit.h"
#include "utils/system/UiServices.h"
#include "utils/widgets/xHintPanel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

namespace procedurewidgets_detail {

// Waiting panels over a control.
constexpr int PanelWidth = 400;
constexpr int PanelHeight = 70;

// Switches the host's redrawing off for a scope, and on again whatever happens.
class RedrawOff {
public:
    explicit RedrawOff(TMdiChildHost* AHost)
        : m_host(AHost)
    {
        m_host->SetRedraw(false);
    }
    ~RedrawOff() { m_host->SetRedraw(true); }
    RedrawOff(const RedrawOff&) = delete;
    RedrawOff& operator=(const RedrawOff&) = delete;

private:
    TMdiChildHost* m_host;
};

void RecordLastModuleForm(QWidget* AForm)
{
    if (TApp* app = App())
        app->LastModuleForm = AForm;
}

} // namespace procedurewidgets_detail

namespace procedurewidgets_detail {

// The waiting panel, installed for the model libraries that show one.
[[maybe_unused]] const bool WaitingPanelInstalled = [] {
    TProcedure::SetWaitingPanelHandlers(
        [](QWidget* ABaseControl, const QString& AText) -> THintPanel* {
            THintPanel* panel
                = TxHintPanel::ShowWaitingPanel_Center(ABaseControl, PanelWidth, PanelHeight, AText);
            if (panel)
                panel->SetColor(TxHintPanel::SkyBlue());
            return panel;
        },
        [](QWidget* ABaseControl) { TxHintPanel::CloseHintPanel(ABaseControl); });
    return true;
}();

} // namespace procedurewidgets_detail

QWidget* TProcedure::ShowMdiChildForm(
    const QMetaObject& AFormClass, const std::function<QWidget*(QWidget* AOwner)>& ACreate)
{
    TMdiChildHost* host = MdiChildHost();
    if (!host)
        return nullptr;
    QWidget* form = nullptr;
    for (QWidget* child : host->MdiChildren()) {
        if (child && child->metaObject()->inherits(&AFormClass)) {
            form = child;
            break;
        }
    }
    if (form && host->IsMaximized(form)) {
        procedurewidgets_detail::RecordLastModuleForm(form);
        return form;
    }
    {
        procedurewidgets_detail::RedrawOff redraw(host);
        if (!form && ACreate)
            form = ACreate(host->MdiOwner());
        if (form)
            host->ShowAsChild(form);
    }
    if (form)
        procedurewidgets_detail::RecordLastModuleForm(form);
    return form;
}

void TProcedure::InputText_ForDropDownList(QComboBox* ACombo, const QString& AFieldChsName)
{
    if (!ACombo)
        return;
    QString value;
    if (!Ui().InputBox(QStringLiteral("手动输入"), QStringLiteral("请输入%1").arg(AFieldChsName), value))
        return;
    value = value.trimmed();
    if (value.isEmpty())
        return;
    if (ACombo->isEditable()) {
        // The edit would keep only what its limit holds: say so instead.
        QString error;
        if (ACombo->lineEdit()
            && !TColumnFit::Check(AFieldChsName, value, ACombo->lineEdit()->maxLength(), error)) {
            MsgBox(ACombo, error, QString(), 48);
            return;
        }
        ACombo->setEditText(value);
        return;
    }
    // A pick-only list shows only its items: add the typed text as one.
    int index = ACombo->findText(value);
    if (index < 0) {
        ACombo->addItem(value);
        index = ACombo->count() - 1;
    }
    ACombo->setCurrentIndex(index);
}
