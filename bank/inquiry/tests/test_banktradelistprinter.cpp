// The interbank trade tickets against the demo back office, painted on a device that records
// every text with its place: the cells of each kind, the mortgage rows a pledged ticket merges,
// and where tickets fall on the pages.

#include "bank/dealing/dealmgnt.h"
#include "bank/inquiry/banktradelistprinter.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/common/progdir.h"
#include "instructions/engine/tests/instrengdesk.h"
#include "testing/modal.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QTemporaryDir>
#include <QPaintEngine>
#include <QPainter>

#include <gtest/gtest.h>

#include <climits>

namespace {

using bank::TBankTradeListPrinter;

// One text as it was painted: X is its left edge and Y its baseline, both rounded to device units.
// End is the right edge, left unrounded because joining the pieces of a text compares it within
// half a unit.
struct TText {
    QString Text;
    int X, Y;
    double End;
};

// Keeps the texts and drops everything else, so the tests can ask what was printed where without a
// printer. The texts go to the last entry of Pages; whoever drives the printing adds an entry for
// each new page.
class TRecordingEngine : public QPaintEngine {
public:
    // Claiming all features keeps QPainter from emulating what the engine lacks, so that the texts
    // arrive as text items.
    TRecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) { }
    // Must return true, or the painter would not become active and nothing would be recorded.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override { }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { }
    void drawLines(const QLine*, int) override { }
    void drawLines(const QLineF*, int) override { }
    // A text in several scripts comes in several items, one after the other: joined again.
    void drawTextItem(const QPointF& P, const QTextItem& T) override
    {
        auto& page = Pages.back();
        // A piece belongs to the text before it when it has the same baseline and starts where
        // that one ended. A label that ends on a cell's edge and the value two units further on
        // stay apart, since 2 is more than 0.5.
        if (!page.empty() && page.back().Y == qRound(P.y()) && std::abs(page.back().End - P.x()) < 0.5) {
            page.back().Text += T.text();
            page.back().End = P.x() + T.width();
            return;
        }
        page.push_back({T.text(), qRound(P.x()), qRound(P.y()), P.x() + T.width()});
    }
    Type type() const override { return QPaintEngine::User; }
    // Starts with one empty page: a number does not convert implicitly to an inner vector, so the
    // 1 is taken as a count. The first text needs that page, because drawTextItem writes to back()
    // without asking.
    std::vector<std::vector<TText>> Pages{1};
};

// An A4 page at 600 dots per inch.
class TRecordingDevice : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return &Engine; }
    int metric(PaintDeviceMetric M) const override
    {
        // The sizes in dots and in millimetres have to agree: 210 / 25.4 x 600 is about 4960 and
        // 297 / 25.4 x 600 about 7016.
        switch (M) {
        case PdmWidth:
            return 4960;
        case PdmHeight:
            return 7016;
        case PdmWidthMM:
            return 210;
        case PdmHeightMM:
            return 297;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 600;
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // Qt expects this ratio multiplied by its fixed scale, so a ratio of 1 is the scale
            // itself.
            return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }
    // Mutable because paintEngine() is const in QPaintDevice but must hand out a pointer through
    // which the engine can be changed.
    mutable TRecordingEngine Engine;
};

