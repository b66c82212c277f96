// The business pickers against the seeded desk: the cache calls each makes (seen through a
// recording stand-in that forwards to the real cache), the items they end up with, rights,
// refreshes, filters, the required check, colours and typed keys.

#include "framework/data/common/kwerror.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/syspublicpickers.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/pickers/tests/pickerfixture.h"
#include "testing/testing.h"

#include <QLabel>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using testing_support::ErrorOf;

// Checks what each picker asks of the cache and what it does with the answer. Recording puts a Rec
// object in place of each cache interface; its main fill methods add one line to this list and
// then forward to the real interface, while lookups and a few fills forward unrecorded. The list
// is shared by all the recorders, so Recording empties it once they are installed, and a test must
// compare it before refreshing again. Tests that build no Recording work on the real cache and
// look only at items, values, messages and colours.
QStringList g_calls;

// Empty arguments keep their place between the bars. A plain TBcFund gives |1||,|2| for its six
// arguments: empty, 1, empty, a comma, 2, empty.
QString Args(std::initializer_list<QString> parts)
{
    return QStringList(parts).join(QLatin1Char('|'));
}

// Base of the recorders. It holds the real interface and answers the reference-counting calls
// itself, so a derived recorder only has to forward the methods of its own interface.
template <typename I>
struct Rec : I {
    explicit Rec(const char* name) : real(GetMemStoreInterface<I>(name)) { }
    // Gives back the one reference the constructor obtained.
    virtual ~Rec() { real->Release(); }
    int QueryInterface(const char*, void**) override { return -1; }
    // AddRef and Release return a constant and count nothing: Recording owns the object, so a
    // picker releasing its reference must not destroy it.
    int AddRef() override { return 1; }
    int Release() override { return 1; }
    I* real;
};

