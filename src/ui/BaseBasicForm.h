#pragma once
// The base of every dialog, and the screen work area all base forms place
// themselves in.
//
// The base forms work through the form events. Qt delivers them as virtual
// event handlers; the bases turn them into the protected handlers FormShow,
// FormActivate, FormClose and FormKeyPress (FormCreate is the constructor,
// plus the placement that runs just before the first show, once the
// descendant has built and sized its controls). A descendant that extends a
// handler calls the base one first.
//
// Modal results keep their classic values (TFormHelper: 1 OK, 2 Cancel), so
// exec() of a base dialog answers TFormHelper::mrOk or mrCancel.

#include <QDialog>
#include <QFrame>
#include <QPointer>
#include <QRect>
#include <QString>

#include <optional>

class QObject;
class QScreen;

// The screen's work area (the screen without task bars). Tests replace it,
// since the offscreen screen is small.
class TScreenWorkArea {
public:
    TScreenWorkArea() = delete;

    // The override when set; else the available geometry of the widget's
    // screen (the primary screen for null); an empty rectangle without screens.
    static QRect Get(const QWidget* AWidget = nullptr);
    static void SetOverride(const QRect& AWorkArea);
    static void ClearOverride();
};

// Sender of a dialog: the button, speed button or menu item (QAction) that
// opened it. TPrivateOwnerUtils derives the owner and caption from it.
class TPrivateOwnerUtils {
public:
    TPrivateOwnerUtils() = delete;

    // Null when ASender is null; the sender's owning form or frame when it
    // is a button (QAbstractButton) or a menu item (QAction); else the
    // sender itself.
    static QObject* GetOwner(QObject* ASender);
    // The caption of a button or menu item, "" for anything else; a caption
    // holding both "<" and ">" gives only the text before the first "<"
    // ("打印 <Ctrl+P>" -> "打印 ").
    static QString GetSenderCaption(const QObject* ASender);
};

// A bevel: a line, box or invisible spacer drawn on a form.
class TBevel : public QFrame {
    Q_OBJECT
public:
    enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };

    explicit TBevel(QWidget* AParent = nullptr, TBevelShape AShape = bsBox);
    TBevelShape Shape() const { return FShape; }
    void SetShape(TBevelShape AShape);

protected:
    void paintEvent(QPaintEvent* AEvent) override;

private:
    TBevelShape FShape = bsBox;
};

// Marks the constructor that opens a dialog from its sender:
//     TDlgX(TBySender s) : TBaseDlgOKCancel(s) { ... }
struct TBySender {
    QObject* Sender = nullptr;
};

class TBaseBasicForm : public QDialog {
    Q_OBJECT
public:
    explicit TBaseBasicForm(QWidget* AOwner = nullptr);
    // Create_BySender: remembers the sender and its caption; the owner is
    // TPrivateOwnerUtils::GetOwner(sender) (its nearest widget when that is
    // no widget).
    explicit TBaseBasicForm(TBySender ASender);
    ~TBaseBasicForm() override;

    // The control or menu item that opened the dialog (not owned; null once
    // it is gone).
    QObject* Sender() const { return FSender.data(); }
    QString SenderCaption() const { return FSenderCaption; }

    // Whether the dialog restores and saves its position and size
    // (OptionsUtils.h). Off unless a descendant turns it on.
    bool IsRememberWect() const { return FIsRememberWect; }
    void SetIsRememberWect(bool AValue) { FIsRememberWect = AValue; }

    // The owner for this dialog's message boxes: the owning widget when
    // there is one, else the widget with the keyboard focus (may be null).
    QWidget* GetOwnerHandleOrFocus() const;

    // The position and size the geometry memory started from (empty until shown).
    QString OriginalWectString() const;

    // Runs FormClose once, then ends the dialog.
    void done(int AResult) override;

protected:
    // Turns every top- or bottom-docked spacer TBevel wider than 50 into a
    // top line 2 pixels high (one that docks with margins of 3 all round
    // stops using margins). Runs once, before the first show.
    virtual void FormCreate_Finish();
    virtual void FormShow();
    virtual void FormClose();
    // Nothing in this base; called on every activation.
    virtual void FormActivate();

    void showEvent(QShowEvent* AEvent) override;
    void changeEvent(QEvent* AEvent) override;
    void moveEvent(QMoveEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;

    // Runs FormCreate_Finish once, before the window first appears.
    void EnsureCreateFinished();

    QPointer<QObject> FSender;
    QString FSenderCaption;
    bool FIsRememberWect = false;

private:
    void RunFormClose();

    bool m_createFinished = false;
    bool m_closeDone = false;
    struct TWectMemoryHolder;
    TWectMemoryHolder* m_wect = nullptr;
};

namespace basebasicform_detail {
// Left = (work-area width - form width) / 2 (truncated), top =
// round((work-area height - form height) * 2 / 5), ties to even, both
// relative to the work area's own corner; with AClamp a negative left or
// top becomes the work area's edge.
QPoint DialogPosition(const QRect& AWorkArea, const QSize& AFormSize, bool AClamp);
// Left = round(0.5 * (W - width)), top = round(0.4 * (H - height)).
QPoint SizablePosition(const QSize& AArea, const QSize& AFormSize);
} // namespace basebasicform_detail
