#include "bill/model/BillField.h"

#include "utils/system/xRes.h"

#include <gtest/gtest.h>

namespace billfieldtest_detail {

TBillFieldList FieldsOf(const QString& AText)
{
    TBillFieldList l;
    l.CreateFields_ByIniText(AText);
    return l;
}

} // namespace billfieldtest_detail

using namespace billfieldtest_detail;

TEST(BillFieldDefinition, RowGroupsMakeOneFieldPerRowInRowOrder)
{
    const QString text = QStringLiteral(
        "[表格\\\\记录@20]\r\n货号 = Text /acEmpty /acHold /IsCombo=1\r\n品名 = Text /acEmpty /acHold\r\n"
        "型号 = Text /acEmpty /acHold\r\n规格 = Text /acEmpty /acHold\r\n单位 = Text /acEmpty /acHold\r\n"
        "数量 = GoodsQty /acEmpty /acHold\r\n价格 = GoodsPrice /acEmpty /acHold\r\n"
        "金额 = GoodsMoney /acEmpty /acHold\r\n备注 = Text /acEmpty /acHold\r\n"
        "[Zero@0]\r\nz = Text\r\n[Neg@-1]\r\nn = Text\r\n[TrackView]\r\nt = Text\r\n");
    TBillFieldList l = FieldsOf(text);
    ASSERT_EQ(l.Count(), 181);
    EXPECT_EQ(l[5]->FieldName, "数量-1");
    EXPECT_EQ(l[5]->GroupName, "表格\\\\记录1");
    EXPECT_EQ(l[9]->FieldName, "货号-2");
    EXPECT_EQ(l[179]->FieldName, "备注-20");
    EXPECT_EQ(l[180]->FieldName, "z");
    EXPECT_EQ(l[180]->GroupName, "Zero");
    EXPECT_EQ(l[5]->FieldType, ftGoodsQty);
    EXPECT_NE(dynamic_cast<TBillField_Money*>(l[6]), nullptr); // goods price is a money field
    // Row 1 is found, not row 11.
    EXPECT_EQ(l.FindGoodsQty_ByRowNo(1)->FieldName, "数量-1");
    EXPECT_EQ(l.FindGoodsPrice_ByRowNo(11)->FieldName, "价格-11");
    EXPECT_EQ(l.FindGoodsQty_ByRowNo(0), nullptr);
}

TEST(BillFieldDefinition, DefinitionPartsAndSkippedLines)
{
    TBillFieldList l = FieldsOf(QStringLiteral("junk before\r\n;Fields{\r\n[g]\r\n"
                                               "m = Money\t/acEmpty /acHold\r\n"
                                               "d = Date /acLoad\r\n"
                                               "r = Check /acLoad /acReLoad /Mutex=付款方\r\n"
                                               "e = Text /acLoad /acEmpty /IsCombo=1\r\n"
                                               "empty =\r\n"
                                               "//\r\n"
                                               "hot = ,30,left\r\n"
                                               "bad = Nothing /acLoad /acHold\r\n"
                                               ";Fields}\r\n[g]\r\nafter = Text\r\n"));
    ASSERT_EQ(l.Count(), 4);
    EXPECT_EQ(l[0]->FieldType, ftBillMoney);
    EXPECT_EQ(l[1]->FieldType, ftBillDateTime);
    EXPECT_EQ(l[1]->ActionWhenStart, acEmpty); // two parts: actions not read
    auto* r = dynamic_cast<TBillField_Boolean*>(l[2]);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->ActionWhenStart, acLoad);
    EXPECT_EQ(r->ActionWhenChange, acReload);
    EXPECT_EQ(r->MutexName, "付款方");
    auto* e = dynamic_cast<TBillField_String*>(l[3]);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->ActionWhenChange, acHold);
    EXPECT_TRUE(e->IsCombo);
    EXPECT_TRUE(e->IsResField());
}

TEST(BillFieldValues, ValuesTextWritesEscapedItemsAndReadsThemBack)
{
    TBillFieldList l = FieldsOf(QStringLiteral("[g]\r\na = Text\r\nb = Text\r\nc = Text\r\n"));
    l.SetValues("a", "1");
    l.SetValues("B", "x=y");
    const QString text = l.ValuesText();
    EXPECT_EQ(text, "a=1\r\n###@###\r\nb=x#61y\r\n###@###\r\n");

    l.SetValues("c", "gone");
    l.SetValuesText(text);
    EXPECT_EQ(l.Values("a"), "1");
    EXPECT_EQ(l.Values("b"), "x=y");
    EXPECT_EQ(l.Values("c"), ""); // no item: emptied
    EXPECT_EQ(TBillFieldList().ValuesText(), "");
}