// The name passed to Rec must be the one Recording registers the recorder under, or calls would be
// forwarded to a different cache.
struct RecFund : Rec<IFundInfo> {
    RecFund() : Rec("FundInfo") { }
    const RFundinfo* GetFund(int id) override { return real->GetFund(id); }
    void FillFunds(QStringList& i, const QString& a, const QString& b, const QString& c, const QString& d, const QString& e,
                   const QString& f) override
    {
        // Logged before forwarding, with the filters only; the list being filled is left out
        // because the tests check it through Items().
        g_calls << "FillFunds(" + Args({a, b, c, d, e, f}) + ")";
        real->FillFunds(i, a, b, c, d, e, f);
    }
};
struct RecAsset : Rec<IAsset> {
    RecAsset() : Rec("Asset") { }
    const RAsset* GetAsset(int id) override { return real->GetAsset(id); }
    void FillAssets(QStringList& i, const QString& a, const QString& b, const QString& c, const QString& d,
                    const QString& e) override
    {
        g_calls << "FillAssets(" + Args({a, b, c, d, e}) + ")";
        real->FillAssets(i, a, b, c, d, e);
    }
};
struct RecCombi : Rec<ICombi> {
    RecCombi() : Rec("Combi") { }
    const RCombi* GetCombi(int id) override { return real->GetCombi(id); }
    int GetCombiOfAsset(int id) override { return real->GetCombiOfAsset(id); }
    void FillCombis(QStringList& i, const QString& a, const QString& b, const QString& c) override
    {
        g_calls << "FillCombis(" + Args({a, b, c}) + ")";
        real->FillCombis(i, a, b, c);
    }
};
struct RecDirection : Rec<IEntrustDirection> {
    RecDirection() : Rec("EntrustDirection") { }
    const REntrustDirection* GetDirection(const QString& m, const QString& d) override { return real->GetDirection(m, d); }
    void FillForStock(QStringList& i, const QString& a, int b) override
    {
        // The combination number arrives as an int and is turned into text, so the expected string
        // reads 600000SS|111.
        g_calls << "FillForStock(" + Args({a, QString::number(b)}) + ")";
        real->FillForStock(i, a, b);
    }
    void FillForMarket(QStringList& i, const QString& a) override
    {
        g_calls << "FillForMarket(" + a + ")";
        real->FillForMarket(i, a);
    }
    // Forwards without a line, so a picker that came here instead of a filtered fill would leave
    // the expected call missing from g_calls.
    void FillAll(QStringList& i) override { real->FillAll(i); }
    void FillForBusinClass(QStringList& i, const QString& a, const QString& b, const QString& c, const QString& d) override
    {
        g_calls << "FillForBusinClass(" + Args({a, b, c, d}) + ")";
        real->FillForBusinClass(i, a, b, c, d);
    }
    void FillForStockType(QStringList& i, const QString& a, const QString& b) override
    {
        g_calls << "FillForStockType(" + Args({a, b}) + ")";
        real->FillForStockType(i, a, b);
    }
};
struct RecDetail : Rec<IEntrustDirectionDetail> {
    RecDetail() : Rec("EntrustDirectionDetail") { }
    bool HasPriceType(const QString& a, const QString& b, const QString& c) override { return real->HasPriceType(a, b, c); }
    void FillPriceTypes(QStringList& i, const QString& a, const QString& b) override
    {
        g_calls << "FillPriceTypes(" + Args({a, b}) + ")";
        real->FillPriceTypes(i, a, b);
    }
    const REntrustPriceType* GetPriceType(const QString& a, const QString& b, const QString& c) override
    {
        return real->GetPriceType(a, b, c);
    }
};
struct RecMarket : Rec<IMarketinfo> {
    RecMarket() : Rec("Marketinfo") { }
    const RMarketinfo* GetMarket(const QString& m) override { return real->GetMarket(m); }
    void FillMarkets(QStringList& i, const QString& a) override
    {
        g_calls << "FillMarkets(" + a + ")";
        real->FillMarkets(i, a);
    }
    bool GetCodeLength(const QString& m, int& l, int& s) override { return real->GetCodeLength(m, l, s); }
    void GetMarketNames(int k, const QString& m, QString& n) override { real->GetMarketNames(k, m, n); }
    int Count() override { return real->Count(); }
};
struct RecDictionary : Rec<IDictionary> {
    RecDictionary() : Rec("Dictionary") { }
    void FillItems(QStringList& i, int no) override
    {
        g_calls << "FillItems(" + QString::number(no) + ")";
        real->FillItems(i, no);
    }
    int Count(int no) override { return real->Count(no); }
    const RDictionaryItem* GetItem(int no, const QString& k) override { return real->GetItem(no, k); }
};
struct RecStockType : Rec<IStockType> {
    RecStockType() : Rec("StockType") { }
    const RStocktype* GetStockType(const QString& m, const QString& t) override { return real->GetStockType(m, t); }
    void FillStockTypes(QStringList& i, const QString& a) override
    {
        g_calls << "FillStockTypes(" + a + ")";
        real->FillStockTypes(i, a);
    }
    void GetStockTypeNames(int k, const QString& t, QString& n) override { real->GetStockTypeNames(k, t, n); }
};
struct RecHolder : Rec<IEntrustStockHolder> {
    RecHolder() : Rec("Entruststockholder") { }
    const REntrustStockHolder* GetStockHolder(int f, const QString& m) override { return real->GetStockHolder(f, m); }
    void FillStockholders(QStringList& i, const QString& a, const QString& b, const QString& c) override
    {
        g_calls << "FillStockholders(" + Args({a, b, c}) + ")";
        real->FillStockholders(i, a, b, c);
    }
};
struct RecSeat : Rec<ITradeseat> {
    RecSeat() : Rec("Tradeseat") { }
    int Count() override { return real->Count(); }
    void FillSeats(QStringList& i, const QString& a, const QString& b, const QString& c, const QString& d) override
    {
        g_calls << "FillSeats(" + Args({a, b, c, d}) + ")";
        real->FillSeats(i, a, b, c, d);
    }
};
struct RecOperator : Rec<IOperator> {
    RecOperator() : Rec("Operator") { }
    const ROperator* GetOperator(int no) override { return real->GetOperator(no); }
    void FillOperators(QStringList& i, const QString& a, const QString& b) override
    {
        g_calls << "FillOperators(" + Args({a, b}) + ")";
        real->FillOperators(i, a, b);
    }
    void FillTraders(QStringList& i, const QString& a, const QString& b) override
    {
        g_calls << "FillTraders(" + Args({a, b}) + ")";
        real->FillTraders(i, a, b);
    }
};
struct RecGroup : Rec<IAccountgroup> {
    RecGroup() : Rec("Accountgroup") { }
    int Count() override { return real->Count(); }
    void GetGroupName(int g, QString& n) override { real->GetGroupName(g, n); }
    void FillGroups(QStringList& i) override
    {
        // Takes no filters; the empty brackets still show that the call was made.
        g_calls << QStringLiteral("FillGroups()");
        real->FillGroups(i);
    }
    // FillMembers and FillCompanyGroups pass through unrecorded; only FillGroups is what the
    // account group picker is checked for.
    void FillMembers(QStringList& i, int g) override { real->FillMembers(i, g); }
    bool IsMember(int g, int f) override { return real->IsMember(g, f); }
    void GroupsOf(int f, QString& g) override { real->GroupsOf(f, g); }
    void GetGroupFunds(int g, QString& f) override { real->GetGroupFunds(g, f); }
    void FillCompanyGroups(QStringList& i, int c) override { real->FillCompanyGroups(i, c); }
};

