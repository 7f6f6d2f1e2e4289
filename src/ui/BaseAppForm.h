#pragma once
// A window with its own task-bar entry (the calculators): a top-level window
// with no parent window. It can be minimised but never maximised (the
// maximise box is off, and a maximise from anywhere else is undone); closing
// it shows the main window again. Esc closes it, as it closes any window.
//
// The owner passed in still frees it: the window is deleted with its owner.

#include <QPointer>
#include <QWidget>

class TBaseAppForm : public QWidget {
    Q_OBJECT
public:
    explicit TBaseAppForm(QWidget* AOwner = nullptr);
    ~TBaseAppForm() override;

    QWidget* Owner() const { return FOwner.data(); }

    // The window the close brings back: the override when set, else the
    // application's first top-level QMainWindow (null when none).
    static QWidget* MainWindow();
    static void SetMainWindowOverride(QWidget* AMainWindow);

protected:
    virtual void FormClose();

    void changeEvent(QEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;
    // Esc that no control of the window took closes it, as in every other window.
    void keyPressEvent(QKeyEvent* AEvent) override;
    // The first show centres it over its owner (the main window), inside the
    // work area; later shows keep where the user left it.
    void showEvent(QShowEvent* AEvent) override;

private:
    QPointer<QWidget> FOwner;
    bool FPlaced = false;
};
