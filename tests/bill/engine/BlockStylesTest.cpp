/*
 * Checks the properties dialog of a block: which pages it offers, what it writes to the block and
 * when. Init_ fills a dialog from one block, and nothing is written back until Sub_Apply runs or
 * the apply or OK button is clicked. Some tests call these steps directly on a dialog of their
 * own; others go through TDlgBlockStyles_UI::Show and handle the open dialog in a callback
 * registered beforehand. The fixture gives each test a new panel, so changes to blocks and fields
 * do not carry over.
 */
#include "bill/model/BlockKinds.h"
#include "bill/screens/BillPanel.h"
#include "bill/screens/DlgBlockStyles.h"

#include "support/ModalDriver.h"
#include "support/ScriptedUi.h"
#include "support/TypedKeys.h"
#include "utils/system/xRes.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace blockstylestest_detail {

// The order of the config lines fixes the indexes used below: 0 name, 1 goods, 2 money, 3 barcode,
// 4 line. There is no ScriptedUi here, so a test that expects messages makes its own.
struct StylesFixture : ::testing::Test {
    StylesFixture()
    {
        TMyUtil::SetScreenPPIOverride(96);
        panel.SetPaperWidthMM(230);
        panel.SetPaperHeightMM(127);
        panel.Sheet().Fields.CreateFields_ByIniText(TxRes::ReadStringsFromRes("Bill_Fields_1001", "RES"));
        panel.Sheet().SetBlocksConfig_WhenStart(
            QStringLiteral("[Kind=Text][Name=收件人姓名][Left=40][Top=40][Width=120][Height=20]\r\n"
                           "[Kind=Text][Name=货物内容][Left=40][Top=80][Width=120][Height=20]\r\n"
                           "[Kind=Money][Name=保价金额][Left=40][Top=120][Width=120][Height=20]\r\n"
                           "[Kind=Barcode][Name=单号][Left=200][Top=40][Width=200][Height=60]\r\n"
                           "[Kind=Line][Left=40][Top=200][Width=300][Height=2]\r\n"));
    }
    ~StylesFixture() override { TMyUtil::SetScreenPPIOverride(0); }
    // The cast is unchecked, so this is for blocks that carry a field. The line block at index 4
    // is fetched from Blocks directly.
    TDataBlock* Data(int i) { return static_cast<TDataBlock*>(panel.Sheet().Blocks[i]); }

    TBillPanel panel;
};

} // namespace blockstylestest_detail

using namespace blockstylestest_detail;

TEST_F(StylesFixture, PagesFollowTheBlockKind)
{
    struct Case {
        int Block;
        QStringList Pages;
    } cases[] = {
        {0, {QStringLiteral(" 常规"), QStringLiteral(" 数据")}},
        {2, {QStringLiteral(" 常规"), QStringLiteral(" 数据"), QStringLiteral("金额符号样式")}},
        {3, {QStringLiteral(" 数据")}},
        {4, {}},
    };
    for (const Case& c : cases) {
        TDlgBlockStyles dlg;
        // Init_ also succeeds for the line block, which has no page to show; an empty page list is
        // not a failure.
        ASSERT_TRUE(dlg.Init_(panel.Sheet().Blocks[c.Block], &panel));
        EXPECT_EQ(dlg.VisiblePages(), c.Pages) << c.Block;
    }
    // The money formats show the amount, "1234" while the field is empty.
    TDlgBlockStyles dlg;
    dlg.Init_(Data(2), &panel);
    EXPECT_EQ(dlg.cboCurrencyOutputFormat->count(), 6);
    EXPECT_TRUE(dlg.cboCurrencyOutputFormat->itemText(0).endsWith(QStringLiteral(" ------- 1234")))
        << dlg.cboCurrencyOutputFormat->itemText(0).toStdString();
    EXPECT_EQ(dlg.cboFields->currentText(), QStringLiteral("保价金额"));
    EXPECT_TRUE(dlg.cboFields->findText(QStringLiteral("保价金额")) >= 0);
    EXPECT_EQ(dlg.cboFields->findText(QStringLiteral("收件人姓名")), -1); // another field type
}

