#pragma once
// The developer test frames: each exercises one service by hand and writes
// what it saw into its memo. They are registered by class name at start
// (PP_REGISTER_CLASS) so a debugging window can make them from their name;
// no menu, window or module of the program creates them.

#include "tools/model/TestOutput.h"
#include "utils/widgets/Frame.h"

#include <memory>

class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QToolButton;
class TDBGridEh;
class TDataSet;
class TDataSetModel;
class TFbQuery;

class TBaseFrameTest : public TFrame {
    Q_OBJECT
public:
    explicit TBaseFrameTest(QWidget* AParent = nullptr);
    ~TBaseFrameTest() override;

    // The frame's own buttons go here (top-aligned).
    QFrame* pnlTop = nullptr;
    QFrame* layoutMemo = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QToolButton* btnClear = nullptr; // "Clear"

    // The process-wide test output, writing into this frame's memo (a
    // private one when the program made none).
    TTestOutput& Out();
    QPushButton* AddButton(const char* AName, const QString& ACaption);

    // The registered frame classes, for a debugging window to list.
    static QStringList ClassNames();

private:
    TTestOutput m_ownOutput;
};

class TFrameTest001_Normal : public TBaseFrameTest {
    Q_OBJECT
public:
    explicit TFrameTest001_Normal(QWidget* AParent = nullptr);
    QPushButton* btnP2 = nullptr;
};

class TFrameTest002_ListView : public TBaseFrameTest {
    Q_OBJECT
public:
    explicit TFrameTest002_ListView(QWidget* AParent = nullptr);
    ~TFrameTest002_ListView() override;
    QTableView* ListView1 = nullptr;
    QPushButton* btnOnData = nullptr;
    QPushButton* btnLoad = nullptr; // does nothing
    QPushButton* btnCaption = nullptr; // the selected item's caption
    // One view entry per address-book entry, none ticked.
    void BuildEntries();
    int EntryCount() const;
    bool IsChecked(int ARow) const;
    void ToggleCheck(int ARow);

private:
    class TModel;
    TModel* m_model = nullptr;
};

class TFrameTest201_Cainiao : public TBaseFrameTest {
    Q_OBJECT
public:
    explicit TFrameTest201_Cainiao(QWidget* AParent = nullptr);
    QPushButton* btnGetCainiaoTemplates = nullptr; // standard templates
    QPushButton* btnGetCainiaoTemplates4 = nullptr; // those not stored yet
    QPushButton* btnGetIsvTemplates = nullptr;
    QPushButton* btnSellerCustomAreas = nullptr;
    QPushButton* btnKeepText = nullptr; // the memo's lines after "text:"
    QPushButton* btnCommentOut = nullptr; // names unknown to the last answer
    QPushButton* btnVrelLines = nullptr;
    QPushButton* btnListTemplates = nullptr;
    QPushButton* btnListTemplatesShort = nullptr;
    QPushButton* btnFormatIni = nullptr; // "格式化CainiaoResTemplate.ini", does nothing
    QLineEdit* EditErrorAnswer = nullptr;
    QPushButton* btnParseError = nullptr;

private:
    void ReplaceMemoLines(const QStringList& ALines);
    QString FStandardAnswer;
};

class TFrameTest202_Sure : public TBaseFrameTest {
    Q_OBJECT
public:
    explicit TFrameTest202_Sure(QWidget* AParent = nullptr);
    QPushButton* btnUnitop001 = nullptr;
    QPushButton* btnUnitop002 = nullptr;
    QPushButton* Button2 = nullptr; // the Sure order
};

class TFrameTest203_Ky : public TBaseFrameTest {
    Q_OBJECT
public:
    explicit TFrameTest203_Ky(QWidget* AParent = nullptr);
    QPushButton* btnKy001 = nullptr; // the token request posted by hand
    QPushButton* btnKy002 = nullptr; // the token client
    QPushButton* Button1 = nullptr; // the request digest
};

class TFrameTest304_GridRecordPosition : public TBaseFrameTest {
    Q_OBJECT
public:
    explicit TFrameTest304_GridRecordPosition(QWidget* AParent = nullptr);
    ~TFrameTest304_GridRecordPosition() override;
    TDBGridEh* DBGridEh1 = nullptr;
    QPushButton* btnOpen = nullptr;
    QPushButton* btnScroll = nullptr; // to position 100, 100
    QPushButton* btnDataRect = nullptr;

protected:
    // A press and a double click on the grid's rows area write where they were.
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    std::unique_ptr<TFbQuery> FQuery;
    TDataSetModel* DataSource1 = nullptr;
};

class TFrameTest307_TransGoodsQty : public TBaseFrameTest {
    Q_OBJECT
public:
    explicit TFrameTest307_TransGoodsQty(QWidget* AParent = nullptr);
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr; // the first goods read again
};

class TFrameTest308_DBConnection : public TBaseFrameTest {
    Q_OBJECT
public:
    explicit TFrameTest308_DBConnection(QWidget* AParent = nullptr);
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr; // the goods names written back as they are
};

class TFrameTest309_FilteredTotalMoney : public TBaseFrameTest {
    Q_OBJECT
public:
    explicit TFrameTest309_FilteredTotalMoney(QWidget* AParent = nullptr);
    ~TFrameTest309_FilteredTotalMoney() override;
    QPushButton* Button1 = nullptr; // opens the orders and counts them
    QPushButton* btnAll = nullptr; // "显示金额": counts again what is open
    QPushButton* Button3 = nullptr; // filter text "FriendID=20"
    QPushButton* Button4 = nullptr; // filter text emptied

private:
    std::unique_ptr<TDataSet> FQuery;
};

class TFrameTest401_OrderToExcel : public TBaseFrameTest {
    Q_OBJECT
public:
    explicit TFrameTest401_OrderToExcel(QWidget* AParent = nullptr);
    QPushButton* Button1 = nullptr;
    // The developer's workbook: a copy of the sales export template in the
    // temporary folder, made when missing.
    static QString WorkbookPath();
};