// One print row as the desk's query gives it; Changes replace columns of a bond buy.
QString RowSql(const QList<std::pair<QString, QString>>& Changes)
{
    const QString today = QString::number(GetBusinessDate());
    // The values are pieces of SQL, so strings bring their own quotes. The prices fit together:
    // 101.25 + 2.12 = 103.37, and for a face of 500 the amounts are 101.25 x 50,000 = 5,062,500
    // and 103.37 x 50,000 = 5,168,500. Whoever changes one of them has to look at the texts the
    // bond case expects.
    QList<std::pair<QString, QString>> cols = {{"c_busin_class", "'2'"},
                                               {"c_entrust_direction", "'3'"},
                                               {"l_daily_instruction_no", "958001"},
                                               {"l_index_daily_modify", "1"},
                                               {"l_date", today},
                                               {"l_basecombi_id", "121"},
                                               {"c_invest_type", "'1'"},
                                               {"l_begin_date", today},
                                               {"c_yield_ratio_type", "'1'"},
                                               {"vc_summary", "'票据国债买入'"},
                                               {"vc_inter_code", "'240001IB'"},
                                               {"l_fund_id", "1"},
                                               {"l_trade_rival_no", "1"},
                                               {"l_direct_operator", "1"},
                                               {"l_settle_speed", "0"},
                                               {"l_hg_days", "7"},
                                               {"l_first_settle_date", today},
                                               {"l_second_settle_date", "20301231"},
                                               {"c_first_settle_type", "'3'"},
                                               {"c_second_settle_type", "'3'"},
                                               {"c_clear_type", "'1'"},
                                               {"en_first_net_price", "101.25"},
                                               {"en_full_price", "103.37"},
                                               {"en_first_settle_interest", "2.12"},
                                               {"en_profit_ratio", "2.35"},
                                               {"en_rate", "1.85"},
                                               {"en_balance", "506.25"},
                                               {"en_second_balance", "5064321.5"},
                                               {"en_bond_face_balance", "500.0"},
                                               {"en_bond_net_balance", "5062500.0"},
                                               {"en_bond_full_balance", "5168500.0"},
                                               {"l_repofund_id", "-1"},
                                               {"l_repocombi_id", "-1"},
                                               {"vc_repo_bond_code", "'-1'"},
                                               {"c_repo_invest_type", "'1'"},
                                               {"en_face_balance", "0.5"},
                                               {"en_repo_ratio", "0.5"},
                                               {"en_repo_trade_balance", "0.5"},
                                               {"fundid", "1"},
                                               {"combiid", "1"}};
    // A change replaces the value in place, so all rows keep the same columns in the same order,
    // which a union needs. A name that is not in the list is ignored without notice, and the row
    // then keeps its default.
    for (const auto& [name, value] : Changes)
        for (auto& c : cols)
            if (c.first == name)
                c.second = value;
    QStringList parts;
    for (const auto& [name, value] : cols)
        parts << value + QLatin1Char(' ') + name;
    return QStringLiteral("select ") + parts.join(QStringLiteral(", ")) + QStringLiteral(" from dual");
}

// Joined with "union all", since a plain union would drop rows that are equal. An empty entry in
// the list stands for the unchanged bond buy.
QString Rows(const QList<QList<std::pair<QString, QString>>>& Rows)
{
    QStringList all;
    for (const auto& r : Rows)
        all << RowSql(r);
    return all.join(QStringLiteral(" union all "));
}

// Each test acts as operator 2 with the ticket parameters at their defaults. Run paints a query on
// a fresh recording device and returns its pages; Find, Count and Width then examine the texts.
class TradeTicketDesk : public EngineDesk {
protected:
    void SetUp() override
    {
        EngineDesk::SetUp();
        ActAs(QStringLiteral("2"));
        RefreshMemStore(QStringLiteral("toperator,ttraderival,tdictionary,tsysparameter,tstockinfo,tentrustdirection"));
        // Clearing here means that a test may leave its parameters set: the next one does not see
        // them.
        ClearParams();
    }
    // Every ticket parameter back to its default.
    void ClearParams()
    {
        // The operator must be the one SetUp acts as, and the section the one Param writes to.
        Exec(QStringLiteral("delete from toperconfigure where l_operator_no = 2 and vc_section = 'OutMarket'"),
             QStringLiteral("toperconfigure"));
    }
    void Param(const char* Key, const QString& Value) { SetSetting(QStringLiteral("OutMarket"), QLatin1String(Key), Value); }
    // The pages of one print run over Sql.
    std::vector<std::vector<TText>> Run(const QString& Sql, TBankTradeListPrinter** Keep = nullptr)
    {
        // Every Run replaces the printer and the device, so a pointer handed out through Keep is
        // good only until the next Run. The pages are returned as a copy and outlast it.
        printer_ = std::make_unique<TBankTradeListPrinter>(Sql);
        // EXPECT and not ASSERT, because the fatal form can only be used in functions that return
        // void.
        EXPECT_TRUE(printer_->QueryOpened()) << Sql.toStdString();
        device_ = std::make_unique<TRecordingDevice>();
        TRecordingEngine& e = device_->Engine;
        // The printer calls this when it wants a new page: the recorder opens an empty entry, and
        // true lets the printing go on.
        printer_->PrintOn(device_.get(), [&e] {
            e.Pages.emplace_back();
            return true;
        });
        if (Keep)
            *Keep = printer_.get();
        return e.Pages;
    }
    // Measures in the font the expected positions are based on and against the recording device,
    // so the width comes in the same 600 dpi units as the recorded positions.
    int Width(const QString& S) const
    {
        QFont f(QStringLiteral("宋体"));
        f.setPointSize(12);
        return QFontMetrics(f, device_.get()).horizontalAdvance(S);
    }
    // Matches the whole text and returns its first occurrence. The pointer leads into Page, so the
    // page has to outlive it.
    static const TText* Find(const std::vector<TText>& Page, const QString& S)
    {
        for (const TText& t : Page)
            if (t.Text == S)
                return &t;
        return nullptr;
    }
    static int Count(const std::vector<TText>& Page, const QString& S)
    {
        int n = 0;
        for (const TText& t : Page)
            n += t.Text == S;
        return n;
    }
    std::unique_ptr<TBankTradeListPrinter> printer_;
    std::unique_ptr<TRecordingDevice> device_;
};

