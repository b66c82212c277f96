// The ticket state objects as created, and the instruction-trading and conditional-order
// settings dialogs against the operator configuration.

#include "orders/services/entrust/entrustforminput.h"
#include "orders/desk/frmparamsettinginstrentr.h"

#include "orders/services/views/tests/viewdesk.h"

#include <gtest/gtest.h>

namespace {

using namespace orders;

TEST(EntrustObjects, NewInputAsksForBothChecksAndHoldsNothingElse)
{
    // A const object without an initializer compiles only if the type gives its members values by
    // itself, so this line already demands that the input is set up on creation.
    const TBatchEntrustFormInput in;
    EXPECT_EQ(in.CheckCash, 1);
    EXPECT_EQ(in.CheckSecurity, 1);
    EXPECT_EQ(in.FundId + in.AssetId + in.CombiId + in.TradeUnit + in.BuyUnit + in.SellUnit + in.EntrustCount, 0);
    EXPECT_TRUE(in.InterCode.isEmpty() && in.CurrencyNo.isEmpty() && in.BondCode.isEmpty());
    EXPECT_EQ(in.PriceTick + in.UpLimitPrice + in.DownLimitPrice + in.BondInterest, 0.0);

    TEntrustValidater v;
    // Flags are raised before Reset so that the loop below proves Reset clears them. On a new
    // object that starts out false, a Reset doing nothing would pass as well.
    v.SpareFlag1 = v.AccountValid = v.StockCodeValid = v.SpareFlag3 = true;
    v.Reset();
    for (bool flag : {v.SpareFlag1, v.AccountValid, v.AssetValid, v.StockCodeValid, v.DirectionValid, v.PriceTypeValid,
                      v.SpareFlag2, v.SpareFlag3})
        EXPECT_FALSE(flag);
}

class DeskSettings : public ViewDesk {
protected:
    void SetUp() override
    {
        ViewDesk::SetUp();
        // Rows stored for operator 2 would reach the dialogs as settings. With them deleted, a
        // test sees defaults unless it stores a value itself.
        Exec(QStringLiteral("delete from toperconfigure where l_operator_no = 2"), QStringLiteral("toperconfigure"));
    }
    void Store(const char* section, const char* key, const char* value)
    {
        // The three values go into the statement in one pass, so a "%1" inside a value is not
        // replaced again. They stand between single quotes unescaped, so callers must pass text
        // without a quote.
        Exec(QStringLiteral("insert or replace into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) "
                            "values (2, '%1', '%2', '%3')")
                 .arg(QLatin1String(section), QLatin1String(key), QLatin1String(value)),
             QStringLiteral("toperconfigure"));
    }
};

TEST_F(DeskSettings, InstructionDialogOffersOnlyTheDisplayGroup)
{
    // Both values are stored before the dialog is made, because the checks follow construction
    // directly, with no separate load call.
    Store("InstrEntrust_Entrust", "chkPirceFocused", "1");
    Store("InstrEntrust_Entrust", "chkDisUnitStock", "1");
    TfrmParamSettingInstrEntr d(nullptr, 2);
    EXPECT_EQ(d.Section(), QStringLiteral("InstrEntrust_Entrust"));
    EXPECT_EQ(d.Caption(), QStringLiteral("个股委托参数设置"));
    EXPECT_TRUE(d.chkPirceFocused->isChecked());
    EXPECT_TRUE(d.chkDisUnitStock->isChecked());
    EXPECT_EQ(d.cbbUnitStockPageSize->currentText(), QStringLiteral("50")) << "the base's default survives";
    // The element type is spelled out because the members are of different widget classes and a
    // plain braced list could not deduce one. isHidden is asked, not isVisible: the dialog is
    // never shown, so isVisible would be false for the widgets that remain in use too.
    for (QWidget* hidden : std::initializer_list<QWidget*>{d.rgEntInputSequ, d.rgEntrunstDirection, d.rgEntLayout,
                                                           d.grpSingle, d.grpConfirm, d.chkAutoHideFundAsset})
        EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
    // The unit group moves up to where the hidden input-sequence group stood, and the client
    // height is reckoned from its new bottom edge plus 30. The positions are compared with each
    // other, not with fixed pixels.
    EXPECT_EQ(d.grpShowUnit->y(), d.rgEntInputSequ->y());
    EXPECT_EQ(d.chkPirceFocused->y(), d.chkDisUnitStock->y() + d.chkDisUnitStock->height() + 5);
    EXPECT_EQ(d.ClientHeight(), d.Panel2->height() + d.grpShowUnit->y() + d.grpShowUnit->height() + 30);

    TfrmParamSettingInstrEntr menu(nullptr, 1);
    EXPECT_EQ(menu.Caption(), QStringLiteral("个股委托参数设置")) << "the caption of the kind the base was made with";
}

TEST_F(DeskSettings, ConditionalOrderKeyShowsWhatIsStoredAndNothingElse)
{
    {
        TfrmParamSettingAdvent d;
        EXPECT_EQ(d.Caption(), QStringLiteral("埋单参数设置"));
        EXPECT_EQ(d.edtip->text(), QString()) << "nothing stored is empty, not the designed text";
        d.edtip->setText(QStringLiteral("ADV-2"));
        d.BtnYes->click();
    }
    // The first dialog is destroyed at the end of its block, so the text found here must have come
    // through the stored parameter and not from a live widget.
    TfrmParamSettingAdvent again;
    EXPECT_EQ(again.edtip->text(), QStringLiteral("ADV-2"));
    QString stored;
    TMemStoreRef<IOperconfigure> params("Operconfigure");
    // The fallback handed in is empty, so ADV-2 can only come from a stored value under this
    // section and key.
    params->ReadValue(QStringLiteral("ADVENTEntrust"), QStringLiteral("rsServerKey"), QString(), stored);
    EXPECT_EQ(stored, QStringLiteral("ADV-2"));
}

}  // namespace