// Every picker's cache, recorded, for the life of one test.
class Recording {
public:
    // Each name must equal the one in the recorder's own constructor. The list is cleared last, so
    // a test starts from an empty record.
    Recording()
    {
        Add<RecFund>("FundInfo");
        Add<RecAsset>("Asset");
        Add<RecCombi>("Combi");
        Add<RecDirection>("EntrustDirection");
        Add<RecDetail>("EntrustDirectionDetail");
        Add<RecMarket>("Marketinfo");
        Add<RecDictionary>("Dictionary");
        Add<RecStockType>("StockType");
        Add<RecHolder>("Entruststockholder");
        Add<RecSeat>("Tradeseat");
        Add<RecOperator>("Operator");
        Add<RecGroup>("Accountgroup");
        g_calls.clear();
    }
    // Overrides are withdrawn in the body, before the members are destroyed, so the cache never
    // points at a deleted recorder.
    ~Recording()
    {
        for (const char* n : names_)
            pickercache::SetOverride(n, nullptr);
    }

private:
    // Creates the recorder, installs it, then stores its owner and its name. The override is a raw
    // pointer, so keep_ has to hold the recorder for as long as the override is set.
    template <typename R>
    void Add(const char* name)
    {
        auto r = std::make_shared<R>();
        pickercache::SetOverride(name, r.get());
        keep_.push_back(r);
        names_.push_back(name);
    }
    // The recorders have no common base, hence void. A shared_ptr made by make_shared keeps the
    // right deleter, so each recorder's destructor still runs and releases its real interface.
    std::vector<std::shared_ptr<void>> keep_;
    // Pointers only, not copies; that works because Add is called with string literals.
    std::vector<const char*> names_;
};

// Takes the part before the first bar, so 1|一 gives 1, and keeps the order of the items;
// comparisons with it therefore check order too.
QStringList Keys(const TBaseControl& p)
{
    QStringList out;
    for (const QString& item : p.Items())
        out << item.section(QLatin1Char('|'), 0, 0);
    return out;
}

class Pickers : public picker_testing::CacheTest { };

struct FillCase {
    const char* what;
    // Logged in before the picker is made, since rights decide what the cache returns.
    const char* op;
    // Returns a new picker without a parent; the loop takes ownership.
    std::function<TBaseControl*()> make;
    QString call;
    // When empty, the case only requires that some item is shown, which suits lists whose exact
    // content is not the point.
    QStringList keys;
};

