#pragma once
// The dialog with an OK/Cancel bar, base of most dialogs.
//
// Design: client area 420 x 232 above the bar pnlOKCancel (48 high, docked
// to the bottom) holding, right-aligned, btnOK "确定" (default button) and
// btnCancel "取消", each 82 x 28. The dialog uses the docking layout
// (AlignLayout.h): a descendant docks its own panels (TControlHelper::SetAlign)
// or places controls by geometry above the bar, and resizes the dialog in its
// constructor. Before the first show the dialog is centred across the work
// area with its top at 2/5 of the free height (never above or left of it),
// and an OK button given another caption becomes as wide as that caption + 50.
//
// OK: btnOK runs btnOKClick() (the focus moves to btnOK, so an edit in
// progress is finished), then CheckAndSave(); true ends the dialog with OK,
// false keeps it open (CheckAndSave shows its own message). Esc, the close
// box and btnCancel end it with Cancel.
//
// Companion classes: every dialog TDlgX that is shown modally has a class
// TDlgX_UI of static functions (Show, Show_ForAdd, Show_ForModify,
// Show_By<Key>ID, ...) that build the dialog, call its Init_... (which may
// refuse with its own message, and then the function returns at once), run
// it with exec(), copy the result out and free the dialog. They return
// whether the user confirmed (bool), the value (std::optional) or the new ID:
//
//     class TDlgInputName_UI {
//     public:
//         static std::optional<QString> Show(QWidget* AOwner, const QString& AName)
//         {
//             TDlgInputName dlg(AOwner);
//             if (!dlg.Init_ForModify(AName))
//                 return std::nullopt;
//             if (dlg.exec() != TFormHelper::mrOk)
//                 return std::nullopt;
//             return dlg.edtName->text();
//         }
//     };
//
// Tests drive them with modaldriver::WhenShown<TDlgX>(...) (tests/support).

#include "ui/BaseBasicForm.h"

class QFrame;
class QKeyEvent;
class QPushButton;

class TBaseDlgOKCancel : public TBaseBasicForm {
    Q_OBJECT
public:
    explicit TBaseDlgOKCancel(QWidget* AOwner = nullptr);
    explicit TBaseDlgOKCancel(TBySender ASender);
    ~TBaseDlgOKCancel() override;

    // Set at creation; the base's first-activation work runs while it is
    // set. A descendant with its own first-activation work clears it in
    // FormActivate after calling the base.
    bool IsFirstActive = true;

    QFrame* pnlOKCancel = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    // Moves the keyboard focus to btnOK when it can take it. OK handlers
    // call it first.
    void btnOKClick();

    // Styles a panel named "pnlTopToolbar", when the dialog has one: no
    // bevels, 39 high, every speed button on it at top 4, 29 high, hand cursor.
    void UnifyFormStyles_TopBar();

    // Places the dialog in the work area and sizes the OK button now (the
    // first show does it too; calling it again places again).
    void PlaceOnWorkArea();

    // The memos whose field size the show turns into a maximum length carry
    // it in this dynamic property (int), set where they are bound to a field.
    static constexpr const char* DataFieldSizeProperty = "DataFieldSize";

    // The close box: Cancel.
    void reject() override;

protected:
    // The check and save of OK, after the focus moved to btnOK. False keeps
    // the dialog open. The base accepts.
    [[nodiscard]] virtual bool CheckAndSave();

    void FormCreate_Finish() override;
    void FormShow() override;
    void FormActivate() override;
    // Esc clicks btnCancel. True when the key was used.
    virtual bool FormKeyPress(QKeyEvent* AEvent);

    void keyPressEvent(QKeyEvent* AEvent) override;

private:
    void CreateControls();
    void OnOKClicked();
    bool FBroughtForward = false;
};