// Where a text of a four-cell row starts: 0 and 2 are labels (right edge on the cell's edge),
// 1 and 3 values (two units into their cell).
enum TCell { LeftLabel, LeftValue, RightLabel, RightValue };

TEST_F(TradeTicketDesk, EachKindDrawsItsCellsInPlace)
{
    const QString today = QString::number(GetBusinessDate());
    struct TCase {
        const char* Name;
        QString Sql;
        QString Subtitle;
        QList<std::pair<QString, TCell>> Texts;
    };
    const QString dateText = FormatIntDateText(today);
    // Numbers such as 300.0000 and 100.8000 in the outright repo do not occur in its query row, so
    // they depend on what the demo data holds for the instruction number. The treaty repo's
    // maturity leg takes its price from the row: 100.9 + 1.12 = 102.02, and 102.02 x 100 x 100 =
    // 1,020,200.
    const QList<TCase> cases = {
        {"bond",
         RowSql({}),
         QStringLiteral("债券买卖交易单"),
         {{QStringLiteral("交易方向:"), LeftLabel},
          {QStringLiteral("债券买入"), LeftValue},
          {QStringLiteral("账户名称:"), RightLabel},
          {QStringLiteral("恒远稳健增长混合"), RightValue},
          {QStringLiteral("240001"), LeftValue},
          {QStringLiteral("24附息国债01"), RightValue},
          {QStringLiteral("101.2500"), LeftValue},
          {QStringLiteral("103.3700"), RightValue},
          {QStringLiteral("T+0"), LeftValue},
          {dateText, RightValue},
          {QStringLiteral("2.3500"), LeftValue},
          {QStringLiteral("-"), RightValue},
          {QStringLiteral("500"), LeftValue},
          {QStringLiteral("5,062,500.00"), LeftValue},
          {QStringLiteral("5,168,500.00"), RightValue},
          {QStringLiteral("全额结算"), LeftValue},
          {QStringLiteral("券款对付"), RightValue},
          {QStringLiteral("958001"), RightValue},
          {QStringLiteral("票据国债买入"), LeftValue}}},
        {"credit lending",
         RowSql({{"c_busin_class", "'Z'"},
                 {"c_entrust_direction", "'5'"},
                 {"vc_inter_code", "'IBO007'"},
                 {"l_daily_instruction_no", "958006"},
                 {"c_clear_type", "'7'"}}),
         QStringLiteral("信用拆借交易单"),
         {{QStringLiteral("拆借方向:"), LeftLabel},
          {QStringLiteral("融资回购"), LeftValue},
          {QStringLiteral("IBO007"), LeftValue},
          {QStringLiteral("拆借7天"), RightValue},
          {QStringLiteral("7"), LeftValue},
          {QStringLiteral("2030-12-31"), LeftValue},
          {QStringLiteral("1.8500"), RightValue},
          {QStringLiteral("5,064,321.50"), LeftValue},
          {QStringLiteral("506.2500"), RightValue}}},
        {"outright repo",
         RowSql({{"c_busin_class", "'O'"}, {"l_daily_instruction_no", "958003"}, {"vc_inter_code", "'R007IB'"}}),
         QStringLiteral("买断式回购交易单"),
         {{QStringLiteral("回购代码:"), LeftLabel},
          {QStringLiteral("R007"), LeftValue},
          {QStringLiteral("240205"), LeftValue},
          {QStringLiteral("24国开05"), RightValue},
          {QStringLiteral("300.0000"), LeftValue},
          {QStringLiteral("100.8000"), LeftValue},
          {QStringLiteral("100.9500"), RightValue},
          {QStringLiteral("101.9000"), LeftValue},
          {QStringLiteral("102.0900"), RightValue},
          // (100.80 + 1.10) x 300 x 100 and (100.95 + 1.14) x 300 x 100
          {QStringLiteral("3,057,000.00"), LeftValue},
          {QStringLiteral("3,062,700.00"), RightValue}}},
        {"treaty repo, maturity leg alone",
         RowSql({{"c_busin_class", "'f'"},
                 {"l_daily_instruction_no", "958005"},
                 {"vc_inter_code", "'240205IB'"},
                 {"en_first_net_price", "100.9"},
                 {"en_first_settle_interest", "1.12"}}),
         QStringLiteral("协议回购交易单"),
         {{QStringLiteral("逆回购"), LeftValue},
          {QStringLiteral("14"), RightValue},
          {QStringLiteral("100.0000"), LeftValue},
          {QStringLiteral("2.2500"), RightValue},
          {QStringLiteral("100.9000"), RightValue},
          {QStringLiteral("102.0200"), RightValue},
          {QStringLiteral("1,020,200.00"), RightValue},
          {QStringLiteral("N/A"), LeftValue}}},
        {"treaty repo, both legs",
         RowSql({{"c_busin_class", "'f'"}, {"l_daily_instruction_no", "958004"}}),
         QStringLiteral("协议回购交易单"),
         {{QStringLiteral("正回购"), LeftValue},
          {QStringLiteral("200.0000"), LeftValue},
          {QStringLiteral("2.1500"), RightValue},
          {QStringLiteral("101.2000"), LeftValue},
          {QStringLiteral("101.3100"), RightValue}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TBankTradeListPrinter* p = nullptr;
        const auto pages = Run(c.Sql, &p);
        // Fatal, as the next line takes the first page and the case is meant to fit on exactly
        // one.
        ASSERT_EQ(pages.size(), 1u);
        const auto& page = pages[0];
        EXPECT_TRUE(Find(page, QStringLiteral("银行间交易单")));
        EXPECT_TRUE(Find(page, c.Subtitle));
        // The ticket's rows are four cells of equal width, counted from the left margin.
        const int q = p->PrintWidth / 4, x0 = p->LeftMargin;
        for (const auto& [text, cell] : c.Texts) {
            SCOPED_TRACE(text.toStdString());
            const TText* t = Find(page, text);
            ASSERT_TRUE(t);
            // With a print width of 4000 and a left margin of 400, q is 1000: the left value
            // starts at 1402 and the right one at 3402. A label ends on its cell's right edge,
            // 1400 or 3400, so its start depends on the width of its text.
            const int expected = cell == LeftLabel    ? x0 + q - Width(text)
                                 : cell == LeftValue  ? x0 + q + 2
                                 : cell == RightLabel ? x0 + 3 * q - Width(text)
                                                      : x0 + 3 * q + 2;
            // One unit of tolerance for the rounding of positions and text widths.
            EXPECT_NEAR(t->X, expected, 1);
        }
    }
    // The maturity leg alone: every first-leg cell of rows 4 to 8 reads "N/A".
    const auto pages = Run(cases[3].Sql);
    // The cases are picked by position here and below: 3 is the maturity leg alone, 4 has both
    // legs. A case put in before them would shift these indexes.
    EXPECT_EQ(Count(pages[0], QStringLiteral("N/A")), 5);
    EXPECT_EQ(Count(Run(cases[4].Sql)[0], QStringLiteral("N/A")), 0);
}

TEST_F(TradeTicketDesk, YieldRowFollowsProfitRatioAndYieldType)
{
    struct TCase {
        const char* ProfitRatio;
        const char* YieldType;
        bool Maturity, Exercise;
    };
    // With ProfitRatio "1" both yield rows are printed. With "0" only one is, chosen by the yield
    // type: '1' gives the yield to maturity and '2' the yield to exercise.
    const TCase cases[] = {{"1", "'1'", true, true}, {"0", "'1'", true, false}, {"0", "'2'", false, true}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.ProfitRatio) + c.YieldType);
        // Set before Run, which builds a new printer for each case, so that the printing sees the
        // value.
        Param("ProfitRatio", QLatin1String(c.ProfitRatio));
        const auto page = Run(RowSql({{"c_yield_ratio_type", QLatin1String(c.YieldType)}}))[0];
        EXPECT_EQ(Find(page, QStringLiteral("到期收益率(%):")) != nullptr, c.Maturity);
        EXPECT_EQ(Find(page, QStringLiteral("行权收益率(%):")) != nullptr, c.Exercise);
    }
}

