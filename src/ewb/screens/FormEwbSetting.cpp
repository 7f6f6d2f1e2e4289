/*
 * Builds the account dialog from two tables, one of input fields and one of help texts, both keyed
 * by courier ID. The constructor makes a page and a tree node for each courier in the list and
 * fills the edits from the settings. ShowPage keeps tree, page and caption in step, and
 * CheckAndSave walks the same field table to write the edits back. A field is therefore added in
 * one place, the table, as long as its setting exists.
 */
#include "ewb/screens/FormEwbSetting.h"

#include "app/Procedure.h"
#include "app/Software.h"
#include "app/Sys.h"
#include "ewb/model/EwbPrintRoad.h"
#include "utils/widgets/FormHelper.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace formewbsetting {

// One input line of a courier's page. Key names the edit and finds it again when saving; Member
// points at the setting that is read and written, so loading and saving need no code per field.
struct TField {
    int ThirdID;
    const char* Caption;
    const char* Key;
    QString TSettingField_Ewb::*Member;
    bool Secret;
};

// Rows of one courier appear on its page in the order given here. Keys must be unique, because
// Edit returns the first match and a second row with the same key would save the first row's text.
const TField kFields[] {
    {1, "韵达电子面单账号：", "YundaCustomerNo", &TSettingField_Ewb::YundaCustomerNo, false},
    {1, "韵达电子面单密码：", "YundaCustomerPassword", &TSettingField_Ewb::YundaCustomerPassword, true},
    {2, "安能电子面单账号：", "AnnengCustomerCode", &TSettingField_Ewb::AnnengCustomerCode, false},
    {3, "跨越电子面单账号：", "KyClientID", &TSettingField_Ewb::KyClientID, false},
    {4, "速尔网点编号：", "SureSiteNo", &TSettingField_Ewb::SureSiteNo, false},
    {4, "速尔客户编号：", "SureCustomerNo", &TSettingField_Ewb::SureCustomerNo, false},
    {4, "速尔取件员：", "SurePickerName", &TSettingField_Ewb::SurePickerName, false},
    {5, "全一客户标识：", "UnitopCompanyID", &TSettingField_Ewb::UnitopCompanyID, false},
    {5, "全一客户密钥：", "UnitopCustomerID", &TSettingField_Ewb::UnitopCustomerID, true},
    {5, "全一客户编号：", "UnitopCustomerCode", &TSettingField_Ewb::UnitopCustomerCode, false},
};

// A help link under a courier's fields: the text shown, and the article that a click opens in the
// browser.
struct THelp {
    int ThirdID;
    const char* Text;
    int ArticleID;
};

const THelp kHelps[] {
    {1,
        "韵达电子面单账号由韵达公司分配，请联系韵达网点业务员，点击查看详情。\n韵达直连电子面单账号，韵达后台"
        "称为“VIP账号”，请不要错选。",
        126},
    {2, "安能电子面单账号由安能公司分配，请联系安能网点业务员，点击查看详情。", 121},
    {3, "跨越电子面单账号由跨越公司分配，请联系跨越网点业务员，点击查看详情。", 152},
    {4, "速尔网点编号、客户编号由速尔公司分配，请联系速尔网点业务员，点击查看详情。", 170},
    {5, "全一客户标识、密钥、客户编号由全一公司分配，请联系全一网点业务员，点击查看详情。", 223},
};

// Null while the system object or its settings are not there. The constructor then leaves the
// edits blank, and CheckAndSave has nothing to write.
TSettingField_Ewb* Settings()
{
    TSys* sys = Sys();
    return sys && sys->Setting() ? sys->Setting()->Ewb : nullptr;
}

} // namespace formewbsetting

namespace fes = formewbsetting;

