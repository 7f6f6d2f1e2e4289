/*
 * Gives the label windows their common layout, buttons and leaving steps around one frame that a
 * derived class supplies through PlaceLabelFrame. The derived class picks the order of the buttons
 * by the order of its Add calls. On leaving, done and closeEvent let the frame stop the exit over
 * a changed design, and FormClose stores the layout and values.
 */
#include "bill/printing/FormPrintLabel.h"

#include "bill/printing/FrameBillForBusiness.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/FrameGeneralMenuTree.h"

#include <QCloseEvent>
#include <QFrame>
#include <QMenu>
#include <QToolButton>

TFormPrintLabel::TFormPrintLabel(QWidget* AOwner, const QString& AObjectName)
    : TBaseFormSizable(AOwner)
{
    setObjectName(AObjectName);
    resize(1000, 640);
    StatusBar1 = new QFrame(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFrameShape(QFrame::StyledPanel);
    StatusBar1->resize(StatusBar1->width(), 22);
    TControlHelper::SetAlign(StatusBar1, alBottom);
    Parts.Build(this, 120);
    PopupMenu_Left = new QMenu(this);
    PopupMenu_Left->setObjectName(QStringLiteral("PopupMenu_Left"));
}

// The handler reads m_frame at each click and not when the button is made, so a derived class may
// add buttons before or after placing its frame.
void TFormPrintLabel::AddTemplatesButton()
{
    btnBestTemplates = Parts.AddButton(
        QStringLiteral("btnBestTemplates"), QStringLiteral("常用模板"), [this](QToolButton* b) {
            if (m_frame)
                m_frame->Sub_PopupMenu_BestTemplates(b);
        });
}

void TFormPrintLabel::AddPrintDesignClose()
{
    btnPrint = Parts.AddButton(QStringLiteral("btnPrint"), QStringLiteral("打印"), [this](QToolButton*) {
        if (m_frame)
            m_frame->PrintDocument_Manual();
    });
    btnDesign
        = Parts.AddButton(QStringLiteral("btnDesign"), QStringLiteral("模板设计"), [this](QToolButton* b) {
              if (m_frame)
                  m_frame->Sub_PopupMenu_Design(b);
          });
    btnClose = Parts.AddButton(
        QStringLiteral("btnClose"), QStringLiteral("关闭返回"), [this](QToolButton*) { close(); }, true);
}

void TFormPrintLabel::PlaceLabelFrame(TFrameBillForBusiness* AFrame)
{
    m_frame = AFrame;
    Parts.PlaceFrame(AFrame);
}

// Call this after PlaceLabelFrame: the design menu is taken from the frame here, once, and a frame
// placed later would not reach the tree.
void TFormPrintLabel::AddMenuTree()
{
    frmLeftTree = TFrameGeneralMenuTreeFactory::CreateAt(Parts.layoutLeft, PopupMenu_Left);
    if (frmLeftTree && m_frame)
        frmLeftTree->FMenu2 = m_frame->PopupMenu_DesignLeft;
}

void TFormPrintLabel::FormShow()
{
    TBaseFormSizable::FormShow();
    // A window without a template has no tree.
    if (IsFirstActive && frmLeftTree)
        frmLeftTree->BuildTree();
    // Cleared even when there is no tree, so a tree added after the first show would not be built
    // here.
    IsFirstActive = false;
}

// Returning before the base call leaves the dialog open and its exec loop running.
void TFormPrintLabel::done(int AResult)
{
    if (m_frame && !m_frame->Sub_SaveDesign_WhenLeave())
        return;
    TBaseFormSizable::done(AResult);
}

// The ignored event tells Qt to keep the window open.
void TFormPrintLabel::closeEvent(QCloseEvent* AEvent)
{
    if (m_frame && !m_frame->Sub_SaveDesign_WhenLeave()) {
        AEvent->ignore();
        return;
    }
    TBaseFormSizable::closeEvent(AEvent);
}

// Without a template there is no layout or value to store. With one, the active block is released
// first, and the values are saved even if storing the layout failed.
void TFormPrintLabel::FormClose()
{
    if (m_frame && m_frame->TemplateID() > 0) {
        m_frame->SetActiveBlock(nullptr);
        (void)m_frame->SaveBlocksConfig(); // told inside
        m_frame->SaveLastFieldValues();
    }
    TBaseFormSizable::FormClose();
}
