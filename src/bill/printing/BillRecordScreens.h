#pragma once
// Start-up of the record and bill screens of the waybill side: the bank
// account book in its registry place, and the openers of the bank and
// enterprise forms and of the express-record screen.

class TBillRecordScreens {
public:
    TBillRecordScreens() = delete;
    static void Register();
};