TEST_F(TradeTicketDesk, MortgageRowsMergeByMode)
{
    // One pledged group of five mortgage rows and the next instruction's group of one.
    const auto repo = [](const char* Fund, const char* Combi, const char* Bond, const char* Ratio, const char* Face) {
        // Face goes into both the face amount and the tradable amount, which is why one expected
        // number serves for both after merging.
        return QList<std::pair<QString, QString>>{{"c_entrust_direction", "'5'"},
                                                  {"vc_inter_code", "'R007IB'"},
                                                  {"l_daily_instruction_no", "958002"},
                                                  {"l_repofund_id", QLatin1String(Fund)},
                                                  {"l_repocombi_id", QLatin1String(Combi)},
                                                  {"vc_repo_bond_code", QLatin1String(Bond)},
                                                  {"en_repo_ratio", QLatin1String(Ratio)},
                                                  {"en_face_balance", QLatin1String(Face)},
                                                  {"en_repo_trade_balance", QLatin1String(Face)}};
    };
    auto next = repo("1", "121", "'240001IB'", "50.0", "7.0");
    // Index 2 is the instruction number in the list above. With another number the row forms a
    // group of its own, although its fund, combination and bond equal those of the first row.
    next[2].second = QStringLiteral("958009");
    const QString sql = Rows(
        {repo("1", "121", "'240001IB'", "50.0", "100.0"), repo("1", "121", "'240205IB'", "90.0", "10.0"),
         repo("3", "311", "'240001IB'", "60.0", "200.0"), repo("1", "122", "'240001IB'", "50.0", "300.0"),
         repo("1", "121", "'240001IB'", "50.0", "1.0"), next});
    struct TCase {
        const char* Mode;
        int Rows;
        int FundFlag, CombiFlag;
        double Ratio, Face;
    };
    // The first row has a face of 100 for fund 1, combination 121 and bond 240001IB. Mode 0 adds
    // the last row of the same combination: 100 + 1 = 101, four rows left. Mode 1 also adds
    // combination 122: 101 + 300 = 401, three rows. Mode 2 adds fund 3 too: 401 + 200 = 601, two
    // rows, with the ratio at 0 where 50 and 60 were mixed. Mode 9 merges nothing and leaves all
    // five.
    const TCase cases[] = {
        {"0", 4, 1, 1, 50, 101}, {"1", 3, 1, 0, 50, 401}, {"2", 2, 0, 0, 0, 601}, {"9", 5, 1, 1, 50, 100}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Mode);
        Param("MorSumMode", QLatin1String(c.Mode));
        TBankTradeListPrinter p(sql);
        ASSERT_TRUE(p.QueryOpened());
        TKwDataSet* ds = p.PrintRows();
        // The walk takes the group of the current row, so the dataset has to stand on the first
        // one.
        ds->First();
        EXPECT_EQ(p.WalkPledgedGroup(), c.Rows);
        EXPECT_EQ(ds->RecNo(), 1) << "the walk comes back to the group's first row";
        EXPECT_EQ(ds->RecordCount(), c.Rows + 1) << "the next group keeps its row";
        EXPECT_EQ(ds->FieldByName(QStringLiteral("fundid")).AsInteger(), c.FundFlag);
        EXPECT_EQ(ds->FieldByName(QStringLiteral("combiid")).AsInteger(), c.CombiFlag);
        EXPECT_DOUBLE_EQ(ds->FieldByName(QStringLiteral("en_repo_ratio")).AsFloat(), c.Ratio);
        EXPECT_DOUBLE_EQ(ds->FieldByName(QStringLiteral("en_face_balance")).AsFloat(), c.Face);
        EXPECT_DOUBLE_EQ(ds->FieldByName(QStringLiteral("en_repo_trade_balance")).AsFloat(), c.Face);
        // The run merges every group before it prints; the walk at the ticket then merges no more.
        EXPECT_EQ(p.WalkPledgedGroup(), c.Rows);
        EXPECT_EQ(ds->RecordCount(), c.Rows + 1);
        // A second printer, since the rows of the first are merged already. The face amount is
        // read without another First(), so merging must also leave the dataset on its first row.
        TBankTradeListPrinter all(sql);
        all.MergePledgedGroups();
        EXPECT_EQ(all.PrintRows()->RecordCount(), c.Rows + 1);
        EXPECT_DOUBLE_EQ(all.PrintRows()->FieldByName(QStringLiteral("en_face_balance")).AsFloat(), c.Face);
    }
    // Drawn: the merged row reads "混合" in both name columns and a ratio of 0.00; its face
    // total reaches the head.
    Param("MorSumMode", QStringLiteral("2"));
    const auto pages = Run(sql);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(Count(pages[0], QStringLiteral("混合")), 2);
    EXPECT_TRUE(Find(pages[0], QStringLiteral("0.00")));
    EXPECT_TRUE(Find(pages[0], QStringLiteral("611.0000"))) << "601 + 10 of the first group";
    EXPECT_EQ(Count(pages[0], QStringLiteral("质押式回购交易单")), 1) << "one header a page";
    // Two instructions on one page: each prints its own instruction rows, while the page header
    // appears once.
    EXPECT_EQ(Count(pages[0], QStringLiteral("指令序号:")), 2);
}

