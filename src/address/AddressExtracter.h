#pragma once
// Pasted text that holds a receiver goes through a chain of numbered
// extracters; each knows one layout and either fills an address record or
// refuses, and the first that accepts wins. Its number is shown to the user
// as the recognition engine ("识别引擎：%s").
//   1001, 1002  layouts with Chinese head words ("姓名：", "地址：", ...)
//   2001, 2002  the one-line layouts of the Taobao order and shipping pages
//   5001        four lines with fixed heads ("收货人: ", ...)
//   8001        the fuzzy breaker, which takes nearly anything
//   9001        last in the chain: an address alone, when the place
//               model finds a province, city or district in it
// The chain is TAddressExtracterMan's list (5001, 1001, 1002, 2001, 2002,
// 8001, 9001); the paste dialog runs it through TAddressExtracterProcedure.
// Parsing never raises errors to the caller.

#include "address/AddressRecord.h"

#include <QString>

#include <memory>
#include <vector>

class TAddressExtracter {
public:
    virtual ~TAddressExtracter() = default;
    // Recognises AText into R; false when the layout does not fit.
    virtual bool Extract(const QString& AText, TAddressRecord& R);
    // Runs the extracter on its built-in sample and compares the result.
    virtual bool TestDemo();
    // The class name, "TAddressExtracter_<number>_<layout>".
    virtual QString ClassName() const = 0;

protected:
    // Extracts ASample and compares with AExpected, post code included.
    bool TestSample(const QString& ASample, const TAddressRecord& AExpected);
};

// Makes an extracter of one class (the class reference of the chain).
using TAddressExtracterClass = std::unique_ptr<TAddressExtracter> (*)();

// One line with the heads "姓名：", "电话：", "地址：" and "邮编：".
class TAddressExtracter_1001_SingleLine : public TAddressExtracter {
public:
    bool Extract(const QString& AText, TAddressRecord& R) override;
    bool TestDemo() override;
    QString ClassName() const override { return QStringLiteral("TAddressExtracter_1001_SingleLine"); }
    static std::unique_ptr<TAddressExtracter> Create()
    {
        return std::make_unique<TAddressExtracter_1001_SingleLine>();
    }
};

// Head words "姓名" and "地址" with number, company and post-code heads, in lines or run together.
class TAddressExtracter_1002_MutilpeLine : public TAddressExtracter {
public:
    bool Extract(const QString& AText, TAddressRecord& R) override;
    bool TestDemo() override;
    QString ClassName() const override { return QStringLiteral("TAddressExtracter_1002_MutilpeLine"); }
    static std::unique_ptr<TAddressExtracter> Create()
    {
        return std::make_unique<TAddressExtracter_1002_MutilpeLine>();
    }
};

// The Taobao order-detail one-liner, optionally after "收货地址：".
class TAddressExtracter_2001_TaobaoDetail : public TAddressExtracter {
public:
    bool Extract(const QString& AText, TAddressRecord& R) override;
    bool TestDemo() override;
    QString ClassName() const override { return QStringLiteral("TAddressExtracter_2001_TaobaoDetail"); }
    static std::unique_ptr<TAddressExtracter> Create()
    {
        return std::make_unique<TAddressExtracter_2001_TaobaoDetail>();
    }
};

// The Taobao shipping-page one-liner.
class TAddressExtracter_2002_TaobaoSend : public TAddressExtracter {
public:
    bool Extract(const QString& AText, TAddressRecord& R) override;
    bool TestDemo() override;
    QString ClassName() const override { return QStringLiteral("TAddressExtracter_2002_TaobaoSend"); }
    static std::unique_ptr<TAddressExtracter> Create()
    {
        return std::make_unique<TAddressExtracter_2002_TaobaoSend>();
    }
};

// At least four lines with the heads "收货人: ", "手机号码: ", "所在地区: " and "详细地址: ".
class TAddressExtracter_5001_Custom : public TAddressExtracter {
public:
    bool Extract(const QString& AText, TAddressRecord& R) override;
    bool TestDemo() override;
    QString ClassName() const override { return QStringLiteral("TAddressExtracter_5001_Custom"); }
    static std::unique_ptr<TAddressExtracter> Create()
    {
        return std::make_unique<TAddressExtracter_5001_Custom>();
    }
};

// Any text the fuzzy breaker finds a whole address in; it has no sample.
class TAddressExtracter_8001_Fuzzy : public TAddressExtracter {
public:
    bool Extract(const QString& AText, TAddressRecord& R) override;
    bool TestDemo() override;
    QString ClassName() const override { return QStringLiteral("TAddressExtracter_8001_Fuzzy"); }
    static std::unique_ptr<TAddressExtracter> Create()
    {
        return std::make_unique<TAddressExtracter_8001_Fuzzy>();
    }
};