TEST(BillFieldValues, EmptyDateWritesNowAndStartAndSwitchRulesApply)
{
    dtv::SetNowOverride(45000.5);
    TBillFieldList l
        = FieldsOf(QStringLiteral("[g]\r\nload = Text /acLoad /acHold\r\nempty = Text /acEmpty /acReload\r\n"
                                  "hold = Text /acLoad /acHold\r\nreload = Text /acEmpty /acReload\r\nwhen = "
                                  "DateTime /acEmpty /acHold\r\n"));
    auto custom = TBillFieldFactory::CreateField_ByBlockKindType(bkText);
    custom->FieldLevel = fdUserCustom;
    custom->FieldName = "custom";
    custom->FDataString = "mine";
    l.Add(std::move(custom));
    EXPECT_EQ(l.ValuesText(), "when=45000.50000000\r\n###@###\r\ncustom=mine\r\n###@###\r\n");

    l.SetFieldValues_WhenStart("load=L\r\n###@###\r\nempty=E\r\n###@###\r\ncustom=other\r\n###@###\r\n");
    EXPECT_EQ(l.Values("load"), "L");
    EXPECT_EQ(l.Values("empty"), "");
    EXPECT_EQ(l.Values("hold"), "");
    EXPECT_EQ(l.Values("custom"), "mine");

    l.SetValues("hold", "kept");
    l.SetValues("reload", "old");
    l.SetFieldValues_WhenSwitch("empty=E2\r\n###@###\r\n");
    EXPECT_EQ(l.Values("hold"), "kept");
    EXPECT_EQ(l.Values("empty"), "E2");
    EXPECT_EQ(l.Values("reload"), ""); // no item: emptied
    dtv::SetNowOverride(std::nullopt);
}

TEST(BillFieldValues, FieldReadersFollowTheStoredTextRules)
{
    TBillField_Boolean b;
    for (const char* t : {"-1", "1", "t", "TRUE"}) {
        b.FDataString = t;
        EXPECT_TRUE(b.AsBoolean()) << t;
    }
    for (const char* t : {"0", "", "x", "F"}) {
        b.FDataString = t;
        EXPECT_FALSE(b.AsBoolean()) << t;
    }
    TBillField_Money m;
    m.FDataString = "12a";
    EXPECT_EQ(m.AsFloat(), 0);
    m.SetAsFloat(2.5 * 3);
    EXPECT_EQ(m.FDataString, "7.5");
    m.SetDataStringAsBase64("a#13#10b");
    EXPECT_EQ(m.FDataString, "a\r\nb");
}

TEST(BillFieldResources, EveryBillKindDefinesItsFields)
{
    struct Case {
        QStringList res;
        int count;
        const char* first;
        const char* last;
    } cases[] = {
        {{"Bill_Basic_Address", "Bill_Basic_Goods", "Bill_Fields_1001"}, 39 + 3 + 145, "发件人姓名",
            "到达时限"},
        {{"Bill_Fields_1002"}, 145, "包装", "到达时限"},
        {{"Bill_Fields_1006"}, 1, "发件时间", "发件时间"},
        {{"Bill_Fields_2001"}, 14, "出票日期", "密码"},
        {{"Bill_Fields_2002"}, 28, "日期", "备注5"},
        {{"Bill_Fields_2003"}, 45, "付款人名称", "文本5"},
        {{"Bill_Fields_2004"}, 38, "收款人全称", "备注5"},
        {{"Bill_Fields_2021"}, 66, "付款人名称", "文本5"},
        {{"Bill_Fields_2022"}, 39, "付款人名称", "文本5"},
        {{"Bill_Fields_3001"}, 40, "交款人", "经理"},
        {{"Bill_Fields_3002"}, 208, "客户编号", "打印时间"},
        {{"Bill_Fields_3003"}, 72, "付款人名称", "附件张数"},
        {{"Bill_Fields_5001"}, 25, "供应商名称", "文本005"},
    };
    for (const Case& k : cases) {
        TBillFieldList l;
        for (const QString& r : k.res) {
            const QString text = TxRes::ReadStringsFromRes(r, "RES");
            ASSERT_FALSE(text.isEmpty()) << r.toStdString();
            l.CreateFields_ByIniText(text);
        }
        ASSERT_EQ(l.Count(), k.count) << k.res.join(',').toStdString();
        EXPECT_EQ(l[0]->FieldName, QString::fromUtf8(k.first));
        EXPECT_EQ(l[l.Count() - 1]->FieldName, QString::fromUtf8(k.last));
    }

    TBillFieldList l;
    l.CreateFields_ByIniText(TxRes::ReadStringsFromRes("Bill_Fields_1001", "RES"));
    auto* pay = dynamic_cast<TBillField_Boolean*>(l.Find_ByFieldName("到付"));
    ASSERT_NE(pay, nullptr);
    EXPECT_EQ(pay->MutexName, "付款方");
    EXPECT_EQ(pay->ActionWhenStart, acLoad);
    EXPECT_EQ(pay->ActionWhenChange, acReload);
    EXPECT_EQ(pay->GroupName, "付款方式\\\\3");
    EXPECT_EQ(l.Find_ByFieldName("保价金额")->FieldType, ftBillMoney);
    EXPECT_EQ(l.Find_ByFieldName("发件时间")->FieldType, ftBillDateTime);
    EXPECT_EQ(l.Find_ByFieldName("电子面单单号")->FieldType, ftBarCode);
    auto* combo = dynamic_cast<TBillField_String*>(l.Find_ByFieldName("揽件快递员签名"));
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(combo->IsCombo);
    EXPECT_EQ(combo->ActionWhenStart, acEmpty);
    EXPECT_EQ(combo->ActionWhenChange, acReload);

    TBillFieldList d;
    d.CreateFields_ByIniText(TxRes::ReadStringsFromRes("Bill_Fields_3002", "RES"));
    EXPECT_EQ(d.FindSumGoodsMoney()->FieldName, "合计金额");
    EXPECT_EQ(d.FindGoodsQty_ByRowNo(20)->GroupName, "表格\\\\记录20");
}
