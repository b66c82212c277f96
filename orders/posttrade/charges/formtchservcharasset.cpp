/*
 * Shows single fee records, flat or under one total row per date, account or unit. Dimension
 * selects the kDimensions entry that fixes sorting, grouping key, title and visible columns.
 * BuildTree adds the totals once, stores them with the records and then hangs each record below
 * its total.
 */
#include "orders/posttrade/charges/formtchservcharasset.h"

#include "orders/posttrade/charges/formtecservcharassetqrybld.h"

namespace orders {

namespace {

// The unnamed namespace keeps this type apart from the differently built one of the same name on
// the account page.
struct TDimension {
    TFeeKey Key;
    const char* Order;
    const char* Title;
    bool DateShown, FundShown, AssetShown;
};

// Entries follow the order of the items given to SetDimensionItems. Sorting is by the group key
// alone, so the order inside a group is not fixed here.
const TDimension kDimensions[4] = {
    {TFeeKey::Date, "l_date", "序号", true, true, true},
    {TFeeKey::Date, "l_date", "日期", false, true, true},
    {TFeeKey::Fund, "l_fund_id", "账户", true, false, true},
    {TFeeKey::Asset, "l_asset_id", "单元", true, true, false},
};

}  // namespace

TfmFormTchServCharAsset::TfmFormTchServCharAsset(QWidget* parent) : TServChargeFeePage(parent)
{
    setObjectName(QStringLiteral("fmFormTchServCharAsset"));
    SetCaption(QStringLiteral("单元技术服务费查询"));
    // Reads the name set above, so the object name has to come first.
    ViewName = objectName();
    InstanceTag = ViewName + MakeInstanceTag();
    AddFeeColumns(true, "#,##0.000");
    SetDimensionItems(
        {QStringLiteral("1|逐条"), QStringLiteral("2|日期"), QStringLiteral("3|账户"), QStringLiteral("4|单元")});
}

QString TfmFormTchServCharAsset::OrderList() const
{
    return QString::fromLatin1(kDimensions[Dimension].Order);
}

TServChargeRangeDialog* TfmFormTchServCharAsset::MakeDialog()
{
    return new TTfmTecServCharAssetQryBuil(this);
}

void TfmFormTchServCharAsset::BuildTree(TDBTreeNode* Root)
{
    const TDimension& d = kDimensions[Dimension];
    std::vector<TFeeRow> rows;
    // The flag stops a rebuild from totalling rows that already contain totals.
    if (!outlined_) {
        rows = InsertGroupTotals(ReadRows(), d.Key);
        WriteRows(rows);
        outlined_ = true;
    } else {
        rows = ReadRows();
    }
    TjwTreeNode* top = nullptr;
    int running = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const TFeeRow& r = rows[i];
        const int recNo = static_cast<int>(i) + 1;
        // A first row that is no total still becomes a top node, so top is never null when a
        // record is attached.
        if (r.Layer == 1 || !top) {
            const QString caption = d.Key == TFeeKey::Date   ? DateText(QString::number(r.Date))
                                    : d.Key == TFeeKey::Fund ? FundText(QString::number(r.FundId))
                                                             : AssetText(QString::number(r.AssetId));
            top = Root->AddStockNode(nullptr, caption, -1, recNo);
            running = 0;
            continue;
        }
        // Under a date the records are numbered, as the date would only repeat. Layers 1, 2, 2, 1,
        // 2 give date, 1, 2, date, 1, with running restarting at each total.
        const QString caption = Dimension == 1 ? QString::number(++running) : DateText(QString::number(r.Date));
        Root->AddStockNode(top, caption, -1, recNo);
    }
}

void TfmFormTchServCharAsset::ApplyDimensionColumns()
{
    const TDimension& d = kDimensions[Dimension];
    kwtrqryMain->Fields(0).DisplayLabel = QString::fromUtf8(d.Title);
    SetColumnShown(QStringLiteral("l_date"), d.DateShown);
    SetColumnShown(QStringLiteral("l_fund_id"), d.FundShown);
    SetColumnShown(QStringLiteral("l_asset_id"), d.AssetShown);
}

}  // namespace orders
