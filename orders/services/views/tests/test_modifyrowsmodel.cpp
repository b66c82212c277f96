// The grid model of a change of orders: the frozen box and the typed cells store where the
// window takes them, and nothing changes while the changes are being sent.
#include "orders/services/views/modifyrowsmodel.h"

#include "framework/data/query/kwdataset.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The dataset, the model over it and the values its callbacks touch live together here, so a test
// can flip `sending` or read `typed` after the model is built. Two equal rows let a test tell the
// edited row from its neighbour.
struct ModifyRows : ::testing::Test {
    void SetUp() override
    {
        rows = std::make_unique<TKwDataSet>();
        rows->AddField(QStringLiteral("b_frozen_flag"), kwfield::ftBoolean);
        rows->AddField(QStringLiteral("en_entrust_price"), kwfield::ftFloat);
        rows->AddField(QStringLiteral("vc_market_name"), kwfield::ftString, 32);
        rows->AddField(QStringLiteral("l_deal_amount"), kwfield::ftFloat);
        rows->CreateDataSet();
        for (int i = 0; i < 2; ++i) {
            rows->Append();
            rows->FieldByName(QStringLiteral("b_frozen_flag")).SetValue(false);
            rows->FieldByName(QStringLiteral("en_entrust_price")).SetValue(10.0);
            rows->FieldByName(QStringLiteral("vc_market_name")).SetValue(QStringLiteral("上交所"));
            rows->FieldByName(QStringLiteral("l_deal_amount")).SetValue(0.0);
            rows->Post();
        }
        // The price comes with a check, the market name with nullptr, so its text is stored as
        // typed. `l_deal_amount` is not listed, which leaves it read-only. `sending` is read
        // through a lambda, so the model sees its value at each call.
        model.reset(NewModifyRowsModel(rows.get(), nullptr, "b_frozen_flag",
                                       {{"en_entrust_price",
                                         [this](const QString& t) {
                                             typed = t;
                                             // RecNo counts from 1 and model rows from 0: an edit
                                             // of model row 1 has the cursor on record 2 and gives
                                             // 1 here.
                                             typedRow = rows->RecNo() - 1;
                                             return t != QLatin1String("0");
                                         }},
                                        {"vc_market_name", nullptr}},
                                       [this] { return sending; }));
    }
    // Reads the dataset and not the model, so an assertion sees what was stored rather than what
    // is displayed.
    QVariant Stored(int Row, const char* Field) const
    {
        return rows->ValueAt(Row, rows->FieldByName(QLatin1String(Field)).Index());
    }
    // The field's index serves as the column, which holds as long as the model keeps the dataset's
    // field order.
    QModelIndex At(int Row, const char* Field) const
    {
        return model->index(Row, rows->FieldByName(QLatin1String(Field)).Index());
    }
    // Must stay declared before `model`: members are destroyed in reverse order, and the model was
    // given this dataset as a raw pointer.
    std::unique_ptr<TKwDataSet> rows;
    std::unique_ptr<TDataGridModel> model;
    bool sending = false;
    QString typed;
    // No row yet; 0 would look like a check that ran on the first row.
    int typedRow = -1;
};

TEST_F(ModifyRows, TheFrozenBoxIsTheStoredFlagTickedInPlace)
{
    const QModelIndex box = At(1, "b_frozen_flag");
    EXPECT_TRUE(model->flags(box) & Qt::ItemIsUserCheckable);
    // The cell gives no text, or the stored false would be written beside the box.
    EXPECT_EQ(model->data(box, Qt::DisplayRole).toString(), QString());
    EXPECT_EQ(model->data(box, Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_TRUE(model->setData(box, Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(Stored(1, "b_frozen_flag").toBool());
    EXPECT_FALSE(Stored(0, "b_frozen_flag").toBool());
    EXPECT_EQ(model->data(box, Qt::CheckStateRole).toInt(), Qt::Checked);

    sending = true;
    // Only the stored flag is asserted afterwards, not the return value.
    model->setData(box, Qt::Unchecked, Qt::CheckStateRole);
    EXPECT_TRUE(Stored(1, "b_frozen_flag").toBool()) << "no tick taken while the changes are sent";
}

TEST_F(ModifyRows, ATypedCellGoesToItsCheckOrIsStoredAsTyped)
{
    EXPECT_TRUE(model->flags(At(0, "en_entrust_price")) & Qt::ItemIsEditable);
    EXPECT_TRUE(model->flags(At(0, "vc_market_name")) & Qt::ItemIsEditable);
    EXPECT_FALSE(model->flags(At(0, "l_deal_amount")) & Qt::ItemIsEditable);

    EXPECT_TRUE(model->setData(At(1, "en_entrust_price"), QStringLiteral("10.5"), Qt::EditRole));
    EXPECT_EQ(typed, QStringLiteral("10.5"));
    EXPECT_EQ(typedRow, 1) << "the check runs on the edited row";
    EXPECT_FALSE(model->setData(At(1, "en_entrust_price"), QStringLiteral("0"), Qt::EditRole))
        << "the window's check refuses it";

    EXPECT_TRUE(model->setData(At(0, "vc_market_name"), QStringLiteral("深交所"), Qt::EditRole));
    EXPECT_EQ(Stored(0, "vc_market_name").toString(), QStringLiteral("深交所"));

    sending = true;
    // Still holds "0" from the refused edit; once cleared, staying empty shows the check was not
    // even called.
    typed.clear();
    EXPECT_FALSE(model->setData(At(0, "en_entrust_price"), QStringLiteral("11"), Qt::EditRole));
    // Differs from the stored name, so a write that got through would show in the last assertion.
    EXPECT_FALSE(model->setData(At(0, "vc_market_name"), QStringLiteral("上交所"), Qt::EditRole));
    EXPECT_TRUE(typed.isEmpty());
    EXPECT_EQ(Stored(0, "vc_market_name").toString(), QStringLiteral("深交所"));
}

}  // namespace
