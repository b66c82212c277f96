// Named queries: templates filled from the condition grammar.

#include "backoffice/gate/namedqueries.h"
#include "backoffice/core/businessclock.h"
#include "backoffice/gate/querygate.h"
#include "backoffice/gate/tests/gatetestdb.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/query/rowpacket.h"
#include "framework/data/common/kwerror.h"
#include "testing/testclock.h"

#include <QHash>

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

gate::NamedQueryRegistry registry()
{
    gate::NamedQueryRegistry r;
    r.Add(u"Page"_qs, u"select * from (select tp.*, rownum rn from (select * from {sTableName:table|tentrusts} e "
                      "where e.l_operator_no = :l_operator_no {CondList} {conditions} {ordList|order by 1}) tp "
                      "where rownum <= {rownum:int|1000000000}) where rn >= {rn:int|1}"_qs);
    r.Add(u"Plain"_qs, u"select 1 from dual where l_fund_id = :l_fund_id"_qs);
    return r;
}

bool exists(const QString& t)
{
    return t.compare(u"thisentrusts"_qs, Qt::CaseInsensitive) == 0 || t == u"tentrusts";
}

struct Case {
    const char* what;
    const char* name;
    const char* condition;
    const char* sql;  // expected text, or the start of the error
    const char* operatorNo;
};

TEST(NamedQueries, ExpandsTheConditionGrammar)
{
    const gate::NamedQueryRegistry r = registry();
    const Case cases[] = {
        {"defaults", "Page", "l_operator_no = 3\x01",
         "select * from (select tp.*, rownum rn from (select * from tentrusts e where e.l_operator_no = :l_operator_no   "
         "order by 1) tp where rownum <= 1000000000) where rn >= 1",
         "3"},
        {"every keyed part, blanks before the separator, quoted value", "page",
         "sTableName= thisentrusts \x01l_operator_no='7' \x01"
         "CondList=and instr(',1,2,', e.l_fund_id) > 0\x01"
         " ordList =order by e.l_date desc\x01rownum<=200\x01rn>=101\x01"
         "c_status in ('1','2')",
         "select * from (select tp.*, rownum rn from (select * from thisentrusts e where e.l_operator_no = :l_operator_no "
         "and instr(',1,2,', e.l_fund_id) > 0 and (c_status in ('1','2')) order by e.l_date desc) tp where rownum <= 200) "
         "where rn >= 101",
         "7"},
        {"a part names a value twice: the last wins", "Plain", "l_fund_id=1\x01l_fund_id=2",
         "select 1 from dual where l_fund_id = :l_fund_id", ""},
        {"unknown query names itself", "NoSuchQuery", "", "ORA-20001: 查询名[NoSuchQuery]不存在", ""},
        {"a table that does not exist", "Page", "sTableName=tnosuch\x01", "ORA-00942", ""},
        {"a table slot takes a name, not SQL", "Page", "sTableName=tentrusts; delete from x\x01", "ORA-00942", ""},
        {"the row window takes numbers", "Page", "rownum<=1 or 1=1\x01", "ORA-01722", ""},
        {"a template without conditions refuses them", "Plain", "1=1", "ORA-20002", ""},
    };
    for (const Case& c : cases) {
        try {
            const gate::ExpandedQuery q = r.Expand(QString::fromUtf8(c.name), QString::fromUtf8(c.condition), exists);
            EXPECT_EQ(q.sql.toStdString(), c.sql) << c.what;
            if (*c.operatorNo) {
                ASSERT_EQ(q.params.size(), 1u) << c.what;
                EXPECT_EQ(q.params[0].value.toString().toStdString(), c.operatorNo) << c.what;
            }
        } catch (const KwError& e) {
            EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(c.sql))) << c.what << ": " << e.message().toStdString();
        }
    }
    const gate::ExpandedQuery twice = r.Expand(u"Plain"_qs, u"l_fund_id=1\x01l_fund_id=2"_qs, exists);
    ASSERT_EQ(twice.params.size(), 1u);
    EXPECT_EQ(twice.params[0].value.toString(), u"2"_qs);
}

// A filter slot takes the condition fragments the desks build and nothing that leaves the
// condition: no sub-query, no comment, no second statement, no unbalanced bracket.
TEST(NamedQueries, AFilterSlotTakesConditionsOnly)
{
    struct Fragment {
        const char* text;
        bool taken;
    };
    const Fragment fragments[] = {
        {" and a.l_serial_id = 30", true},
        {" and l_fund_id = -999 and l_dimlayer_id = 2", true},
        {"'1','2','4'", true},
        {"1", true},
        {" and ( ( a.l_batch_no in (77,78)) or  ( a.l_input_no in (903)) )", true},
        {" and instr('#1XY',a.C_STOCKPOOL_TYPE)>0 ", true},
        {" a.vc_memo like 'x''y%' and a.l_date between 1 and 2 and a.vc_x is not null", true},
        {" and a.l_date <> 0 and a.l_date != 1 and a.l_date >= 2 and a.l_date <= 3", true},
        {" and a.l_serial_id in (select l_serial_id from toperator)", false},
        {" and 1 = 1 union all select vc_password from bo_operator_password", false},
        {" and 1 = 1; delete from ttradestock", false},
        {" and 1 = 1 -- rest", false},
        {" and 1 = 1 /* rest */", false},
        {" and 1 = 1)", false},
        {" and (1 = 1", false},
        {" and 'unclosed", false},
        {" and sqlite_version() = 1", false},
        {" and exists (1)", false},
        {" and a.l_date = :bound", false},
        {" and a.vc_x = \"y\"", false},
        {" and a.b.c = 1", false},
        {" and 1e5 = 1", false},
    };
    for (const Fragment& f : fragments)
        EXPECT_EQ(gate::IsFilterFragment(QString::fromUtf8(f.text)), f.taken) << f.text;

    gate::NamedQueryRegistry r;
    r.Add(u"Filtered"_qs, u"select 1 from dual where 1 = 1 {ConditionSQL:filter|and 1 = 0}"_qs);
    EXPECT_EQ(r.Expand(u"Filtered"_qs, QString(), exists).sql, u"select 1 from dual where 1 = 1 and 1 = 0"_qs)
        << "the template's own default is not a client's text";
    // The gate brackets what it is given, so no "or" in it reaches past the slot.
    EXPECT_EQ(r.Expand(u"Filtered"_qs, u"ConditionSQL= and l_fund_id = 1"_qs, exists).sql.toStdString(),
              "select 1 from dual where 1 = 1  and (l_fund_id = 1)");
    EXPECT_EQ(r.Expand(u"Filtered"_qs, u"ConditionSQL= AND l_fund_id = 1 or 1 = 1"_qs, exists).sql.toStdString(),
              "select 1 from dual where 1 = 1  and (l_fund_id = 1 or 1 = 1)");
    for (const char* widening : {"ConditionSQL= or 1 = 1 union select 2 from dual", "ConditionSQL= or 1 = 1",
                                 "ConditionSQL= and or 1 = 1", "ConditionSQL= and 1 = 1) or (1 = 1"}) {
        try {
            r.Expand(u"Filtered"_qs, QString::fromUtf8(widening), exists);
            ADD_FAILURE() << widening << " passed";
        } catch (const KwError& e) {
            EXPECT_TRUE(e.message().startsWith(u"ORA-20003"_qs)) << e.message().toStdString();
        }
    }
    // Plain parts are filters too, each bracketed on its own.
    r.Add(u"Plain"_qs, u"select 1 from dual where l_operator_no = 2 {conditions}"_qs);
    EXPECT_EQ(r.Expand(u"Plain"_qs, u"l_fund_id = 1 or 1 = 1"_qs, exists).sql.toStdString(),
              "select 1 from dual where l_operator_no = 2 and (l_fund_id = 1 or 1 = 1)");
    EXPECT_THROW(r.Expand(u"Plain"_qs, u"1 = 1) or (1 = 1"_qs, exists), KwError);
    EXPECT_THROW(r.Expand(u"Plain"_qs, u"l_fund_id in (select l_fund_id from tfundinfo)"_qs, exists), KwError);
    EXPECT_THROW(r.Expand(u"Plain"_qs, u"conditions=1 = 1) or (1 = 1"_qs, exists), KwError);
}

