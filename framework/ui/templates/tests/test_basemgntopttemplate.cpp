// The edit dialog's keyed controls: filled from a record and read back by class, with the
// scale factor, the part index, date pickers on 0 and pickers with nothing chosen.

#include "framework/data/query/rowpacket.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/pickers/formparamsetting.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/templates/basemgntopttemplate.h"
#include "testing/hostexports.h"
#include "testing/testing.h"

#include <gtest/gtest.h>

namespace {

// A data set of one posted row. A double makes a float field and another value a string field of
// width 40, so an empty QString still gives its field.
struct Record {
    TKwDataSet ds;
    explicit Record(const QList<std::pair<QString, QVariant>>& values)
    {
        // Two passes over the values: the fields must be defined before CreateDataSet, and values
        // go in between Append and Post.
        for (const auto& [name, v] : values)
            ds.AddField(name, v.metaType().id() == QMetaType::Double ? kwfield::ftFloat : kwfield::ftString, 40);
        ds.CreateDataSet();
        ds.Append();
        for (const auto& [name, v] : values)
            ds.FieldByName(name).SetValue(v);
        ds.Post();
    }
};

template <typename T>
T* Keyed(TfrmBaseMgntOptTemplate& d, const QString& key)
{
    auto* c = new T(d.pnlCtl);
    SetHelpKeyword(c, key);
    return c;
}

TEST(EditDialog, ControlsFilledAndReadByClass)
{
    testing_support::host::ResetHost();
    // The clock is fixed because a date of 0 is shown as the server's date, here 2026-03-05.
    testing_support::host::State().systemDateTime = QDateTime(QDate(2026, 3, 5), QTime(9, 30));
    Record r({{"en_rate", 0.05},
              {"vc_name", QStringLiteral("O'Brien")},
              {"l_begin_date", QStringLiteral("0")},
              {"l_end_date", QStringLiteral("20261231")},
              {"vc_pair", QStringLiteral("1|上海")},
              {"c_flag", QStringLiteral("1")},
              {"c_market", QString()}});
    TfrmBaseMgntOptTemplate d;
    // The factor after % works both ways: 0.05 * 100 is shown as 5, and 5 is read back as 0.05
    // under EN_RATE, without the suffix.
    auto* rate = Keyed<TKwEdit>(d, "en_rate%100");
    auto* name = Keyed<TKwEdit>(d, "vc_name");
    auto* begin = Keyed<TKwDateTimePicker>(d, "l_begin_date");
    begin->SetShowCheckbox(true);
    auto* end = Keyed<TKwDateTimePicker>(d, "l_end_date");
    end->SetShowCheckbox(true);
    // The last part of the key picks an item of the value: item 0 of "1|上海" is "1". The field then
    // reads back as the whole key in capitals.
    auto* part = Keyed<TKwEdit>(d, "vc_pair|x|x|0");
    auto* flag = new TKwCheckBox(QString(), d.pnlCtl);
    SetHelpKeyword(flag, QStringLiteral("c_flag"));
    auto* market = Keyed<TBcMarket>(d, "c_market");
    market->SetItems({QStringLiteral("1|上海"), QStringLiteral("2|深圳")});
    auto* unkeyed = new TKwEdit(d.pnlCtl);
    unkeyed->setText(QStringLiteral("as designed"));
    d.FillControls(d.pnlCtl, &r.ds);

    EXPECT_EQ(rate->text().toDouble(), 5.0) << "shown times the factor";
    EXPECT_EQ(name->text(), QStringLiteral("O'Brien"));
    EXPECT_EQ(begin->date(), QDate(2026, 3, 5)) << "0 shows the server's date";
    EXPECT_FALSE(begin->Checked()) << "and unchecked";
    EXPECT_TRUE(end->Checked());
    EXPECT_TRUE(flag->isChecked());
    EXPECT_EQ(unkeyed->text(), QStringLiteral("as designed"));

    const struct {
        QWidget* control;
        const char* field;
        const char* value;
    } reads[] = {
        {rate, "EN_RATE", "0.05"},       {name, "VC_NAME", "O'Brien"}, {begin, "L_BEGIN_DATE", "0"},
        {end, "L_END_DATE", "20261231"}, {part, "VC_PAIR|X|X|0", "1"}, {flag, "C_FLAG", "1"},
        {market, "C_MARKET", ""},
    };
    for (const auto& c : reads) {
        QString field;
        EXPECT_EQ(d.ReadControlValue(c.control, field), QString::fromUtf8(c.value)) << c.field;
        EXPECT_EQ(field, QString::fromUtf8(c.field));
    }
    // The date shown does not change; the tick alone turns the value read from "0" into 20260305.
    begin->SetChecked(true);
    QString field;
    EXPECT_EQ(d.ReadControlValue(begin, field), QStringLiteral("20260305")) << "ticked by the operator";
    testing_support::host::ResetHost();
}

TEST(EditDialog, KeyConditionQuotesTheKeys)
{
    TfrmBaseMgntOptTemplate d;
    d.Mode = 3;
    EXPECT_TRUE(d.BuildKeyCondition().isEmpty());
    d.dsKeyFileds = {{QStringLiteral("vc_inter_code"), QStringLiteral("O'B01SS")},
                     {QStringLiteral("c_market_no"), QStringLiteral("1")}};
    // The quote in the key value is doubled, and \x01 parts the terms. The literal is split after
    // the last \x01 because the c of c_market_no is a hex digit and would be taken into the
    // escape.
    EXPECT_EQ(d.BuildKeyCondition(), QStringLiteral(" (1=1) \x01vc_inter_code = 'O''B01SS' \x01"
                                                    "c_market_no = '1' "));
    // Mode 5 finds the row by InputNo alone, although the key fields are still set.
    d.Mode = 5;
    d.InputNo = 12;
    EXPECT_EQ(d.BuildKeyCondition(), QStringLiteral(" L_INPUT_NO ='12' "));
}

}  // namespace