TEST_F(TradeTicketDesk, TicketsFallOnPages)
{
    TBankTradeListPrinter* p = nullptr;
    // An empty query: one page with the footer alone.
    {
        // The condition is never true, so the query opens properly but gives no rows.
        const auto pages = Run(RowSql({}) + QStringLiteral(" where 1 = 0"), &p);
        ASSERT_EQ(pages.size(), 1u);
        ASSERT_EQ(pages[0].size(), 2u);
        EXPECT_EQ(pages[0][0].Text, QStringLiteral("第 1 页"));
        EXPECT_TRUE(pages[0][1].Text.startsWith(QStringLiteral("打印日期：")));
    }
    // Bond tickets fill a page; the one that would cross the foot moves on.
    {
        QList<QList<std::pair<QString, QString>>> rows;
        // Each row gets an instruction number of its own, 958100 to 958108, and so makes a ticket
        // of its own. Nine are meant to be more than one page holds.
        for (int k = 0; k < 9; ++k)
            rows << QList<std::pair<QString, QString>>{{"l_daily_instruction_no", QString::number(958100 + k)}};
        const auto pages = Run(Rows(rows), &p);
        ASSERT_GE(pages.size(), 2u);
        int tickets = 0;
        for (size_t n = 0; n < pages.size(); ++n) {
            EXPECT_EQ(Count(pages[n], QStringLiteral("银行间交易单")), 1) << n;
            EXPECT_TRUE(Find(pages[n], QStringLiteral("第 %1 页").arg(n + 1)));
            for (const TText& t : pages[n])
                if (t.Text == QStringLiteral("指令备注:")) {
                    ++tickets;
                    // The remark is the ticket's last row.
                    EXPECT_LE(t.Y, p->TopMargin + p->PrintHeight) << n;
                }
        }
        // Counted over all pages by the remark label, which each ticket prints once: a ticket lost
        // or printed twice at a page break would change the sum.
        EXPECT_EQ(tickets, 9);
        // At least two on the first page shows that tickets do share a page; one ticket a page
        // would satisfy the checks before this one.
        EXPECT_GE(Count(pages[0], QStringLiteral("指令备注:")), 2);
    }
    // FixPrintMode "2": a ticket a page.
    {
        Param("FixPrintMode", QStringLiteral("2"));
        // The empty entry is the default bond ticket 958001, so there are three bond tickets that
        // would share a page without the parameter.
        const auto pages = Run(Rows({{}, {{"l_daily_instruction_no", "958101"}}, {{"l_daily_instruction_no", "958102"}}}));
        ASSERT_EQ(pages.size(), 3u);
        for (const auto& page : pages) {
            EXPECT_EQ(Count(page, QStringLiteral("指令备注:")), 1);
            EXPECT_TRUE(Find(page, QStringLiteral("债券买卖交易单")));
        }
        // The next block needs the default again: with a ticket a page, the treaty ticket would
        // start a new page anyway and the check would prove nothing.
        ClearParams();
    }
    // The first treaty ticket after a bond ticket starts a page of its own.
    {
        const auto pages = Run(Rows({{}, {{"c_busin_class", "'f'"}, {"l_daily_instruction_no", "958004"}}}));
        ASSERT_EQ(pages.size(), 2u);
        EXPECT_TRUE(Find(pages[0], QStringLiteral("债券买卖交易单")));
        EXPECT_TRUE(Find(pages[1], QStringLiteral("协议回购交易单")));
    }
}