// Text no layout fits whose address the place model knows: the address is
// filled, with whatever name and number were found beside it.
class TAddressExtracter_9001_Place : public TAddressExtracter {
public:
    bool Extract(const QString& AText, TAddressRecord& R) override;
    bool TestDemo() override;
    QString ClassName() const override { return QStringLiteral("TAddressExtracter_9001_Place"); }
    static std::unique_ptr<TAddressExtracter> Create()
    {
        return std::make_unique<TAddressExtracter_9001_Place>();
    }
};

// The chain as an owning list of extracters (5001, 1001, 1002, 2001, 2002,
// 8001 and 9001, in this order) that remembers which one accepted the last
// text.
class TAddressExtracterMan {
public:
    TAddressExtracterMan();
    TAddressExtracterMan(const TAddressExtracterMan&) = delete;
    TAddressExtracterMan& operator=(const TAddressExtracterMan&) = delete;

    void Init_List();
    TAddressExtracter* AddOne(TAddressExtracterClass AClass);
    int Count() const { return static_cast<int>(FList.size()); }
    TAddressExtracter* Items(int index) const;

    // The first extracter that accepts becomes the active one and its record
    // the result; false when none accepts (both keep their values).
    bool TryExtract(const QString& AText);
    // One line per extracter, each followed by CR LF: "√ <class> " when its
    // sample passes, "╳ <class> ------ 测试失败" when not.
    QString TestAllDemos();

    TAddressExtracter* ActiveExtracter() const { return FActiveExtracter; }
    // "T" and the number of the active extracter ("T1001"); "" when none.
    QString ActiveExtracterName() const { return GetActiveExtracterName(); }
    QString GetActiveExtracterName() const;
    const TAddressRecord& ResultAddressRecord() const { return FResultAddressRecord; }

private:
    std::vector<std::unique_ptr<TAddressExtracter>> FList;
    TAddressExtracter* FActiveExtracter = nullptr;
    TAddressRecord FResultAddressRecord;
};

class TAddressExtracterProcedure {
public:
    TAddressExtracterProcedure() = delete;
    // The paste dialog's entry: runs the chain (TAddressExtracterMan); the
    // first extracter that accepts gives ARecord and AExtracterName
    // ("T5001", ...). False when all refuse; the outputs are then untouched.
    static bool TryExtract(const QString& AText, TAddressRecord& ARecord, QString& AExtracterName);
    // The same, and ARemark: what of the text no field holds (words of a
    // chat, a second name), so nothing pasted is lost. Invisible characters
    // go first; words before the address are not left in it.
    static bool TryExtract(
        const QString& AText, TAddressRecord& ARecord, QString& AExtracterName, QString& ARemark);
    // Zero-width characters and the byte-order mark removed, no-break blanks
    // as blanks: they come with copied web pages and show nothing.
    static QString WithoutInvisibles(const QString& AText);
    // The pieces of AText (each trimmed, joined by blanks) that no field of
    // ARecord holds; separators and the heads that label fields are no pieces.
    static QString LeftOver(const QString& AText, const TAddressRecord& ARecord);
    // The same, the fields looked for in ARead: AText as the chain read it
    // (as long, with what was no part of the receiver blanked out).
    static QString LeftOver(const QString& AText, const QString& ARead, const TAddressRecord& ARecord);
    // A remark with the leftover of a paste added (once) after what it held,
    // and the leftover of the paste before (ATakenBack) taken off its end
    // first: a note pasted for one receiver does not stay for the next.
    static QString RemarkWith(const QString& ARemark, const QString& ATakenBack, const QString& ALeftOver);
    // At most AMaxLength code units of AText, cut where a character ends
    // (an emoji or a letter with its marks stays whole or goes whole).
    static QString LeftOnCharacters(const QString& AText, qsizetype AMaxLength);
    // "T" and the number in the class name ("TAddressExtracter_1001_..." gives "T1001").
    static QString ExtracterName(const TAddressExtracter& AExtracter);

    // The paste dialog reads at most this much of a pasted text: a receiver
    // stands near the top of any page copied whole, and the dialog reads
    // again at every key.
    static constexpr qsizetype MaxTextLength = 5000;
    // The text the dialog reads: the pasted text trimmed, full-width blanks as
    // blanks, cut to MaxTextLength; ACut says whether it was cut.
    static QString TextToRead(const QString& APasted, bool& ACut);
    // The notice the dialog shows while it reads only the head of the text.
    static QString CutNotice();
};
