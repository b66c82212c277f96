/*
 * Splits one instruction target over a tree of accounts and their units, and keeps quantities,
 * amounts, targets and ratios in step after a cell is edited. Build fills the tree from the
 * caller's rows; Calculate then sets weights, allocates lot-rounded quantities according to the
 * target type and unticks rows that fail the limits. A typed cell goes through EditCell, which
 * recalculates that row or spreads an account's amount over its units. The figures live in the
 * tree's fields, and a flat row list holds each account directly before its units, an order the
 * per-account passes rely on. The fields must be set up before Build, and the tree must be open
 * before an allocation.
 */
#include "instructions/forms/multifundalloc.h"

#include "framework/data/common/syspublic.h"
#include "orders/services/instr/instrrepo.h"

#include <charconv>
#include <cmath>
#include <unordered_map>

namespace instructions {

namespace {

// FromQuery marks columns the query supplies; SetUpFields registers the others in the list as
// internally calculated, so the query is not expected to deliver them.
struct FieldDef {
    const char* Name;
    uint8_t Type;
    int Size;
    bool FromQuery;
};

// The fund list's columns in the grid's order, then those without a column.
const FieldDef kFields[] = {
    {"frozen_flag", kwfield::ftBoolean, 0, false},
    {"INSTR_RATIO", kwfield::ftFloat, 0, false},
    {"INSTR_AMOUNT", kwfield::ftFloat, 0, false},
    {"INSTR_BALANCE", kwfield::ftFloat, 0, false},
    {"L_TARGET_AMOUNT", kwfield::ftFloat, 0, false},
    {"EN_TARGET_VALUE", kwfield::ftFloat, 0, false},
    {"EN_REAL_CURRENT_AMOUNT", kwfield::ftFloat, 0, false},
    {"EN_REAL_CURRENT_VALUE", kwfield::ftFloat, 0, false},
    {"L_AMOUNT", kwfield::ftFloat, 0, true},
    {"EN_CURRENT_VALUE", kwfield::ftFloat, 0, false},
    {"EN_CURRENT_FUND_RATIO", kwfield::ftFloat, 0, false},
    {"EN_CURRENT_ASSET_RATIO", kwfield::ftFloat, 0, false},
    {"EN_FUND_ASSET", kwfield::ftFloat, 0, true},
    {"EN_ASSET_ASSET", kwfield::ftFloat, 0, true},
    {"EN_NAV", kwfield::ftFloat, 0, true},
    {"C_ENTRUST_DIRECTION", kwfield::ftString, 1, false},
    {"l_layer_num", kwfield::ftInteger, 0, false},
    {"EN_ENABLE_BALANCE", kwfield::ftFloat, 0, false},
    {"L_CANBUY_AMOUNT", kwfield::ftFloat, 0, false},
    {"L_ENABLE_AMOUNT", kwfield::ftFloat, 0, false},
    {"L_FUND_ID", kwfield::ftInteger, 0, true},
    {"L_ASSET_ID", kwfield::ftInteger, 0, true},
    {"L_COMBI_ID", kwfield::ftInteger, 0, true},
    {"vc_fund_name", kwfield::ftString, 50, true},
    {"vc_asset_name", kwfield::ftString, 50, true},
    {"l_daily_instruction_no", kwfield::ftInteger, 0, false},
    {"l_index_daily_modify", kwfield::ftInteger, 0, false},
    {"L_GROUP_ID", kwfield::ftInteger, 0, true},
    {"vc_group_name", kwfield::ftString, 64, true},
    {"EN_PRODUCT_ASSET", kwfield::ftFloat, 0, true},
    {"EN_CURRENT_PRODUCT_RATIO", kwfield::ftFloat, 0, false},
};

// Whole lots: a quotient a rounding error short of the next lot is that lot (equal shares of
// 600 over six units gave the first none).
double Trunc(double V)
{
    // The candidate lies one step further from zero, so negative values work alike. A quotient of
    // 2.9999999999 truncates to 2, but if FloatEqual takes it as equal to 3 the result is 3; 2.7
    // stays 2.
    const double t = std::trunc(V);
    const double next = t + (V < 0 ? -1 : 1);
    return FloatEqual(V, next) ? next : t;
}

double Div(double A, double B)
{
    return SafeDivide(A, B, 0);
}

double Round2(double V)
{
    return orders::RoundHalfEven(V, 2);
}

// Compares whole keys, so "1" does not match a list holding "10". An empty key is refused
// explicitly.
bool InKeys(const QString& Key, const char* Keys)
{
    return !Key.isEmpty() && QString::fromLatin1(Keys).split(QLatin1Char(';')).contains(Key);
}

}  // namespace

// Puts the office's answers on the rows. A row without a usable answer gets 0, not its previous
// figure. The two flags have opposite senses: TnAmount picks the T+n amount when true, T0Balance
// the T+0 balance when true.
void ApplyEnableFigures(std::vector<TFundListRow>& Rows, const orders::TAmountOutArray& Amounts,
                        const orders::TBalanceOutArray& Balances, const QString& InterCode, const QString& Currency,
                        bool TnAmount, bool T0Balance)
{
    // Holds plain pointers into Amounts, so it must not outlive this call. If two answers name the
    // same combination the later one wins, whereas the balance search below stops at its first
    // match.
    std::unordered_map<int, const orders::QOUT_AMOUNT*> byCombi;
    for (const auto& o : Amounts)
        if (o && o->ErrCode == 0 && o->vc_inter_code == InterCode)
            byCombi[o->l_basecombi_id] = o.get();
    for (TFundListRow& r : Rows) {
        const auto it = byCombi.find(r.CombiId);
        r.EnableAmount = it == byCombi.end() ? 0 : TnAmount ? it->second->l_tn_amount : it->second->l_t0_amount;
        r.EnableBalance = 0;
        // A balance must match both fund and unit. An answer with an empty currency fits any
        // currency asked for.
        for (const auto& o : Balances)
            if (o && o->ErrCode == 0 && o->l_fund_id == r.FundId && o->l_asset_id == r.AssetId &&
                (o->vc_currency_no.isEmpty() || o->vc_currency_no == Currency)) {
                r.EnableBalance = T0Balance ? o->en_t0_balance : o->en_tn_balance;
                break;
            }
    }
}

// Scope guard for a batch of writes: the tree's update bracket opens here and closes in the
// destructor, also on an early return. A quiet guard additionally switches events off and
// remembers the earlier setting, so nested guards restore the outer one's state.
TMultiFundAlloc::TBulk::TBulk(TMultiFundAlloc& Alloc, bool Quiet) : alloc_(Alloc), was_(Alloc.EventsEnabled), quiet_(Quiet)
{
    if (quiet_)
        alloc_.EventsEnabled = false;
    alloc_.tree_.BeginUpdate();
}

// The update ends before events come back, so whatever EndUpdate sets off still finds them
// disabled under a quiet guard.
TMultiFundAlloc::TBulk::~TBulk()
{
    alloc_.tree_.EndUpdate();
    if (quiet_)
        alloc_.EventsEnabled = was_;
}

TMultiFundAlloc::TMultiFundAlloc(TKwDataSet& FundList, TjwTreeDataSet& Tree) : list_(FundList), tree_(Tree) { }

// Field lookups are cached because each figure read or written passes here. A failed lookup is
// tried again next time, so asking before the fields exist does no lasting harm.
TjwTreeField* TMultiFundAlloc::F(const char* Name) const
{
    TjwTreeField*& f = fields_[Name];
    if (!f)
        f = tree_.FindField(QString::fromLatin1(Name));
    return f;
}

void TMultiFundAlloc::SetUpFields()
{
    // The figures live in the list's rows beside what the query brings; the query names
    // only its own columns.
    list_.SetCheckFieldExist(false);
    // The tree gets its name column plus the same columns as the list, and is bound to the list
    // only after both are complete.
    tree_.AddField(QString::fromLatin1(TjwTreeDataSet::kTreeFieldName), kwfield::ftString, 250);
    for (const FieldDef& f : kFields) {
        list_.AddField(QString::fromLatin1(f.Name), f.Type, f.Size, false,
                       f.FromQuery ? TKwFieldDef::fkData : TKwFieldDef::fkInternalCalc);
        tree_.AddField(QString::fromLatin1(f.Name), f.Type, f.Size);
    }
    tree_.SetQueryData(&list_);
    tree_.SetShowSubDataCount(false);
    tree_.SetOnlySortDataLayer(true);
    // Decides what an account row shows: the sum of its units for quantities, ratios and unit
    // assets, or one shared value for the tick and for fund and product assets. Allocation reads
    // the summed EN_ASSET_ASSET from account rows. Names are lowered first because the field table
    // mixes cases.
    tree_.SetOnGetFieldGroupType([](const QString& Name, TColFieldGroupType& Type) {
        const QString n = Name.toLower();
        if (n == QLatin1String("instr_amount") || n == QLatin1String("instr_ratio") ||
            n == QLatin1String("en_real_current_amount") || n == QLatin1String("en_real_current_value") ||
            n == QLatin1String("en_current_fund_ratio") || n == QLatin1String("en_asset_asset") ||
            n == QLatin1String("en_current_product_ratio"))
            Type = gtSum;
        else if (n == QLatin1String("frozen_flag") || n == QLatin1String("en_fund_asset") ||
                 n == QLatin1String("en_product_asset"))
            Type = gtCommon;
    });
    // An account row's shared value goes down to its units as it is; sums are not spread.
    tree_.SetOnShareValue([](TjwTreeNode*, TjwTreeNode*, TColFieldGroupType Type, TjwTreeField*, double, double GroupNew,
                             double, double, double& NewValue) {
        if (Type == gtCommon)
            NewValue = GroupNew;
    });
}

// Rows of one account must arrive next to each other, since a new account node starts whenever the
// key changes: funds 7, 7, 9, 7 would give three account rows. The key is the group in product
// mode and the fund otherwise; fund-level lists have no account rows.
void TMultiFundAlloc::Build(const std::vector<TFundListRow>& Rows, bool FundLevelOnly, const QString& Direction,
                            const std::function<double(double Balance)>& CanBuy)
{
    Entry.FundLevelOnly = FundLevelOnly;
    const bool products = Entry.ProductLevel;
    // Rows is captured by reference, so the handler is valid only during this call and is removed
    // once the tree has been opened.
    tree_.SetBeginBuildTree([&Rows, FundLevelOnly, products](TDBTreeNode* Root) {
        TjwTreeNode* account = nullptr;
        int group = 0;
        for (const TFundListRow& r : Rows) {
            if (FundLevelOnly) {
                Root->AddStockNode(nullptr, r.FundName, -1, r.SourceRecNo);
                continue;
            }
            const int key = products ? r.GroupId : r.FundId;
            if (!account || key != group) {
                account = Root->AddClassNode(nullptr, products ? r.GroupName : r.FundName);
                group = key;
            }
            Root->AddStockNode(account, r.AssetName, -1, r.SourceRecNo);
        }
    });
    const TBulk bulk(*this, false);
    tree_.Close();
    tree_.Open();
    tree_.FullExpand(true);
    CollectRows();
    // The build handler held the caller's rows only for the open.
    tree_.SetBeginBuildTree({});
    const double price = Entry.DefaultPrice;
    size_t next = 0;
    // Walks the tree's rows and the caller's rows side by side. An account row only peeks at
    // Rows[next], its first unit, while a unit row consumes it; both must therefore keep the same
    // order and number of units.
    for (TTreeRowData* row : rows_) {
        if (row->IsGroup) {
            // The account row: the account of the units below it.
            const TFundListRow& first = Rows[next];
            if (products) {
                SetValue(row, "L_GROUP_ID", first.GroupId);
                SetText(row, "vc_group_name", first.GroupName);
            } else {
                SetValue(row, "L_FUND_ID", first.FundId);
                SetText(row, "vc_fund_name", first.FundName);
            }
            SetValue(row, "l_layer_num", 1);
            SetText(row, "C_ENTRUST_DIRECTION", Direction);
            continue;
        }
        const TFundListRow& r = Rows[next++];
        // A unit starts ticked with ratio 1 and no quantity, and its target equals what it really
        // holds, so an untouched row means no trade.
        SetText(row, "frozen_flag", QStringLiteral("1"));
        SetValue(row, "INSTR_RATIO", 1);
        SetValue(row, "L_ENABLE_AMOUNT", r.EnableAmount);
        SetValue(row, "EN_ENABLE_BALANCE", r.EnableBalance);
        SetValue(row, "L_CANBUY_AMOUNT", CanBuy ? CanBuy(r.EnableBalance) : 0);
        SetValue(row, "L_AMOUNT", r.Amount);
        SetValue(row, "EN_REAL_CURRENT_AMOUNT", r.RealAmount);
        SetValue(row, "EN_REAL_CURRENT_VALUE", r.RealAmount * price);
        // Current value and ratios use Amount, while the real and target figures use RealAmount.
        // With 1,000 shares at 10 and a fund value of 1,000,000 the value is 10,000 and the fund
        // ratio 10,000 * 100 / 1,000,000 = 1 percent.
        const double value = r.Amount * price;
        SetValue(row, "EN_CURRENT_VALUE", value);
        SetValue(row, "EN_CURRENT_FUND_RATIO", Div(value * 100, r.FundValue));
        SetValue(row, "EN_CURRENT_ASSET_RATIO", Div(value * 100, r.AssetValue));
        if (products) {
            SetValue(row, "EN_PRODUCT_ASSET", r.ProductValue);
            SetValue(row, "EN_CURRENT_PRODUCT_RATIO", Div(value * 100, r.ProductValue));
        }
        SetText(row, "C_ENTRUST_DIRECTION", Direction);
        SetValue(row, "INSTR_AMOUNT", 0);
        SetValue(row, "INSTR_BALANCE", 0);
        SetValue(row, "L_TARGET_AMOUNT", r.RealAmount);
        SetValue(row, "EN_TARGET_VALUE", r.RealAmount * price);
        SetValue(row, "l_layer_num", 2);
    }
    // Account rows are counted along with the units, as all of them start selected.
    SelectedCount = int(rows_.size());
    RecalcCanBuyAmounts(CanBuy);
}

// The row list holds pointers to the tree's row data, so it is emptied together with the tree.
void TMultiFundAlloc::Close()
{
    tree_.Close();
    rows_.clear();
    SelectedCount = 0;
}

// Lists a parent before its children, depth first. Nodes without row data are left out, but their
// children are still visited.
void TMultiFundAlloc::CollectRows()
{
    rows_.clear();
    std::function<void(TjwTreeNode*)> walk = [&](TjwTreeNode* node) {
        for (TjwTreeNode* c : node->Children()) {
            if (c->RowData)
                rows_.push_back(c->RowData);
            walk(c);
        }
    };
    walk(tree_.GetRootNode());
}

bool TMultiFundAlloc::IsAccount(const TTreeRowData* Row) const
{
    return Row->IsGroup;
}

// Any text except "0" and "false" counts as ticked. An empty text means selected on an account row
// but not selected on a unit.
bool TMultiFundAlloc::IsSelected(TTreeRowData* Row) const
{
    const QString t = Text(Row, "frozen_flag").trimmed().toLower();
    return t != QLatin1String("false") && t != QLatin1String("0") && !(t.isEmpty() && !Row->IsGroup);
}

// Reads a figure from its text, giving 0 for an empty or unreadable one. The quick parse handles
// plain numbers and QString's own conversion is the fallback; neither accepts thousands
// separators, so "1,234" reads as 0.
double TMultiFundAlloc::Value(TTreeRowData* Row, const char* Field) const
{
    const QString t = Text(Row, Field);
    if (t.isEmpty())
        return 0;
    // The tree keeps its figures as plain number texts; reading them through the locale
    // machinery was most of an allocation's time.
    char digits[64];
    // from_chars takes neither leading spaces nor a plus sign, so both are stepped over by hand.
    // Copying stops at a space, a non-ASCII character or a full buffer.
    qsizetype n = 0, i = 0;
    while (i < t.size() && t.at(i).isSpace())
        ++i;
    if (i < t.size() && t.at(i) == QLatin1Char('+'))
        ++i;
    for (; i < t.size() && n < qsizetype(sizeof digits) && t.at(i).unicode() < 0x80 && !t.at(i).isSpace(); ++i)
        digits[n++] = char(t.at(i).unicode());
    double v = 0;
    const std::from_chars_result r = std::from_chars(digits, digits + n, v);
    // The quick result counts only if the whole token was consumed and nothing but spaces follows;
    // a number cut off by the buffer therefore goes to the fallback.
    if (r.ec == std::errc() && r.ptr == digits + n && t.mid(i).trimmed().isEmpty())
        return v;
    bool ok = false;
    v = t.toDouble(&ok);
    return ok ? v : 0;
}

void TMultiFundAlloc::SetValue(TTreeRowData* Row, const char* Field, double V)
{
    tree_.SetFieldFloat(F(Field), Row, V);
}

QString TMultiFundAlloc::Text(TTreeRowData* Row, const char* Field) const
{
    return tree_.GetNodeText(F(Field), Row);
}

void TMultiFundAlloc::SetText(TTreeRowData* Row, const char* Field, const QString& V)
{
    tree_.SetFieldText(F(Field), Row, V);
}

// Build writes the same id on an account row and the query supplies it on the units, which is how
// the two are matched throughout.
int TMultiFundAlloc::GroupOf(TTreeRowData* Row) const
{
    return int(Value(Row, Entry.ProductLevel ? "L_GROUP_ID" : "L_FUND_ID"));
}

// A parent that itself has no parent is the root, so units of a flat fund-level list have no
// account and get null.
TTreeRowData* TMultiFundAlloc::AccountOf(TTreeRowData* Unit) const
{
    TjwTreeNode* p = Unit->Node ? Unit->Node->Parent() : nullptr;
    return p && p->Parent() ? p->RowData : nullptr;
}

// Returns the unit to "no trade": nothing instructed, and the target equal to the real holding.
void TMultiFundAlloc::ClearUnitRow(TTreeRowData* Row)
{
    SetValue(Row, "INSTR_AMOUNT", 0);
    SetValue(Row, "INSTR_BALANCE", 0);
    SetValue(Row, "L_TARGET_AMOUNT", Value(Row, "EN_REAL_CURRENT_AMOUNT"));
    SetValue(Row, "EN_TARGET_VALUE", Value(Row, "EN_REAL_CURRENT_VALUE"));
}

void TMultiFundAlloc::SetSelected(TTreeRowData* Row, bool On)
{
    // Ticking a unit that is already ticked would count it twice. Account rows go on regardless.
    if (IsSelected(Row) == On && !Row->IsGroup)
        return;
    SetText(Row, "frozen_flag", On ? QStringLiteral("1") : QStringLiteral("0"));
    if (On) {
        ++SelectedCount;
        return;
    }
    --SelectedCount;
    // The reset writes several cells, so events are held off and then put back to their former
    // state, which may already have been off.
    const bool was = EventsEnabled;
    EventsEnabled = false;
    if (Row->IsGroup)
        ResetAccountRows(GroupOf(Row));
    else
        ClearUnitRow(Row);
    EventsEnabled = was;
}

// --- weights -----------------------------------------------------------------------------

void TMultiFundAlloc::ApplyWeights()
{
    // Turns the ticked units into percentages by unit assets ("1"), real current value ("2"), fund
    // assets ("b") or equal shares. Unticked rows get 0 so they take no part in later ratio sums.
    const TBulk bulk(*this);
    std::vector<TTreeRowData*> selected;
    for (TTreeRowData* r : rows_)
        if (!r->IsGroup && IsSelected(r))
            selected.push_back(r);
    const QString mode = Entry.WeightMode;
    // For target type "b" the weights add up to 100 within each account instead of over the whole
    // list, except when weighting by fund assets.
    const bool perAccount = Entry.TargetType == QLatin1String("b") && mode != QLatin1String("b");
    const auto column = [&mode]() -> const char* {
        if (mode == QLatin1String("1"))
            return "EN_ASSET_ASSET";
        if (mode == QLatin1String("2"))
            return "EN_REAL_CURRENT_VALUE";
        if (mode == QLatin1String("b"))
            return "EN_FUND_ASSET";
        return nullptr;  // equal shares
    }();
    double total = 0;
    if (!perAccount && column)
        for (TTreeRowData* r : selected)
            total += Value(r, column);
    // This and accountTotal are set on an account row and used by the units after it, which works
    // only because rows_ lists each account before its units.
    double share = 0;  // the current account's, for the per-account weights
    double accountTotal = 0;
    for (TTreeRowData* r : rows_) {
        if (r->IsGroup) {
            if (!IsSelected(r)) {
                SetValue(r, "INSTR_RATIO", 0);
                continue;
            }
            if (perAccount) {
                const int fund = GroupOf(r);
                if (column)
                    accountTotal = SumSelectedUnits(fund, column);
                else
                    share = SumSelectedUnits(fund, "frozen_flag");
            }
            continue;
        }
        if (!IsSelected(r)) {
            SetValue(r, "INSTR_RATIO", 0);
            continue;
        }
        double w = 0;
        // Equal shares of three ticked units are 100 / 3 = 33.33 each. With a column, values of
        // 300 and 100 give 300 * 100 / 400 = 75 and 25; a zero total gives 0 instead of a
        // division.
        if (!column) {
            w = perAccount ? share : Div(100, double(selected.size()));
        } else {
            const double base = perAccount ? accountTotal : total;
            w = base == 0 ? 0 : Div(Value(r, column) * 100, base);
        }
        SetValue(r, "INSTR_RATIO", w);
    }
    tree_.First();
}

// --- the allocation ----------------------------------------------------------------------

bool TMultiFundAlloc::Calculate(bool WeightsShown, const QString& TargetCaption, QString& Message)
{
    // Weights come first because the allocation reads INSTR_RATIO. An inactive or empty tree then
    // counts as success with nothing to do.
    if (WeightsShown)
        ApplyWeights();
    if (!tree_.Active() || rows_.empty())
        return true;
    // Types "1" and "2" share out a typed total, so it must be above zero. The prompt uses the
    // caption without its last character, and the max keeps an empty caption from giving a
    // negative length.
    if (InKeys(Entry.TargetType, "1;2") && FloatLessEqual(Entry.TargetValue, 0)) {
        Message = QStringLiteral("请先输入") + TargetCaption.left(std::max<qsizetype>(0, TargetCaption.size() - 1));
        return false;
    }
    const TBulk bulk(*this);
    // Back on the row the operator was on: the rows stay, only their figures change.
    const TKwBookmark current = tree_.IsEmpty() ? TKwBookmark() : tree_.GetBookmark();
    tree_.FullExpand(true);
    Allocate();
    if (!current.isEmpty() && tree_.BookmarkValid(current))
        tree_.GotoBookmark(current);
    return true;
}

// Translates the target type into a calculation mode. With a fixed direction five types are
// handled; without one only "6" and "b" are, because there each row's side follows from its own
// target.
void TMultiFundAlloc::Allocate()
{
    const QString type = Entry.TargetType;
    if (!Entry.Direction.isEmpty()) {
        if (type == QLatin1String("1"))
            AllocateWithDirection(0, Entry.TargetValue, 0);
        else if (type == QLatin1String("2"))
            AllocateWithDirection(1, 0, Entry.TargetValue);
        else if (type == QLatin1String("6"))
            AllocateWithDirection(2, 0, 0);
        else if (type == QLatin1String("b"))
            AllocateWithDirection(3, 0, 0);
        else if (type == QLatin1String("3"))
            AllocateWithDirection(5, 0, 0);
    } else if (type == QLatin1String("6")) {
        AllocateByTargetRatio(2);
    } else if (type == QLatin1String("b")) {
        AllocateByTargetRatio(3);
    }
    // A ticked unit that received nothing is unticked so that it yields no empty instruction.
    // Pruning comes last, since it judges the final quantities.
    for (TTreeRowData* r : rows_)
        if (!r->IsGroup && IsSelected(r) && Value(r, "INSTR_AMOUNT") <= 0) {
            SetText(r, "frozen_flag", QStringLiteral("0"));
            --SelectedCount;
        }
    PruneRows();
}

// Caps, stores and sums one unit's quantity. The caps come before the sums, so what a unit cannot
// take stays in the pot: sharing 1,000 equally between two units, a first one limited to 300
// instead of 500 leaves 700 for the second, subject to its own cap.
void TMultiFundAlloc::Tail(TTreeRowData* Row, double Q, double P, double& SR, double& SB, double& SA)
{
    const QString side = Entry.DirectionSide;
    const QString dir = Text(Row, "C_ENTRUST_DIRECTION");
    if (FloatGreater(Q, Value(Row, "L_ENABLE_AMOUNT")) && (side == QLatin1String("2") || dir == QLatin1String("U")))
        Q = Value(Row, "L_ENABLE_AMOUNT");
    // The buying cap applies only when the entry asks for it, unlike the selling cap above.
    if (Entry.LimitToAvailable && FloatGreater(Q, Value(Row, "L_CANBUY_AMOUNT")) &&
        (side == QLatin1String("1") || dir == QLatin1String("T")))
        Q = Value(Row, "L_CANBUY_AMOUNT");
    SetValue(Row, "INSTR_AMOUNT", Q);
    SetValue(Row, "INSTR_BALANCE", Round2(P * Q));
    const double real = Value(Row, "EN_REAL_CURRENT_AMOUNT");
    // Selling lowers the target but never below zero; buying raises it. Direction "U" counts as
    // selling whatever the entry's side is.
    if (side == QLatin1String("2") || dir == QLatin1String("U"))
        SetValue(Row, "L_TARGET_AMOUNT", std::max(0.0, real - Q));
    else if (side == QLatin1String("1"))
        SetValue(Row, "L_TARGET_AMOUNT", real + Q);
    // The product form values the target at the default price, as a recalculated row does.
    SetValue(Row, "EN_TARGET_VALUE", (Entry.ProductLevel ? Entry.DefaultPrice : P) * Value(Row, "L_TARGET_AMOUNT"));
    // The sums use the stored figures, so the rounded balance, not the raw product, is taken from
    // the money still to be shared.
    SR += Value(Row, "INSTR_RATIO");
    SB += Value(Row, "INSTR_BALANCE");
    SA += Value(Row, "INSTR_AMOUNT");
}

// Walks the rows with a running remainder: each unit gets its ratio's part of what is left, over
// the ratios still left. For 1,000 shares, ratios 1, 1, 1 and lots of 100: 333 gives 300, then 700
// / 2 = 350 gives 300, and the last takes 1000 - 600 = 400. Rounding losses thus move on to later
// units.
void TMultiFundAlloc::AllocateWithDirection(int Mode, double TotalAmount, double TotalBalance)
{
    const double u = Entry.TradeUnit;
    double t = SelectedRatioTotal();
    double sR = 0, sB = 0, sA = 0;
    double g = 0;  // the account's amount of mode 3
    const bool perAccountMode3 = Mode == 3 && !Entry.FundLevelOnly;
    // The entry does not change in the walk: its price is parsed once.
    const double p = CalcPrice();
    const TBulk bulk(*this, false);
    for (TTreeRowData* row : rows_) {
        const double r = Value(row, "INSTR_RATIO");
        double q = 0;
        // The product form leaves unselected rows out of the walk and the sums.
        if (Entry.ProductLevel && !row->IsGroup && !IsSelected(row))
            continue;
        // In mode 3 each account has its own pot, so the sums restart here. A target of 5 percent
        // on unit assets totalling 2,000,000 makes g 100,000, shared among that account's ticked
        // units.
        if (perAccountMode3 && row->IsGroup) {
            g = Entry.TargetValue * Value(row, "EN_ASSET_ASSET") / 100;
            t = SumSelectedUnits(GroupOf(row), "INSTR_RATIO");
            sR = sB = sA = 0;
            continue;
        }
        // A row without a share still goes through Tail with quantity 0, which clears figures left
        // by an earlier run. The product form drops only negative ratios here, as its unticked
        // units were skipped above.
        const bool none = Entry.ProductLevel ? FloatLess(r, 0) : FloatLessEqual(r, 0) || (!row->IsGroup && !IsSelected(row));
        if (none) {
            q = 0;
        } else {
            switch (Mode) {
            case 0:
                // PerAccount gives every row the full target in whole lots, so 1,050 becomes
                // 1,000. Otherwise the last unit takes the exact rest without lot rounding, so a
                // total of 1,050 after 300 and 300 leaves it 450.
                if (Entry.PerAccount)
                    q = Trunc(Div(Entry.TargetValue, u)) * u;
                else if (FloatEqual(r + sR, t))
                    q = TotalAmount - sA;
                else
                    q = Trunc(Div(Div(r * (TotalAmount - sA), t - sR), u)) * u;
                break;
            // Shares out money and converts it to lots: 10,000 at 7.85 in lots of 100 is 10,000 /
            // 785 = 12.7, so 1,200 shares. The last unit takes all the remaining money but is
            // still rounded down to whole lots.
            case 1: {
                double a = Entry.TargetValue;
                if (!Entry.PerAccount)
                    a = FloatEqual(r + sR, t) ? TotalBalance - sB : Div(r * (TotalBalance - sB), t - sR);
                q = Trunc(Div(a, p * u)) * u;
                break;
            }
            // Each unit stands alone here: 5 percent of 1,000,000 at 7.85 in lots of 100 is 50,000
            // / 785 = 63.7, so 6,300 shares.
            case 2:
                q = Trunc(Div(r * Value(row, "EN_ASSET_ASSET") / 100, p * u)) * u;
                break;
            case 3: {
                double a = 0;
                if (Entry.FundLevelOnly)
                    a = r * Value(row, "EN_FUND_ASSET") / 100;
                else
                    a = FloatEqual(r + sR, t) ? g - sB : Div(r * (g - sB), t - sR);
                q = Trunc(Div(a, p * u)) * u;
                break;
            }
            // A percentage of the real holding: 50 percent of 1,300 in lots of 100 is 6.5 lots, so
            // 600 shares.
            case 5:
                q = Trunc(Div(Entry.TargetValue * Value(row, "EN_REAL_CURRENT_AMOUNT"), 100 * u)) * u;
                break;
            default:
                break;
            }
        }
        if (row->IsGroup)
            continue;
        Tail(row, q, p, sR, sB, sA);
    }
    tree_.First();
}

// Used when the entry has no direction: holdings are compared with a target ratio, and the gap
// decides between buying and selling. Type "b" with account rows decides once per account;
// otherwise each unit decides for itself.
void TMultiFundAlloc::AllocateByTargetRatio(int Mode)
{
    const TBulk bulk(*this, false);
    const bool perAccount = Mode == 3 && !Entry.FundLevelOnly;
    double sR = 0, sA = 0, ratioTotal = 0, d = 0;
    QString accountDir;
    bool accountSells = false;
    for (TTreeRowData* row : rows_) {
        if (!IsSelected(row)) {
            SetValue(row, "INSTR_AMOUNT", 0);
            if (!row->IsGroup)
                ClearUnitRow(row);
            continue;
        }
        if (Entry.ProductLevel && row->IsGroup)
            continue;
        const double r = Value(row, "INSTR_RATIO");
        if (perAccount) {
            // The account row fixes side, lot and total for the units after it. A 10 percent
            // target on 1,000,000 at 10 is 10,000 shares; with 4,000 held by the ticked units the
            // account buys 6,000.
            if (row->IsGroup) {
                sR = sA = 0;
                const int fund = GroupOf(row);
                ratioTotal = SumSelectedUnits(fund, "INSTR_RATIO");
                const double c = SumSelectedUnits(fund, "EN_REAL_CURRENT_AMOUNT");
                const double f = Trunc(Div(Entry.TargetValue * Value(row, "EN_ASSET_ASSET") / 100, TargetPrice()));
                accountSells = FloatLess(f, c);
                accountDir = Hooks.FindSideDirection
                                 ? Hooks.FindSideDirection(accountSells ? QStringLiteral("S") : QStringLiteral("B"))
                                 : QString();
                // TradeUnit is a member that the following unit rows read again, so it has to
                // match the account's direction before the walk reaches them.
                TradeUnit = GetDirectionUnit(accountDir);
                d = Trunc(Div(accountSells ? c - f : f - c, TradeUnit)) * TradeUnit;
                continue;
            }
            // The same running remainder as with a fixed direction: the last unit takes what is
            // left of the account's total.
            double q = FloatEqual(r + sR, ratioTotal)
                           ? d - sA
                           : Trunc(Div(Div(r * (d - sA), ratioTotal - sR), TradeUnit)) * TradeUnit;
            // Capped before sA grows, so shares one unit cannot sell are passed on to the units
            // after it.
            if (accountSells && FloatGreater(q, Value(row, "L_ENABLE_AMOUNT")))
                q = Value(row, "L_ENABLE_AMOUNT");
            SetValue(row, "INSTR_AMOUNT", q);
            SetValue(row, "INSTR_BALANCE", Round2(CalcPrice() * q));
            SetText(row, "C_ENTRUST_DIRECTION", accountDir);
            const double sign = accountSells ? -1 : 1;
            SetValue(row, "EN_TARGET_VALUE", Value(row, "EN_REAL_CURRENT_VALUE") + sign * Value(row, "INSTR_BALANCE"));
            SetValue(row, "L_TARGET_AMOUNT", Value(row, "EN_REAL_CURRENT_AMOUNT") + sign * q);
            sR += r;
            sA += q;
            continue;
        }
        // The target is first written exactly, then replaced below by what whole lots reach. A
        // target of 1,250 against 1,000 held in lots of 100 buys 200, and the row ends with a
        // target of 1,200.
        const double base = Mode == 2 ? Value(row, "EN_ASSET_ASSET") : Value(row, "EN_FUND_ASSET");
        const double targetValue = r * base / 100;
        const double target = Div(targetValue, TargetPrice());
        SetValue(row, "EN_TARGET_VALUE", targetValue);
        SetValue(row, "L_TARGET_AMOUNT", target);
        const double real = Value(row, "EN_REAL_CURRENT_AMOUNT");
        const bool sells = FloatLess(target, real);
        const QString dir = Hooks.FindSideDirection
                                ? Hooks.FindSideDirection(sells ? QStringLiteral("S") : QStringLiteral("B"))
                                : QString();
        SetText(row, "C_ENTRUST_DIRECTION", dir);
        TradeUnit = GetDirectionUnit(dir);
        double q = 0;
        // When the gap reaches the available amount the whole of it goes, odd lots included: with
        // a gap of 1,000 and 850 available in lots of 100 the quantity is 850, not 800.
        if (sells) {
            const double gap = real - target;
            const double enable = Value(row, "L_ENABLE_AMOUNT");
            if (FloatGreaterEqual(gap, enable) && (!(Hooks.IsBuying && Hooks.IsBuying(dir)) || dir == QLatin1String("U")))
                q = enable;
            else
                q = Trunc(Div(gap, TradeUnit)) * TradeUnit;
        } else {
            q = Trunc(Div(target - real, TradeUnit)) * TradeUnit;
        }
        const double p = Hooks.FactPrice ? Hooks.FactPrice(dir, Entry.PriceText.toDouble()) : CalcPrice();
        SetValue(row, "INSTR_AMOUNT", q);
        SetValue(row, "INSTR_BALANCE", Round2(p * q));
        const double sign = sells ? -1 : 1;
        SetValue(row, "EN_TARGET_VALUE", Value(row, "EN_REAL_CURRENT_VALUE") + sign * Value(row, "INSTR_BALANCE"));
        SetValue(row, "L_TARGET_AMOUNT", real + sign * q);
    }
}

// Unticks units under the minimum without asking, and units exceeding what is available only after
// confirmation. Figures stay in the row; only the tick and the count change.
void TMultiFundAlloc::PruneRows()
{
    const TBulk bulk(*this, false);
    int answer = -1;  // not asked yet
    for (TTreeRowData* row : rows_) {
        if (row->IsGroup)
            continue;
        // The comparison allows for rounding, so an amount equal to the minimum is kept.
        if (IsSelected(row) && Entry.DropBelowMinimum &&
            !FloatGreaterEqual(Value(row, "INSTR_AMOUNT"), Entry.MinimumAmount)) {
            SetText(row, "frozen_flag", QStringLiteral("0"));
            --SelectedCount;
        }
        if (!Entry.StopRisk || !IsSelected(row))
            continue;
        const QString dir = Text(row, "C_ENTRUST_DIRECTION");
        const bool buying = Hooks.IsBuying && Hooks.IsBuying(dir);
        // Buys are measured in money against the available balance, sells in shares against the
        // available amount. Without an IsBuying hook a row is judged as a sell.
        const bool shortfall = buying ? FloatGreater(Value(row, "INSTR_BALANCE"), Value(row, "EN_ENABLE_BALANCE"))
                                      : FloatGreater(Value(row, "INSTR_AMOUNT"), Value(row, "L_ENABLE_AMOUNT"));
        if (!shortfall)
            continue;
        // Asked at the first shortfall and at most once per run, so one answer covers all rows. A
        // missing hook counts as no.
        if (answer < 0)
            answer = Hooks.ConfirmPrune && Hooks.ConfirmPrune() ? 1 : 0;
        if (answer == 1) {
            SetText(row, "frozen_flag", QStringLiteral("0"));
            --SelectedCount;
        }
    }
}

// --- sums and prices ---------------------------------------------------------------------

double TMultiFundAlloc::SelectedRatioTotal() const
{
    double sum = 0;
    for (TTreeRowData* r : rows_)
        if (!r->IsGroup && IsSelected(r))
            sum += Value(r, "INSTR_RATIO");
    // Sums that are not clearly above zero become exactly 0, so rounding residue is not used as a
    // divisor.
    return FloatGreater(sum, 0) ? sum : 0;
}

double TMultiFundAlloc::SumSelectedUnits(int GroupId, const char* Field) const
{
    double sum = 0;
    int count = 0;
    for (TTreeRowData* r : rows_) {
        if (r->IsGroup || !IsSelected(r) || GroupOf(r) != GroupId)
            continue;
        ++count;
        sum += Value(r, Field);
    }
    // For the tick column the result is not a sum but the equal share in percent: four ticked
    // units give 100 * 1 / 4 = 25. ApplyWeights relies on this.
    if (qstrcmp(Field, "frozen_flag") == 0)
        return 100 * Div(1, count);
    return FloatGreater(sum, 0) ? sum : 0;
}

// A typed price above zero wins, then the quote, then the reference price; bond interest is added
// in every case. A typed 101.2 with interest 0.8 gives 102.
double TMultiFundAlloc::CalcPrice() const
{
    bool ok = false;
    const double typed = StrToFloatNoComma(Entry.PriceText);
    ok = typed > 0;
    double p = ok ? typed : Entry.QuotePrice > 0 ? Entry.QuotePrice : Entry.ReferencePrice;
    return p + Entry.BondInterest;
}

// Turns target values into shares and back. Unlike CalcPrice it falls back to the default price
// when nothing positive is typed, so the two can differ for the same entry.
double TMultiFundAlloc::TargetPrice() const
{
    const double typed = StrToFloatNoComma(Entry.PriceText);
    return (typed > 0 ? typed : Entry.DefaultPrice) + Entry.BondInterest;
}

double TMultiFundAlloc::GetDirectionUnit(const QString& Direction) const
{
    // Without the hook the lot is 1, so quantities are only cut to whole numbers.
    return Hooks.DirectionUnit ? Hooks.DirectionUnit(Direction) : 1;
}

// --- rows after an edit ------------------------------------------------------------------

void TMultiFundAlloc::ResetAccountRows(int GroupId)
{
    // Unticked units are reset too, so no stale quantity remains in the account.
    const TBulk bulk(*this, false);
    for (TTreeRowData* r : rows_) {
        if (GroupOf(r) != GroupId)
            continue;
        if (r->IsGroup)
            SetValue(r, "INSTR_AMOUNT", 0);
        else
            ClearUnitRow(r);
    }
}

// Shares an amount typed on an account row among its ticked units by ratio. With lots of 100,
// 1,050 is first cut to 1,000, and ratios 1, 1, 1 then give 300, 300 and 400.
void TMultiFundAlloc::SpreadAccountAmount(TTreeRowData* Account)
{
    const int fund = GroupOf(Account);
    const QString dir = Text(Account, "C_ENTRUST_DIRECTION");
    const bool buying = Hooks.IsBuying && Hooks.IsBuying(dir);
    const double u = GetDirectionUnit(dir);
    const double total = Trunc(Div(Value(Account, "INSTR_AMOUNT"), u)) * u;
    const double ratioTotal = SumSelectedUnits(fund, "INSTR_RATIO");
    double sR = 0, sA = 0;
    const TBulk bulk(*this, false);
    for (TTreeRowData* r : rows_) {
        if (r->IsGroup || GroupOf(r) != fund || !IsSelected(r))
            continue;
        const double ratio = Value(r, "INSTR_RATIO");
        // A zero-ratio unit after the last weighted one also meets the first condition; the second
        // test keeps it from being treated as the one that takes the remainder.
        const double a = FloatEqual(ratio + sR, ratioTotal) && !FloatEqual(ratio, 0)
                             ? total - sA
                             : Div(ratio * (total - sA), ratioTotal - sR);
        const double q = Trunc(Div(a, u)) * u;
        SetValue(r, "INSTR_AMOUNT", q);
        SetValue(r, "INSTR_BALANCE", Round2(CalcPrice() * q));
        const double real = Value(r, "EN_REAL_CURRENT_AMOUNT");
        SetValue(r, "L_TARGET_AMOUNT", buying ? real + q : std::max(0.0, real - q));
        SetValue(r, "EN_TARGET_VALUE", CalcPrice() * Value(r, "L_TARGET_AMOUNT"));
        sR += ratio;
        sA += q;
    }
}

// Kind names the edited cell: 1 the ratio, 2 the quantity, 4 the target amount. The other figures
// are derived from that one.
void TMultiFundAlloc::RecalcRow(TTreeRowData* Row, int Kind)
{
    recalculating_ = true;
    // Clears the flag on every return path. While it is set, EditCell stores a value without
    // starting another recalculation.
    struct Done {
        bool& f;
        ~Done() { f = false; }
    } done{recalculating_};
    const QString type = Entry.TargetType;
    // On an account row only a typed quantity has an effect, and not for types "3" and "6".
    if (Row->IsGroup) {
        if (!InKeys(type, "3;6") && Kind == 2)
            SpreadAccountAmount(Row);
        return;
    }
    const double r = Value(Row, "INSTR_RATIO");
    const double real = Value(Row, "EN_REAL_CURRENT_AMOUNT");
    const double realValue = Value(Row, "EN_REAL_CURRENT_VALUE");
    const double fundAsset = Value(Row, "EN_FUND_ASSET");
    const double unitAsset = Value(Row, "EN_ASSET_ASSET");
    const double price = StrToFloatNoComma(Entry.PriceText);
    const bool fundLevel = Entry.FundLevelOnly;
    // Without a fixed direction the row's side follows from target against holding. The exception
    // is a typed quantity, which keeps the direction the row already has.
    if (Entry.Direction.isEmpty()) {
        QString dir = Text(Row, "C_ENTRUST_DIRECTION");
        double q = 0;
        if (Kind == 1) {
            if (fundLevel || type == QLatin1String("6")) {
                const double value = r * (fundLevel ? fundAsset : unitAsset) / 100;
                SetValue(Row, "EN_TARGET_VALUE", value);
                SetValue(Row, "L_TARGET_AMOUNT", Div(value, TargetPrice()));
            }
        } else if (Kind == 4) {
            SetValue(Row, "EN_TARGET_VALUE", TargetPrice() * Value(Row, "L_TARGET_AMOUNT"));
        }
        bool sells = false;
        if (Kind == 2) {
            sells = !(Hooks.IsBuying && Hooks.IsBuying(dir));
            TradeUnit = GetDirectionUnit(dir);
            q = Trunc(Div(Value(Row, "INSTR_AMOUNT"), TradeUnit)) * TradeUnit;
        } else {
            const double target = Value(Row, "L_TARGET_AMOUNT");
            sells = FloatLess(target, real);
            dir = Hooks.FindSideDirection ? Hooks.FindSideDirection(sells ? QStringLiteral("S") : QStringLiteral("B"))
                                          : QString();
            SetText(Row, "C_ENTRUST_DIRECTION", dir);
            TradeUnit = GetDirectionUnit(dir);
            if (sells) {
                const double gap = real - target;
                const double enable = Value(Row, "L_ENABLE_AMOUNT");
                // As in the allocation, a gap that reaches the available amount sells all of it,
                // odd lots included.
                if (FloatGreaterEqual(gap, enable) &&
                    (Entry.DirectionSide == QLatin1String("2") || dir == QLatin1String("U")))
                    q = enable;
                else
                    q = Trunc(Div(gap, TradeUnit)) * TradeUnit;
            } else {
                q = Trunc(Div(target - real, TradeUnit)) * TradeUnit;
            }
        }
        const double p = Hooks.FactPrice ? Hooks.FactPrice(dir, price) : CalcPrice();
        SetValue(Row, "INSTR_AMOUNT", q);
        SetValue(Row, "INSTR_BALANCE", Round2(p * q));
        // The target is rewritten from the rounded quantity. Selling the whole holding sets both
        // target and value to zero, so a price difference leaves no residue.
        if (sells) {
            double value = realValue - Value(Row, "INSTR_BALANCE");
            double target = real - q;
            if (FloatLessEqual(target, 0))
                value = target = 0;
            SetValue(Row, "EN_TARGET_VALUE", value);
            SetValue(Row, "L_TARGET_AMOUNT", target);
        } else {
            SetValue(Row, "EN_TARGET_VALUE", realValue + Value(Row, "INSTR_BALANCE"));
            SetValue(Row, "L_TARGET_AMOUNT", real + q);
        }
        // Feeds the result back into the ratio: a target value of 50,000 on assets of 1,000,000
        // shows 5. After a ratio edit the typed number is left as it is.
        if (Kind == 2 || Kind == 4) {
            if (type == QLatin1String("6"))
                SetValue(Row, "INSTR_RATIO", Div(Value(Row, "EN_TARGET_VALUE"), unitAsset) * 100);
            else if (type == QLatin1String("b") && fundLevel)
                SetValue(Row, "INSTR_RATIO", Div(Value(Row, "EN_TARGET_VALUE"), fundAsset) * 100);
        }
        return;
    }
    // With a fixed direction the edited cell first gives a raw quantity, which is then cut to the
    // entry's lots.
    const double u = Entry.TradeUnit;
    double x = 0;
    if (Kind == 1) {
        // A ratio of 5 on unit assets of 1,000,000 at 10 gives 5,000 shares. For type "3" the
        // ratio applies to the real holding instead, so 50 on 1,300 gives 650 before lot rounding.
        if (type == QLatin1String("6"))
            x = Div(r * unitAsset / 100, TargetPrice());
        else if (type == QLatin1String("b") && fundLevel)
            x = Div(r * fundAsset / 100, TargetPrice());
        else if (type == QLatin1String("3"))
            x = r * real / 100;
    } else if (Kind == 2) {
        x = Value(Row, "INSTR_AMOUNT");
    } else if (Kind == 4) {
        x = std::max(0.0, Value(Row, "L_TARGET_AMOUNT") - real);
        if (FloatLess(Value(Row, "L_TARGET_AMOUNT") - real, 0))
            x = 0;
    }
    const double q = Trunc(Div(x, u)) * u;
    const double p = Hooks.FactPrice ? Hooks.FactPrice(Entry.Direction, price) : CalcPrice();
    SetValue(Row, "INSTR_AMOUNT", q);
    SetValue(Row, "INSTR_BALANCE", Round2(p * q));
    // Here the ratio measures the instruction itself, by its amount or quantity, and not the
    // resulting target position as in the branch without a direction.
    if (Kind == 2 || Kind == 4) {
        if (type == QLatin1String("b") && fundLevel)
            SetValue(Row, "INSTR_RATIO", Div(Value(Row, "INSTR_BALANCE"), fundAsset) * 100);
        else if (type == QLatin1String("3"))
            SetValue(Row, "INSTR_RATIO", Div(q, real) * 100);
        else if (type == QLatin1String("6"))
            SetValue(Row, "INSTR_RATIO", Div(Value(Row, "INSTR_BALANCE"), unitAsset) * 100);
    }
    const QString side = Entry.DirectionSide;
    const QString dir = Text(Row, "C_ENTRUST_DIRECTION");
    if (side == QLatin1String("2") || dir == QLatin1String("U"))
        SetValue(Row, "L_TARGET_AMOUNT", std::max(0.0, real - q));
    else if (side == QLatin1String("1"))
        SetValue(Row, "L_TARGET_AMOUNT", real + q);
    SetValue(Row, "EN_TARGET_VALUE", Value(Row, "L_TARGET_AMOUNT") * Entry.DefaultPrice);
}

// Checks a typed cell, stores it and recalculates the row. False with an empty message means the
// text or cell is not accepted; false with a message means a limit was passed. A value equal to
// the current one returns true without recalculating.
bool TMultiFundAlloc::EditCell(TTreeRowData* Row, const QString& Field, const QString& Text, QString& Message)
{
    Message.clear();
    const QString name = Field.toUpper();
    bool ok = false;
    const double v = RemoveCommas(Text.trimmed()).toDouble(&ok);
    if (!ok || v < 0)
        return false;
    // For type "1" the ratios cannot be typed.
    if (name == QLatin1String("INSTR_RATIO") && Entry.TargetType == QLatin1String("1"))
        return false;
    if (name == QLatin1String("L_TARGET_AMOUNT") && Row->IsGroup)
        return false;
    // Amounts and target values are typed on the product form only, amounts on unit rows.
    if ((name == QLatin1String("INSTR_BALANCE") || name == QLatin1String("EN_TARGET_VALUE")) &&
        (!Entry.ProductLevel || (name == QLatin1String("INSTR_BALANCE") && Row->IsGroup)))
        return false;
    // Resolves the caller's name to the table's own literal, since the setters take a C string and
    // only known columns may be written.
    const char* field = nullptr;
    for (const FieldDef& f : kFields)
        if (name.compare(QLatin1String(f.Name), Qt::CaseInsensitive) == 0)
            field = f.Name;
    if (!field)
        return false;
    if (FloatEqual(v, Value(Row, field)) && !Text.trimmed().isEmpty())
        return true;
    // While events are off, a recalculation is running or the tree holds no rows, the value is
    // only stored.
    const bool handles = EventsEnabled && !recalculating_ && tree_.Active() && !rows_.empty();
    if (name == QLatin1String("L_TARGET_AMOUNT") && EventsEnabled && FloatGreaterEqual(v, 1e12)) {
        Message = QStringLiteral("目标持仓必须小于1,000,000,000,000！");
        return false;
    }
    // A ratio of exactly 1e14 is still accepted, whereas the quantity, target and amount limits
    // refuse their bound itself.
    if (handles && name == QLatin1String("INSTR_RATIO") && v > 1e14) {
        Message = QStringLiteral("比例不能超过100000000000000%！");
        return false;
    }
    if (handles && name == QLatin1String("INSTR_AMOUNT") && FloatGreaterEqual(v, 1e12)) {
        Message = QStringLiteral("指令数量必须小于1,000,000,000,000！");
        return false;
    }
    if (handles && name == QLatin1String("INSTR_BALANCE") && FloatGreaterEqual(v, 1e14)) {
        Message = QStringLiteral("指令金额必须小于100,000,000,000,000！");
        return false;
    }
    SetValue(Row, field, v);
    if (!handles)
        return true;
    if (name == QLatin1String("INSTR_RATIO"))
        RecalcRow(Row, 1);
    else if (name == QLatin1String("INSTR_AMOUNT") || name == QLatin1String("INSTR_BALANCE"))
        RecalcRow(Row, 2);  // a typed amount: the quantity stays and the amount follows it
    else if (name == QLatin1String("L_TARGET_AMOUNT"))
        RecalcRow(Row, 4);
    return true;
}

// Works only for direction "1" with a CanBuy function; otherwise the figures stay as they are.
// Account totals add up the units' own results: if CanBuy gives lots of 100 costing 1,000, two
// balances of 1,500 make 200 shares, not the 300 their sum would buy.
void TMultiFundAlloc::RecalcCanBuyAmounts(const std::function<double(double Balance)>& CanBuy)
{
    if (Entry.Direction != QLatin1String("1") || !CanBuy)
        return;
    const TBulk bulk(*this, false);
    TTreeRowData* account = nullptr;
    double canBuy = 0, balance = 0, enable = 0;
    // Writes the totals gathered for the account just finished and restarts them. It runs when the
    // next account row appears, and once after the loop for the last account.
    const auto flush = [&] {
        if (account && !Entry.FundLevelOnly) {
            SetValue(account, "L_CANBUY_AMOUNT", canBuy);
            SetValue(account, "EN_ENABLE_BALANCE", balance);
            SetValue(account, "L_ENABLE_AMOUNT", enable);
        }
        canBuy = balance = enable = 0;
    };
    for (TTreeRowData* r : rows_) {
        if (r->IsGroup) {
            flush();
            account = r;
            continue;
        }
        const double b = Value(r, "EN_ENABLE_BALANCE");
        const double c = CanBuy(b);
        SetValue(r, "L_CANBUY_AMOUNT", c);
        canBuy += c;
        balance += b;
        enable += Value(r, "L_ENABLE_AMOUNT");
    }
    flush();
}

}  // namespace instructions
