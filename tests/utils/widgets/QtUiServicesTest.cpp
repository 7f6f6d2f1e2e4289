// The widgets library answers what the lower layers ask of widgets: the
// default services, windows by handle, file icons and progress captions.

#include "support/ModalDriver.h"
#include "utils/system/QtTranslations.h"
#include "utils/system/UiServices.h"
#include "utils/system/xWin.h"
#include "utils/widgets/xWnd.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

TEST(QtUiServices, InstalledAsTheDefaultWithTheWidgetLookups)
{
    ASSERT_NE(dynamic_cast<TDesktopUiServices*>(&Ui()), nullptr);
    const auto& services = Ui();
    EXPECT_NE(typeid(services), typeid(TDesktopUiServices)) << "the Qt services, not the box-less ones";
    EXPECT_NE(UiWidgetLookups().WindowOfHandle, nullptr);
    EXPECT_NE(UiWidgetLookups().FocusedWindow, nullptr);
    EXPECT_NE(UiWidgetLookups().FileIcon, nullptr);
    EXPECT_NE(UiWidgetLookups().ShowCaption, nullptr);
}

TEST(QtUiServices, LookupsAnswerForTheProgramsOwnWidgets)
{
    QDialog dialog;
    dialog.show();
    const HWND handle = TxWnd::HandleOf(&dialog);
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(UiWindowOfHandle(handle), &dialog);
    EXPECT_EQ(UiWindowOfHandle(0), nullptr);

    QLabel label;
    UiShowCaption(&label, QStringLiteral("正在恢复客户...  (1/3)"));
    EXPECT_EQ(label.text(), QStringLiteral("正在恢复客户...  (1/3)"));
    QGroupBox box;
    UiShowCaption(&box, QStringLiteral("进度"));
    EXPECT_EQ(box.title(), QStringLiteral("进度"));
    UiShowCaption(nullptr, QStringLiteral("无控件"));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("a.txt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("a");
    f.close();
    EXPECT_FALSE(UiFileIcon(path).isNull());
    EXPECT_FALSE(TxWin::GetFileIcon_16x16(path).isNull());
}

TEST(QtUiServices, QtsOwnDialogsSpeakChinese)
{
    ASSERT_TRUE(TQtTranslations::InstallChinese()) << "Qt's zh_CN translations are installed";
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_TRUE(box.button(QMessageBox::Yes)->text().startsWith(QStringLiteral("是")));
    EXPECT_TRUE(box.button(QMessageBox::No)->text().startsWith(QStringLiteral("否")));
    EXPECT_TRUE(box.button(QMessageBox::Cancel)->text().startsWith(QStringLiteral("取消")));

    QFileDialog files;
    files.setOption(QFileDialog::DontUseNativeDialog);
    const auto* typeLabel = files.findChild<QLabel*>(QStringLiteral("fileTypeLabel"));
    ASSERT_NE(typeLabel, nullptr);
    EXPECT_NE(typeLabel->text(), QStringLiteral("Files of type:"));
    EXPECT_FALSE(typeLabel->text().contains(QStringLiteral("Files")));

    // The kind column beside a folder, which Qt's catalogues leave as "Folder".
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("子文件夹")));
    auto* model = files.findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    // The model reads the folder on a thread and says when it is done.
    QEventLoop loop;
    QObject::connect(model, &QFileSystemModel::directoryLoaded, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit); // a guard, never the expected way out
    files.setDirectory(dir.path());
    loop.exec();
    const QModelIndex folder = model->index(dir.path() + QStringLiteral("/子文件夹"));
    EXPECT_EQ(model->data(folder.siblingAtColumn(2)).toString(), QStringLiteral("文件夹"));
}

// A box without a caption of its own carries the program's title, shown for
// an owner or not; left untitled the desktop would show Qt's application name.
TEST(QtUiServices, BoxesWithoutACaptionCarryTheProgramsTitle)
{
    const QString previous = UiApplicationTitle();
    SetUiApplicationTitle(QStringLiteral("快递打印"));
    QCoreApplication::setApplicationName(QStringLiteral("ParcelPrinter"));
    QDialog owner;
    owner.show();
    QStringList titles;
    const auto closeNext = [&titles] {
        modaldriver::WhenShown<QMessageBox>([&titles](QMessageBox* b) {
            titles << b->windowTitle();
            b->accept();
        });
    };
    closeNext();
    Ui().MessageBoxFor(&owner, QStringLiteral("a"), QString(), MsgFlags::OK);
    closeNext();
    Ui().MessageBox(QStringLiteral("b"), QString(), MsgFlags::OK);
    closeNext();
    Ui().MessageBoxFor(&owner, QStringLiteral("c"), QStringLiteral("标题"), MsgFlags::OK);
    Ui().ShowHint(QStringLiteral("d"), MsgFlags::IconInformation, 60000);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* hint = qobject_cast<QMessageBox*>(w); hint && hint->isVisible()) {
            titles << hint->windowTitle();
            hint->close();
        }
    SetUiApplicationTitle(previous);
    EXPECT_EQ(titles,
        QStringList({QStringLiteral("快递打印"), QStringLiteral("快递打印"), QStringLiteral("标题"),
            QStringLiteral("快递打印")}));
}

// A short text under a long caption: the box is wide enough for its title
// bar to show the caption whole, with the window's icon and buttons beside it.
TEST(QtUiServices, ABoxIsWideEnoughForItsCaption)
{
    QDialog owner;
    owner.show();
    const QString caption = QStringLiteral("关联失败，请重试，菜鸟通行证已经过期");
    int width = 0;
    int needed = 0;
    modaldriver::WhenShown<QMessageBox>([&](QMessageBox* b) {
        QFont bold = b->font();
        bold.setBold(true);
        needed = QFontMetrics(bold).horizontalAdvance(caption) + 100;
        width = b->width();
        b->accept();
    });
    Ui().MessageBoxFor(&owner, QStringLiteral("失败"), caption, MsgFlags::OK);
    EXPECT_GE(width, needed);
}

// A dialog that refuses to open ("nothing to do") asks before it is shown: its
// box opens over the shown window that owns the dialog, not over a window
// never placed (the screen's corner).
TEST(QtUiServices, ABoxOfADialogNotYetShownOpensOverTheWindowThatOwnsIt)
{
    QWidget owner;
    owner.setGeometry(700, 300, 600, 400);
    owner.show();
    QDialog notShown(&owner);
    QWidget* parent = nullptr;
    QRect box;
    modaldriver::WhenShown<QMessageBox>([&](QMessageBox* ABox) {
        parent = ABox->parentWidget();
        box = ABox->frameGeometry();
        ABox->button(QMessageBox::Ok)->click();
    });
    Ui().MessageBoxFor(&notShown, QStringLiteral("没有未完成的单据"), QStringLiteral("提示"), 48);
    EXPECT_EQ(parent, &owner);
    EXPECT_TRUE(owner.frameGeometry().contains(box.center()));
}