TEST_F(StylesFixture, ApplyWritesCellsAlignmentAndAffixes)
{
    TDataBlock* b = Data(0);
    TDlgBlockStyles dlg;
    ASSERT_TRUE(dlg.Init_(b, &panel));
    dlg.EditCellCount2->setText(QStringLiteral("6"));
    dlg.EditCellSpaceMM2->setText(QStringLiteral("2.5"));
    dlg.rbHorCenter->setChecked(true);
    dlg.cboPrefix->setEditText(QStringLiteral("订单编号："));
    dlg.Sub_Apply();
    EXPECT_EQ(b->Styles().CellCount(), 6);
    EXPECT_DOUBLE_EQ(b->Styles().CellSpaceMM(), 2.5);
    EXPECT_EQ(b->Styles().HorAlign(), haCenter);
    EXPECT_EQ(b->Styles().Prefix(), QStringLiteral("订单编号："));
    // Sub_Apply called directly takes letters as 0 cells. The refusal with a message, tested
    // further down, belongs to the way through the buttons.
    dlg.EditCellCount2->setText(QStringLiteral("abc"));
    dlg.Sub_Apply();
    EXPECT_EQ(b->Styles().CellCount(), 0);

    // Line blocks: nothing applies and nothing changes.
    TBlock* line = panel.Sheet().Blocks[4];
    // The config line serves as a snapshot of the block, so a change to anything saved in it would
    // be noticed.
    const QString before = line->ConfigLineString();
    TDlgBlockStyles lineDlg;
    ASSERT_TRUE(lineDlg.Init_(line, &panel));
    lineDlg.Sub_Apply();
    EXPECT_EQ(line->ConfigLineString(), before);
}

// The cells typed the way a user does, then "应用" or "确定": letters were
// applied as 0 cells (the block lost its boxes on the printed page); now
// they are named with what was typed and the block keeps its cells.
TEST_F(StylesFixture, CellsTypedAsLettersAreNamedAndNotApplied)
{
    struct Case {
        bool Ok; // "确定", else "应用"
        const char* Count;
        const char* Space;
        const char* Message; // "" when applied
        int KeptCount;
        double KeptSpace;
    };
    // Each case starts from 4 cells and a gap of 1. An entry is applied whole or not at all: with
    // 6格 and 2.5 the gap is valid, yet it stays 1 because the count was refused. 1.5 is a number
    // but no whole one, so it gets a message of its own.
    const Case cases[] = {
        {false, "6", "2.5", "", 6, 2.5},
        {false, "6格", "2.5", "格子数量“6格”不是数字，请重新输入。", 4, 1},
        {true, "5", "1,5", "格子间距“1,5”不是数字，请重新输入。", 4, 1},
        {true, "1.5", "1", "格子数量“1.5”不是整数，请重新输入。", 4, 1},
        {true, "8", "0.5", "", 8, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Count);
        ScriptedUi ui;
        TDataBlock* b = Data(1);
        // Set again in each round, since a case that applies leaves its own values in the same
        // block.
        b->Styles().SetCellCount(4);
        b->Styles().SetCellSpaceMM(1);
        TDlgBlockStyles dlg;
        ASSERT_TRUE(dlg.Init_(b, &panel));
        // Shown without a modal loop, so the test goes on at once and isVisible() can later tell
        // whether the click closed the dialog.
        dlg.show();
        typedkeys::Retype(dlg.EditCellCount2, QString::fromUtf8(c.Count));
        typedkeys::Retype(dlg.EditCellSpaceMM2, QString::fromUtf8(c.Space));
        (c.Ok ? dlg.btnOK : dlg.btnApply)->click();
        EXPECT_EQ(ui.LastMessage().toStdString(), c.Message);
        EXPECT_EQ(b->Styles().CellCount(), c.KeptCount);
        EXPECT_DOUBLE_EQ(b->Styles().CellSpaceMM(), c.KeptSpace);
        // Only OK with valid entries closes the dialog. After a refusal it stays open so the entry
        // can be corrected, and the apply button leaves it open in either case.
        EXPECT_EQ(dlg.isVisible(), !c.Ok || *c.Message != 0);
    }
}

TEST_F(StylesFixture, FieldBindingByTypedName)
{
    TDataBlock* name = Data(0);
    TDataBlock* goods = Data(1);
    // This text is followed through all three steps: the name block gets it by sharing the goods
    // field, then keeps it when it moves to a field of its own.
    goods->FField->SetAsString(QStringLiteral("衣服"));
    {
        TDlgBlockStyles dlg;
        dlg.Init_(name, &panel);
        dlg.cboFields->setEditText(QStringLiteral("货物内容")); // exists: shared
        dlg.Sub_Apply();
        EXPECT_EQ(name->FField, goods->FField);
    }
    {
        TDlgBlockStyles dlg;
        dlg.Init_(name, &panel);
        dlg.cboFields->setEditText(QStringLiteral("  我的备注 ")); // new: user-defined, keeps the text
        dlg.Sub_Apply();
        // The blanks around the typed name are dropped, and the name block leaves the shared field
        // for a new one, so later edits no longer reach the goods block.
        ASSERT_NE(name->FField, goods->FField);
        EXPECT_EQ(name->FField->FieldName, QStringLiteral("我的备注"));
        EXPECT_TRUE(name->FField->IsCustomField());
        EXPECT_EQ(name->FField->AsString(), QStringLiteral("衣服"));
        EXPECT_EQ(panel.Sheet().Fields.Find_ByFieldName(QStringLiteral("我的备注")), name->FField);
    }
    {
        TDlgBlockStyles dlg;
        dlg.Init_(name, &panel);
        dlg.cboFields->setEditText(QString()); // cleared: an unnamed field of its own
        dlg.Sub_Apply();
        EXPECT_EQ(name->FField->FieldName, QString());
        EXPECT_EQ(name->FField->AsString(), QStringLiteral("衣服"));
        // The named user field nobody shows any more is kept (it has a name).
        EXPECT_TRUE(panel.Sheet().Fields.Find_ByFieldName(QStringLiteral("我的备注")));
    }

    // A data block whose field is gone opens nothing.
    goods->FField = nullptr;
    // No callback is registered, so the call has to return by itself without opening the dialog.
    EXPECT_FALSE(TDlgBlockStyles_UI::Show(nullptr, goods, &panel));
}