TEST_F(Pickers, EachFillCallsItsCacheWithItsFiltersAndShowsWhatTheCacheGives)
{
    const QStringList allMarkets{"1", "2", "3", "4", "5", "6", "7", "9", "H"};
    const std::vector<FillCase> cases = {
        {"funds a trader may query", "2", [] { return new TBcFund; }, "FillFunds(|1||,|2|)", {"1", "2", "7", "8", "20"}},
        {"funds he may operate, two markets",
         "2",
         [] {
             // Against the case above, the second argument turns from 1 to 2 for the operate right
             // and the markets fill the third. Fund 2 drops out of the result.
             auto* p = new TBcFund;
             p->RightLimit = TRightLimit::rlOperate;
             p->MarketLimit = QStringLiteral("1,2");
             return p;
         },
         "FillFunds(|2|1,2|,|2|)",
         {"1", "7", "8", "20"}},
        {"the administrator's funds, the futures loan account too",
         "1",
         [] { return new TBcFund; },
         "FillFunds(|1||,|2|)",
         {"1", "2", "3", "7", "38"}},
        {"units of two funds",
         "2",
         [] {
             // The fund list travels unchanged as the first argument; the cache returns 11 and 12
             // for fund 1 and 21 for fund 2.
             auto* p = new TBcAsset;
             p->FundIds = QStringLiteral("1,2");
             return p;
         },
         "FillAssets(1,2|1|1||)",
         {"11", "12", "21"}},
        {"units he may operate",
         "2",
         [] {
             // The right is again the second argument, 2 instead of 1, while the third stays 1 in
             // both unit cases.
             auto* p = new TBcAsset;
             p->RightLimit = TRightLimit::rlOperate;
             return p;
         },
         "FillAssets(|2|1||)",
         // 703 to 709: the margin-loan units of account 7
         {"11", "12", "71", "72", "81", "82", "91", "703", "704", "705", "706", "707", "708", "709"}},
        {"combinations he may query",
         "2",
         [] { return new TBcCombi; },
         "FillCombis(||1)",
         {"111", "112", "121", "211", "711", "721", "811", "821", "911", "7031", "7041", "7051", "7061", "7071", "7081",
          "7091"}},
        {"a combination granted alone",
         "3",
         [] {
             // For combinations the right is the third argument, not the second as for funds and
             // units.
             auto* p = new TBcCombi;
             p->RightLimit = TRightLimit::rlOperate;
             return p;
         },
         "FillCombis(||2)",
         // zhangwei's 利率债组合, whose inquiry results she checks, and her margin-loan
         // combinations but 7051, which she may only query
         {"121", "311", "7031", "7041", "7061", "7071", "7081", "7091"}},
        {"directions of a security win over its type",
         "2",
         [] {
             // All three filters are set, yet the call carries only the security and the
             // combination. If the type won, the record would read FillForStockType.
             auto* p = new TBcEntrustDirection;
             p->InterCode = QStringLiteral("600000SS");
             p->CombiId = QStringLiteral("111");
             p->StockType = QStringLiteral("3");
             return p;
         },
         "FillForStock(600000SS|111)",
         {"1", "2"}},
        {"directions of a type",
         "2",
         [] {
             // With a type and a market but no security, the type chooses the call and the market
             // becomes its second argument.
             auto* p = new TBcEntrustDirection;
             p->StockType = QStringLiteral("3");
             p->MarketNo = QStringLiteral("1");
             return p;
         },
         "FillForStockType(3|1)",
         {"5", "6"}},
        {"directions of a business class",
         "2",
         [] {
             // The class is the last of four arguments; the other three stay empty as no other
             // filter is set.
             auto* p = new TBcEntrustDirection;
             p->BusinClass = QStringLiteral("2");
             return p;
         },
         "FillForBusinClass(|||2)",
         {"5", "6"}},
        {"directions of a market",
         "2",
         [] {
             // A market alone leads to the market fill, the widest of the direction cases here.
             auto* p = new TBcEntrustDirection;
             p->MarketNo = QStringLiteral("2");
             return p;
         },
         "FillForMarket(2)",
         {"1", "C", "O", "2", "3", "4", "5", "p", "q"}},
        {"price types",
         "2",
         [] {
             auto* p = new TBcEntrustDirectionDetail;
             p->MarketNo = QStringLiteral("2");
             p->EntrustDirection = QStringLiteral("1");
             return p;
         },
         "FillPriceTypes(2|1)",
         {"0", "c"}},
        {"markets", "2", [] { return new TBcMarket; }, "FillMarkets()", allMarkets},
        {"a dictionary",
         "2",
         [] {
             // The number is given as text but reaches the cache as an int, which the recorder
             // prints back as 10034.
             auto* p = new TBcDictionary;
             p->DictionaryNo = QStringLiteral("10034");
             return p;
         },
         "FillItems(10034)",
         {}},
        {"security types",
         "2",
         [] {
             auto* p = new TBcStockType;
             p->MarketNo = QStringLiteral("1");
             return p;
         },
         "FillStockTypes(1)",
         {}},
        {"shareholder accounts of a combination",
         "2",
         [] {
             // The market goes first and the combination last; the lone comma between them is what
             // the picker sends when no other filter is set.
             auto* p = new TBcStockHolder;
             p->MarketNos = QStringLiteral("1");
             p->CombiIds = QStringLiteral("111");
             return p;
         },
         "FillStockholders(1|,|111)",
         {"B880100001"}},
        {"seats of an account",
         "2",
         [] {
             // The account leads and the market moves to the last place, so the argument order
             // differs from the account picker above.
             auto* p = new TBcTradeseat;
             p->StockholderId = QStringLiteral("B880100001");
             p->MarketNos = QStringLiteral("1");
             return p;
         },
         "FillSeats(B880100001|,||1)",
         {"23560"}},
        {"operators", "2", [] { return new TBcOperator; }, "FillOperators(|1)", {"1", "2", "3", "4", "5"}},
        {"traders", "2", [] { return new TBcTradeOp; }, "FillTraders(|1)", {"2", "3"}},
        {"account groups", "2", [] { return new TBcAccountGroup; }, "FillGroups()", {"1", "2"}},
    };
    for (const FillCase& c : cases) {
        LoginAs(c.op);
        // A new one for each case empties the record. Declared before the picker, it is destroyed
        // after it, so the picker never outlives the recorders.
        Recording rec;
        std::unique_ptr<TBaseControl> picker(c.make());
        picker->RefreshItems();
        // Compares the whole list, so an extra call fails as surely as a wrong one. It must stay
        // ahead of the second refresh, which adds another line.
        EXPECT_EQ(g_calls, QStringList{c.call}) << c.what;
        if (!c.keys.isEmpty())
            EXPECT_EQ(Keys(*picker), c.keys) << c.what;
        else
            EXPECT_FALSE(picker->Items().isEmpty()) << c.what;
        // A copy is needed because the next refresh rebuilds the picker's own list.
        const QStringList first = picker->Items();
        picker->RefreshItems();
        EXPECT_EQ(picker->Items(), first) << c.what << ": a second refresh leaves each item once";
    }
}

