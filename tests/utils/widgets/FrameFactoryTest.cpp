/*
 * Checks how frames and modal forms are created, named, owned, placed and freed. The frame factory
 * builds a frame on a parent, gives it the nearest enclosing frame or form as owner, then a unique
 * name, the parent's font and an alignment or position. The form factory runs a form modally and
 * destroys it before returning, so the test forms leave their traces in a global record. Frame
 * names contain the tick count, which tests replace through TxWin and the fixture resets
 * afterwards.
 */
#include "utils/widgets/FrameFactory.h"
#include "utils/system/xClass.h"
#include "utils/system/xWin.h"
#include "utils/widgets/ComponentHelper.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/FormHelper.h"
#include "utils/widgets/xVclComponent.h"

#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>
#include <gtest/gtest.h>

namespace framefactorytest {

class TFrameBill : public TFrame {
    Q_OBJECT
public:
    // The size matters to the tests: a top-aligned frame keeps its height of 30. The font and
    // object name are set so that the factory has something to override.
    TFrameBill()
    {
        resize(100, 30);
        QFont own = font();
        own.setPointSize(31); // the parent's font wins over this
        setFont(own);
        setObjectName(QStringLiteral("set_in_constructor"));
    }
};

// Built on its parent, so the constructor already knows its owner.
class TFrameSeesOwner : public TFrame {
    Q_OBJECT
public:
    // With no default constructor, this class can be built only by handing it the parent, while
    // TFrameBill takes none. The factory has to serve both kinds.
    explicit TFrameSeesOwner(QWidget* AParent)
        : TFrame(AParent)
        , OwnerAtConstruction(TxVclComponent::GetOwnerFrameOrForm(AParent))
    {
        edtName = new QLineEdit(this);
        edtName->setObjectName(QStringLiteral("edtName"));
    }
    QWidget* OwnerAtConstruction;
    QLineEdit* edtName;
};

class TFrameFactoryTestRegistered : public TFrame {
    Q_OBJECT
public:
    TFrameFactoryTestRegistered() = default;
};
PP_REGISTER_CLASS(TFrameFactoryTestRegistered);

// It is registered like a frame class but does not derive from TFrame, so a lookup by name finds a
// class that must still be refused as a frame.
class TFrameFactoryTestNoFrame : public QObject {
    Q_OBJECT
public:
    TFrameFactoryTestNoFrame() = default;
};
PP_REGISTER_CLASS(TFrameFactoryTestNoFrame);

class TDlgGroup : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;
};

struct ModalRecord {
    int Shown = 0;
    int Destroyed = 0;
    QObject* OwnerWhileShown = nullptr;
};
// The record is global because the form is already destroyed when the factory returns. Its
// counters add up, so a test resets it before each run.
ModalRecord g_modal;

// Records its run and closes itself as soon as it is shown.
template <class Base, bool AsOK> class TClosingForm : public Base {
public:
    explicit TClosingForm(QWidget* AOwner)
        : Base(AOwner)
    {
    }
    ~TClosingForm() override { ++g_modal.Destroyed; }

protected:
    void showEvent(QShowEvent* e) override
    {
        Base::showEvent(e);
        ++g_modal.Shown;
        g_modal.OwnerWhileShown = TComponentHelper::GetOwner(this);
        // Closing is put off to the next turn of the event loop, so that showing is finished and
        // the modal loop can see the result.
        QTimer::singleShot(0, this, [this] {
            if (AsOK)
                TFormHelper::CloseAsOK(this);
            else
                TFormHelper::CloseAsCancel(this);
        });
    }
};

// moc does not support Q_OBJECT in class templates, so the concrete classes carry it and inherit
// the constructor.
class TDlgClosing : public TClosingForm<QDialog, true> {
    Q_OBJECT
public:
    using TClosingForm::TClosingForm;
};

class TFormClosing : public TClosingForm<QWidget, false> {
    Q_OBJECT
public:
    using TClosingForm::TClosingForm;
};