// A pledged repo of more mortgage rows than a page holds goes on over the next pages: the head
// once, the table's headings on every page, each row once, the instruction rows after the last,
// nothing over the footer; the head's face total counts the rows of every page.
TEST_F(TradeTicketDesk, ATallPledgedTicketGoesOnOverPages)
{
    // Enough rows to fill several pages. Their face amounts run from 1 to 130, so the total is 130
    // x 131 / 2 = 8515, and a row missing from the sum would show.
    constexpr int kRows = 130;
    QList<QList<std::pair<QString, QString>>> rows;
    for (int k = 0; k < kRows; ++k)
        rows << QList<std::pair<QString, QString>>{{"c_entrust_direction", "'5'"},
                                                   {"vc_inter_code", "'R007IB'"},
                                                   {"l_daily_instruction_no", "958002"},
                                                   {"l_repofund_id", "1"},
                                                   {"l_repocombi_id", "121"},
                                                   {"vc_repo_bond_code", "'240001IB'"},
                                                   {"en_face_balance", QString::number(k + 1)}};
    // After a bond ticket, so that the ticket also starts a page of its own.
    rows.prepend({});
    // All the rows agree in fund, combination and bond, so a mode that merges would leave a single
    // one. Mode 9 keeps all 130.
    Param("MorSumMode", QStringLiteral("9"));
    TBankTradeListPrinter* p = nullptr;
    const auto pages = Run(Rows(rows), &p);
    ASSERT_GE(pages.size(), 4u) << "the bond's page and at least three of the pledged ticket";
    EXPECT_TRUE(Find(pages[0], QStringLiteral("债券买卖交易单")));
    EXPECT_FALSE(Find(pages[0], QStringLiteral("抵押券")));
    int bonds = 0;
    // Starts at the second page: the first belongs to the bond ticket, which prints 240001 as its
    // own bond and would spoil the count below.
    for (size_t n = 1; n < pages.size(); ++n) {
        SCOPED_TRACE(n);
        const auto& page = pages[n];
        EXPECT_TRUE(Find(page, QStringLiteral("质押式回购交易单")));
        EXPECT_EQ(Count(page, QStringLiteral("组合名称")), 1) << "the headings on every page";
        EXPECT_EQ(Find(page, QStringLiteral("抵押券")) != nullptr, n == 1) << "the head once";
        EXPECT_EQ(Find(page, QStringLiteral("指令序号:")) != nullptr, n + 1 == pages.size()) << "the instruction rows last";
        EXPECT_TRUE(Find(page, QStringLiteral("第 %1 页").arg(n + 1)));
        // The pledged ticket's own code is R007, so on these pages 240001 appears once for each
        // mortgage row.
        const int onPage = Count(page, QStringLiteral("240001"));
        EXPECT_GT(onPage, 0);
        bonds += onPage;
        for (const TText& t : page) {
            // The page number and the print date are the footer, which stands outside the print
            // area; every other text must stay above its lower edge.
            if (!t.Text.startsWith(QStringLiteral("第 ")) && !t.Text.startsWith(QStringLiteral("打印日期："))) {
                EXPECT_LE(t.Y, p->TopMargin + p->PrintHeight) << t.Text.toStdString();
            }
        }
    }
    EXPECT_EQ(bonds, kRows) << "each mortgage row once";
    EXPECT_TRUE(Find(pages[1], QStringLiteral("8,515.0000"))) << "1 + 2 + ... + 130 in the head";
}

