// Purpose templates over the demo back office: the most specific row wins, the template is
// upper-cased, each tag's first occurrence is replaced, no row means no look-up; a look-up
// that fails leaves its tag empty with its log line.
#include "orders/posttrade/cashpurpose.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/query/kwdataset.h"
#include "orders/services/entrust/tests/orderdesk.h"

using namespace orders;

namespace {

class CashPurpose : public OrderDesk {
protected:
    void SetUp() override
    {
        OrderDesk::SetUp();
        bo_.exec(QStringLiteral("delete from tcashpurpose"));
    }
    void Template(int Serial, int Flag, const char* Class, const char* Direction, const char* Code, const char* Dvp,
                  const char* Text)
    {
        bo_.office().database().run(
            QStringLiteral("insert into tcashpurpose (l_serial_no, l_busin_flag, c_busin_class, c_entrust_direction, "
                           "vc_inter_code, c_dvp, vc_purpose) values (?, ?, ?, ?, ?, ?, ?)"),
            {Serial, Flag, QString::fromUtf8(Class), QString::fromUtf8(Direction), QString::fromUtf8(Code),
             QString::fromUtf8(Dvp), QString::fromUtf8(Text)});
    }
    // The resolver as the builder makes it: every query on one dataset, the log kept.
    int Resolve(QString& Purpose, int Flag, const TCashPurposeTag& Tag, const char* Class = "I")
    {
        TCashPurposeBase resolver(&data_);
        resolver.OnOpenQuery = [this](const QString& Sql, TKwDataSet* D) {
            ++queries_;
            if (!refused_.isEmpty() && Sql.contains(refused_))
                throw KwError(QStringLiteral("ORA-00942: ") + refused_);
            D->Close();
            D->SetSyncReq(true);
            D->SetSQLText(Sql);
            D->Open();
        };
        resolver.OnWriteLog = [this](int Level, const QString& Text) {
            EXPECT_EQ(Level, 5);
            log_ << Text;
        };
        return resolver.GetPurpose(Purpose, Flag, QStringLiteral("0"), Tag, QString::fromLatin1(Class),
                                   QStringLiteral("019703SS"), QStringLiteral("3"));
    }
    TKwDataSet data_;
    int queries_ = 0;
    QStringList log_;
    QString refused_;  // statements naming it fail
};

TEST_F(CashPurpose, MostSpecificTemplateWithItsTagsReplaced)
{
    Template(1, 0, "I", "3", "019703SS", "0", "weight 30 #AMOUNT");
    Template(2, 40101, "!", "!", "!", "!",
             "Flag Only #amount/#Amount #StockName #ReportCode #fundname #BusinClass "
             "#HGDAYS #HgRate #DepositRate #limittime #BONDTGACC.");
    Template(3, 0, "!", "!", "!", "!", "any");
    TCashPurposeTag tag;
    tag.Amount = QStringLiteral("1000");
    tag.Rate = QStringLiteral("2.5");
    tag.LimitTime = QStringLiteral("7");
    tag.HgDays = QStringLiteral("3");
    tag.FundId = QStringLiteral("1");
    tag.BondTrusteeAccount = QStringLiteral("zd001");
    QString purpose;
    ASSERT_EQ(Resolve(purpose, 40101, tag), 1);
    EXPECT_EQ(queries_, 1) << "the template and its look-ups in one trip";
    // Upper-cased apart from the values, #AMOUNT only once, each tag at its first place; class
    // "I" by its name in 40396.
    EXPECT_EQ(purpose,
              QStringLiteral("FLAG ONLY 1000/#AMOUNT 23国债10 019703 恒远稳健增长混合 固定收益平台 3 2.5 2.5 7 zd001."))
        << purpose.toStdString();
    ASSERT_EQ(Resolve(purpose, 40102, tag), 1);
    EXPECT_EQ(purpose, QStringLiteral("WEIGHT 30 1000")) << "another flag: the class row";
}

TEST_F(CashPurpose, NoTemplateMeansNoLookUpAndABadFundAnEmptyName)
{
    Template(1, 0, "B", "!", "!", "!", "#FUNDNAME #STOCKNAME");
    QString purpose = QStringLiteral("old");
    TCashPurposeTag tag;
    tag.FundId = QStringLiteral("1");
    EXPECT_EQ(Resolve(purpose, 40101, tag, "I"), 0);
    EXPECT_EQ(purpose, QString());
    EXPECT_EQ(queries_, 1) << "only the template query";

    tag.FundId = QStringLiteral("1 or 1=1");
    ASSERT_EQ(Resolve(purpose, 40101, tag, "B"), 1);
    EXPECT_EQ(purpose, QStringLiteral(" 23国债10"));
    EXPECT_TRUE(log_.filter(QStringLiteral("取基金名称出错:")).size() == 1) << log_.join(QLatin1Char('\n')).toStdString();
    EXPECT_THROW(TCashPurposeBase(nullptr), KwError);
    TCashPurposeBase unassigned(&data_);
    QString t;
    EXPECT_THROW(unassigned.GetPurposeTag(t, 0, QString(), QString(), QString(), QString()), KwError);
}

// Whatever statement fails, the purpose is what the look-ups one by one give: a failing look-up
// empties its own tags with its own line, a failing template query leaves no purpose.
TEST_F(CashPurpose, AFailingLookUpEmptiesOnlyItsTags)
{
    Template(1, 0, "!", "!", "!", "!", "#STOCKNAME|#REPORTCODE|#ENTRUSTDIR|#FUNDNAME|#BUSINCLASS");
    TCashPurposeTag tag;
    tag.FundId = QStringLiteral("1");
    const struct Case {
        const char* refused;
        int result;
        const char* purpose;
        const char* line;  // logged
    } cases[] = {
        {"", 1, "23国债10|019703|债券买入|恒远稳健增长混合|现券及质押式回购", "查询的基金名称为:恒远稳健增长混合"},
        {"tstockinfo", 1, "||债券买入|恒远稳健增长混合|现券及质押式回购", "取股票代码和名称出错:ORA-00942: tstockinfo"},
        {"tentrustdirection", 1, "23国债10|019703||恒远稳健增长混合|现券及质押式回购",
         "取委托方向出错:ORA-00942: tentrustdirection"},
        {"tfundinfo", 1, "23国债10|019703|债券买入||现券及质押式回购", "取基金名称出错:ORA-00942: tfundinfo"},
        {"tdictionary", 1, "23国债10|019703|债券买入|恒远稳健增长混合|", "取业务类别名称出错:ORA-00942: tdictionary"},
        {"tcashpurpose", 0, "", "GetPurposeTag error:ORA-00942: tcashpurpose"},
    };
    for (const Case& c : cases) {
        refused_ = QString::fromLatin1(c.refused);
        log_.clear();
        QString purpose = QStringLiteral("old");
        EXPECT_EQ(Resolve(purpose, 40101, tag, "2"), c.result) << c.refused;
        EXPECT_EQ(purpose, QString::fromUtf8(c.purpose)) << c.refused;
        EXPECT_TRUE(log_.contains(QString::fromUtf8(c.line))) << c.refused << "\n"
                                                              << log_.join(QLatin1Char('\n')).toStdString();
    }
}

}  // namespace