TEST_F(Pickers, ThirdPartsCarryFundKindUnitNumberAndSide)
{
    // Operator 1 sees funds 1, 2, 3, 7 and 38 in that order, so items 1 and 2 below are funds 2
    // and 3.
    LoginAs("1");
    TBcFund fund;
    fund.RefreshItems();
    EXPECT_EQ(fund.Items().value(1).section(QLatin1Char('|'), 0, 2), QStringLiteral("2|恒远价值精选股票|5"));
    EXPECT_EQ(fund.Items().value(2).section(QLatin1Char('|'), 2, 2), QStringLiteral("6"));

    TBcAsset asset;
    asset.FundIds = QStringLiteral("1");
    asset.RefreshItems();
    // The value is set and read back by key, 12, although the combo displays the third part, 0102.
    asset.SetValue(QStringLiteral("12"));
    EXPECT_EQ(asset.GetValue(), QStringLiteral("12"));
    EXPECT_EQ(asset.Combo()->ValueTextIndex, 2) << "the unit number is the shown value";
    EXPECT_EQ(asset.Items().value(1).section(QLatin1Char('|'), 2, 2), QStringLiteral("0102"));
    // Changing the filter does nothing visible until the refresh. Value 12 is then not among the
    // new items, whose only key is 21, so it is dropped.
    asset.FundIds = QStringLiteral("2");
    asset.RefreshItems();
    EXPECT_EQ(Keys(asset), QStringList{"21"});
    EXPECT_EQ(asset.GetValue(), QString()) << "the old fund's unit is gone";

    // Two letters without a comma are refused. The brackets hold the object name, which is still
    // empty here and becomes bcAsset once it is set below.
    EXPECT_EQ(ErrorOf([&] { asset.SetFutureInvestTypes(QStringLiteral("AB")); }),
              QStringLiteral("[]FutureInvestTypes传入多个值，请使用英文半角','分隔！"));
    asset.setObjectName(QStringLiteral("bcAsset"));
    EXPECT_EQ(ErrorOf([&] { asset.SetFutureInvestTypes(QStringLiteral("AB")); }),
              QStringLiteral("[bcAsset]FutureInvestTypes传入多个值，请使用英文半角','分隔！"));
    // One type, a comma-separated list and an empty value are all accepted and come back
    // unchanged.
    for (const char* ok : {"A", "A,B", ""}) {
        asset.SetFutureInvestTypes(QString::fromLatin1(ok));
        EXPECT_EQ(asset.FutureInvestTypes(), QString::fromLatin1(ok));
    }
}