TEST_F(StylesFixture, ApplyThenCancelKeepsWhatWasApplied)
{
    TTextBlock_Money* money = static_cast<TTextBlock_Money*>(panel.Sheet().Blocks[2]);
    modaldriver::WhenShown<TDlgBlockStyles>([](TDlgBlockStyles* d) {
        d->cboCurrencySign->setEditText(QStringLiteral("$"));
        // The entry is found by the format number stored with it and not by its position in the
        // list.
        d->cboCurrencyOutputFormat->setCurrentIndex(d->cboCurrencyOutputFormat->findData(201));
        d->btnApply->click();
        d->cboCurrencySign->setEditText(QStringLiteral("RMB"));
        d->btnCancel->click();
    });
    // Show reports how the dialog was closed, not whether the block changed: it returns false here
    // although $ and format 201 were already applied. Only RMB, typed after that, is dropped.
    EXPECT_FALSE(TDlgBlockStyles_UI::Show(nullptr, money, &panel));
    EXPECT_EQ(money->CurrencySign(), QStringLiteral("$"));
    EXPECT_EQ(money->FormatID(), 201);

    modaldriver::WhenShown<TDlgBlockStyles>([](TDlgBlockStyles* d) {
        d->cboCurrencySign->setEditText(QString());
        d->btnOK->click();
    });
    EXPECT_TRUE(TDlgBlockStyles_UI::Show(nullptr, money, &panel));
    // An empty sign is a valid entry and replaces the $ from before.
    EXPECT_EQ(money->CurrencySign(), QString());
}

TEST_F(StylesFixture, DateFormatListKeepsTheFormatOnAnEmptyEntry)
{
    // Replaces the fixture's blocks, so index 0 is now the date block. Its config line gives no
    // date part; only the name carries the (月).
    panel.Sheet().SetBlocksConfig_WhenStart(
        QStringLiteral("[Kind=DateTime][Name=发件时间(月)][Left=40][Top=40][Width=120][Height=20]\r\n"));
    auto* date = static_cast<TTextBlock_DateTime*>(panel.Sheet().Blocks[0]);
    ASSERT_EQ(date->Part(), dtMonth);
    TDlgBlockStyles dlg;
    ASSERT_TRUE(dlg.Init_(date, &panel));
    EXPECT_TRUE(dlg.VisiblePages().contains(QStringLiteral("日期样式")));
    // 8 groups of 1, 6, 1, 4, 4, 3, 1, 1 entries, each followed by an empty one.
    ASSERT_EQ(dlg.cboDateFormat->count(), 21 + 8);
    EXPECT_EQ(dlg.cboDateFormat->itemText(1), QString());
    EXPECT_FALSE(dlg.cboDateFormat->itemText(0).isEmpty());
    // The groups before it take (1+1) + (6+1) + (1+1) + (4+1) = 16 entries with their separators,
    // so the month group starts at index 16.
    EXPECT_EQ(dlg.cboDateFormat->currentIndex(), 16); // the block's own: month, format 0

    // Index 1 is the empty entry after the only one in the first group. It carries no format, so
    // applying it must leave the month as it was.
    dlg.cboDateFormat->setCurrentIndex(1); // a separator
    dlg.Sub_Apply();
    EXPECT_EQ(date->Part(), dtMonth);
    EXPECT_EQ(date->FormatID(), 0);
    // The year group starts after DateTime (1+1), Date (6+1) and Time (1+1): index 11; 201 is its third.
    dlg.cboDateFormat->setCurrentIndex(13);
    dlg.Sub_Apply();
    EXPECT_EQ(date->Part(), dtYear);
    EXPECT_EQ(date->FormatID(), 201);
}
