// The bond window "现券买卖": the states it is made in, its frames wired to each other, the
// embedded screen's reset button and first focus, and the dealing desk's modal dialog.

#include "bank/instr/frmfixedtrade.h"
#include "bank/instr/tests/bondwindowdesk.h"
#include "bank/instr/tests/interbankdeals.h"
#include "bank/instr/ubonddetail.h"
#include "bank/instr/ubondinfoshowui.h"
#include "bank/instr/uothertradedetail.h"

#include "bank/frame/ubuttonbar.h"
#include "bank/frame/uenableinfo.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwmemo.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "testing/testclock.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using bank::TfrmFixedTrade;
using testing_support::RefuseBoxesDuring;

namespace {

class FixedTradeWindow : public BondWindowDesk {
protected:
    void SetUp() override
    {
        BondWindowDesk::SetUp();
        AddInterbankDeals(bo_);
        RefreshMemStore(QStringLiteral("tcombi,tasset,tbondproperty,tstockinfo"));
    }
    QString Key(const char* mode) const
    {
        return QString::fromLatin1(mode) + QStringLiteral("|950201|1||0|1|0|") + QString::number(Today());
    }
};

TEST_F(FixedTradeWindow, TheStateItIsMadeIn)
{
    struct Case {
        const char* given;
        bool keyed;
        const char* state;
    };
    const Case cases[] = {{"", false, "1"}, {"7", false, "1"}, {"8", true, "2"}, {"9", true, "0"}, {"10", true, "0"}};
    for (const Case& c : cases) {
        const QStringList boxes = RefuseBoxesDuring([&] {
            TfrmFixedTrade w(nullptr, QString::fromLatin1(c.given), c.keyed ? Key("2") : QString());
            EXPECT_EQ(w.FormState, QString::fromLatin1(c.state)) << c.given;
            EXPECT_EQ(w.Caption(), QStringLiteral("现券买卖"));
            EXPECT_TRUE(w.pnlFee->isHidden()) << "the fees only while dealing";
            if (c.keyed) {
                EXPECT_EQ(w.DailyNo, 950201);
                EXPECT_EQ(w.BondDetail->bcStockCode->GetInterCode(), QStringLiteral("240001IB"));
                EXPECT_NEAR(w.BondDetail->edtBalance->GetAsFloat(), 100, 1e-9);
            }
        });
        EXPECT_TRUE(boxes.isEmpty()) << c.given << ": " << boxes.join(QLatin1Char('\n')).toStdString();
    }
}

// A bond chosen in the detail reaches the panel through the frames' events, and the panel's
// property comes back to the detail; a net price fills the panel's trial row.
TEST_F(FixedTradeWindow, TheFramesFollowEachOther)
{
    TfrmFixedTrade w(nullptr, QStringLiteral("1"), QString());
    bank::TbsfrmBondDetail* d = w.BondDetail;
    const QStringList boxes = RefuseBoxesDuring([&] {
        d->bcFund->SetValue(QStringLiteral("1"));
        d->bcFund->Validate();
        d->bcAsset->SetValue(QStringLiteral("12"));
        d->bcAsset->Validate();
        d->bcStockCode->SetInterCode(QStringLiteral("250003IB"));
        d->bcStockCode->ResetValidation();
        d->bcStockCode->Validate();
        d->edtBalance->SetValue(QStringLiteral("100"));
        d->edtBalance->Validate();
        d->edtNetPrice->SetValue(QStringLiteral("99.5"));
        d->edtNetPrice->Validate();
    });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(w.BondInfo->ledtBondName->text(), QStringLiteral("25附息国债03"));
    ASSERT_TRUE(d->BondProperty);
    EXPECT_EQ(d->BondProperty, w.BondInfo->PropertyMgnt->Property.get());
    EXPECT_EQ(w.BondInfo->PropertyMgnt->FundId, 1);
    EXPECT_EQ(w.BondInfo->lbledt4->text(), QStringLiteral("99.5"));
    EXPECT_FALSE(w.BondInfo->lbledt11->text().isEmpty());
    EXPECT_EQ(w.EnableInfo->Combination, QStringLiteral("121"));
}

// Embedded: "取消" reads "重置" and the focus goes to the first empty choice; a button bar that
// lost its parent switches the layout design mode on.
TEST_F(FixedTradeWindow, TheEmbeddedScreenOnShow)
{
    auto w = std::make_unique<TfrmFixedTrade>(nullptr, QStringLiteral("1"), QString());
    w->show();
    QApplication::processEvents();
    EXPECT_EQ(w->ButtonBar->btnClose->text(), QStringLiteral("重置"));
    EXPECT_FALSE(w->isDesignMode());
    QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(focus && (focus == w->BondDetail->bcTradeRival || w->BondDetail->bcTradeRival->isAncestorOf(focus)))
        << (focus ? focus->objectName().toStdString() : "none");
    w->hide();
    auto lost = std::make_unique<TfrmFixedTrade>(nullptr, QStringLiteral("1"), QString());
    lost->ButtonBar->setParent(nullptr);
    lost->show();
    EXPECT_TRUE(lost->isDesignMode());
    lost->hide();
    delete lost->ButtonBar;
}

// The dealing desk's review of an entered deal: a 1200 x 698 dialog with the fees shown, the
// holdings 34 pixels shorter, the remark and locks away and the end date in their place; true
// when it closes with "yes".
TEST_F(FixedTradeWindow, TheDealDialogOfTheDealingDesk)
{
    bo_.exec(QStringLiteral("insert or replace into topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) values "
                            "(3, '5910', '245')"));
    bo_.exec(QStringLiteral("insert into topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, l_combi_id, "
                            "vc_rights) values (3, '1', 1, 0, 0, '12'), (3, '2', 1, 12, 0, '12')"));
    RefreshMemStore(QStringLiteral("topmenurights,topfundright"));
    SetSysParam(60514, QStringLiteral("2"));  // the instructions carry an end date
    ActAs(QStringLiteral("3"));
    const QString key = QStringLiteral("%1|1||9601|950201|1|0").arg(Today());
    const QString end = testing_support::TestBusinessDate().addDays(3).toString(QStringLiteral("yyyyMMdd"));
    bool seen = false;
    testing_support::WhenModalNamed(QStringLiteral("frmFixedTrade"), [&](QWidget* dialog) {
        auto* w = static_cast<TfrmFixedTrade*>(dialog);
        seen = true;
        EXPECT_EQ(w->size(), QSize(1200, 698));
        EXPECT_FALSE(w->pnlFee->isHidden());
        EXPECT_EQ(w->pnlHoldInfo->height(), TfrmFixedTrade::kHoldInfoHeight - 34);
        EXPECT_TRUE(w->BondDetail->mmoRemark->isHidden());
        for (QToolButton* b : w->BondDetail->LockButtons()) {
            EXPECT_TRUE(b->isHidden()) << b->objectName().toStdString();
        }
        EXPECT_FALSE(w->BondDetail->kwEndDate->isHidden());
        EXPECT_FALSE(w->BondDetail->kwEndDate->isEnabled());
        EXPECT_EQ(DatePickerToInteger(w->BondDetail->kwEndDate), end.toInt());
        EXPECT_EQ(w->FormState, QStringLiteral("12"));
        EXPECT_EQ(w->OtherDetail->mmoInstrRemark->toPlainText(), QStringLiteral("国债配置"));
        w->done(mrYes);
    });
    EXPECT_TRUE(bank::ShowFixedTrade(QStringLiteral("12"), key, end));
    EXPECT_TRUE(seen);
    testing_support::WhenModalNamed(QStringLiteral("frmFixedTrade"),
                                    [](QWidget* dialog) { static_cast<TfrmFixedTrade*>(dialog)->done(mrCancel); });
    EXPECT_FALSE(bank::ShowFixedTrade(QStringLiteral("12"), key, end));
}

}  // namespace
