#pragma once
// Address pickers: each knows one kind of shop order page, recognises it by
// the beginning of its address and takes the receiver (and, where the page
// shows them, the buyer, the order number and the goods) from the page's
// visible text. Everything here is text processing; the text comes from the
// program's own browser view (IWebBrowserView), a memo or the clipboard.
//
// The shop hosts in the URL prefixes are settings (TAddressPickerHosts);
// only the schemes and paths are fixed.

#include "address/AddressRecord.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class IWebBrowserView;

// The shop platforms' host names (defaults: the platforms' order hosts).
struct TAddressPickerHosts {
    QString TaobaoOrder = QStringLiteral("trade.taobao.com");
    QString TaobaoLogistics = QStringLiteral("wuliu.taobao.com");
    QString TmallOrder = QStringLiteral("trade.tmall.com");
    QString AlibabaOrder = QStringLiteral("trade.1688.com");
    QString PaipaiPay = QStringLiteral("pay.paipai.com");

    // The process-wide hosts; ManualConfig.ini section [AddressPicker]
    // (keys as the fields) overrides the defaults when read.
    static TAddressPickerHosts& Current();
    void LoadFromIni(const QString& AIniFilePath);
};

enum class TPickType { ptManualCatch, ptEmbeddedCatch, ptPaste };

class TAddressPicker {
public:
    TAddressPicker() = default;
    virtual ~TAddressPicker() = default;

    int WebID = 0; // 1 Taobao, 2 Tmall, 3 1688, 0 others
    QStringList FPageUrlList;
    QString FPickerName;
    QString FLastPageText;

    virtual void Virtual_Pick(const QString& AText, TAddressRecord& R);
    virtual void Virtual_Catch(const QString& AText, TAddressRecordWithOrder& R);

    // False for ""; true when AUrl begins with one of the prefixes (ASCII case ignored).
    bool IsMatchUrl(const QString& AUrl) const;
    void Pick_ByMemo(const QString& AMemoText, TAddressRecord& R) { Virtual_Pick(AMemoText, R); }
    void Catch_ByMemo(const QString& AMemoText, TAddressRecordWithOrder& R) { Virtual_Catch(AMemoText, R); }
    // The page text of one of the program's browser views (R cleared first;
    // nothing more without a document). Stores the text in FLastPageText.
    void Catch_ByWebView(IWebBrowserView* AView, TAddressRecordWithOrder& R);
};

class TAddressPicker_001_TaobaoDetail : public TAddressPicker {
public:
    void Virtual_Pick(const QString& AText, TAddressRecord& R) override;
    void Virtual_Catch(const QString& AText, TAddressRecordWithOrder& R) override;
    static QString GetBuyerID(const QString& AText);
    static QString GetOrderID(const QString& AText);
    static QString GetGoodsContent(const QString& AText);
};

class TAddressPicker_002_TaobaoSend : public TAddressPicker {
public:
    void Virtual_Pick(const QString& AText, TAddressRecord& R) override;
    void Virtual_Catch(const QString& AText, TAddressRecordWithOrder& R) override;
    static QString GetGoodsContent(const QString& AText);
};

class TAddressPicker_003_TMallDetail : public TAddressPicker {
public:
    void Virtual_Pick(const QString& AText, TAddressRecord& R) override;
    void Virtual_Catch(const QString& AText, TAddressRecordWithOrder& R) override;
};

class TAddressPicker_004_1688 : public TAddressPicker {
public:
    void Virtual_Pick(const QString& AText, TAddressRecord& R) override;
    void Virtual_Catch(const QString& AText, TAddressRecordWithOrder& R) override;
    static QString GetAddressText(const QString& AText);
    static QString GetBuyerID(const QString& AText);
};

class TAddressPicker_005_Paipai : public TAddressPicker {
public:
    void Virtual_Catch(const QString& AText, TAddressRecordWithOrder& R) override;
    static QString GetBuyerID(const QString& AText);
};

class TAddressPicker_Hmlan : public TAddressPicker {
public:
    void Virtual_Pick(const QString& AText, TAddressRecord& R) override;
    void Virtual_Catch(const QString& AText, TAddressRecordWithOrder& R) override;
    static QString GetReceiverBlock(const QString& AText);
    static void ParseReceiverBlock(const QString& AText, TAddressRecord& R);
};

class TAddressPicker_Text : public TAddressPicker {
public:
    void Virtual_Pick(const QString& AText, TAddressRecord& R) override;
    void Virtual_Catch(const QString& AText, TAddressRecordWithOrder& R) override;
};

// An owning list of pickers.
class TAddressPickerMan {
public:
    void Init(TPickType APickType);
    void Init_ManualCatch() { Init(TPickType::ptManualCatch); }
    void Init_EmbeddedCatch() { Init(TPickType::ptEmbeddedCatch); }
    void Init_Paste() { Init(TPickType::ptPaste); }

    int Count() const { return int(FItems.size()); }
    TAddressPicker* Items(int AIndex) const { return FItems.at(size_t(AIndex)).get(); }
    // The first picker whose prefixes match; null for "" or none.
    TAddressPicker* FindPicker_ByUrl(const QString& AUrl) const;
    bool IsMatchUrl(const QString& AUrl) const { return FindPicker_ByUrl(AUrl) != nullptr; }
    // A text without its address (the clipboard): every picker in turn
    // catches from it; the first valid result counts. The picker, or null.
    TAddressPicker* Catch_ByText(const QString& AText, TAddressRecordWithOrder& R) const;

private:
    std::vector<std::unique_ptr<TAddressPicker>> FItems;
};