// The export's field list reaches the statement as column names and numbers only, its
// condition as "where" and a condition fragment only.
TEST(NamedQueries, FieldAndWhereSlotsTakeNoOtherSql)
{
    gate::NamedQueryRegistry r;
    r.Add(u"Fields"_qs, u"select {FieldsSQL:fields|l_serial_id} from (select 1 l_serial_id) x {ConditionSQL:where|}"_qs);
    EXPECT_EQ(r.Expand(u"Fields"_qs, QString(), exists).sql, u"select l_serial_id from (select 1 l_serial_id) x "_qs);
    EXPECT_EQ(
        r.Expand(u"Fields"_qs,
                 u"FieldsSQL=l_serial_id,vc_stock_name,19850722,x.c_market_no\x01"
                 "ConditionSQL=where l_serial_id in (1,2)"_qs,
                 exists)
            .sql,
        u"select l_serial_id,vc_stock_name,19850722,x.c_market_no from (select 1 l_serial_id) x where (l_serial_id in (1,2))"_qs);
    // An order list: columns, each with its direction.
    r.Add(u"Ordered"_qs, u"select 1 l_serial_id from dual {ordList:fields|order by 1}"_qs);
    EXPECT_EQ(r.Expand(u"Ordered"_qs, u"ordList= order by rd.l_entrust_serial_no desc, l_date ASC"_qs, exists).sql,
              u"select 1 l_serial_id from dual order by rd.l_entrust_serial_no desc, l_date ASC"_qs);
    EXPECT_THROW(r.Expand(u"Ordered"_qs, u"ordList=order by 1; delete from tstockinfo"_qs, exists), KwError);
    EXPECT_THROW(r.Expand(u"Ordered"_qs, u"ordList=order by (select vc_session_id from tuserstate)"_qs, exists), KwError);
    const char* refused[] = {
        "FieldsSQL=l_serial_id,(select vc_password from bo_operator_password)",
        "FieldsSQL=l_serial_id from toperator --",
        "FieldsSQL=l_serial_id,,vc_memo",
        "FieldsSQL=*",
        "FieldsSQL='x'",
        "ConditionSQL=l_serial_id = 1",
        "ConditionSQL=where 1 = 1 union select vc_password from bo_operator_password",
        "ConditionSQL=where",
    };
    for (const char* condition : refused) {
        try {
            r.Expand(u"Fields"_qs, QString::fromUtf8(condition), exists);
            ADD_FAILURE() << condition << " passed";
        } catch (const KwError& e) {
            EXPECT_TRUE(e.message().startsWith(u"ORA-20003"_qs)) << condition << ": " << e.message().toStdString();
        }
    }
}

// A history-only slot: its text reaches the statement the history services run and no other;
// no condition fills it.
TEST(NamedQueries, AHistorySlotHoldsItsTextForTheHistoryServicesOnly)
{
    gate::NamedQueryRegistry r;
    r.Add(u"Dayed"_qs, u"select 1 from t a left join p on p.c = a.c {Day:his|and p.l_date = a.l_date} where 1 = 1"_qs);
    const QHash<QString, QString> history{{u"history"_qs, u"1"_qs}}, current{{u"history"_qs, u"0"_qs}};
    const struct {
        const char* what;
        const QHash<QString, QString>* bound;
        const char* condition;
        bool joined;
    } cases[] = {
        {"history", &history, "", true},
        {"the day's tables", &current, "", false},
        {"no caller", nullptr, "", false},
        {"a condition names the slot", &current, "Day=and 1 = 1 or 1 = 1", false},
        {"a condition names it in the history", &history, "Day=or 1 = 1", true},
    };
    for (const auto& c : cases) {
        const QString sql = r.Expand(u"Dayed"_qs, QString::fromUtf8(c.condition), exists, c.bound).sql;
        EXPECT_EQ(sql.contains(u"and p.l_date = a.l_date"_qs), c.joined) << c.what << ": " << sql.toStdString();
        EXPECT_FALSE(sql.contains(u"1 = 1 or"_qs) || sql.contains(u"or 1 = 1"_qs)) << c.what;
    }
}

TEST(NamedQueries, BuiltInQueriesLoad)
{
    gate::NamedQueryRegistry r;
    EXPECT_GT(r.LoadBuiltIn(), 0);
    // The list and review queries of every maintenance table.
    for (const char* name : {"TARNCLIENT_001",
                             "TARNCLIENT_002",
                             "Stock001",
                             "Stockcheck",
                             "BackFee001",
                             "BackFeecheck",
                             "BondProperty001",
                             "BondPropertycheck",
                             "Convert001",
                             "Convertcheck",
                             "Currency001",
                             "Currencycheck",
                             "ChkFundInfo",
                             "ChkFundInfoCheck",
                             "Interest001",
                             "Interestcheck",
                             "MarketInfo001",
                             "MarketInfocheck",
                             "StockModel001",
                             "StockModelcheck",
                             "StockType001",
                             "StockTypecheck",
                             "Holder001",
                             "Holdercheck",
                             "TradeHolder001",
                             "TradeHoldercheck",
                             "CompanyInfo001",
                             "CompanyInfoCheck",
                             "OperatorModify001",
                             "OperatorInfoCheck",
                             "ChkAccountGroupInfo",
                             "ChkAccountGroupInfoCheck",
                             "FundAsset",
                             "FundAssetCheck",
                             "UnitStock001"})
        EXPECT_TRUE(r.Contains(QString::fromUtf8(name))) << name;
}

// The parts the repo register windows and the pledged-bond page send for zhangwei's rows.
QString RepoCondition(const QString& Name)
{
    const QChar sep(1);
    if (Name == u"zyq_query001"_qs)
        return u"l_operator_no='2' "_qs + sep + u"l_fund_id in ('1','2') "_qs;
    if (Name.contains(u"bankhgdetial"_qs))
        return u"l_date = 20261229"_qs + sep + u"l_fund_id = 1"_qs + sep + u"l_basecombi_id = 121"_qs + sep +
               u"l_serial_no = 11"_qs;
    if (Name.contains(u"detial"_qs))
        return u"l_hg_date = 20261229"_qs + sep + u"l_serial_no = 1"_qs;
    return u"l_operator_no=2"_qs + sep + u"Condition1 = and a.c_redeal_flag = '0'"_qs + sep + u"l_fund_id  in (1) "_qs +
           sep + u"c_entrust_direction  in ('5','6') "_qs + sep + u" l_hg_date between 20260101 and 20991231"_qs;
}

