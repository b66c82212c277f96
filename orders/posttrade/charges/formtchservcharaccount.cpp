/*
 * Shows fee rows per date, account and unit, either flat or as a two-level tree with subtotals.
 * Dimension picks one entry of kDimensions, and that entry settles the sort order, the grouping
 * keys, the tree column's title and the columns shown. The first tree build adds the subtotal rows
 * and writes them back, and later builds reuse them.
 */
#include "orders/posttrade/charges/formtchservcharaccount.h"

#include "orders/posttrade/charges/formtecservcharfundqrybld.h"

#include <array>

namespace orders {

namespace {

// Order must sort by the same fields in the same sequence as Keys, so that the rows of one group
// lie next to each other.
struct TDimension {
    std::array<TFeeKey, 3> Keys;
    const char* Order;
    const char* Title;
    bool DateShown, FundShown;
};

// Indexed by Dimension from 0, in step with the items the constructor passes to SetDimensionItems.
// A grouped entry hides the column its first key already names in the tree.
const TDimension kDimensions[4] = {
    {{TFeeKey::Date, TFeeKey::Fund, TFeeKey::Asset}, "l_date desc, l_fund_id, l_asset_id", "序号", true, true},
    {{TFeeKey::Date, TFeeKey::Fund, TFeeKey::Asset}, "l_date desc, l_fund_id, l_asset_id", "日期/账户", false, true},
    {{TFeeKey::Fund, TFeeKey::Date, TFeeKey::Asset}, "l_fund_id desc, l_date desc, l_asset_id", "账户/日期", true, false},
    {{TFeeKey::Fund, TFeeKey::Asset, TFeeKey::Date}, "l_fund_id, l_asset_id, l_date desc", "账户/单元", true, false},
};

}  // namespace

TfmFormTchServCharAccount::TfmFormTchServCharAccount(QWidget* parent) : TServChargeFeePage(parent)
{
    setObjectName(QStringLiteral("fmFormTchServCharAccount"));
    SetCaption(QStringLiteral("账户级技术服务费"));
    ViewName = objectName();
    InstanceTag = ViewName + MakeInstanceTag();
    AddFeeColumns(false, "#,##0.00");
    SetDimensionItems({QStringLiteral("1|逐条"), QStringLiteral("2|日期+账户"), QStringLiteral("3|账户+日期"),
                       QStringLiteral("4|账户+单元")});
}

QString TfmFormTchServCharAccount::OrderList() const
{
    return QString::fromLatin1(kDimensions[Dimension].Order);
}

TServChargeRangeDialog* TfmFormTchServCharAccount::MakeDialog()
{
    return new TfmTecServCharFundQryBuil(this);
}

void TfmFormTchServCharAccount::BuildTree(TDBTreeNode* Root)
{
    const TDimension& d = kDimensions[Dimension];
    std::vector<TFeeRow> rows;
    // Once the subtotals are in the data, adding them again would count them as fee rows, so later
    // builds only read.
    if (!outlined_) {
        rows = InsertTwoLevelTotals(ReadRows(), d.Keys[0], d.Keys[1], d.Keys[2]);
        WriteRows(rows);
        outlined_ = true;
    } else {
        rows = ReadRows();
    }
    const auto caption = [this](const TFeeRow& r, TFeeKey k) {
        switch (k) {
        case TFeeKey::Date:
            return DateText(QString::number(r.Date));
        case TFeeKey::Fund:
            return FundText(QString::number(r.FundId));
        case TFeeKey::Asset:
            break;
        }
        return AssetText(QString::number(r.AssetId));
    };
    TjwTreeNode* level1 = nullptr;
    TjwTreeNode* level2 = nullptr;
    for (size_t i = 0; i < rows.size(); ++i) {
        const int level = rows[i].Layer;
        // Record numbers start at 1 and match the rows as written back, subtotals included.
        const int recNo = static_cast<int>(i) + 1;
        // Layers 1, 2, 3, 2, 3 give one top node with two children of one leaf each, on records 1
        // to 5. Clearing level2 keeps the next rows from hanging under the previous group's node.
        if (level == 1 || !level1)
            level1 = Root->AddStockNode(nullptr, caption(rows[i], d.Keys[0]), -1, recNo), level2 = nullptr;
        else if (level == 2 || !level2)
            level2 = Root->AddStockNode(level1, caption(rows[i], d.Keys[1]), -1, recNo);
        else
            Root->AddStockNode(level2, caption(rows[i], d.Keys[2]), -1, recNo);
    }
}

void TfmFormTchServCharAccount::ApplyDimensionColumns()
{
    const TDimension& d = kDimensions[Dimension];
    kwtrqryMain->Fields(0).DisplayLabel = QString::fromUtf8(d.Title);
    SetColumnShown(QStringLiteral("l_date"), d.DateShown);
    SetColumnShown(QStringLiteral("l_fund_id"), d.FundShown);
}

}  // namespace orders