TFormEwbSetting::TFormEwbSetting(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    setObjectName(QStringLiteral("FormEwbSetting"));
    setWindowTitle(QStringLiteral("直连电子面单"));
    resize(640, 340 + 48);
    auto* client = new QWidget(this);
    client->setGeometry(0, 0, 640, 340);
    auto* row = new QHBoxLayout(client);
    tvLeft = new QTreeWidget;
    tvLeft->setObjectName(QStringLiteral("tvLeft"));
    tvLeft->setFixedWidth(150);
    tvLeft->setHeaderHidden(true);
    tvLeft->setRootIsDecorated(false);
    tvLeft->setItemsExpandable(false);
    auto* folder = new QTreeWidgetItem(tvLeft, {QStringLiteral("直连电子面单账号")});
    // Enabled but not selectable, so the folder works as a heading for the courier nodes.
    folder->setFlags(Qt::ItemIsEnabled);
    row->addWidget(tvLeft);
    auto* right = new QVBoxLayout;
    lblSheetCaption = new QLabel;
    lblSheetCaption->setObjectName(QStringLiteral("lblSheetCaption"));
    right->addWidget(lblSheetCaption);
    Sheet1 = new QStackedWidget;
    Sheet1->setObjectName(QStringLiteral("Sheet1"));
    right->addWidget(Sheet1, 1);
    row->addLayout(right, 1);

    const TSettingField_Ewb* settings = fes::Settings();
    const TDirectEwbCompanyList& couriers = DirectEwbCompanyList();
    // In the courier list's order, as the tab's left menu lists them.
    for (int i = 0; i < couriers.Count(); ++i) {
        const int third = couriers.Items(i).ThirdID;
        auto* page = new QWidget;
        // ShowPage finds the page by this property, so the stack's index never has to equal the
        // courier ID.
        page->setProperty("ThirdID", third);
        auto* form = new QFormLayout(page);
        for (const fes::TField& f : fes::kFields) {
            if (f.ThirdID != third)
                continue;
            auto* edit = new QLineEdit;
            edit->setObjectName(QStringLiteral("Edit") + QLatin1String(f.Key));
            if (f.Secret)
                edit->setEchoMode(QLineEdit::Password);
            if (settings)
                edit->setText(settings->*f.Member);
            form->addRow(QString::fromUtf8(f.Caption), edit);
            FEdits.append({QLatin1String(f.Key), edit});
        }
        // CheckAndSave reads this box whenever there are settings, so the courier list has to
        // contain ID 3. Without settings the box starts checked.
        if (third == 3) {
            cbxKyCheckAreaStatus = new QCheckBox(QStringLiteral("打印时，检查派送区域是否正常(收件地址)"));
            cbxKyCheckAreaStatus->setObjectName(QStringLiteral("cbxKyCheckAreaStatus"));
            cbxKyCheckAreaStatus->setChecked(!settings || settings->KyCheckAreaStatus);
            form->addRow(cbxKyCheckAreaStatus);
        }
        for (const fes::THelp& h : fes::kHelps)
            if (h.ThirdID == third) {
                // The text is escaped before its line feeds become break tags; the other way round
                // the tags would be escaped too and shown as text. The link target is a dummy, as
                // the click is handled by linkActivated.
                auto* help = new QLabel(QStringLiteral("<a href=\"#\">%1</a>")
                                            .arg(QString::fromUtf8(h.Text).toHtmlEscaped().replace(
                                                QLatin1Char('\n'), QStringLiteral("<br>"))));
                help->setWordWrap(true);
                const int article = h.ArticleID;
                connect(help, &QLabel::linkActivated, this,
                    [article] { TWebHelpID::OpenBrowser_ByHelpID(article); });
                form->addRow(help);
            }
        Sheet1->addWidget(page);
        // One node and one page are added per pass, which keeps child i of the folder in line with
        // page i of the stack. ShowPage relies on that.
        auto* item = new QTreeWidgetItem(
            folder, {QStringLiteral("%1电子面单").arg(couriers.GetCompanyName_ByThirdID(third))});
        item->setData(0, Qt::UserRole, third);
    }
    tvLeft->expandAll();
    // Connected after the tree is filled, so building it switches no pages. The folder has no
    // parent item and is passed over.
    connect(tvLeft, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* AItem) {
        if (AItem && AItem->parent())
            ShowPage(AItem->data(0, Qt::UserRole).toInt());
    });
}

// IDs from 1 to 5 are taken as they are; anything else, such as 0 or 6, opens courier 1.
void TFormEwbSetting::Init_ByThirdID(int AThirdID)
{
    ShowPage(AThirdID > 0 && AThirdID <= 5 ? AThirdID : 1);
}

void TFormEwbSetting::ShowPage(int AThirdID)
{
    for (int i = 0; i < Sheet1->count(); ++i)
        if (Sheet1->widget(i)->property("ThirdID").toInt() == AThirdID) {
            Sheet1->setCurrentIndex(i);
            QTreeWidgetItem* node = tvLeft->topLevelItem(0)->child(i);
            // Selecting the node fires currentItemChanged, which calls ShowPage again with the
            // same ID. In that inner call the node is already current, so this test ends the
            // recursion.
            if (tvLeft->currentItem() != node)
                tvLeft->setCurrentItem(node);
        }
    lblSheetCaption->setText(
        QStringLiteral("%1电子面单").arg(DirectEwbCompanyList().GetCompanyName_ByThirdID(AThirdID)));
}

// Matches the key exactly, including case, and returns null for a key without an edit.
QLineEdit* TFormEwbSetting::Edit(const QString& AKey) const
{
    for (const TKeyEdit& e : FEdits)
        if (e.Key == AKey)
            return e.Edit;
    return nullptr;
}

bool TFormEwbSetting::CheckAndSave()
{
    if (!fes::Settings())
        return true;
    QString error;
    // The callback fills the record that Store passes in. A field whose courier has no page has no
    // edit, so its stored value is left as it was. Surrounding spaces are cut, which also applies
    // to the passwords.
    if (!TEwbAccounts::Store(
            [this](TSettingField_Ewb& AAccounts) {
                for (const fes::TField& f : fes::kFields)
                    if (QLineEdit* e = Edit(QLatin1String(f.Key)))
                        AAccounts.*f.Member = e->text().trimmed();
                AAccounts.KyCheckAreaStatus = cbxKyCheckAreaStatus->isChecked();
            },
            error)) {
        // The window keeps what was typed, for another try.
        TProcedure::MsgBox(
            this, QStringLiteral("电子面单账号没有保存，请重试！\r\n\r\n") + error, QString(), 16);
        // A false result tells the base dialog that OK did not go through.
        return false;
    }
    return true;
}

bool TFormEwbSetting_UI::Show_ByThirdID(QWidget* AOwner, int AThirdID)
{
    TFormEwbSetting dlg(AOwner);
    dlg.Init_ByThirdID(AThirdID);
    return dlg.exec() == TFormHelper::mrOk;
}