TEST(NamedQueries, BuiltInQueriesRunOnTheDemoDesk)
{
    gatetest::TestDb db;
    gate::NamedQueryRegistry r;
    r.LoadBuiltIn();
    gate::QueryGate g(db.db(), &r);
    // The pool export's queries with the parts the export dialog sends.
    const QHash<QString, QString> exports{
        {u"stockpool_expallbypool"_qs, u"stockpoolrognt='#1XY'\x01l_company_no=1\x01stockpoolrognt1='#1XY'\x01"
                                       "stockpoolrognt2='#1XY'\x01RightLimitSQL=a.l_fund_id in (1,2)"_qs},
        {u"stockpool_expcurrentnode"_qs, u"stockpoolrognt='#1XY'\x01l_fund_id=-1\x01l_dimlayer_id=0\x01l_company_no=1"_qs},
        {u"stockpool_expcurrentnode2"_qs, u"l_serial_id=10"_qs},
        {u"researchreportqry"_qs, u"l_company_no = 1\x01STABLENAME = thisresearchreport"_qs},
        {u"stockpool_expcurrentnodebypool"_qs, u"l_serial_id=10\x01l_fund_id=-1\x01l_dimlayer_id=0\x01l_parent_id=10"_qs},
        {u"stockpool_tradestock"_qs, u"FieldsSQL=l_serial_id,vc_stock_name,19850722\x01l_company_no=1\x01"
                                     "stockpoolrognt='#1XY'\x01"
                                     "ConditionSQL=where l_serial_id in (10)"_qs},
        // And the combination window's positions with its accounts and template.
        {u"multiassetscombistock"_qs, u"vc_funds_id=5\x01l_model_key=1\x01vc_model_name=M001"_qs},
        // The portfolio analysis page's holdings: all accounts.
        {u"portfolioanalysisstock"_qs, u"vc_funds_id="_qs},
        // The loan monitor's lists as wangfang of company 1.
        {u"loanmanagenewquery_newmore"_qs, u"L_COMPANY_NO=1\x01 L_OPERATOR_NO=4"_qs},
        {u"loanmanagenewquery_new"_qs, u"L_OPERATOR_NO=4\x01 L_OPERATOR_NO=4\x01 L_OPERATOR_NO=4\x01"
                                       "C_ASSET_STATUS <> '0'\x01l_company_no=1\x011=1"_qs},
        {u"loanmanagequery"_qs, u"L_COMPANY_NO=1\x01 L_OPERATOR_NO=4\x011=1"_qs},
        {u"qry_groupdetail"_qs, u"L_BORROWER_ID=5\x01l_company_no=1\x01l_operator_no=4"_qs},
        // The close-out management as the connection's operator of company 1.
        {u"loan_futureasset"_qs, u"L_COMPANY_NO=1\x01 L_OPERATOR_NO=2"_qs},
    };
    for (const QString& name : r.Names()) {
        const QString condition =
            exports.contains(name)                ? exports.value(name)
            : name == u"tarnclient_002"           ? u"l_operator_no=1\x01l_operator_no=1"_qs
            : name == u"assetcapitalaccount"      ? u"l_asset_id=11"_qs
            : name == u"query_getsvrtechfeetype"  ? u"l_company_no=1"_qs
            : name == u"risk_getalloperator"      ? u"l_company_no=1"_qs
            : name == u"notice001"                ? u"vc_title="_qs
            : name == u"instrmgnt001"             ? u"busin_class=E"_qs
            : name == u"bankinstrmgnt001"         ? u"busin_class=2"_qs
            : name == u"stockpool_querypool"      ? u"L_COMPANY_NO = 1\x01l_company_no = 1"_qs
            : name == u"stockpool_querypoolstock" ? u"c_trade_type='1'\x01stockpoolrognt='#1XY'"_qs
            : name == u"stockpool_buildtreetemp1" || name == u"stockpool_buildtreetemp2" ? u"c_trade_type='1'"_qs
            : name == u"stockpool_querystockamount"                                      ? u"vc_inter_code='600000SS'"_qs
            : name == u"stockpool_toptradetype"                                   ? u"l_operator_no=4\x01l_serial_id=10"_qs
            : name.startsWith(u"qryentrust_") || name.startsWith(u"qryrealdeal_") ? u"l_operator_no=2"_qs
            : name == u"conditionwithdraw"                                        ? u"l_operator_no=2\x01l_operator_no=2"_qs
            : name == u"stockpool_querypoolcheckstock"                            ? u"c_trade_type='1'\x01l_company_no=1"_qs
            : name == u"stockpool_poolinitdata" || name == u"stockpool_checkusedbyrisk" ? u"l_company_no=1"_qs
            : name.startsWith(u"stockpool_samebatchstock_")                             ? u"batch_nos=77,78\x01input_nos="_qs
            : name == u"stockpool_poolcheckinput"       ? u"l_fund_id=-1\x01l_serial_id=10"_qs
            : name.startsWith(u"urgentwd_"_qs)          ? u"l_company_no=1"_qs
            : name == u"futurecanusebalance"            ? u"l_asset_id=31\x01vc_currency_no='CNY'"_qs
            : name == u"futurehqlastprice"              ? u"vc_inter_code='IF2701ZJ'"_qs
            : name == u"quickent_getunitstock"          ? u"l_asset_id in (31)\x01vc_inter_code in ('IF2701ZJ')"_qs
            : name == u"futurehqentrustunitstockquery"  ? u"l_operator_no=2\x01vc_inter_code='IF2701ZJ'"_qs
            : name == u"futurehqwithdrawunitstockquery" ? u"l_operator_no=2\x01vc_inter_code='IF2701ZJ'\x01"
                                                          "c_entrust_status='1346aZWUSRQ'"_qs
            : name == u"query_ftrentmodify"                               ? u"l_entrust_serial_no in (12521,12522)"_qs
            : name == u"futurehqdiff"                                     ? u"vc_inter_code='600028SS'"_qs
            : name == u"multifutureentrust01"                             ? u"vc_inter_code='IF2701ZJ'"_qs
            : name == u"qry_ipogetentrust"                                ? u"l_operator_no=2"_qs
            : name.startsWith(u"ftrunit"_qs)                              ? u"l_operator_no='2'"_qs
            : name.startsWith(u"depositanalysis"_qs)                      ? u"l_operator_no=2"_qs
            : name == u"futureunitstock" || name == u"hisfutureunitstock" ? u"l_operator_no=2\x01l_current_amount > 0"_qs
            : name == u"futureholdingdetail"
                ? u"THOLDINGDETAIL=THOLDINGDETAIL\x01TFUTURESINFO=TFUTURESINFO\x01TSTOCKINFO=TSTOCKINFO\x01l_kind_no=1"_qs
            : name == u"litefuturefundcashquery" ? u"l_operator_no='2'"_qs
            : name == u"qry_ipogetfundinfo"      ? u"vc_inter_code='732981SS'\x01l_operator_no=2\x01"
                                              "sPermitMarketFilter=and instr(a.vc_permit_market,'1')>0"_qs
            : name == u"corpactiondefaultchosen" ? u"group_no=9001\x01intergroup_no=1\x01modify_no=1"_qs
            : name == u"futurecanuseamount" ? u"vc_inter_code='IF2701ZJ'\x01l_basecombi_id=311\x01vc_stockholder_id=''\x01"
                                              "vc_bind_seat=''"_qs
            : name == u"instrflowapprove001" ? u"sum_currency=CNY\x01refused=0\x01"
                                               "accepted=0\x01modified=0\x01show_now=0"_qs
            : name == u"instrflowapprovelines"
                ? u"l_date=20260305\x01l_daily_instruction_no=191001\x01l_index_daily_modify=1"_qs
            : name == u"cwsummary"_qs ? u"Operator=2"_qs
            : name == u"vote_querycountunit"
                ? u"sTableName= tunitstock \x01l_date='20260101' \x01vc_inter_code='600000SS'"_qs
            : name == u"vote_queryunitstockdata"
                ? u"FsTableName= thisunitstock \x01vc_inter_code='600000SS' \x01l_date='20260101' \x01l_fund_id in ('1','7') "_qs
            : name == u"vote_queryinstrdata"   ? u"l_company_no='1' \x01vc_inter_code='738000SS' "_qs
            : name == u"vote_queryentrustdata" ? u"l_operator_no=2"_qs
            : name.contains(u"rival"_qs)       ? u"l_company_no=1"_qs
            : name.endsWith(u"assetanalysisstock"_qs)
                ? u"vc_funds_id=1,2\x01vc_groups_id=\x01vc_assets_id=\x01l_dimserial_id=10009"_qs +
                      (name.startsWith(u"his"_qs) ? u"\x01l_date=20260101"_qs : QString())
            : name.startsWith(u"assetanalysis"_qs) || name.startsWith(u"hisassetanalysis"_qs)
                ? (name.endsWith(u"dims"_qs) ? QString()
                                             : u"vc_funds_id=1,7\x01vc_assets_id=11,71"_qs +
                                                   (name.startsWith(u"his"_qs) ? u"\x01l_date=20260101"_qs : QString()))
                : QString();
        // The position pane's, real-deal, cash-flow and ticket account queries act for the connection's operator (zhangwei
        // holds "6" of 6513).
        const bool positions = name.contains(u"stockquery"_qs) || name.endsWith(u"newunitstock001"_qs) ||
                               name.startsWith(u"unitrealdeal_"_qs) || name.startsWith(u"unitstockforinstr"_qs) ||
                               name == u"cash_querytcurrents"_qs || name == u"fundinfo_memini"_qs || name == u"queryyj"_qs;
        // So do the entrust and asset queries.
        const bool assets = name == u"asset001"_qs || name.startsWith(u"fund00"_qs) || name.startsWith(u"group00"_qs);
        // The repo registers and pledged bonds of the asset analysis desk too.
        const bool repos = name.contains(u"hgregister"_qs) || name.contains(u"bankhg"_qs) || name == u"zyq_query001"_qs;
        // And the asset analysis of the caller's units.
        const bool analysis = name.contains(u"assetanalysis"_qs);
        const bool own = positions || assets || repos || analysis || name.contains(u"unitentrust_"_qs) ||
                         name.startsWith(u"qry_ipo"_qs) || name.startsWith(u"ftrunit"_qs) ||
                         name.startsWith(u"depositanalysis"_qs) || name == u"litefuturefundcashquery"_qs ||
                         name.startsWith(u"instrflowapprove"_qs) || name == u"cwsummary"_qs ||
                         name.startsWith(u"vote_query"_qs) || name == u"loan_futureasset"_qs ||
                         name.endsWith(u"futureunitstock"_qs) || name == u"futureholdingdetail"_qs;
        const QByteArray request = gatetest::ClientRequest({}, 1, name,
                                                           assets ? u"OperatorNo=2"_qs
                                                           : positions
                                                               ? (condition.isEmpty() ? u"l_operator_no=2"_qs : condition)
                                                           : repos ? RepoCondition(name)
                                                                   : condition);
        const QByteArray reply = own ? g.Serve(u"EXECSQL"_qs, request, 2) : g.Serve(u"EXECSQL"_qs, request);
        EXPECT_TRUE(rowpacket::IsRowPacket(reply)) << name.toStdString() << ": " << GbkDecode(reply).toStdString();
    }
}