// A picker over fixed items, to see the base's own rules.
class FixedPicker : public TBaseControl {
public:
    // Has to be set before RefreshItems, which is when FillItems reads it.
    QStringList Source;
    using TBaseControl::GetItemColor;

protected:
    // Assigns instead of appending, so each refresh starts from the full list and the base applies
    // include and exclude to it afresh.
    void FillItems(QStringList& Items) override { Items = Source; }
};

TEST_F(Pickers, IncludeAndExcludeCompareWholeKeys)
{
    // Keys 1, 3 and 13 are chosen to overlap as text: a substring match on 1 or 3 would also take
    // 13.
    FixedPicker p;
    p.Source = {"1|一", "3|三", "13|十三", "5|五"};
    struct Case {
        const char* include;
        const char* exclude;
        QStringList keys;
    };
    // With include 1,3 and exclude 3, only 1 is left, so exclusion wins. An empty include sets no
    // limit, but a lone comma is a list without keys and admits nothing.
    for (const Case& c : std::vector<Case>{{"", "", {"1", "3", "13", "5"}},
                                           {"1,3", "", {"1", "3"}},
                                           {"1,3", "3", {"1"}},
                                           {"", "13,5", {"1", "3"}},
                                           {",", "", {}}}) {
        // Both filters are set on every turn, even to empty, because the picker is reused and
        // would otherwise keep those of the previous case.
        p.CustomValue()->SetInclude(QString::fromLatin1(c.include));
        p.CustomValue()->SetExclude(QString::fromLatin1(c.exclude));
        p.RefreshItems();
        EXPECT_EQ(Keys(p), c.keys) << c.include << " / " << c.exclude;
    }
}

TEST_F(Pickers, RequiredPickerRefusesOnceUntilReset)
{
    TBcFund fund;
    fund.AllowEmpty = false;
    fund.RefreshItems();
    QString text;
    // Set up before Validate because the message appears during that call; text is read
    // afterwards.
    picker_testing::ExpectMessage(&text);
    EXPECT_FALSE(fund.Validate());
    EXPECT_TRUE(text.contains(QStringLiteral("请选择账户。"))) << text.toStdString();

    fund.SetValue(QStringLiteral("1"));
    EXPECT_TRUE(fund.Validate());
    // The refusal was the first check and the new value the second. The repeat on the same value
    // leaves the count at 2, and ResetValidation makes the next call count as the third.
    EXPECT_EQ(fund.Combo()->ValidCount(), 2);
    EXPECT_TRUE(fund.Validate());
    EXPECT_EQ(fund.Combo()->ValidCount(), 2) << "an unchanged value is not checked again";
    fund.ResetValidation();
    EXPECT_TRUE(fund.Validate());
    EXPECT_EQ(fund.Combo()->ValidCount(), 3);

    // AllowEmpty is left at its default, under which an empty picker passes.
    TBcFund optional;
    optional.RefreshItems();
    EXPECT_TRUE(optional.Validate());
}

