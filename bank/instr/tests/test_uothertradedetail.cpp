// The fee and remark frame: the fees a detail frame announces, what the business class shows,
// loaded fees, and the remark lengths in GBK bytes by state.

#include "bank/instr/tests/bondwindowdesk.h"
#include "bank/instr/uothertradedetail.h"

#include "framework/ui/controls/kwedit.h"
#include "framework/ui/controls/kwmemo.h"
#include "framework/ui/pickers/baseedit.h"

#include <QLabel>

using bank::TbsfrmOtherTradeDetail;
using testing_support::RefuseBoxesDuring;

namespace {

using FeeFrame = BondWindowDesk;

// One frame serves the whole test, so every later LoadFeeDetail also has to undo what the load
// before it showed, hid or filled in.
TEST_F(FeeFrame, TheAnnouncedFeesAndTheClassesPanels)
{
    TbsfrmOtherTradeDetail f;
    f.LoadFeeDetail(QStringLiteral("3"), nullptr, QStringLiteral("2"));
    // The text is put in before the announcement, so the check for 5.00 further down shows that
    // the announced values leave this edit alone.
    f.edtGHFee->setText(QStringLiteral("5.00"));
    // The first value, 12.5, reaches the deal fee as 12.50 and the second, 3.0, the trade fee as
    // 3.00. The third, 8.0, must not turn up in the agency fee, which reads 0.00.
    f.DoFrameCall(QStringLiteral("F_BondDetail_ChangeBalance"), {12.5, 3.0, 8.0});
    EXPECT_EQ(f.edtDealFee->GetValue(), QStringLiteral("12.50"));
    EXPECT_EQ(f.edtTradeFee->GetValue(), QStringLiteral("3.00"));
    EXPECT_EQ(f.edtAgencyFee->GetValue(), QStringLiteral("0.00"));
    EXPECT_EQ(f.edtGHFee->text(), QStringLiteral("5.00"));
    struct Case {
        const char* businClass;
        bool registration, trade, panel;
    };
    // isHidden reads a widget's own hidden state, so the rows can be checked although the frame is
    // never shown; isVisible would be false throughout. In the "D" row the trade edit itself stays
    // unhidden while the fee panel is hidden.
    const Case cases[] = {{"2", false, true, true}, {"K", true, false, true}, {"D", false, true, false}};
    for (const Case& c : cases) {
        f.LoadFeeDetail(QStringLiteral("1"), nullptr, QString::fromLatin1(c.businClass));
        EXPECT_EQ(!f.edtGHFee->isHidden(), c.registration) << c.businClass;
        EXPECT_EQ(!f.lblGHFee->isHidden(), c.registration) << c.businClass;
        EXPECT_EQ(!f.edtTradeFee->isHidden(), c.trade) << c.businClass;
        EXPECT_EQ(!f.pnlFee->isHidden(), c.panel) << c.businClass;
    }
    // A fee below 0 is not shown; the others are, and come back in the record.
    bank::ROtherTradeDetail r;
    r.TradeFee = -1;
    r.SettleFee = 7.5;
    r.Remark = QStringLiteral("首笔");
    r.InstrRemark = QStringLiteral("国债配置");
    f.LoadFeeDetail(QStringLiteral("3"), &r, QStringLiteral("2"));
    EXPECT_TRUE(f.edtTradeFee->ValueEdit()->text().isEmpty()) << f.edtTradeFee->ValueEdit()->text().toStdString();
    EXPECT_EQ(f.edtDealFee->GetValue(), QStringLiteral("7.50"));
    EXPECT_EQ(f.mmoDealRemark->toPlainText(), QStringLiteral("首笔"));
    EXPECT_EQ(f.mmoInstrRemark->toPlainText(), QStringLiteral("国债配置"));
    EXPECT_FALSE(f.pnlDealRemark->isHidden());
    EXPECT_TRUE(f.pnlRemark->isHidden());
    // A fresh record proves that the values come from the controls: the settle fee returns from
    // the deal fee edit, and in state "3" the remark from the deal remark memo.
    bank::ROtherTradeDetail back;
    f.GetFeeDetail(back);
    EXPECT_DOUBLE_EQ(back.SettleFee, 7.5);
    EXPECT_EQ(back.Remark, QStringLiteral("首笔"));
}

// The remark limits count GBK bytes: two a Chinese character.
TEST_F(FeeFrame, RemarksAreMeasuredInGbkBytes)
{
    struct Case {
        const char* mode;
        int characters;
        const char* refusal;
    };
    // Each limit is tried at its edge and one character past it: 2000 characters make exactly 4000
    // bytes and 2001 make 4002, while 128 make 256 and 129 make 258.
    const Case cases[] = {{"1", 2000, ""}, {"1", 2001, "备注长度超过4000字节。"}, {"2", 2001, "备注长度超过4000字节。"},
                          {"3", 128, ""},  {"3", 129, "备注长度超过256字节。"},   {"0", 3000, ""}};
    for (const Case& c : cases) {
        TbsfrmOtherTradeDetail f;
        f.LoadFeeDetail(QString::fromLatin1(c.mode), nullptr, QStringLiteral("2"));
        // This character takes three bytes in UTF-8, so a count in that encoding would already
        // refuse 2000 of them. State "3" has its own memo, and the text must go into the one
        // measured for the state.
        const QString text(c.characters, QChar(0x503A));  // 债
        (QString::fromLatin1(c.mode) == QLatin1String("3") ? f.mmoDealRemark : f.mmoRemark)->setPlainText(text);
        bool ok = false;
        const QStringList boxes = RefuseBoxesDuring([&] { ok = f.CheckOtherTradeDetail(); });
        EXPECT_EQ(ok, !c.refusal[0]) << c.mode << " " << c.characters;
        if (c.refusal[0]) {
            EXPECT_TRUE(boxes.value(0).startsWith(QString::fromUtf8(c.refusal))) << boxes.value(0).toStdString();
        }
    }
    TbsfrmOtherTradeDetail f;
    f.LoadFeeDetail(QStringLiteral("3"), nullptr, QStringLiteral("2"));
    // A negative fee in a loaded record is left blank, but one entered in the edit stays there and
    // makes the check fail.
    f.edtTradeFee->SetValue(QStringLiteral("-1"));
    const QStringList boxes = RefuseBoxesDuring([&] { EXPECT_FALSE(f.CheckOtherTradeDetail()); });
    EXPECT_TRUE(boxes.value(0).startsWith(QStringLiteral("交易费用必须大于等于0。")));
}

}  // namespace