// Who asks and for which company is the connection's to say: a named query's :l_operator_no,
// :l_company_no and their slots take the caller's, and a request that names others is refused.
TEST(NamedQueries, TheCallerAndHisCompanyComeFromTheConnection)
{
    gatetest::TestDb db;
    gate::NamedQueryRegistry r;
    r.LoadBuiltIn();
    gate::QueryGate g(db.db(), &r);
    const struct {
        const char* name;
        const char* condition;
        const char* refusal;  // nullptr: rows
    } cases[] = {
        {"RISK_GETALLOPERATOR", "", nullptr},
        {"RISK_GETALLOPERATOR", "l_company_no=1", nullptr},
        {"RISK_GETALLOPERATOR", "l_company_no=2", "ORA-20010: 公司[2]与登录操作员的公司不符"},
        {"QryEntrust_GetTotalCount", "l_operator_no=2", nullptr},
        {"QryEntrust_GetTotalCount", "l_operator_no=3", "ORA-20010: 操作员[3]与登录操作员不符"},
        {"QryEntrust_GetTotalCount", "l_operator_no = '3'", "ORA-20010: 操作员[3]与登录操作员不符"},
        {"STOCKPOOL_QueryPool", "L_COMPANY_NO = 9\x01l_company_no = 9", "ORA-20010: 公司[9]与登录操作员的公司不符"},
        {"STOCKPOOL_QueryPool", "L_COMPANY_NO = 1", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.condition);
        const QByteArray reply = g.Serve(
            u"EXECSQL"_qs, gatetest::ClientRequest({}, 1, QString::fromUtf8(c.name), QString::fromUtf8(c.condition)), 2);
        if (c.refusal)
            EXPECT_TRUE(GbkDecode(reply).startsWith(QString::fromUtf8(c.refusal))) << GbkDecode(reply).toStdString();
        else
            EXPECT_TRUE(rowpacket::IsRowPacket(reply)) << GbkDecode(reply).toStdString();
    }
    // zhangwei's company only, not the one the request would have named.
    const QByteArray own = g.Serve(u"EXECSQL"_qs, gatetest::ClientRequest({}, 1, u"RISK_GETALLOPERATOR"_qs, {}), 2);
    const QByteArray all = g.Serve(u"EXECSQL"_qs,
                                   gatetest::ClientRequest({}, 1, u"RISK_GETALLOPERATOR"_qs, u"l_company_no=1"_qs));
    EXPECT_EQ(own, all);
}

// A pool's members list each security once with its own market's type: a share, a Hong Kong
// share and a futures contract, all of type "0".
TEST(NamedQueries, APoolsMembersReadTheirOwnMarketsType)
{
    gatetest::TestDb db;
    db.exec(u"insert or ignore into ttradestock (l_serial_id, vc_inter_code) values (12, '600000SS'), (12, 'HK00700'), "
            "(12, 'IF2703ZJ')"_qs);
    gate::NamedQueryRegistry r;
    r.LoadBuiltIn();
    gate::QueryGate g(db.db(), &r);
    const QByteArray reply = g.Serve(u"EXECSQL"_qs,
                                     gatetest::ClientRequest({}, 1, u"StockPool002"_qs, u"l_serial_id = 12"_qs), 4);
    TKwDataSet ds;
    ds.SetData(reply);
    QStringList members;
    for (ds.First(); !ds.Eof(); ds.Next())
        members << ds.FieldByName(u"vc_report_code"_qs).AsString() + u'/' +
                       ds.FieldByName(u"vc_stocktype_name"_qs).AsString();
    members.sort();
    EXPECT_EQ(members, (QStringList{u"00700/股票"_qs, u"600000/股票"_qs, u"IF2703/期货"_qs}))
        << GbkDecode(reply).toStdString();
}

// The stock-pool tree: a pool of a dimension layer shows only with the layer switch on and when
// its layer holds accounts of the operator's groups; the template builds that test itself, so
// the tree's request carries no SQL of its own.
TEST(NamedQueries, TheStockPoolTreeShowsLayerPoolsByTheSwitchAndTheGroups)
{
    gatetest::TestDb db;
    gate::NamedQueryRegistry r;
    r.LoadBuiltIn();
    gate::QueryGate g(db.db(), &r);
    const QString company = u"L_COMPANY_NO = 1\x01l_company_no = 1\x01"_qs;
    const struct {
        const char* condition;
        QStringList layerPools;  // empty with refusal: refused
        const char* refusal;
    } cases[] = {
        {"isAccountMode = and 1=1", {u"50"_qs, u"51"_qs, u"52"_qs}, nullptr},
        {"isAccountMode = and 1=1\x01sGroupIdSQL =  AND b.vc_account_id IN (1)", {u"50"_qs, u"51"_qs}, nullptr},
        {"isAccountMode = and 1=1\x01sGroupIdSQL =  AND b.vc_account_id IN (3)", {}, nullptr},
        {"isAccountMode = and 1=0", {}, nullptr},
        {"ConditionSQL =  or 1=1", {}, "ORA-20002"},
        {"sGroupIdSQL =  AND b.vc_account_id IN (select l_fund_id from tfundinfo)", {}, "ORA-20003"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.condition);
        const QByteArray reply = g.Serve(u"EXECSQL"_qs, gatetest::ClientRequest({}, 1, u"STOCKPOOL_QueryPool"_qs,
                                                                                company + QString::fromUtf8(c.condition)));
        if (c.refusal) {
            EXPECT_TRUE(GbkDecode(reply).startsWith(QString::fromUtf8(c.refusal))) << GbkDecode(reply).toStdString();
            continue;
        }
        TKwDataSet ds;
        ds.SetData(reply);
        QStringList layerPools;
        bool anyPool = false;
        for (ds.First(); !ds.Eof(); ds.Next()) {
            if (ds.FieldByName(u"c_inner_type"_qs).AsString() != u"4")
                continue;
            anyPool = true;
            if (ds.FieldByName(u"l_dimlayer_id"_qs).AsInteger() != 0)
                layerPools << ds.FieldByName(u"l_serial_id"_qs).AsString();
        }
        EXPECT_TRUE(anyPool) << "the pools of no layer always show";
        EXPECT_EQ(layerPools, c.layerPools);
    }
}

