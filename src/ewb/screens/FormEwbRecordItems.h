#pragma once
// The electronic-waybill tab's entries to the screens of old records, the
// template designer and the Cainiao account: items of its "更多打印" menu
// and of its left menu.

class TFormEwb;

class TFormEwbRecordItems {
public:
    TFormEwbRecordItems() = delete;
    static void AddTo(TFormEwb* AForm);
};
