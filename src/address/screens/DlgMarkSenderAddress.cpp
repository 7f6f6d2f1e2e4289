/*
 * Lets the user edit the province, city and district that parcels start from, as kept in the
 * SenderAddressForMark settings. The constructor loads the saved values into the fields;
 * CheckAndSave trims them, refuses a blank one and stores all three in one StorePart call. Both
 * reach the settings through a lookup that may give null, and each handles that case.
 */
#include "address/screens/DlgMarkSenderAddress.h"

#include "app/Procedure.h"
#include "app/Sys.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "utils/widgets/FormHelper.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace dlgmarksenderaddress_detail {

TSettingField_SenderAddressForMark* Settings()
{
    // Looked up at every call and not cached. The tests run left to right, so Setting() is not
    // called on a null system object.
    TSys* sys = Sys();
    return sys && sys->Setting() ? sys->Setting()->SenderAddressForMark : nullptr;
}

} // namespace dlgmarksenderaddress_detail

TDlgMarkSenderAddress::TDlgMarkSenderAddress(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    setObjectName(QStringLiteral("DlgMarkSenderAddress"));
    setWindowTitle(QStringLiteral("包裹始发城市"));
    resize(460, 300);
    const auto label = [this](const QString& AText, int ATop) {
        auto* l = new QLabel(AText, this);
        l->setGeometry(20, ATop, 70, 24);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    };
    label(QStringLiteral("省："), 16);
    label(QStringLiteral("市："), 48);
    label(QStringLiteral("区(县)："), 80);
    cboProvince = new QComboBox(this);
    cboProvince->setObjectName(QStringLiteral("cboProvince"));
    // The list is only a set of suggestions: any text can be typed, and a saved province that is
    // not in the list can still be shown by setEditText().
    cboProvince->setEditable(true);
    cboProvince->setGeometry(96, 16, 160, 24);
    cboProvince->addItems({QStringLiteral("安徽省"), QStringLiteral("北京市"), QStringLiteral("福建省"),
        QStringLiteral("甘肃省"), QStringLiteral("广东省"), QStringLiteral("广西"), QStringLiteral("贵州省"),
        QStringLiteral("海南省"), QStringLiteral("河北省"), QStringLiteral("河南省"),
        QStringLiteral("黑龙江省"), QStringLiteral("湖北省"), QStringLiteral("湖南省"),
        QStringLiteral("吉林省"), QStringLiteral("江苏省"), QStringLiteral("江西省"),
        QStringLiteral("辽宁省"), QStringLiteral("内蒙古"), QStringLiteral("宁夏"), QStringLiteral("青海省"),
        QStringLiteral("山东省"), QStringLiteral("山西省"), QStringLiteral("陕西省"),
        QStringLiteral("上海市"), QStringLiteral("四川省"), QStringLiteral("天津市"), QStringLiteral("西藏"),
        QStringLiteral("新疆"), QStringLiteral("云南省"), QStringLiteral("浙江省"), QStringLiteral("重庆市"),
        QStringLiteral("香港"), QStringLiteral("澳门"), QStringLiteral("台湾")});
    EditCity = new QLineEdit(this);
    EditCity->setObjectName(QStringLiteral("EditCity"));
    EditCity->setGeometry(96, 48, 160, 24);
    EditDistrict = new QLineEdit(this);
    EditDistrict->setObjectName(QStringLiteral("EditDistrict"));
    EditDistrict->setGeometry(96, 80, 160, 24);
    auto* note = new QLabel(QStringLiteral("如果未填 省市县，岚杉默认为 “浙江省  杭州市  西湖区”"), this);
    note->setGeometry(20, 116, 420, 22);
    auto* explain = new QLabel(
        QStringLiteral("两个包裹都是发往“山东省青岛市”。\r\n一个从浙江发出，一个从黑龙江发出。\r\n"
                       "他们的集包路线是不一样的，所以请填写真实的始发城市。\r\n"),
        this);
    explain->setGeometry(20, 144, 420, 80);
    explain->setStyleSheet(QStringLiteral("color: gray;"));
    if (TSettingField_SenderAddressForMark* s = dlgmarksenderaddress_detail::Settings()) {
        cboProvince->setEditText(s->SenderProvince);
        EditCity->setText(s->SenderCity);
        EditDistrict->setText(s->SenderDistrict);
    } else {
        // Adding items makes the first one current, so without this line the first province of the
        // list would look like a saved choice.
        cboProvince->setEditText(QString());
    }
}

bool TDlgMarkSenderAddress::CheckAndSave()
{
    const QString province = cboProvince->currentText().trimmed();
    const QString city = EditCity->text().trimmed();
    const QString district = EditDistrict->text().trimmed();
    // Picks the first blank field in the order province, city, district. With a province given and
    // a city of only spaces, trimming leaves the city empty and EditCity is chosen. The casts give
    // the branches one common pointer type.
    QWidget* empty = province.isEmpty() ? static_cast<QWidget*>(cboProvince)
        : city.isEmpty()                ? static_cast<QWidget*>(EditCity)
        : district.isEmpty()            ? static_cast<QWidget*>(EditDistrict)
                                        : nullptr;
    if (empty) {
        // Focus is set before the message, so the cursor is in the blank field once the box is
        // closed.
        empty->setFocus();
        TProcedure::MsgBox(this, QStringLiteral("省-市-县 不能为空！"), QString(), 16);
        return false;
    }
    TSettingField_SenderAddressForMark* s = dlgmarksenderaddress_detail::Settings();
    if (!s)
        return false;
    // A refused save leaves the address the marks are asked with as it was.
    if (!Sys()->Setting()->StorePart(*s, [&] {
            // The values are assigned in a step handed to StorePart, not beforehand. The step
            // captures the local texts by reference, so it is valid only during this call.
            s->SenderProvince = province;
            s->SenderCity = city;
            s->SenderDistrict = district;
        })) {
        TProcedure::MsgBox(
            this, QStringLiteral("保存失败！\r\n\r\n") + AnyDB().LastExceptionMessage, QString(), 16);
        return false;
    }
    return true;
}

bool TDlgMarkSenderAddress_UI::Show(QWidget* AOwner)
{
    TDlgMarkSenderAddress dlg(AOwner);
    return dlg.exec() == TFormHelper::mrOk;
}