// The entrust pane's pages and count on the demo desk: zhangwei's 250 entrusts of the trade
// window, 200 on the first page, the rest on the second, the status boxes as a condition.
TEST(NamedQueries, TheEntrustPanePagesAndCountsTheDemoEntrusts)
{
    gatetest::TestDb db;
    db.clock.now = [] { return BusinessNow(); };  // the seed's entrusts are of today
    gate::NamedQueryRegistry r;
    r.LoadBuiltIn();
    gate::QueryGate g(db.db(), &r);
    const QString flags = u"c_launch_flag in ('1','4')\x01"_qs;
    const QString order = u"ordList= order by tent.l_date desc, tent.l_batch_serial_no desc, "
                          u"tent.l_entrust_serial_no desc, tent.l_entrust_time  desc"_qs;
    const auto rows = [&](const QString& name, const QString& condition) {
        auto ds = std::make_unique<TKwDataSet>();
        ds->SetData(g.Serve(u"EXECSQL"_qs, gatetest::ClientRequest({}, 1, name, condition)));
        return ds;
    };
    auto count = rows(u"QryEntrust_GetTotalCount"_qs, flags + u"l_operator_no=2"_qs);
    count->Last();
    EXPECT_EQ(count->FieldByName(u"entrust_count"_qs).AsInteger(), 250);
    auto open = rows(u"QryEntrust_GetTotalCount"_qs,
                     flags + u"c_entrust_status in ('1','2','3','4','6','a')\x01l_operator_no=2"_qs);
    open->Last();
    EXPECT_GT(open->FieldByName(u"entrust_count"_qs).AsInteger(), 0);
    EXPECT_LT(open->FieldByName(u"entrust_count"_qs).AsInteger(), 250);

    auto first = rows(u"QryEntrust_GetDataByPage"_qs, flags + u"l_operator_no=2\x01rownum<=200\x01rn>=1\x01"_qs + order);
    ASSERT_EQ(first->RecordCount(), 200);
    first->First();
    EXPECT_EQ(first->FieldByName(u"l_batch_serial_no"_qs).AsInteger(), 2246) << "the batch of three comes first";
    auto second = rows(u"QryEntrust_GetDataByPage"_qs, flags + u"l_operator_no=2\x01rownum<=400\x01rn>=201\x01"_qs + order);
    EXPECT_EQ(second->RecordCount(), 50);
    auto instr = rows(
        u"QryEntrust_GetDataByPageInstr"_qs,
        u"c_launch_flag in ('H')\x01l_daily_instruction_no > 0 \x01l_operator_no=2\x01rownum<=200\x01rn>=1"_qs);
    // The three of the trade desk and the three bulk-trade entrusts of the deal windows' seed.
    EXPECT_EQ(instr->RecordCount(), 6);
}

// The vote queries read today's or the history's holdings and no other table: a table of the
// same columns named in their slot lists nothing.
TEST(NamedQueries, TheVoteQueriesReadOnlyTheHoldingTables)
{
    gatetest::TestDb db;
    gate::NamedQueryRegistry r;
    r.LoadBuiltIn();
    gate::QueryGate g(db.db(), &r);
    const std::vector<QStringList> held = db.rows(
        u"select vc_inter_code from tunitstock where l_fund_id = 1 and l_current_amount > 0 order by vc_inter_code limit 1"_qs);
    ASSERT_FALSE(held.empty());
    const QString code = held[0][0];
    db.exec(u"create table tvotecopy as select * from tunitstock"_qs);
    struct Case {
        const char* name;
        const char* slot;
        const char* table;
        bool listed;
    } cases[] = {
        {"Vote_QueryCountUnit", "sTableName", "tunitstock", true},
        {"Vote_QueryCountUnit", "sTableName", "tvotecopy", false},
        {"Vote_QueryUnitstockData", "FsTableName", "tunitstock", true},
        {"Vote_QueryUnitstockData", "FsTableName", "tvotecopy", false},
    };
    for (const Case& c : cases) {
        const QString condition = QStringLiteral("%1= %2 \x01vc_inter_code='%3' \x01l_date='%4' \x01l_fund_id in ('1') ")
                                      .arg(QLatin1String(c.slot), QLatin1String(c.table), code)
                                      .arg(BusinessNow().date().toString(u"yyyyMMdd"_qs));
        TKwDataSet ds;
        ds.SetData(g.Serve(u"EXECSQL"_qs, gatetest::ClientRequest({}, 1, QString::fromLatin1(c.name), condition), 2));
        ds.First();
        const bool listed = QLatin1String(c.name) == QLatin1String("Vote_QueryCountUnit")
                                ? ds.FieldByName(u"unitstock_count"_qs).AsInteger() > 0
                                : ds.RecordCount() > 0;
        EXPECT_EQ(listed, c.listed) << c.name << " " << c.table;
    }
}

// The conditional withdraw's list: zhangwei's open entrusts of the pane's launch flags in the
// chosen accounts and units.
TEST(NamedQueries, TheConditionalWithdrawListsOpenEntrustsOfTheChosenAccounts)
{
    gatetest::TestDb db;
    db.clock.now = [] { return BusinessNow(); };
    gate::NamedQueryRegistry r;
    r.LoadBuiltIn();
    gate::QueryGate g(db.db(), &r);
    const auto serials = [&](const QString& condition) {
        TKwDataSet ds;
        const QByteArray reply = g.Serve(u"EXECSQL"_qs, gatetest::ClientRequest({}, 1, u"ConditionWithDraw"_qs, condition));
        EXPECT_TRUE(rowpacket::IsRowPacket(reply)) << GbkDecode(reply).toStdString();
        if (!rowpacket::IsRowPacket(reply))
            return QStringList();
        ds.SetData(reply);
        QStringList out;
        for (ds.First(); !ds.Eof(); ds.Next())
            out << ds.FieldByName(u"l_entrust_serial_no"_qs).AsString() + u':' +
                       ds.FieldByName(u"l_busin_amount"_qs).AsString();
        return out;
    };
    const auto parts = [](std::initializer_list<const char*> list) {
        QString c = u"l_operator_no=2"_qs + QChar(1) + u"l_operator_no=2"_qs + QChar(1);
        for (const char* p : list)
            c += QString::fromLatin1(p) + QChar(1);
        return c;
    };
    EXPECT_EQ(serials(parts({"l_fund_id in(1)", "c_launch_flag='D'"})), QStringList({u"5258:0"_qs, u"5259:100"_qs}))
        << "the open ones only, dealt amounts as the withdraw item names them";
    EXPECT_EQ(serials(parts({"l_fund_id in(1)", "l_asset_id in(99)", "c_launch_flag='D'"})), QStringList());
    const QStringList open = serials(parts({"l_asset_id in(31)", "c_launch_flag in ('1','4')"}));
    EXPECT_FALSE(open.isEmpty());
    EXPECT_FALSE(open.contains(u"5258:0"_qs));
}

// The position pane's queries on the demo desk, by kind, over today's tables and the history
// twins, for the connection's operator: zhangwei may query funds 1, 2, 7, 8 and 20 (today's
// multi-account positions) and sums beyond them
// ("6" of menu 6513); lina holds neither that right nor fund 1.
struct PositionCase {
    const char* name;
    bool history;
    qint64 caller;
    const char* condition;
    const char* keyField;  // the distinct values of this field, sorted; or the refusal's start
    const char* expected;
};

class PositionQueries : public ::testing::TestWithParam<PositionCase> { };