// Some forms write the colon into the caption; the label shows one colon all the same, and the
// required message names the caption without it.
TEST_F(Pickers, ACaptionReadsWithOneColonHoweverItIsGiven)
{
    // The three spellings are no colon, the half-width colon and the full-width one; each must end
    // in a single half-width colon.
    const struct {
        const char* given;
        const char* label;
    } cases[] = {
        {"交易对手", "交易对手:"},
        {"交易对手:", "交易对手:"},
        {"交易员：", "交易员:"},
    };
    for (const auto& c : cases) {
        const QString given = QString::fromUtf8(c.given);
        const QString label = QString::fromUtf8(c.label);
        TBcFund picker;
        picker.SetCaption(given);
        EXPECT_EQ(picker.Label()->text(), label) << c.given;
        // The plain edit must treat captions as the pickers do, so both are checked with each
        // spelling.
        TBcEdit edit;
        edit.SetCaption(given);
        EXPECT_EQ(edit.Label()->text(), label) << c.given;

        picker.AllowEmpty = false;
        picker.RefreshItems();
        QString text;
        picker_testing::ExpectMessage(&text);
        EXPECT_FALSE(picker.Validate());
        // Cutting the last character takes the colon off the expected label, so 交易对手: has to
        // appear in the message as 请选择交易对手。
        EXPECT_TRUE(text.contains(QStringLiteral("请选择") + label.chopped(1) + QStringLiteral("。"))) << text.toStdString();
    }
}

TEST_F(Pickers, MultiSelectTakesTheItemsAndTheValue)
{
    TBcFund fund;
    fund.RefreshItems();
    // Set while still in single mode, to show that the switch carries the value over into the
    // check list.
    fund.SetValue(QStringLiteral("2"));
    fund.SetMultiSelect(true);
    EXPECT_EQ(fund.ItemIndex(), -1);
    // A single index has no meaning with several ticks, so setting one is ignored and must not
    // disturb the value 2 checked below.
    fund.SetItemIndex(0);
    EXPECT_EQ(fund.ItemIndex(), -1);
    EXPECT_EQ(fund.CheckList()->Count(), 5);
    EXPECT_EQ(fund.GetValue(), QStringLiteral("2"));
    fund.SetValue(QStringLiteral("1,2"));
    EXPECT_EQ(fund.GetValue(), QStringLiteral("1,2"));
    // Single mode can hold one key only: of 1,2 the first is kept.
    fund.SetMultiSelect(false);
    EXPECT_EQ(fund.GetValue(), QStringLiteral("1"));
}

TEST_F(Pickers, TypedKeysReachOnKeyPressAndStop)
{
    TBcMarket market;
    market.RefreshItems();
    market.SetValue(QStringLiteral("1"));
    // Shown so that the inner combo is a visible widget when the key clicks are sent to it.
    market.show();
    QString typed;
    // The handler leaves key as it is, so the value staying at 1 does not depend on the handler
    // swallowing the key.
    market.OnKeyPress = [&](QObject* sender, QChar& key) {
        EXPECT_EQ(sender, &market);
        typed += key;
    };
    // The keys go to the inner combo, yet the handler must see the picker as sender. Both 7 and 2
    // are market keys, so a keyboard search would have something to select.
    QTest::keyClicks(market.Combo(), QStringLiteral("72"));
    EXPECT_EQ(typed, QStringLiteral("72"));
    EXPECT_EQ(market.GetValue(), QStringLiteral("1")) << "the combo's keyboard search must not pick 7 or 2";
}

