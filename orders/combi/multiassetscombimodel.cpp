// "按模板调整" on "组合指令": the chosen template's securities weight the securities of each
// chosen unit's group, template securities it does not hold are added when the set buys them,
// and the group's current value is divided over its rows by weight in whole lots, priced by
// the operator's settings.

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/data/tree/jwtreedataset.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/basecontrol.h"
#include "orders/combi/frmmultiassetscombi.h"
#include "orders/services/instr/instrsupport.h"

#include <QScopeGuard>
#include <QScopedValueRollback>

#include <cmath>
#include <exception>

namespace orders {

namespace {

// Reweights the order tree from a chosen template in two passes over rows_. kwcmodelClick checks
// the layout and runs ApplyModelTemplate straight through: LoadModelStocks fills kwQueryRatio,
// PrepareModelRows writes the weights and adds or deletes rows, and ApplyModelWeights fills the
// added rows and turns weights into orders. The passes must keep that order, because the second
// recognises an added row by its empty l_layer_num. The division of a group runs through share_,
// which TemplateGroupStarts sets up and TemplateRowOrder advances, so rows have to arrive in tree
// order.
double NumberOf(const QString& T)
{
    bool ok = false;
    const double v = T.trimmed().toDouble(&ok);
    return ok ? v : 0;
}

// A flag cell counts as ticked when it holds "true" in any case or exactly "1"; an empty cell is
// not ticked.
bool On(const QString& T)
{
    return T.compare(u"true", Qt::CaseInsensitive) == 0 || T == u"1";
}

}  // namespace

void TfrmMultiAssetsCombi::kwcmodelClick()
{
    if (busy_)
        return;
    const QString one = DimensionOne(), two = DimensionTwo();
    // A layout passes when the second dimension is 8 or the first is 4. Failing both, it needs
    // account mode 1 with second dimension 7: the pair 1 and 7 is refused in mode 0 and goes on in
    // mode 1.
    if (two != u"8" && one != u"4") {
        if (accountMode_ != 1) {
            ShowMessageBox(QStringLiteral("维度一或二必须为[单元]!"), QStringLiteral("提示"));
            return;
        }
        if (two != u"7") {
            ShowMessageBox(QStringLiteral("维度二必须为[账户]!"), QStringLiteral("提示"));
            return;
        }
    }
    if (bcModel->GetValue().trimmed().isEmpty()) {
        ShowMessageBox(QStringLiteral("请选择模板!"), QStringLiteral("提示"));
        return;
    }
    SetBusyMode(3);
    EnterBusy(QStringLiteral("正在按模板调整..."));
    ApplyModelTemplate();
}

void TfrmMultiAssetsCombi::ApplyModelTemplate()
{
    // The code handed to WMCombiStep: 9 when the adjustment went through, 2 when the template has
    // no rows (infoText_ is set), 10 when an exception came up (errorText_ is set).
    int step = 9;
    try {
        {
            // While RecalcBusy is set, TreeFieldEdited and KWTreeQry1ShareValue ignore the writes
            // made here instead of taking them for the operator's edits.
            const QScopedValueRollback calculating(RecalcBusy, true);
            KWTreeQry1->FullExpand(true);
            if (LoadModelStocks() > 0) {
                PrepareModelRows();
                ApplyModelWeights();
            } else {
                step = 2;
                infoText_ = QStringLiteral("模板不包含证券!");
            }
        }
        // Has to follow the weights: it sets the cash rows against the new order amounts, and
        // rewrites the target ratios of TemplateRowOrder with en_exchge_balance_ratio added.
        RecalcCashRows();
    } catch (const std::exception& e) {
        errorText_ = QString::fromUtf8(e.what());
        step = 10;
    }
    // Raised here, not posted: the adjustment ends before anything else runs.
    WMCombiStep(step);
}

int TfrmMultiAssetsCombi::LoadModelStocks()
{
    FillModelQueries();
    if (!kwQueryRatio->Active())
        kwQueryRatio->Open();
    return kwQueryRatio->RecordCount();
}

void TfrmMultiAssetsCombi::PrepareModelRows()
{
    const QString one = DimensionOne(), two = DimensionTwo();
    const bool byUnit = two == u"8" || (accountMode_ == 1 && two == u"7");
    const bool byClass = !byUnit && one == u"4" && (two == u"1" || two == u"4");
    // Other layouts get no new weights and no new rows; ApplyModelWeights then divides by the
    // weights the rows already carry.
    if (!byUnit && !byClass)
        return;
    // The level whose select_flag decides what is adjusted: 2 when the second dimension is 7 or 8,
    // otherwise 1.
    const int chosenLevel = two == u"7" || two == u"8" ? 2 : 1;
    const bool buyNew = ParamSet().c_buy_notholdstock.trimmed() == u"1";
    const int code = kwQueryRatio->FieldByName(QStringLiteral("vc_report_code")).Index(),
              power = kwQueryRatio->FieldByName(QStringLiteral("en_stock_power")).Index(),
              className = kwQueryRatio
                              ->FieldByName(two == u"4" ? QStringLiteral("vc_trade_name_4")
                                                        : QStringLiteral("vc_trade_name_1"))
                              .Index();
    const int n = kwQueryRatio->RecordCount();
    QHash<QString, int> byCode;
    std::vector<double> powers(size_t(n), 0);
    // A template row counts as held by the current group when its entry equals groupPassNo_.
    // Raising that number for the next group makes the old marks stale, so the vector need not be
    // cleared per group.
    std::vector<int> taken(size_t(n), 0);
    for (int m = 0; m < n; ++m) {
        byCode.insert(kwQueryRatio->TextAt(m, code).trimmed(), m);
        powers[size_t(m)] = NumberOf(kwQueryRatio->TextAt(m, power));
    }
    std::vector<TjwTreeNode*> drop;
    // Each securities group with the template rows it does not hold, added once the walk is done.
    std::vector<std::pair<TTreeRowData*, std::vector<int>>> add;
    TTreeRowData* group = nullptr;
    int groupLevel = 0, skipBelow = 0;
    // Notes which template rows the open group lacks, if buying new securities is on, and closes
    // it. It runs when the walk leaves a group, when another one starts, and once more after the
    // loop for the last group.
    const auto closeGroup = [&] {
        if (group && buyNew) {
            std::vector<int> missing;
            for (int m = 0; m < n; ++m)
                if (taken[size_t(m)] != groupPassNo_) {
                    missing.push_back(m);
                    taken[size_t(m)] = groupPassNo_;
                }
            if (!missing.empty())
                add.emplace_back(group, std::move(missing));
        }
        group = nullptr;
    };
    CollectRows();
    const QScopedValueRollback formatting(InternalChange, true);
    for (TTreeRowData* r : rows_) {
        const int level = Level(r);
        // Everything deeper than an unticked row is passed over until a row at its level or above
        // comes.
        if (skipBelow > 0 && level > skipBelow)
            continue;
        skipBelow = 0;
        if (group && level <= groupLevel)
            closeGroup();
        if (level == chosenLevel && !On(Text(r, "select_flag"))) {
            skipBelow = level;
            continue;
        }
        if (level < 4 && SecuritiesGroup(r)) {
            // Must come before groupPassNo_ is raised: the closing group's missing rows are found
            // by comparing with its own number.
            closeGroup();
            ++groupPassNo_;
            group = r;
            groupLevel = level;
            continue;
        }
        if (!group || level != 4)
            continue;
        const auto m = byCode.constFind(Text(r, "vc_report_code"));
        // ApplyModelWeights sets l_add_stock to 2 on rows a template brought in. Such a row goes
        // when the present template lacks it, while other rows outside the template stay with
        // weight 0. Deletion waits until the walk is over, since rows_ still points at the row.
        if (m == byCode.constEnd() && Num(r, "l_add_stock") == 2) {
            drop.push_back(r->Node);
            continue;
        }
        double weight = 0;
        if (m != byCode.constEnd()) {
            taken[size_t(*m)] = groupPassNo_;
            // A power of 0.25 gives a weight of 25; at an average price of 12.5 the amount share
            // below becomes 2.
            weight = powers[size_t(*m)] * 100;
        }
        const QString cls = Text(r, "c_asset_class");
        const double unit = cls == u"5" || cls == u"6" ? 0 : Num(r, "en_avg_price");
        SetNum(r, "en_balance_share", weight);
        SetNum(r, "en_amount_share", SafeDivide(weight, unit, 0));
        for (const char* f : {"en_froamt_share", "en_froble_share", "en_frozen_amount", "en_frozen_balance"})
            SetNum(r, f, 0);
    }
    closeGroup();
    for (TjwTreeNode* d : drop)
        KWTreeQry1->DeleteNode(d);
    TDBTreeNode* root = KWTreeQry1->GetRootNode();
    const auto addSecurity = [&](TjwTreeNode* Parent, int M) {
        // The new row gets no l_layer_num. ApplyModelWeights finds it by that gap and looks its
        // template data up by the caption, which is the security code.
        root->AddClassNode(Parent, kwQueryRatio->TextAt(M, code).trimmed(), -1, false);
    };
    for (const auto& [securities, missing] : add) {
        TjwTreeNode* node = securities->Node;
        if (!byClass) {
            for (int m : missing)
                addSecurity(node, m);
            continue;
        }
        // By industry or sector: a security goes under the row of its class, which is added
        // to the group when the group has none.
        QHash<QString, TjwTreeNode*> classes;
        for (TjwTreeNode* c : node->Children())
            if (c->RowData && Level(c->RowData) == 3)
                classes.insert(c->Caption, c);
        for (int m : missing) {
            const QString name = kwQueryRatio->TextAt(m, className).trimmed();
            // A reference into the hash: an unknown class starts as a null pointer, and the row
            // made below is stored through it, so the next security of that class reuses the row.
            TjwTreeNode*& row = classes[name];
            if (!row) {
                row = root->AddClassNode(node, name, -1, true);
                // Open, as the whole tree is while it adjusts.
                row->SetExpanded(true);
                // Without a layer number the class row would be taken for an added security in
                // ApplyModelWeights and be made a level 4 row.
                SetNum(row->RowData, "l_layer_num", 3);
                for (const char* f : {"l_fund_id", "l_asset_id", "l_combi_id"})
                    SetText(row->RowData, f, Text(securities, f));
            }
            addSecurity(row, m);
        }
    }
}

void TfrmMultiAssetsCombi::ApplyModelWeights()
{
    const int chosenLevel = DimensionTwo() == u"7" || DimensionTwo() == u"8" ? 2 : 1;
    // Moves kwQueryRatio to the code's record, or returns 0 when there is none. ratioText reads
    // the current record, so it may be used only after this succeeded for the row in hand.
    const auto ratioRow = [this](const QString& Code) {
        return kwQueryRatio->Locate(QStringLiteral("vc_report_code"), Code) ? kwQueryRatio->RecNo() : 0;
    };
    const auto ratioText = [this](const char* Field) {
        return kwQueryRatio->FieldByName(QString::fromLatin1(Field)).AsString().trimmed();
    };
    // rows_ is collected afresh because PrepareModelRows deleted and added nodes after its own
    // walk.
    CollectRows();
    const QScopedValueRollback formatting(InternalChange, true);
    // 1. Rows the template added become security rows of the unit before them.
    struct Context {
        QString Fund, Asset, Combi, FundName, AssetName, CurrencyName, Total, AssetValue, Enable;
    } context;
    int skipBelow = 0;
    for (TTreeRowData* r : rows_) {
        const QString layer = Text(r, "l_layer_num");
        const int level = int(NumberOf(layer));
        if (skipBelow > 0 && level > skipBelow)
            continue;
        skipBelow = 0;
        if (level == chosenLevel && !On(Text(r, "select_flag"))) {
            skipBelow = level;
            continue;
        }
        // The latest cash row, or childless cash node, supplies the ids, names and totals for
        // added rows. It therefore has to stand before the unit's securities in the tree.
        if (level == 5 || (level > 0 && level < 4 && CashNode(r) && !r->Node->HasChildren())) {
            context = {Text(r, "l_fund_id"),      Text(r, "l_asset_id"),     Text(r, "l_combi_id"),
                       Text(r, "vc_fund_name"),   Text(r, "vc_asset_name"),  Text(r, "vc_currency_name"),
                       Text(r, "en_total_value"), Text(r, "en_asset_value"), Text(r, "en_enable_balance")};
            continue;
        }
        if (!layer.isEmpty())
            continue;
        SetNum(r, "l_layer_num", 4);
        SetText(r, "l_fund_id", context.Fund);
        SetText(r, "l_asset_id", context.Asset);
        SetText(r, "l_combi_id", context.Combi);
        SetText(r, "vc_fund_name", context.FundName);
        SetText(r, "vc_asset_name", context.AssetName);
        SetText(r, "vc_currency_name", context.CurrencyName);
        SetText(r, "en_total_value", context.Total);
        SetText(r, "en_asset_value", context.AssetValue);
        SetText(r, "en_enable_balance", context.Enable);
        // The caption is not a template code: the row keeps its place as a security but takes no
        // part in the division.
        if (!ratioRow(r->Node->Caption)) {
            for (const char* f : {"en_balance_share", "en_amount_share", "en_froamt_share", "en_froble_share",
                                  "en_frozen_amount", "en_frozen_balance"})
                SetNum(r, f, 0);
            continue;
        }
        // 2 lets a later template remove the row again; l_input_price 1 means the price comes from
        // the settings and was not typed.
        SetNum(r, "l_add_stock", 2);
        SetNum(r, "l_input_price", 1);
        for (const char* f :
             {"vc_inter_code", "vc_stock_name", "vc_report_code", "en_last_price", "l_buy_unit", "l_sale_unit",
              "en_yesterday_close_price", "c_stock_type", "currency_rate", "c_market_no", "vc_currency_no", "c_asset_class",
              "c_stop_flag", "en_uplimited_price", "en_downlimited_price"})
            SetText(r, f, ratioText(f));
        // Nothing is held yet, so the last price stands in as the valuation price that amounts and
        // target values are worked from.
        SetText(r, "en_avg_price", ratioText("en_last_price"));
        for (const char* f : {"en_current_total_ratio", "l_current_amount", "en_accumulate_profit", "en_float_profit",
                              "l_enable_amount", "en_current_value", "en_current_value_currency", "en_target_total_ratio",
                              "en_price", "en_froamt_share", "en_froble_share", "en_frozen_amount", "en_frozen_balance"})
            SetNum(r, f, 0);
        KWTreeQry1->SetNodeFieldValue(F("frozen_flag"), QVariant(false), r);
        KWTreeQry1->SetNodeFieldValue(F("sale_flag"), QVariant(false), r);
        const QString cls = Text(r, "c_asset_class");
        const double unit = cls == u"5" || cls == u"6" ? 0 : Num(r, "en_avg_price");
        const double weight = NumberOf(ratioText("en_stock_power")) * 100;
        SetNum(r, "en_balance_share", weight);
        SetNum(r, "en_amount_share", SafeDivide(weight, unit, 0));
    }

    // 2. Each group's current value divided over its rows by weight.
    CollectRows();
    TTreeRowData* group = nullptr;
    int groupLevel = 0;
    skipBelow = 0;
    for (TTreeRowData* r : rows_) {
        const int level = Level(r);
        if (skipBelow > 0 && level > skipBelow)
            continue;
        skipBelow = 0;
        if (group && level <= groupLevel)
            group = nullptr;
        if (level == chosenLevel && !On(Text(r, "select_flag"))) {
            skipBelow = level;
            continue;
        }
        if (level < 4 && SecuritiesGroup(r)) {
            group = r;
            groupLevel = level;
            TemplateGroupStarts(r);
            continue;
        }
        if (group && level == 4)
            TemplateRowOrder(r);
    }
}

void TfrmMultiAssetsCombi::TemplateGroupStarts(TTreeRowData* Group)
{
    ClearShareAccumulators();
    // The total comes from the group's own cell, so it must equal the sum of its rows' weights by
    // now; otherwise no row completes the total in TemplateRowOrder.
    share_.ShareWeightTotal = Num(Group, "en_balance_share");
    share_.ShareTarget = Num(Group, "en_current_value_currency");
}

void TfrmMultiAssetsCombi::TemplateRowOrder(TTreeRowData* r)
{
    // Any setting but "0", an empty one included, lets holdings outside the template be sold.
    const bool sellOthers = ParamSet().c_sale_holdstock.trimmed() != u"0";
    const QString cls = Text(r, "c_asset_class");
    const double unit = cls == u"5" || cls == u"6" ? 0 : Num(r, "en_avg_price");
    const double weight = Num(r, "en_balance_share"), current = Num(r, "l_current_amount");
    const double left = share_.ShareTarget - share_.ShareGiven - share_.ShareFrozen;
    // The row takes its part of what is left, and the one completing the total takes all of it.
    // With 100000 to divide, weights 60 and 40, price 10 and rate 1, the first gets 60 * 100000 /
    // (10 * 100) = 6000, the second 40000 / 10 = 4000. What lot rounding changes in one row thus
    // passes to the later ones.
    const double t = weight + share_.ShareWeightDone == share_.ShareWeightTotal
                         ? SafeDivide(left, unit, 0)
                         : SafeDivide(weight * left, unit * (share_.ShareWeightTotal - share_.ShareWeightDone), 0);
    const double w = t - current;
    // A kept holding leaves here with its cells and the share_ totals unchanged.
    if (w < 0 && weight == 0 && !sellOthers)
        return;
    int sign = w > 0 ? 1 : w < 0 ? -1 : 0;
    const double lot = sign > 0 ? Num(r, "l_buy_unit") : Num(r, "l_sale_unit");
    double a = sign == 0 || lot <= 0 ? 0 : double(RoundByMode(QStringLiteral("2"), std::fabs(w) / lot)) * lot;
    // A sale is capped by the holding.
    if (sign < 0 && current < a)
        a = lot <= 0 ? 0 : std::trunc(current / lot) * lot;
    // With no whole lot to trade the direction is emptied, price and value become 0 and the target
    // equals the holding; the row still counts in share_ below.
    if (a == 0)
        sign = 0;
    QString direction;
    double price = 0;
    if (sign != 0) {
        FindEntrustDirection(sign > 0 ? QStringLiteral("1") : QStringLiteral("2"), Text(r, "c_market_no"),
                             Text(r, "c_stock_type"), int(Num(r, "l_combi_id")), direction);
        price = SettingsPrice(sign, Num(r, "en_price"), Num(r, "en_last_price"), Num(r, "en_yesterday_close_price"),
                              settings_, priceType_);
    }
    SetText(r, "c_entrust_direction", direction);
    SetNum(r, "en_price", price);
    SetNum(r, "en_instr_value",
           GetInstructionValue(cls, Text(r, "vc_inter_code"), Num(r, "en_last_price"), price, a) * sign);
    const double target = current + a * sign;
    SetNum(r, "l_target_amount", target);
    SetNum(r, "en_target_value", target * unit);
    const double local = target * unit * Num(r, "currency_rate");
    SetNum(r, "en_target_value_currency", local);
    SetText(r, "en_target_total_ratio",
            QString::number(RoundToDigits(SafeDivide(local * 100, Num(r, "en_total_value"), 0), 4), 'g', 15));
    SetNum(r, "l_instr_amount", a * sign);
    // Adds the value after lot rounding, not the ideal share, so the next row divides what is
    // really left.
    share_.ShareGiven += local;
    share_.ShareWeightDone += weight;
}

}  // namespace orders