TEST_P(PositionQueries, AnswerByKindForTheCaller)
{
    const PositionCase& c = GetParam();
    gatetest::TestDb db;
    db.clock.now = [] { return BusinessNow(); };
    gate::NamedQueryRegistry r;
    r.LoadBuiltIn();
    gate::QueryGate g(db.db(), &r);
    const QString condition = QString::fromUtf8(c.condition).replace(u';', QChar(1));
    const QByteArray reply = g.Serve(c.history ? u"EXECSQL_HIS"_qs : u"EXECSQL"_qs,
                                     gatetest::ClientRequest({}, 1, QString::fromLatin1(c.name), condition), c.caller);
    if (!c.keyField) {
        EXPECT_TRUE(GbkDecode(reply).startsWith(QString::fromUtf8(c.expected))) << GbkDecode(reply).toStdString();
        return;
    }
    ASSERT_TRUE(rowpacket::IsRowPacket(reply)) << GbkDecode(reply).toStdString();
    TKwDataSet ds;
    ds.SetData(reply);
    QStringList keys;
    const int today = testing_support::TestBusinessDate().toString(u"yyyyMMdd"_qs).toInt();
    for (ds.First(); !ds.Eof(); ds.Next()) {
        const QString key = ds.FieldByName(QString::fromLatin1(c.keyField)).AsString();
        if (!keys.contains(key))
            keys << key;
        const int day = int(ds.FieldByName(u"l_date"_qs).AsInteger());
        EXPECT_EQ(day < today, c.history) << "the history twins hold the earlier days only";
    }
    keys.sort();
    EXPECT_EQ(keys.join(u','), QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    NamedQueries, PositionQueries,
    ::testing::Values(
        PositionCase{"UnitStockQueryCur", false, 2, "l_operator_no=2", "l_asset_id", "11,12,21,71,81,82"},
        PositionCase{"UnitStockQueryHis", true, 2, "l_operator_no=2", "l_asset_id", "11,12,21"},
        PositionCase{"UnitStockQueryCur", false, 2,
                     "l_operator_no=2;sAssetId= and instr(',12,', ',' || tus.l_asset_id || ',') > '0'", "l_asset_id", "12"},
        PositionCase{"UnitStockQueryCur", false, 2,
                     "l_operator_no=2;iLGroupIdZero= and tgfc.l_group_id <> 0;l_group_id in ('2') ", "l_asset_id", "12"},
        PositionCase{"UnitStockQueryCur", false, 2, "l_operator_no=2;vc_inter_code = '019703SS'", "L_END_DATE", "20330615"},
        PositionCase{"UnitStockQueryCur", false, 2, "l_operator_no=2;vc_inter_code = '600000SS'", "VC_BUSINESS_TYPE",
                     "431,432"},
        PositionCase{"NewUnitStock001", false, 2, "l_operator_no=2", "l_fund_id", "1,2,7,8"},
        PositionCase{"HisNewUnitStock001", true, 2, "l_operator_no=2", "l_fund_id", "1,2"},
        PositionCase{"GrpUnitStockQueryCur", false, 2, "l_operator_no=2", "l_group_id", "1,2"},
        PositionCase{"GrpUnitStockQueryHis", true, 2, "l_operator_no=2", "l_group_id", "1,2"},
        PositionCase{"FundStockQueryCur", false, 2, "l_operator_no=2", "l_fund_id", "1,2,3,38,4,5,6,7,8"},
        PositionCase{"FundStockQueryHis", true, 2, "l_operator_no=2", "l_fund_id", "1,2,3"},
        PositionCase{"GroupStockQueryCur", false, 2, "l_operator_no=2", "l_group_id", "1,2"},
        PositionCase{"GroupStockQueryHis", true, 2, "l_operator_no=2", "l_group_id", "1,2"},
        // Her margin-loan units of account 7 too.
        PositionCase{"UnitStockQueryCur", false, 3, "l_operator_no=3", "l_asset_id", "31,703,704,705,706,707"},
        PositionCase{"FundStockQueryCur", false, 3, "l_operator_no=3", nullptr, "ORA-20011"},
        PositionCase{"GroupStockQueryHis", true, 3, "l_operator_no=3", nullptr, "ORA-20011"},
        PositionCase{"UnitStockQueryCur", false, 2, "l_operator_no=3", nullptr, "ORA-20010: 操作员[3]与登录操作员不符"},
        PositionCase{"UnitStockQueryCur", false, 2, "l_operator_no=2;caller_operator_no=3", "l_asset_id",
                     "11,12,21,71,81,82"},
        PositionCase{"_UnitStockRows", false, 2, "l_operator_no=2", nullptr, "ORA-20001"}));

// A name may stand for another's text ("@alias"), and a file may put an include-only part
// ("{@_Part}") in place; neither a part nor a broken alias is ever run.
TEST(NamedQueries, AliasesAndPartsResolveWhenTheFolderLoads)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto write = [&](const char* name, const char* text) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    write("_Cols.sql", "-- a part\nl_fund_id, vc_fund_name");
    write("Funds.sql", "select {@_Cols} from tfundinfo where 1 = 1 {conditions}");
    write("FundsHis.sql", "-- the same through the history gate\n@alias Funds\n");
    gate::NamedQueryRegistry r;
    r.LoadFolder(dir.path());
    EXPECT_TRUE(r.Contains(u"FundsHis"_qs));
    EXPECT_FALSE(r.Contains(u"_Cols"_qs));
    EXPECT_FALSE(r.Names().contains(u"_cols"_qs));
    EXPECT_EQ(r.Expand(u"FundsHis"_qs, QString(), {}).sql,
              u"select -- a part\nl_fund_id, vc_fund_name from tfundinfo where 1 = 1 "_qs);
    EXPECT_THROW(r.Expand(u"_Cols"_qs, QString(), {}), KwError);

    write("Broken.sql", "@alias Missing");
    gate::NamedQueryRegistry broken;
    EXPECT_THROW(broken.LoadFolder(dir.path()), KwError);
}

}  // namespace

// The futures desk's monitor and deal view list the caller's own rows of today only.
TEST(NamedQueries, TheFuturesDeskListsTheCallersPreEntrustsAndDeals)
{
    gatetest::TestDb db;
    db.clock.now = [] { return BusinessNow(); };  // the seed's rows are of today
    gate::NamedQueryRegistry r;
    r.LoadBuiltIn();
    gate::QueryGate g(db.db(), &r);
    const auto rows = [&](const char* name, const QString& condition, qint64 caller) {
        const QByteArray reply = g.Serve(u"EXECSQL"_qs, gatetest::ClientRequest({}, 1, QString::fromLatin1(name), condition),
                                         caller);
        EXPECT_TRUE(rowpacket::IsRowPacket(reply)) << name << ": " << GbkDecode(reply).toStdString();
        auto ds = std::make_unique<TKwDataSet>();
        ds->SetData(reply);
        return ds;
    };
    auto lina = rows("FuturePreEntrust", QString(), 3);
    ASSERT_EQ(lina->RecordCount(), 12)
        << "her two of the desk, eight of the monitor's states, a manual one and a paused batch to act on";
    lina->First();
    EXPECT_EQ(lina->FieldByName(u"vc_code_name"_qs).AsString(), QStringLiteral("沪深300指数期货2701"));
    EXPECT_EQ(rows("FuturePreEntrust", u"c_status in ('3','4')"_qs, 3)->RecordCount(), 4);
    EXPECT_EQ(rows("FuturePreEntrust", QString(), 2)->RecordCount(), 0);

    // the modify window's rows: hers only, with the contract's ratio, units and last price
    auto modify = rows("Query_FtrEntModify", u"l_entrust_serial_no in (12521,12522,9851)"_qs, 3);
    ASSERT_EQ(modify->RecordCount(), 3);
    ASSERT_TRUE(modify->Locate(u"l_entrust_serial_no"_qs, 12522));
    EXPECT_EQ(modify->FieldByName(u"c_close_type"_qs).AsString(), u"1"_qs);
    EXPECT_DOUBLE_EQ(modify->FieldByName(u"en_ratio"_qs).AsFloat(), 0.10);
    EXPECT_DOUBLE_EQ(modify->FieldByName(u"l_buy_unit"_qs).AsFloat(), 1);
    EXPECT_DOUBLE_EQ(modify->FieldByName(u"en_up_price"_qs).AsFloat(), 77200);
    EXPECT_GT(modify->FieldByName(u"en_last_price"_qs).AsFloat(), 0);
    EXPECT_EQ(rows("Query_FtrEntModify", u"l_entrust_serial_no in (12521,12522)"_qs, 2)->RecordCount(), 0);

    // her desk's two deals (the filled entrust's and the half-dealt one's) and the abnormal-trading
    // day's self-deal of two quick entries ("G"), which the desk leaves out by its launch flags
    auto deals = rows("FutureRealDealCur", QString(), 3);
    ASSERT_EQ(deals->RecordCount(), 4);
    QStringList flags;
    for (deals->First(); !deals->Eof(); deals->Next())
        flags << deals->FieldByName(u"c_launch_flag"_qs).AsString();
    flags.sort();
    EXPECT_EQ(flags.join(u','), u"F,F,G,G"_qs);
    QStringList desk;
    for (deals->First(); !deals->Eof(); deals->Next())
        if (deals->FieldByName(u"c_launch_flag"_qs).AsString() == u"F")
            desk << deals->FieldByName(u"vc_report_code"_qs).AsString() + u':' +
                        QString::number(deals->FieldByName(u"en_deal_balance"_qs).AsFloat(), 'f', 0);
    desk.sort();
    EXPECT_EQ(desk.join(u','),
              QStringLiteral("IF2701:%1,IF2703:%2").arg(2 * 3912.6 * 300, 0, 'f', 0).arg(3921.0 * 300, 0, 'f', 0));
    EXPECT_EQ(rows("FutureRealDealCur", QString(), 2)->RecordCount(), 0) << "zhangwei's futures deals are not of this desk";
}

