#pragma once
// What the quotation and return dialogs and lists do with their documents,
// without the windows: a new document, the customer snapshot, the save of
// the master row with its lines in one transaction, the delete of both in
// one transaction, and the list loads. Neither kind moves stock or money.

#include "inventory/documents/model/JxcListLoad.h"
#include "inventory/documents/model/JxcSalesEdit.h"
#include "utils/text/DateTimeValue.h"

#include <QString>
#include <QStringList>

class TJxcDetailLines;
class TJxcQuotation;
class TJxcReturn;

class TJxcQuotationEdit {
public:
    TJxcQuotationEdit() = delete;
    // The next free key shown, dated now, the employee logged in, the
    // customer's snapshot when cached.
    static void NewDocument(TJxcQuotation& AQuotation, int AFriendID);
    // FriendID, FriendName, Address, ContactName, PhoneNumbers of the cached
    // customer (never the post code); false, nothing changed, when not cached.
    static bool ApplyFriend(TJxcQuotation& AQuotation, int AFriendID);
    // The master row and the lines of ALines (RowNo 1..n in the order
    // shown, sums and goods summary from them) in one transaction. A new
    // document (AModifyingID 0) takes its key inside the insert; on success
    // AModifyingID is the stored key. False with AError, nothing written.
    // One without a customer or goods is stored as it is.
    [[nodiscard]] static bool Save(
        TJxcQuotation& AQuotation, const TJxcDetailLines& ALines, int& AModifyingID, QString& AError);
    // Lines and master row together.
    [[nodiscard]] static bool Delete(int AQuotationID, QString& AError);

    static TJxcListLoad Load_All();
    // SS included, EE excluded.
    static TJxcListLoad Load_ByDateRange(TDateTime SS, TDateTime EE);
    static TJxcListLoad Load_ByFriendID(int AFriendID);
};

class TJxcReturnEdit {
public:
    TJxcReturnEdit() = delete;
    static void NewDocument(TJxcReturn& AReturn, int AFriendID);
    static bool ApplyFriend(TJxcReturn& AReturn, int AFriendID);
    // As the quotation's save; a new return keeps the date chosen in its dialog.
    [[nodiscard]] static bool Save(
        TJxcReturn& AReturn, const TJxcDetailLines& ALines, int& AModifyingID, QString& AError);
    [[nodiscard]] static bool Delete(int AReturnID, QString& AError);

    static TJxcListLoad Load_All();
    // Returns without a date are listed by every range.
    static TJxcListLoad Load_ByDateRange(TDateTime SS, TDateTime EE);
    static TJxcListLoad Load_ByFriendID(int AFriendID);
    // Empty: all. Else the return whose number (or bare key) is typed, or
    // any whose text columns hold the text.
    static TJxcListLoad Load_ByKey(const QString& AKey);
};

// The drop-downs of the two dialogs.
class TJxcDocChoices {
public:
    TJxcDocChoices() = delete;
    // ADesigned, then the values of the column used so far, no repeats.
    // ATable and AColumn are the dialog's own names, never outside input.
    static QStringList Used(const QString& ATable, const QString& AColumn, const QStringList& ADesigned);
    // The user's own salesman list (fixed), else the names used on returns.
    static TJxcChoiceList ReturnSalesMen();
};
