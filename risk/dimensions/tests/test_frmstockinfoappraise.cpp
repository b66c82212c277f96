// The internal rating dialog against the back office's rating writer as the administrator:
// his own ratings added, changed and deleted, quotes kept, and another operator's ratings
// refused by the writer itself.
#include "risk/dimensions/frmstockinfoappraise.h"

#include "framework/data/common/kwpublic.h"
#include "risk/dimensions/tests/dimdeskfixture.h"
#include "testing/testclock.h"

#include <QComboBox>
#include <QDate>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

using namespace risk;

// Puts ratings of two operators side by side on one bond: 50 belongs to operator 4 and 51 to
// operator 1, so a test picks its owner by the serial number.
class StockAppraise : public DimDeskTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, since the insert needs its database.
        DimDeskTest::SetUp();
        // Two more of the treasury bond, wangfang's and the administrator's.
        Exec(QStringLiteral("insert into tstockappraise (l_serial_no, l_company_no, l_date, vc_inter_code, "
                            "c_inside_appraise, l_operator_no, c_status) values (50, 1, 20260101, '019703SS', '3', 4, '1'), "
                            "(51, 1, 20260101, '019703SS', '2', 1, '1')"));
    }
    // The dialog in Mode over the treasury bond; Rating 0 for a new one.
    std::unique_ptr<TfrmStockInfoAppraise> Dialog(int Mode, int Rating, const QString& OperatorNo = QStringLiteral("1"))
    {
        // As the tests use them, mode 1 adds, 2 deletes and 3 modifies. The fields are filled by
        // hand here, so a test can put an operator into the dialog who is not the one logged in.
        auto d = std::make_unique<TfrmStockInfoAppraise>();
        d->SetMode(Mode);
        d->edtReportCode->setText(QStringLiteral("019703"));
        d->edtInterCode->setText(QStringLiteral("019703SS"));
        d->bcCompanyNo->setText(QStringLiteral("1"));
        d->bcOperator->setText(OperatorNo);
        // With 0 the number field keeps what SetMode left there, which the add test reads as 自动生成.
        if (Rating)
            d->bcSerialNo->setText(QString::number(Rating));
        return d;
    }
    QString Row(int Rating)
    {
        // In SQL a null joined with || makes the whole text null, hence ifnull on the two fields
        // that may be empty. Rating 50 reads 4/3//20260101, with nothing between the slashes for
        // its missing summary.
        return Text(QStringLiteral("select l_operator_no || '/' || ifnull(c_inside_appraise, '') || '/' || "
                                   "ifnull(vc_summary, '') || '/' || l_date from tstockappraise where l_serial_no = %1")
                        .arg(Rating));
    }
};

TEST_F(StockAppraise, TheOperatorKeepsHisOwnRatings)
{
    auto add = Dialog(1, 0);
    EXPECT_EQ(add->bcSerialNo->text(), QStringLiteral("自动生成"));
    add->SetGrade(QStringLiteral("1"));
    add->bcSummary->setText(QStringLiteral("发行人's 评级"));
    add->btnOkClick();
    EXPECT_EQ(add->result(), int(QDialog::Accepted));
    // The quote is doubled for this SQL literal alone; the stored summary has to hold a single
    // one, as Row shows below.
    const qint64 added = Count(QStringLiteral("select l_serial_no from tstockappraise where vc_summary = '发行人''s 评级'"));
    EXPECT_GT(added, 2);  // past the seed's two
    const QString today = testing_support::TestBusinessDate().toString(QStringLiteral("yyyyMMdd"));
    EXPECT_EQ(Row(int(added)), QStringLiteral("1/1/发行人's 评级/") + today);
    // A second one takes the next number.
    auto again = Dialog(1, 0);
    again->btnOkClick();
    EXPECT_EQ(Count(QStringLiteral("select count(*) from tstockappraise where l_serial_no = %1").arg(added + 1)), 1);

    auto modify = Dialog(3, 51);
    modify->SetGrade(QStringLiteral("3"));
    modify->bcSummary->setText(QStringLiteral("复评"));
    modify->btnOkClick();
    EXPECT_EQ(modify->result(), int(QDialog::Accepted));
    // Sections 0 to 2 are operator, grade and summary; the date is left out of the comparison.
    EXPECT_EQ(Row(51).section(QLatin1Char('/'), 0, 2), QStringLiteral("1/3/复评"));

    auto remove = Dialog(2, 51);
    remove->btnOkClick();
    // No row gives an empty text, which is how the deletion shows.
    EXPECT_EQ(Row(51), QString());
}

TEST_F(StockAppraise, AnotherOperatorsRatingIsRefusedByTheWriter)
{
    // Rating 50 is refused whether the dialog names operator 4 or 1, so the name typed into the
    // dialog does not decide who may change it. Adding under number 4 gets a message of its own.
    const struct {
        const char* name;
        int mode;
        int rating;
        const char* operatorNo;
        const char* said;
    } cases[] = {
        {"modify", 3, 50, "4", "您只能修改当前登录操作员所作的评级"},
        {"modify as himself", 3, 50, "1", "您只能修改当前登录操作员所作的评级"},
        {"delete", 2, 50, "4", "您只能删除当前登录操作员所作的评级"},
        {"add in his name", 1, 0, "4", "操作员[4]与登录操作员不符"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = Dialog(c.mode, c.rating, QString::fromLatin1(c.operatorNo));
        d->SetGrade(QStringLiteral("1"));
        QString shown;
        // Set before the click so that the refusal raised inside it lands in the text.
        Capture(shown);
        d->btnOkClick();
        EXPECT_EQ(shown, QString::fromUtf8(c.said));
        EXPECT_NE(d->result(), int(QDialog::Accepted));
        EXPECT_EQ(Row(50), QStringLiteral("4/3//20260101"));
    }
    // Row 50 and one from the base data; a third would mean that the refused add had been stored.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from tstockappraise where l_operator_no = 4")), 2);
}

}  // namespace