// The liquidation windows' queries: the status table for holders of the flow window, the cash
// and position checks for holders of the check window, with the differences against the broker.
TEST(NamedQueries, TheLiquidationQueriesAnswerTheirMenusHolders)
{
    gatetest::TestDb db;
    db.clock.now = [] { return BusinessNow(); };
    gate::NamedQueryRegistry r;
    r.LoadBuiltIn();
    gate::QueryGate g(db.db(), &r);
    const auto rows = [&](const char* name, const QString& condition, qint64 caller) {
        const QByteArray reply = g.Serve(u"EXECSQL"_qs, gatetest::ClientRequest({}, 1, QString::fromLatin1(name), condition),
                                         caller);
        EXPECT_TRUE(rowpacket::IsRowPacket(reply)) << name << ": " << GbkDecode(reply).toStdString();
        auto ds = std::make_unique<TKwDataSet>();
        ds->SetData(reply);
        return ds;
    };
    EXPECT_EQ(rows("LiquidateStatus", QString(), 1)->RecordCount(), 7);
    EXPECT_EQ(rows("LiquidateStatus", QString(), 4)->RecordCount(), 0) << "wangfang holds no menu 8101";
    EXPECT_EQ(rows("LiquidateStatus_Broker", QString(), 1)->RecordCount(), 2);
    EXPECT_EQ(rows("LiquidateStatus_Company", QString(), 5)->RecordCount(), 1);

    auto cash = rows("CASHCHECK", u"l_fund_id in (2,3)"_qs, 1);
    ASSERT_EQ(cash->RecordCount(), 2);
    cash->First();
    EXPECT_DOUBLE_EQ(cash->FieldByName(u"CASHDIFF"_qs).AsFloat(), 5);
    EXPECT_DOUBLE_EQ(cash->FieldByName(u"EN_TOTAL_FEE_QT"_qs).AsFloat(), 3);
    EXPECT_EQ(cash->FieldByName(u"L_DEFAULT_ASSET"_qs).AsInteger(), 21);
    EXPECT_EQ(cash->FieldByName(u"VC_BRANCH_CODE"_qs).AsString(), u"HD01"_qs);

    // The day-end stage of accounts 1 to 3 (the trading-day check's accounts have broker figures too).
    auto stock = rows("STOCKCHECK", u"l_fund_id in (1,2,3)"_qs, 5);
    ASSERT_EQ(stock->RecordCount(), 4);
    stock->First();
    stock->Next();
    EXPECT_EQ(stock->FieldByName(u"VC_INTER_CODE"_qs).AsString(), u"600036SS"_qs);
    EXPECT_DOUBLE_EQ(stock->FieldByName(u"CURRENTAMOUNTDIFF"_qs).AsFloat(), 200);
    EXPECT_EQ(rows("STOCKCHECK", QString(), 4)->RecordCount(), 0);
    EXPECT_EQ(rows("fundassetQry", u"l_fund_id = 1"_qs, 1)->RecordCount(), 2);
    // The stock review's check query of the same name but for case keeps its own text.
    EXPECT_TRUE(r.Expand(u"Stockcheck"_qs, QString(), {}).sql.contains(u"tstockinfochk"_qs));
    EXPECT_TRUE(r.Expand(u"stockcheck"_qs, QString(), {}).sql.contains(u"tstockinfochk"_qs));
}

// The normal futures ticket's look-ups: the margin ratio's condition is bound as arguments, so
// that a quote inside a code stays inside its text; the margin balance and today's opens and
// closes answer the caller's own units only.
TEST(NamedQueries, TheFuturesTicketReadsRatioBalanceAndTodaysDeals)
{
    gatetest::TestDb db;
    db.clock.now = [] { return BusinessNow(); };
    gate::NamedQueryRegistry r;
    r.LoadBuiltIn();
    gate::QueryGate g(db.db(), &r);
    const auto serve = [&](const char* name, const QString& condition, qint64 caller) {
        return g.Serve(u"EXECSQL"_qs, gatetest::ClientRequest({}, 1, QString::fromLatin1(name), condition), caller);
    };
    const auto rows = [&](const char* name, const QString& condition, qint64 caller) {
        const QByteArray reply = serve(name, condition, caller);
        EXPECT_TRUE(rowpacket::IsRowPacket(reply)) << name << ": " << GbkDecode(reply).toStdString();
        auto ds = std::make_unique<TKwDataSet>();
        ds->SetData(reply);
        return ds;
    };
    auto ratio = rows("FutureDepositRatio", u"Condition = 3,311,'a','IF2701ZJ','F880100003'"_qs, 3);
    ASSERT_EQ(ratio->RecordCount(), 1);
    ratio->First();
    EXPECT_DOUBLE_EQ(ratio->FieldByName(u"en_ratio"_qs).AsFloat(), 0.12);
    // A quote inside the code: no row, and the statement stays whole.
    EXPECT_EQ(rows("FutureDepositRatio", u"Condition = 3,311,'a','IF27''01ZJ'' or ''1''=''1','x'"_qs, 3)->RecordCount(), 0);
    EXPECT_EQ(rows("FutureDepositRatio", u"Condition = 3,999,'a','IF2701ZJ','x'"_qs, 3)->RecordCount(), 0)
        << "a combination of another account";
    for (const char* bad : {"Condition = 3,311,a,'IF2701ZJ','x'", "Condition = 3,311,'a','IF2701ZJ' union select 1"})
        EXPECT_TRUE(GbkDecode(serve("FutureDepositRatio", QString::fromUtf8(bad), 3)).contains(u"ORA-20003"_qs)) << bad;

    const QString unit = u"l_asset_id=31 \x01vc_currency_no='CNY' "_qs;
    auto balance = rows("FutureCanUseBalance", unit, 3);
    ASSERT_EQ(balance->RecordCount(), 1);
    balance->First();
    EXPECT_GT(balance->FieldByName(u"en_futures_balance"_qs).AsFloat(), 0);
    EXPECT_EQ(rows("FutureCanUseBalance", unit, 2)->RecordCount(), 0) << "zhangwei holds no right on lina's unit";

    const QString contract =
        u"vc_inter_code='IF2701ZJ' \x01l_basecombi_id=311 \x01vc_stockholder_id='F880100003' \x01vc_bind_seat='0018'"_qs;
    auto today = rows("FutureCanUseAmount", contract, 3);
    ASSERT_EQ(today->RecordCount(), 1) << "her one deal of the day opened long";
    today->First();
    EXPECT_EQ(today->FieldByName(u"c_position_flag"_qs).AsString(), u"1"_qs);
    EXPECT_DOUBLE_EQ(today->FieldByName(u"l_buy_amount"_qs).AsFloat(), 2);
    EXPECT_DOUBLE_EQ(today->FieldByName(u"l_sale_amount"_qs).AsFloat(), 0);
    EXPECT_EQ(rows("FutureCanUseAmount", contract, 2)->RecordCount(), 0);

    auto last = rows("FutureHqLastPrice", u"vc_inter_code='IF2701ZJ'"_qs, 3);
    ASSERT_EQ(last->RecordCount(), 1);
    last->First();
    EXPECT_DOUBLE_EQ(last->FieldByName(u"en_last_price"_qs).AsFloat(), 3912.6) << "without a feed: the day's last price";
    EXPECT_EQ(rows("FutureHqLastPrice", u"vc_inter_code='600000SS'"_qs, 3)->RecordCount(), 0) << "no futures contract";

    // The basis board's underlying price, of any security the contract names.
    auto target = rows("FutureHQDiff", u"vc_inter_code='IF2703ZJ'"_qs, 3);
    ASSERT_EQ(target->RecordCount(), 1);
    target->First();
    EXPECT_DOUBLE_EQ(target->FieldByName(u"en_target_last_price"_qs).AsFloat(), 3920.2) << "without a feed: the day's last";
    EXPECT_EQ(rows("FutureHQDiff", u"vc_inter_code='IF2703ZJ'' or ''1''=''1'"_qs, 3)->RecordCount(), 0);
    EXPECT_EQ(rows("FutureHQDiff", u"vc_inter_code='NONE'"_qs, 3)->RecordCount(), 0);
}