// The station's printer.ini names a PDF file that counts as an installed printer; the setup
// dialog still asks, and a cancelled one prints nothing.
TEST_F(TradeTicketDesk, PrintAsksForThePrinterFirst)
{
    QTemporaryDir tmp;
    const QString pdf = tmp.filePath(QStringLiteral("tickets.pdf"));
    const QString ini = ProgramDir() + QStringLiteral("/config/printer.ini");
    QDir().mkpath(ProgramDir() + QStringLiteral("/config"));
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Written as UTF-8, so a temporary path with other than ASCII characters is kept.
        f.write(("[Pdf]\nFile=" + pdf + "\n").toUtf8());
    }
    // The file lies in the program's own config directory, where later tests would find it. The
    // destructor removes it even when a failed ASSERT leaves the test early.
    struct TRemove {
        QString path;
        ~TRemove() { QFile::remove(path); }
    } remove{ini};
    ASSERT_TRUE(TBankTradeListPrinter::InstalledPrinters().contains(pdf));
    TBankTradeListPrinter p(RowSql({}));
    bool asked = false;
    // Set up before Print(), because the call waits in the modal dialog and nothing after it runs
    // until that is closed.
    testing_support::WhenModalNamed(QStringLiteral("dlgPrintSetup"), [&](QWidget* d) {
        asked = true;
        static_cast<QDialog*>(d)->reject();
    });
    p.Print();
    EXPECT_TRUE(asked);
    // The cancelled run must not even create an empty file; this also makes sure that the file
    // found further down comes from the second run.
    EXPECT_FALSE(QFile::exists(pdf));
    // The same printer object prints again, so a cancelled setup must leave it ready for use.
    testing_support::WhenModalNamed(QStringLiteral("dlgPrintSetup"), [](QWidget* d) { static_cast<QDialog*>(d)->accept(); });
    p.Print();
    ASSERT_TRUE(QFile::exists(pdf));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Every PDF file begins with this mark, so its presence shows that a document was written and
    // not just an empty file created.
    EXPECT_TRUE(f.readAll().startsWith("%PDF"));
}