class FrameFactoryTest : public ::testing::Test {
protected:
    // The tick source outlives a test, and one set by a test may refer to that test's local
    // variables, so it is dropped after every test.
    void TearDown() override { TxWin::SetTickCountSource(nullptr); }
};

TEST_F(FrameFactoryTest, TopAlignedFramesStackInCreationOrder)
{
    // With a fixed tick the time part of the names is identical, so only the trailing number can
    // keep them apart.
    TxWin::SetTickCountSource([] { return 4242u; }); // all in one millisecond
    TDlgGroup form;
    form.resize(300, 400);
    auto* panel = new QFrame(&form);
    TControlHelper::SetAlign(panel, alClient);

    QList<TFrameBill*> frames;
    for (int i = 0; i < 3; ++i)
        frames << TFrameFactory::CreateAndShow<TFrameBill>(panel, alTop);
    auto* rest = TFrameFactory::CreateAndShow<TFrameBill>(panel, alClient);
    form.show();

    const QRegularExpression pattern(QStringLiteral("^frm_TFrameBill_4242_\\d{1,7}$"));
    QSet<QString> names;
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(frames[i], nullptr);
        EXPECT_EQ(frames[i]->geometry(), QRect(0, 30 * i, 300, 30)) << i;
        EXPECT_TRUE(pattern.match(frames[i]->objectName()).hasMatch())
            << frames[i]->objectName().toStdString();
        EXPECT_TRUE(frames[i]->isVisible());
        EXPECT_EQ(TComponentHelper::GetOwner(frames[i]), &form);
        // Names are compared in lower case, so two that differ only in case would count as a
        // clash.
        names.insert(frames[i]->objectName().toLower());
    }
    names.insert(rest->objectName().toLower());
    EXPECT_EQ(names.size(), 4);
    // Three frames of 30 use up 90 of the 400 pixels, which leaves 310 for the client-aligned one.
    EXPECT_EQ(rest->geometry(), QRect(0, 90, 300, 310));

    // The frame takes its parent's font, whatever its constructor set.
    EXPECT_EQ(frames[0]->font(), panel->font());
}

TEST_F(FrameFactoryTest, FrameNameTickIsNeverNegative)
{
    // The tick is read as a signed number and its sign dropped: 0xFFFFFFFF is -1 and gives 1, and
    // 0x80000000 gives 2147483648, which no longer fits a signed 32-bit integer. A minus sign
    // would otherwise get into the name.
    struct Case {
        quint32 tick;
        const char* part;
    } cases[] = {{0x80000000u, "_2147483648_"}, {0xFFFFFFFFu, "_1_"}, {0x7FFFFFFFu, "_2147483647_"}};
    for (const Case& c : cases) {
        TxWin::SetTickCountSource([&c] { return c.tick; });
        const QString name = TFrameFactory::BuildFrameName(&TFrameBill::staticMetaObject);
        EXPECT_TRUE(name.startsWith(QStringLiteral("frm_TFrameBill") + QString::fromLatin1(c.part)))
            << name.toStdString();
    }
}

TEST_F(FrameFactoryTest, PositionOverloadsAndHidden)
{
    TDlgGroup form;
    auto* at = TFrameFactory::CreateAndShow<TFrameBill>(&form, 15, 25);
    EXPECT_EQ(TControlHelper::GetAlign(at), alNone);
    EXPECT_EQ(at->pos(), QPoint(15, 25));
    // The form is never shown, so isVisible() would be false for any child; isHidden() tells
    // whether the frame itself was shown.
    EXPECT_FALSE(at->isHidden());

    auto* sized = TFrameFactory::CreateAndShow<TFrameBill>(&form, 1, 2, 230, 140);
    EXPECT_EQ(sized->geometry(), QRect(1, 2, 230, 140));

    auto* hidden = TFrameFactory::CreateAndHide<TFrameBill>(&form, alBottom);
    EXPECT_TRUE(hidden->isHidden());
    EXPECT_EQ(TControlHelper::GetAlign(hidden), alBottom);
}