// The repo registers answer the connection's operator only, by their repurchase state: open
// ones, those repurchased on a day, the history's; the pledged bonds of the units he holds a
// right on, narrowed by the dialog's accounts.
// A quote row's close and withdrawal: lina's holdings of one contract with their closable
// lots, and her entrusts of it whose status is one of the letters asked; nobody else's.
TEST(NamedQueries, AQuoteRowReadsTheCallersHoldingsAndWorkingEntrustsOfItsContract)
{
    gatetest::TestDb db;
    gate::NamedQueryRegistry r;
    r.LoadBuiltIn();
    gate::QueryGate g(db.db(), &r);
    const auto rows = [&](const char* name, const QString& condition, qint64 caller) {
        const QByteArray reply = g.Serve(u"EXECSQL"_qs, gatetest::ClientRequest({}, 1, QString::fromLatin1(name), condition),
                                         caller);
        EXPECT_TRUE(rowpacket::IsRowPacket(reply)) << name << ": " << GbkDecode(reply).toStdString();
        auto ds = std::make_unique<TKwDataSet>();
        if (rowpacket::IsRowPacket(reply))
            ds->SetData(reply);
        return ds;
    };
    const QString ih = u"l_operator_no=3\x01vc_inter_code='IH2701ZJ'"_qs;
    auto held = rows("FutureHQEntrustUnitStockQuery", ih, 3);
    ASSERT_EQ(held->RecordCount(), 1);
    held->First();
    EXPECT_DOUBLE_EQ(held->FieldByName(u"l_available_amount"_qs).AsFloat(), 25);
    EXPECT_EQ(held->FieldByName(u"c_position_flag"_qs).AsString(), u"1"_qs);
    EXPECT_EQ(held->FieldByName(u"vc_bind_seat"_qs).AsString(), u"0018"_qs);
    EXPECT_DOUBLE_EQ(held->FieldByName(u"en_ratio"_qs).AsFloat(), 0.12);
    // Another contract of hers answers its own rows only.
    auto if01 = rows("FutureHQEntrustUnitStockQuery", u"l_operator_no=3\x01vc_inter_code='IF2701ZJ'"_qs, 3);
    ASSERT_EQ(if01->RecordCount(), 1);
    EXPECT_EQ(rows("FutureHQEntrustUnitStockQuery", u"l_operator_no=3\x01vc_inter_code='IH2701ZJ'' or ''1''=''1'"_qs, 3)
                  ->RecordCount(),
              0)
        << "a quote inside the code stays in the code";
    EXPECT_EQ(rows("FutureHQEntrustUnitStockQuery", u"vc_inter_code='IH2701ZJ'"_qs, 2)->RecordCount(), 0)
        << "zhangwei holds no right on lina's unit";

    const struct {
        const char* statuses;
        int count;
    } cases[] = {{"1346aZWUSRQ", 2}, {"4", 1}, {"7", 0}, {"", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statuses);
        auto open = rows("FutureHQWithdrawUnitStockQuery",
                         ih +
                             u"\x01"
                             "c_entrust_status='"_qs +
                             QLatin1String(c.statuses) + u"'"_qs,
                         3);
        EXPECT_EQ(open->RecordCount(), c.count);
    }
    EXPECT_EQ(rows("FutureHQWithdrawUnitStockQuery",
                   u"vc_inter_code='IH2701ZJ'\x01"
                   "c_entrust_status='1346aZWUSRQ'"_qs,
                   2)
                  ->RecordCount(),
              0)
        << "only the caller's own entrusts";
    const QByteArray other = g.Serve(u"EXECSQL"_qs, gatetest::ClientRequest({}, 1, u"FutureHQWithdrawUnitStockQuery"_qs, ih),
                                     2);
    EXPECT_TRUE(GbkDecode(other).startsWith(u"ORA-20010"_qs)) << GbkDecode(other).toStdString();
}

TEST(NamedQueries, RepoRegistersAndPledgedBondsAreTheCallersByTheirState)
{
    gatetest::TestDb db;
    gate::NamedQueryRegistry r;
    r.LoadBuiltIn();
    gate::QueryGate g(db.db(), &r);
    Database& d = db.db();
    const QString today = d.scalar(u"select CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER)"_qs).toString();
    const QChar sep(1);
    const auto state = [&](const QString& Flags) { return u"l_operator_no=2"_qs + sep + u"Condition1 = "_qs + Flags; };
    const struct {
        const char* name;
        QString condition;
        const char* key;
        QStringList rows;  // empty: refused
    } cases[] = {
        {"HGRegisterQuery", state(u"and a.c_redeal_flag = '0'"_qs), "l_serial_no", {"1", "3"}},
        {"HGRegisterQuery",
         state(u"and ((a.c_redeal_flag = '1' and a.l_redeem_liquidate = "_qs + today + u" ) or (a.c_redeal_flag = '0'))"_qs),
         "l_serial_no",
         {"2", "1", "3"}},
        {"HGRegisterQuery",
         state(u"and a.c_redeal_flag = '0'"_qs) + sep + u"vc_inter_code ='131805SZ'"_qs,
         "l_serial_no",
         {"3"}},
        {"HISHGRegisterQuery", u"l_operator_no =2"_qs, "l_serial_no", {"4"}},
        {"HGRegisterDetialQuery", u"l_hg_date = "_qs + today + sep + u"l_serial_no = 1"_qs, "l_deal_amount", {"500", "500"}},
        {"BankHGQuery", state(u"and a.c_redeal_flag = '0'"_qs), "l_serial_no", {"11"}},
        {"HISBankHGQuery", u"l_operator_no = 2"_qs, "l_serial_no", {"13"}},
        {"BankHGDetialQuery",
         u"l_date = "_qs + today + sep + u"l_fund_id = 1"_qs + sep + u"l_basecombi_id = 121"_qs + sep +
             u"l_serial_no = 11"_qs,
         "vc_inter_code",
         {"240001IB", "240205IB"}},
        {"ZYQ_Query001", u"l_operator_no='2' "_qs, "vc_report_code", {"019703", "113050", "240001", "101788"}},
        {"ZYQ_Query001", u"l_operator_no='2' "_qs + sep + u"l_fund_id in ('2') "_qs, "vc_report_code", {"101788"}},
        {"HGRegisterQuery", u"l_operator_no=3"_qs, "l_serial_no", {}},
        {"ZYQ_Query001", u"l_operator_no='3' "_qs, "vc_report_code", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.condition.toStdString());
        const QByteArray reply = g.Serve(u"EXECSQL"_qs,
                                         gatetest::ClientRequest({}, 1, QString::fromUtf8(c.name), c.condition), 2);
        if (c.rows.isEmpty()) {
            EXPECT_TRUE(GbkDecode(reply).startsWith(u"ORA-20010"_qs)) << GbkDecode(reply).toStdString();
            continue;
        }
        ASSERT_TRUE(rowpacket::IsRowPacket(reply)) << GbkDecode(reply).toStdString();
        TKwDataSet ds;
        ds.SetData(reply);
        QStringList got;
        for (ds.First(); !ds.Eof(); ds.Next())
            got << ds.FieldByName(QString::fromLatin1(c.key)).AsString();
        EXPECT_EQ(got, c.rows);
    }
}