// The desk's query over the selected lines: a row for the bond, one per mortgage bond of the
// pledged repo (its five over two funds) and one for the treaty repo line, ordered so that the
// treaty repo comes last.
TEST_F(TradeTicketDesk, TheDeskQueryGivesTheRowsOfEachKind)
{
    const QString sql = bank::TfrmDealMgnt::TradeTicketSql(QStringLiteral("(958001,1,1),(958002,1,1),(958004,1,1)"), false);
    {
        // The statement is first opened on its own to get the database's message into the test
        // output; QueryOpened() only tells whether it worked.
        TKwDataSet q;
        q.SetSQLText(sql);
        QString error;
        try {
            q.Open();
        } catch (const KwError& e) {
            error = e.message();
        }
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    }
    TBankTradeListPrinter p(sql);
    ASSERT_TRUE(p.QueryOpened()) << sql.toStdString();
    TKwDataSet* ds = p.PrintRows();
    // One row for the bond, five for the pledged repo and one for the treaty repo make seven.
    ASSERT_EQ(ds->RecordCount(), 7);
    QStringList kinds;
    // Instruction number and mortgage bond together show both the order and the kind of a row: a
    // "-1" after the slash means a row without a mortgage bond.
    for (ds->First(); !ds->Eof(); ds->Next())
        kinds << ds->FieldByName(QStringLiteral("l_daily_instruction_no")).AsString() + QLatin1Char('/') +
                     ds->FieldByName(QStringLiteral("vc_repo_bond_code")).AsString();
    EXPECT_EQ(kinds.first(), QStringLiteral("958001/-1"));
    EXPECT_EQ(kinds.last(), QStringLiteral("958004/-1"));
    // The query leaves rows of the same bond apart, here two of them; merging is the printer's
    // work and has not been asked for.
    EXPECT_EQ(kinds.count(QStringLiteral("958002/240001IB")), 2);
}

}  // namespace
