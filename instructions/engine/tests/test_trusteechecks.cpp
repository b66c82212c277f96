// The custodian checks of pledged bonds against the demo back office: the DVP account the unit
// or fund needs at a bond's custodian by parameters 60686, 60254 and 40711, and one custodian
// for every pledged bond of a repo.

#include "instructions/engine/trusteechecks.h"
#include "instructions/engine/tests/instrengdesk.h"

#include "framework/ui/forms/errordlg.h"
#include "testing/modal.h"

#include <QLabel>
#include <QStandardItemModel>

#include <gtest/gtest.h>

using testing_support::RefuseBoxesDuring;

namespace {

// Puts bond 240001IB at custodian "1" on top of the desk data; the DVP test then overrides that
// custodian case by case.
class TrusteeChecks : public EngineDesk {
protected:
    void SetUp() override
    {
        EngineDesk::SetUp();
        Exec(QStringLiteral("update tbondproperty set c_trustee = '1' where vc_inter_code = '240001IB'"), QString());
    }
};

// 利率债组合 (121) is unit 12 of fund 1.
TEST_F(TrusteeChecks, TheUnitsDvpAccountAtTheBondsCustodian)
{
    struct Case {
        const char* name;
        const char* p60686;
        const char* p60254;
        const char* p40711;
        const char* account;  // a statement adding the one account, or none
        const char* trustee;  // the bond's custodian
        // The expected result, where true means that no fitting account was found, not that the
        // check passed.
        bool missing;
    };
    // The own-account cases turn on whole ids: unit 12 is found in "3,12" but not in "120". The
    // last one sets 40711, so the account is matched by fund 1 instead of unit 12.
    const Case cases[] = {
        {"the check off", "0", "0", "0", nullptr, "1", false},
        {"no account", "1", "0", "0", nullptr, "1", true},
        {"the fund's DVP account", "1", "0", "0",
         "insert into tbankaccount (l_serial_no, vc_id, vc_account, c_busin_class, vc_sub_type, c_trustee) values "
         "(99101, '1', '6222000001', '2', '2', '1')",
         "1", false},
        {"one at the other custodian", "1", "0", "0",
         "insert into tbankaccount (l_serial_no, vc_id, vc_account, c_busin_class, vc_sub_type, c_trustee) values "
         "(99102, '1', '6222000002', '2', '2', '2')",
         "1", true},
        {"a custodian of neither kind", "1", "0", "0", nullptr, "3", false},
        {"an own account of the unit", "1", "1", "0",
         "insert into tselfbankaccount (l_serial_no, vc_used_asset_ids, c_dvp) values (99103, '3,12', '1')", "1", false},
        {"an own account of unit 120 only", "1", "1", "0",
         "insert into tselfbankaccount (l_serial_no, vc_used_asset_ids, c_dvp) values (99104, '120', '1')", "1", true},
        {"an own account of the fund", "1", "1", "1",
         "insert into tselfbankaccount (l_serial_no, vc_used_fund_ids, c_dvp) values (99105, '1', '1')", "1", false},
    };
    for (const Case& c : cases) {
        // The demo's own DVP account of fund 1 goes too: each case names the one account it has.
        Exec(QStringLiteral("delete from tbankaccount where l_serial_no > 99100 or (vc_id = '1' and vc_sub_type = '2')"),
             QString());
        // Own accounts are cleared as well, or the "3,12" row would still satisfy the later case
        // that expects unit 120's account not to count.
        Exec(QStringLiteral("delete from tselfbankaccount"), QString());
        Exec(QStringLiteral("update tbondproperty set c_trustee = '%1' where vc_inter_code = '240001IB'").arg(c.trustee),
             QString());
        if (c.account)
            Exec(QString::fromUtf8(c.account), QString());
        // All three parameters are written for each case, since the values of the previous one
        // would otherwise choose the branch.
        SetSysParam(60686, QString::fromLatin1(c.p60686));
        SetSysParam(60254, QString::fromLatin1(c.p60254));
        SetSysParam(40711, QString::fromLatin1(c.p40711));
        // Class "2" equals the c_busin_class of the inserted tbankaccount rows, so in those cases
        // only the custodian decides.
        EXPECT_EQ(instructions::CheckDvpAccount(121, QStringLiteral("240001IB"), QStringLiteral("2")), c.missing) << c.name;
    }
}

// Builds the 14-item row text: the code fills items 3, 4 and 10, and the custodian is item 12, the
// one CheckSameTrustee compares.
QString Row(const char* Code, const char* Trustee)
{
    return QStringLiteral("恒远稳健增长混合|利率债|交易|%1|债券%1|100.00|100|100.0000|1|121|%1IB|1|%2|1")
        .arg(QString::fromLatin1(Code), QString::fromLatin1(Trustee));
}

TEST_F(TrusteeChecks, OneCustodianForThePledgedBonds)
{
    struct Case {
        QStringList rows;
        const char* trustee;
        bool same;
        // The subtitle expected on the error list, or null where no box may appear.
        const char* box;
    };
    // "0" and an empty custodian are ignored, so the second case has only "1" left and passes. In
    // the last, a single row at "1" conflicts with the new custodian "2", which selects the other
    // message.
    const Case cases[] = {
        {{Row("240001", "1"), Row("240210", "1")}, "1", true, nullptr},
        {{Row("240001", "1"), Row("240002", "0"), Row("240003", "")}, "", true, nullptr},
        {{Row("240001", "1"), Row("240002", "2")}, "", false, "质押券必须属于同一托管机构！"},
        {{Row("240001", "1")}, "2", false, "质押券必须属于同一托管机构，已存在其他托管机构！"},
    };
    for (const Case& c : cases) {
        bool same = false;
        QString subtitle, custodian;
        // The handler is set up before the call because it has to read the list and close it while
        // CheckSameTrustee is still inside ShowErrorList.
        if (c.box)
            testing_support::WhenModal([&](QWidget* box) {
                auto* list = static_cast<TfrmErrorDlg*>(box);
                subtitle = list->lblSecTitle->text();
                // Column 2 is the custodian's name, the third column of the list; the row count is
                // tested first so that an empty list fails the comparison below instead of
                // dereferencing a missing item.
                custodian = list->cdsListMsg->rowCount() > 0 ? list->cdsListMsg->item(0, 2)->text() : QString();
                list->done(mrOk);
            });
        const QStringList boxes = RefuseBoxesDuring(
            [&] { same = instructions::CheckSameTrustee(c.rows, QString::fromLatin1(c.trustee)); });
        EXPECT_EQ(same, c.same) << c.rows.join(QLatin1Char(' ')).toStdString();
        if (c.box) {
            EXPECT_EQ(subtitle, QString::fromUtf8(c.box));
            // Both refusing cases begin with a row at custodian "1", so the first line shows the
            // same dictionary name.
            EXPECT_EQ(custodian, QStringLiteral("中债登"));
        } else {
            EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('\n')).toStdString();
        }
    }
}

}  // namespace
