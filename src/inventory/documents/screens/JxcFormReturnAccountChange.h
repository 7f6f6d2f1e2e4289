#pragma once
// What the return and money screens add to the program's start: the
// related-records window behind the lists' menus. The "退货单" and
// "收入支出" tabs are windows of the stock and reports screens.

class TJxcReturnMoneyScreensSetup {
public:
    TJxcReturnMoneyScreensSetup() = delete;
    static void Register();
};