TEST_F(FrameFactoryTest, OwnerIsTheNearestFrameOrForm)
{
    TDlgGroup form;
    auto* outer = TFrameFactory::CreateAndShow<TFrameSeesOwner>(&form, alClient);
    auto* panelInFrame = new QFrame(outer);
    auto* inner = TFrameFactory::CreateAndShow<TFrameSeesOwner>(panelInFrame, alTop);
    EXPECT_EQ(outer->OwnerAtConstruction, &form);
    EXPECT_EQ(inner->OwnerAtConstruction, outer);
    EXPECT_EQ(TComponentHelper::GetOwner(inner), outer);
    // The path uses class names without their leading T for the form and both frames, not the
    // generated object names, so it stays the same from run to run.
    EXPECT_EQ(TxVclComponent::GetFullName(inner->edtName),
        QStringLiteral("DlgGroup.FrameSeesOwner.FrameSeesOwner.edtName"));

    // A parent on no form or frame: nothing is created.
    QMenu popup;
    // A menu is a window of its own but neither form nor frame, so the search for an owner ends
    // without a result.
    auto* strip = new QWidget(&popup);
    EXPECT_EQ(TFrameFactory::CreateAndShow<TFrameBill>(strip, alTop), nullptr);
    EXPECT_TRUE(strip->findChildren<TFrame*>().isEmpty());
    EXPECT_EQ(TFrameFactory::CreateAndShow<TFrameBill>(nullptr, alTop), nullptr);
}

TEST_F(FrameFactoryTest, FrameClassByRegisteredName)
{
    // The lower-case spelling shows that the lookup ignores case; the created frame still carries
    // the class name as declared.
    const TFrameClass registered = TFrameClass::ByClassName(QStringLiteral("tframefactorytestregistered"));
    ASSERT_TRUE(registered.IsValid());
    EXPECT_FALSE(TFrameClass::ByClassName(QStringLiteral("TFrameFactoryTestNoFrame")).IsValid());
    EXPECT_FALSE(TFrameClass::ByClassName(QStringLiteral("TNoSuchFrame")).IsValid());

    TDlgGroup form;
    TFrame* frame = TFrameFactory::CreateAndShow(registered, &form, alClient);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(TComponentHelper::ClassNameIs(frame, QStringLiteral("TFrameFactoryTestRegistered")));
    EXPECT_TRUE(frame->objectName().startsWith(QStringLiteral("frm_TFrameFactoryTestRegistered_")));
    EXPECT_EQ(TFrameFactory::CreateAndShow(TFrameClass(), &form, alClient), nullptr);
}

TEST_F(FrameFactoryTest, FormsRunModallyAndAreFreed)
{
    TDlgGroup owner;
    g_modal = {};
    TFormFactory::CreateAndShowModal<TDlgClosing>(&owner);
    EXPECT_EQ(g_modal.Shown, 1);
    EXPECT_EQ(g_modal.Destroyed, 1);
    EXPECT_EQ(g_modal.OwnerWhileShown, &owner);

    g_modal = {};
    TFormFactory::CreateAndShowModal<TFormClosing>(&owner); // no dialog: ended by its modal result
    EXPECT_EQ(g_modal.Shown, 1);
    EXPECT_EQ(g_modal.Destroyed, 1);
    // The form was a child of its owner while it ran, so an empty list confirms that it was really
    // freed.
    EXPECT_TRUE(owner.findChildren<QWidget*>().isEmpty());

    g_modal = {};
    // An owner that is no widget cannot be the form's parent widget, yet the form must still run
    // and be destroyed.
    QObject nonVisualOwner;
    TFormFactory::CreateAndShowModal<TFormClosing>(&nonVisualOwner);
    EXPECT_EQ(g_modal.Destroyed, 1);
    TFormFactory::CreateAndShowModal(TFormClass(), &owner); // invalid class: nothing
}

} // namespace framefactorytest

#include "FrameFactoryTest.moc"