TEST_F(Pickers, ColoursFollowFundKindAndDirectionSide)
{
    // Operator 1 is needed for fund 3, which the list of operator 2 does not contain.
    LoginAs("1");
    // The using declaration makes GetItemColor callable from the test, so colours can be checked
    // without painting anything.
    struct Probe : TBcFund {
        using TBcFund::GetItemColor;
    } fund;
    fund.RefreshItems();
    struct DirProbe : TBcEntrustDirection {
        using TBcEntrustDirection::GetItemColor;
    } dir;
    dir.MarketNo = QStringLiteral("1");
    dir.RefreshItems();
    // Asserted, not just expected: the checks below find their rows by key, and a missing key
    // would give index -1.
    ASSERT_EQ(Keys(dir), (QStringList{"1", "C", "O", "2", "3", "4", "5", "6", "p", "q"}));
    const auto at = [&dir](const char* key) { return int(Keys(dir).indexOf(QLatin1String(key))); };
    // Starts from black on white and returns the font colour, so black means the picker left it
    // alone. The painter is null, so GetItemColor must decide without drawing.
    auto colour = [](auto& p, int index, bool selected) {
        QColor font = Qt::black, brush = Qt::white;
        p.GetItemColor(nullptr, index, selected, font, brush);
        return font;
    };
    EXPECT_EQ(colour(fund, 0, false), QColor(Qt::black));
    // Fund 2 has third part 5 and turns red; fund 3 has 6 and turns blue. The first fund keeps the
    // colour it was given.
    EXPECT_EQ(colour(fund, 1, false), QColor(0xFF, 0, 0));
    EXPECT_EQ(colour(fund, 2, false), QColor(0, 0, 0xFF));
    const QColor red(0xFF, 0, 0), green(0, 0x80, 0), lime(0, 0xFF, 0);
    EXPECT_EQ(colour(dir, at("1"), false), red);    // buy
    EXPECT_EQ(colour(dir, at("C"), false), red);    // a subscription buys
    EXPECT_EQ(colour(dir, at("2"), false), green);  // sell
    EXPECT_EQ(colour(dir, at("2"), true), lime);    // green on the highlight
    EXPECT_EQ(colour(dir, at("5"), false), red);    // a repo that gives up bonds
    EXPECT_EQ(colour(dir, at("6"), false), green);
    // The same row was red a moment ago, so black can only come from the switch to multi-select.
    dir.SetMultiSelect(true);
    EXPECT_EQ(colour(dir, at("1"), false), QColor(Qt::black)) << "multi-select keeps the base colours";
}

TEST_F(Pickers, ToolboxRefreshesByClassNameAndLimitsUnitsToGroups)
{
    TPanel form;
    auto* fund = new TBcFund(&form);
    // Its list must stay empty after the refresh, while the call still returns true: it is passed
    // over, not reported as a failure.
    auto* combi = new TBcCombi(&form);  // forms chain combinations themselves
    auto* pages = new TPageControl(&form);
    auto* sheet = new TTabSheet;
    pages->addTab(sheet, QStringLiteral("a"));
    // Sits one container deeper, so its items show that the refresh goes into tab sheets.
    auto* market = new TBcMarket(sheet);
    EXPECT_TRUE(RefreshPickerItems(&form));
    EXPECT_FALSE(fund->Items().isEmpty());
    EXPECT_FALSE(market->Items().isEmpty());
    EXPECT_TRUE(combi->Items().isEmpty());

    LoginAs("1");
    TBcAsset asset;
    // Group 2 gives units of two different funds, so the limit works on units and not on whole
    // funds.
    FillAssetsOfGroups(&asset, QStringLiteral("2"));
    EXPECT_EQ(Keys(asset), (QStringList{"12", "31"}));
    // Several groups give the union of their units, each unit listed once.
    FillAssetsOfGroups(&asset, QStringLiteral("1,2"));
    // 71 and 72 of the loan account, which the administrator queries too
    EXPECT_EQ(Keys(asset), (QStringList{"11", "12", "21", "31", "71", "72"}));
    // A group that matches nothing must empty the list; treating it as no limit would show every
    // unit the operator can query.
    FillAssetsOfGroups(&asset, QStringLiteral("9"));
    EXPECT_TRUE(asset.Items().isEmpty()) << "a group without units admits none";
    FillAssetsOfGroups(&asset, QStringLiteral("1') or ('1'='1"));
    EXPECT_TRUE(asset.Items().isEmpty()) << "the list is a literal";

    TPanel host;
    auto* inside = new TBcFund(&host);
    auto* radio = new TKwRadioButton(QStringLiteral("r"), &host);
    // Qt gives keyboard focus only within a visible, active window, so the host is shown and
    // activated before focus is set.
    host.show();
    QApplication::setActiveWindow(&host);
    inside->SetFocus();
    // The picker itself is expected, not a widget inside it.
    EXPECT_EQ(GetActivePickerControl(&host), inside);
    radio->setFocus();
    // A control that is not one of the pickers is returned too, once it holds the focus.
    EXPECT_EQ(GetActivePickerControl(&host), radio);
}

}  // namespace
