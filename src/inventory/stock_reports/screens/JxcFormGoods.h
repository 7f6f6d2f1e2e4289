#pragma once
// "商品信息": the goods list with its group tree as a modal window, for
// maintaining goods. Closing it reloads the goods cache so every other
// screen sees what changed here.

#include "ui/BaseChildForm.h"

class QAction;
class QMenu;
class TFrameGroupTreeMenu;
class TJxcFrameGoodsGrid;

class TJxcFormGoods : public TBaseChildForm_Jxc {
    Q_OBJECT
public:
    enum T_Kind { kdGoods, kdStock };
    explicit TJxcFormGoods(QWidget* AOwner = nullptr);
    ~TJxcFormGoods() override;

    TFrameGroupTreeMenu* frmLeftGroup = nullptr;
    TJxcFrameGoodsGrid* frmMaster = nullptr;
    QMenu* pmTree = nullptr;
    QAction* menuGroupAll = nullptr;
    QAction* menuGroupMod1 = nullptr;
    QAction* menuGroupMod2 = nullptr;

    void Init(T_Kind AKind);

protected:
    void FormShow() override;
    void FormActivate() override;
};

class TJxcFormGoods_UI {
public:
    TJxcFormGoods_UI() = delete;
    static void ShowForGoods(QWidget* AOwner);
};
