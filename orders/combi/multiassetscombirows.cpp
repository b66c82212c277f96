// The rows of "组合指令" as the manager edits them: a security's amount, target ratio or price
// worked into whole trading units, sell limits, direction, price and value; the unit's cash
// rows taking the opposite; and the row messages that follow the grid's edits.

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/data/tree/jwtreedataset.h"
#include "orders/combi/frmmultiassetscombi.h"

#include "framework/ui/controls/datagrid.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "orders/services/instr/instrrepo.h"
#include "orders/services/instr/instrsupport.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScopeGuard>
#include <QScopedValueRollback>

#include <algorithm>
#include <cmath>
#include <functional>

namespace orders {

namespace {

// Turns an edit of one grid cell into a complete order row and keeps the cash rows in step.
// CheckTypedValue vets the typed text, TreeFieldEdited sends the written value to the field's
// handler, and the handler posts a row message whose WMCombi method finishes the work once the
// edit has returned. A group's edit first fills share_ in PrepareGroupShare; KWTreeQry1ShareValue
// then works out one child at a time from it. InternalChange, RecalcBusy and RatioTypingBusy mark
// the window's own writes, and code that writes cells must hold one of them or the handlers run
// again.
double NumberOf(const QString& T)
{
    bool ok = false;
    const double v = T.trimmed().toDouble(&ok);
    return ok ? v : 0;
}

// A null pointer gives an empty string, so store fields can be compared without a check of their
// own.
QString TextOf(const char* T)
{
    return T ? QString::fromLatin1(T).trimmed() : QString();
}

// Decimals of a price at the security's tick: 2 without one, else the digits of its fraction.
int TickDecimals(const QString& Market, const QString& StockType, double Price)
{
    TMemStoreRef<IPriceInterval> steps("Priceinterval");
    const double tick = steps.get() ? steps->GetPriceStep(Market, StockType, Price, 0) : 0;
    if (tick == 0)
        return 2;
    // A tick of 0.01 gives "0.01", four characters less two, so 2 decimals; a tick of 1 gives "0"
    // and, through the max, 0 decimals. Fifteen digits drop binary noise: 1.1 less 1 is written as
    // "0.1".
    const double fraction = tick - std::floor(tick);
    const QString text = QString::number(fraction, 'g', 15);
    return std::max(0, int(text.size()) - 2);
}

}  // namespace

double TfrmMultiAssetsCombi::GetInstructionValue(const QString& AssetClass, const QString& InterCode, double LastPrice,
                                                 double Price, double Amount)
{
    // A row without a price, such as one at price mode "0", is valued at the last price.
    const double price = FloatLessEqual(Price, 0) ? LastPrice : Price;
    // A class 3 security whose interest flag is "1" is valued with its interest on top: 1000 at
    // 101.5 with interest 0.5 gives 102000. Without the store or the bond's record, the plain
    // price is used.
    if (AssetClass.trimmed() == u"3") {
        TMemStoreRef<IBondproperty> bonds("Bondproperty");
        const RBondproperty* b = bonds.get() ? bonds->GetBondProperty(InterCode.trimmed()) : nullptr;
        if (b && TextOf(b->InterestFlag) == u"1")
            return Amount * (price + b->Interest);
    }
    return Amount * price;
}

// Works a whole order row out of one input: Kind 3 takes Value as a signed amount, Kind 4 as a
// target ratio in percent, and any other Kind leaves the amount at 0. A null Row means the current
// node, and rows that are not at level 4 are left alone.
void TfrmMultiAssetsCombi::RecalcSecurityRow(int Kind, double Value, TTreeRowData* Row)
{
    const QScopedValueRollback formatting(InternalChange, true);
    const QScopedValueRollback calculating(RecalcBusy, true);
    KWTreeQry1->BeginUpdate();
    // Pairs EndUpdate with BeginUpdate on the early returns too. Being declared last it runs
    // first, while RecalcBusy is still set.
    const auto release = qScopeGuard([this] { KWTreeQry1->EndUpdate(); });
    if (!Row) {
        TjwTreeNode* node = KWTreeQry1->GetCurrentNode();
        Row = node ? node->RowData : nullptr;
    }
    if (!Row || Level(Row) != 4)
        return;
    const QString cls = Text(Row, "c_asset_class");
    const double v = cls == u"5" || cls == u"6" ? 0 : Num(Row, "en_avg_price");
    const double current = Num(Row, "l_current_amount");
    // 2. the amount
    double a = 0;
    if (Kind == 3)
        a = Value;
    else if (Kind == 4)
        a = SafeDivide(Num(Row, "en_total_value") * Value - Num(Row, "en_exchge_balance") * 100, v * 100, 0) - current;
    // 3.-4. sign and whole trading units
    int sign = a > 0 ? 1 : a < 0 ? -1 : 0;
    const qint64 unit = qint64(Num(Row, "l_buy_unit"));
    // Sales too are rounded by the buy unit here. A unit of 0 leaves no order.
    a = unit == 0 ? 0 : double(RoundByMode(QStringLiteral("2"), std::fabs(a) / double(unit)) * unit);
    if (a == 0)
        sign = 0;
    // 5. sell limits
    if (sign == -1) {
        // Works on the rounded amount and the whole part of l_enable_amount; a result of 0 cancels
        // the order, hence the second reset of sign.
        a = SaleAmountInBuyLots(a, double(qint64(Num(Row, "l_enable_amount"))), double(unit), settings_.SellOddShares);
        if (a == 0)
            sign = 0;
    }
    // 6. direction and price
    const QString market = Text(Row, "c_market_no"), type = Text(Row, "c_stock_type");
    if (sign == 0) {
        SetText(Row, "c_entrust_direction", QString());
        SetNum(Row, "en_price", 0);
    } else {
        QString direction;
        FindEntrustDirection(sign > 0 ? QStringLiteral("1") : QStringLiteral("2"), market, type, int(Num(Row, "l_combi_id")),
                             direction);
        SetText(Row, "c_entrust_direction", direction);
        // A typed price has l_input_price 2 and stays as it is; the settings set the price only
        // for 1.
        if (int(Num(Row, "l_input_price")) == 1) {
            const bool buy = sign > 0;
            const QString mode = buy ? settings_.BuyPriceMode : settings_.SalePriceMode;
            // Stays at -1 unless mode "1" or "2" computes a price, so the write below is skipped
            // for other modes.
            double price = -1;
            if (mode == u"0") {
                priceType_ = QStringLiteral("5");
                SetNum(Row, "en_price", 0);
            } else if (mode == u"1") {
                // A margin moves a buy up and a sale down: with a close of 10 and a margin of 2, a
                // buy is priced 10.2 and a sale 9.8.
                const double m = buy ? settings_.BuyCloseMargin : -settings_.SaleCloseMargin;
                price = Num(Row, "en_yesterday_close_price") * (1 + m / 100);
            } else if (mode == u"2") {
                const double m = buy ? settings_.BuyLastMargin : -settings_.SaleLastMargin;
                price = Num(Row, "en_last_price") * (1 + m / 100);
            }
            if (price >= 0) {
                priceType_ = QStringLiteral("1");
                SetNum(Row, "en_price", RoundHalfEven(price, TickDecimals(market, type, price)));
            }
        }
    }
    // 7.-11. value, targets, the flag and the ratio
    SetNum(Row, "en_instr_value",
           GetInstructionValue(cls, Text(Row, "vc_inter_code"), Num(Row, "en_last_price"), Num(Row, "en_price"), a) * sign);
    const double target = current + a * sign;
    SetNum(Row, "l_target_amount", target);
    // Rounded to two decimals before the currency rate is applied, so the local value and the
    // ratio follow from the value shown.
    const double targetValue = RoundToDigits(target * v, 2);
    SetNum(Row, "en_target_value", targetValue);
    const double local = Num(Row, "currency_rate") * targetValue;
    SetNum(Row, "en_target_value_currency", local);
    SetNum(Row, "l_instr_amount", a * sign);
    // The tick follows the final sign: an amount that came to nothing in the steps above takes the
    // tick off again.
    KWTreeQry1->SetNodeFieldValue(F("sale_flag"), QVariant(sign < 0), Row);
    SetText(Row, "en_target_total_ratio",
            QString::number(RoundToDigits(SafeDivide(local * 100, Num(Row, "en_total_value"), 0), 4) +
                                Num(Row, "en_exchge_balance_ratio"),
                            'g', 15));
    // RecalcCashRows sets the flag itself; the rollback above still gives the caller's value back
    // on return.
    InternalChange = false;
    RecalcCashRows();
}

void TfrmMultiAssetsCombi::RecalcCashRows()
{
    // A distribution ends here.
    shareState_.Reset();
    templateSums_.clear();
    const QScopedValueRollback calculating(RecalcBusy, true);
    CollectRows();
    const size_t n = rows_.size();
    std::vector<int> levels(n);
    for (size_t i = 0; i < n; ++i)
        levels[i] = Level(rows_[i]);
    const auto valuation = [this](TTreeRowData* r) {
        const QString cls = Text(r, "c_asset_class");
        return cls == u"5" || cls == u"6" ? 0.0 : Num(r, "en_avg_price");
    };
    // Each security's amount read once, and what a row with one moves read at its first use: a
    // cash node of an account covers every unit's rows, and each of its cash rows walks them.
    std::vector<double> instr(n, 0);
    for (size_t i = 0; i < n; ++i)
        if (levels[i] == 4)
            instr[i] = Num(rows_[i], "l_instr_amount");
    // What one security moves, kept after its first reading because several cash rows may walk
    // over the same security.
    struct TMoved {
        bool Read = false;
        QString Currency;
        double Unit = 0, Value = 0, Balance = 0;
    };
    std::vector<TMoved> moved(n);
    // Level of the latest cash node. A cash row covers the rows after it until one lies above this
    // level, so securities must follow their cash node in the tree to be counted.
    int L = 0;
    // Counts just the cash rows worked out below, so cashGroupRatios_ must hold its entries in the
    // same order and without the rows skipped here. A missing entry counts as 0.
    size_t cashIndex = 0;
    const QScopedValueRollback formatting(InternalChange, true);
    for (size_t i = 0; i < n; ++i) {
        TTreeRowData* row = rows_[i];
        const QString caption = CaptionOf(row);
        if (caption.contains(u"资金")) {
            L = levels[i];
            continue;
        }
        if (levels[i] != 5 || caption.contains(u"回购资产") || caption.contains(u"应收应付"))
            continue;
        const QString currency = Text(row, "vc_currency_no");
        const double unit = Num(row, "l_asset_id");
        double amount = 0, value = 0, balance = 0;
        for (size_t j = i; j < n && levels[j] >= L; ++j) {
            // A row without an amount adds nothing: its other cells are not read.
            if (levels[j] != 4 || instr[j] == 0)
                continue;
            TMoved& m = moved[j];
            if (!m.Read) {
                TTreeRowData* s = rows_[j];
                m.Read = true;
                m.Currency = Text(s, "vc_currency_no");
                m.Unit = Num(s, "l_asset_id");
                m.Value = GetInstructionValue(Text(s, "c_asset_class"), Text(s, "vc_inter_code"), Num(s, "en_last_price"),
                                              Num(s, "en_price"), instr[j]);
                m.Balance = instr[j] * valuation(s);
            }
            // A security counts against a cash row only when both its currency and its l_asset_id
            // match.
            if (m.Currency != currency || m.Unit != unit)
                continue;
            // The amount is added as it is, while value and balance are turned round: a buy of 100
            // at 10 adds 100 to the amount and -1000 to the value.
            amount += instr[j];
            value -= m.Value;
            balance -= m.Balance;
        }
        const double group = cashIndex < cashGroupRatios_.size() ? cashGroupRatios_[cashIndex] : 0;
        ++cashIndex;
        SetNum(row, "l_instr_amount", amount);
        SetNum(row, "en_instr_value", RoundToDigits(value, 2));
        // Uses the valuation price and not the order price, so the cash falls by as much as the
        // securities' target value rises.
        const double target = Num(row, "en_current_value_currency") + balance;
        SetNum(row, "en_target_value_currency", target);
        SetText(row, "en_target_total_ratio",
                QString::number(SafeDivide(target * 100, Num(row, "en_total_value"), 0) - group, 'g', 15));
        SetNum(row, "en_exchge_balance_ratio", -group);
    }
    for (size_t i = 0; i < n; ++i) {
        if (levels[i] != 4)
            continue;
        // Done for all security rows, whatever was edited, so a ratio written earlier without its
        // en_exchge_balance_ratio part is put right here.
        const QString ratio = QString::number(
            Num(rows_[i], "en_exchge_balance_ratio") +
                SafeDivide(Num(rows_[i], "en_target_value_currency") * 100, Num(rows_[i], "en_total_value"), 0),
            'g', 15);
        // Most rows keep their ratio: the tree's own comparison encodes both texts first.
        if (KWTreeQry1->GetNodeText(F("en_target_total_ratio"), rows_[i]) != ratio)
            SetText(rows_[i], "en_target_total_ratio", ratio);
    }
}

void TfrmMultiAssetsCombi::TreeFieldEdited(TjwTreeNode* Node, TjwTreeField* Field, const QVariant& Value)
{
    // The flags tell the operator's edits from the window's own writes; without this test a
    // handler's writes would call the handlers again.
    if (InternalChange || RecalcBusy || RatioTypingBusy || !Node || !Node->RowData)
        return;
    // A group's edit shared out to its rows is the group's, not theirs.
    if (Node->Parent() && Node->Parent()->RowData && Node->Parent()->RowData->Sharing)
        return;
    const QString name = Field->FieldName.toLower();
    TTreeRowData* row = Node->RowData;
    if (IsField(name, "l_instr_amount"))
        KWTreeQry1l_instr_amountChange(row, Value);
    else if (IsField(name, "en_price"))
        KWTreeQry1en_priceChange(row, Value);
    else if (IsField(name, "en_target_total_ratio"))
        KWTreeQry1en_target_total_ratioChange(row, Value);
    else if (IsField(name, "frozen_flag"))
        KWTreeQry1frozen_flagChange(row);
    else if (IsField(name, "sale_flag"))
        KWTreeQry1sale_flagChange(row);
    else if (IsField(name, "select_flag"))
        KWTreeQry1select_flagChange(row);
}

void TfrmMultiAssetsCombi::KWTreeQry1l_instr_amountChange(TTreeRowData* Row, const QVariant& Value)
{
    // Fills share_ from the group's totals; it has to be done before the first child is worked out
    // in KWTreeQry1ShareValue.
    if (!Portfolio() && Level(Row) < 4)
        PrepareGroupShare(Row, false, NumberOf(Value.toString()));
    RowOrderEdited(3, NumberOf(Value.toString()), Row);
    PostRowMessage(WM_COMBI_VALUE);
}

void TfrmMultiAssetsCombi::KWTreeQry1en_priceChange(TTreeRowData* Row, const QVariant& Value)
{
    if (!Portfolio() && Level(Row) != 4) {
        RecalcCashRows();  // the cash node's: its rows follow
        return;
    }
    const double price = NumberOf(Value.toString());
    {
        const QScopedValueRollback formatting(InternalChange, true);
        // Typing 0 hands the price back to the settings, and any other price is kept as typed. It
        // must be written before the row is worked out again, because RecalcSecurityRow looks at
        // it.
        SetNum(Row, "l_input_price", price == 0 ? 1 : 2);
    }
    priceType_ = QStringLiteral("1");
    // The amount stays; running it through again brings direction, price and value into line.
    RowOrderEdited(3, Num(Row, "l_instr_amount"), Row);
    PostRowMessage(WM_COMBI_VALUE);
}

void TfrmMultiAssetsCombi::KWTreeQry1en_target_total_ratioChange(TTreeRowData* Row, const QVariant& Value)
{
    if (!Portfolio() && Level(Row) < 4)
        PrepareGroupShare(Row, true, NumberOf(Value.toString()));
    RowOrderEdited(4, NumberOf(Value.toString()), Row);
    PostRowMessage(WM_COMBI_VALUE);
}

void TfrmMultiAssetsCombi::KWTreeQry1frozen_flagChange(TTreeRowData* Row)
{
    FlagEdited(Row, QStringLiteral("frozen_flag"));
    PostRowMessage(WM_COMBI_FROZEN);
}

void TfrmMultiAssetsCombi::KWTreeQry1sale_flagChange(TTreeRowData* Row)
{
    FlagEdited(Row, QStringLiteral("sale_flag"));
    PostRowMessage(WM_COMBI_SALE);
}

void TfrmMultiAssetsCombi::KWTreeQry1select_flagChange(TTreeRowData* Row)
{
    // The posted message carries no row, so the row waits here until WMCombiSelect takes it. A
    // second tick before then replaces it.
    selectRow_ = Row;
    PostRowMessage(WM_COMBI_SELECT);
}

// Fields other than these three pass with CanEdit and NewValue as they came.
void TfrmMultiAssetsCombi::CheckTypedValue(TTreeRowData* Row, const QString& Field, bool& CanEdit, QVariant& NewValue)
{
    if (IsField(Field, "l_instr_amount"))
        KWTreeQry1l_instr_amountSetText(CanEdit, NewValue);
    else if (IsField(Field, "en_price"))
        KWTreeQry1en_priceSetText(Row, CanEdit, NewValue);
    else if (IsField(Field, "en_target_total_ratio"))
        KWTreeQry1en_target_total_ratioSetText(Row, CanEdit, NewValue);
}

void TfrmMultiAssetsCombi::RefuseTypedValue(const char* What, bool& CanEdit)
{
    ShowMessageBox(QStringLiteral("请输入正确的") + instrWord_ + QString::fromUtf8(What), QStringLiteral("提示"));
    CanEdit = false;
}

void TfrmMultiAssetsCombi::KWTreeQry1l_instr_amountSetText(bool& CanEdit, QVariant& NewValue)
{
    const QString text = NewValue.toString();
    double v = 0;
    // Clearing the cell means no order, so an empty text is 0 and not an error.
    if (text.trimmed().isEmpty())
        NewValue = 0;
    else if (!TypedNumber(text, v))
        RefuseTypedValue("数量！", CanEdit);
    else
        NewValue = v;
}

void TfrmMultiAssetsCombi::KWTreeQry1en_priceSetText(TTreeRowData* Row, bool& CanEdit, QVariant& NewValue)
{
    double v = 0;
    if (!TypedNumber(NewValue.toString(), v)) {
        RefuseTypedValue("价格！", CanEdit);
    } else if (v < 0) {
        CanEdit = false;  // ignored without a word
    } else if (Level(Row) != 4) {
        // A price is never shared out: a group keeps its own, the cash node's rows follow it.
        CanEdit = CaptionOf(Row).contains(u"资金");
    } else {
        // The typed price is put into NewValue only after the limits have let it through.
        CanEdit = TypedPriceAccepted(Row, v);
        if (CanEdit)
            NewValue = v;
    }
}

void TfrmMultiAssetsCombi::KWTreeQry1en_target_total_ratioSetText(TTreeRowData* Row, bool& CanEdit, QVariant& NewValue)
{
    double v = 0;
    // copytargetratio holds the last accepted ratio and is passed in with the text; it is renewed
    // below only on success, so a refused entry leaves it unchanged.
    if (!TypedRatioValue(NewValue.toString(), Num(Row, "copytargetratio"), v)) {
        RefuseTypedValue("目标比例！", CanEdit);
        return;
    }
    NewValue = QString::number(v, 'g', 15);
    if (!Portfolio()) {
        // A target below the holding ticks "卖"; the tick's own handlers keep out of it, so
        // nothing is sold off by it.
        const QScopedValueRollback typing(RatioTypingBusy, true);
        // With 5 percent held, typing 3 sets the tick and typing 6 clears it.
        SetFlagValue(Row, "sale_flag", FloatLess(v, Num(Row, "en_current_total_ratio")));
    }
    const QScopedValueRollback formatting(InternalChange, true);
    SetNum(Row, "copytargetratio", v);
}

bool TfrmMultiAssetsCombi::TypedPriceAccepted(TTreeRowData* Row, double Price)
{
    const QString code = Text(Row, "vc_inter_code"), market = Text(Row, "c_market_no");
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    const RStockinfo* stock = stocks.get() ? stocks->GetStock(code) : nullptr;
    TTypedPriceLimits c;
    c.ObjectWord = instrWord_;
    c.AskAtLimits = GetSysParameterText(10124, QStringLiteral("1")).trimmed();
    // The store's record decides the asset class; without one the row's own class is used and the
    // price mode stays empty.
    c.AssetClass = stock ? GbkDecode(stock->AssetClass).trimmed() : Text(Row, "c_asset_class");
    c.PriceMode = stock ? GbkDecode(stock->PriceMode).trimmed() : QString();
    c.UpLimit = Num(Row, "en_uplimited_price");
    c.DownLimit = Num(Row, "en_downlimited_price");
    c.TickValid = [code](double P) { return IsPriceTickValid(code, P); };
    c.FormatLimit = [market, type = Text(Row, "c_stock_type")](double L) { return PriceLimitText(market, type, L); };
    c.Ask = [](const QString& Q) { return ShowYesNoBox(1, Q, QStringLiteral("提示")); };
    // A second way to turn the price down, without a refusal text: the value is then dropped and
    // no message is shown from here.
    bool discard = false;
    const QString refusal = CheckTypedPriceLimits(Price, c, discard);
    if (!refusal.isEmpty())
        ShowMessageBox(refusal, QStringLiteral("提示"));
    return refusal.isEmpty() && !discard;
}

void TfrmMultiAssetsCombi::FlagEdited(TTreeRowData* Row, const QString& Field)
{
    // Group rows are left out: their ticks reach the children through KWTreeQry1ShareValue.
    if (!Row || Level(Row) != 4)
        return;
    const auto on = [this, Row](const char* Name) {
        const QString t = Text(Row, Name);
        return t.compare(u"true", Qt::CaseInsensitive) == 0 || t == u"1";
    };
    if (IsField(Field, "frozen_flag")) {
        const bool frozen = on("frozen_flag");
        if (frozen) {
            // An amount of 0 clears the order first. It also rewrites the target ratio, so the
            // ratio below has to be set afterwards.
            RecalcSecurityRow(3, 0, Row);
            const QScopedValueRollback formatting(InternalChange, true);
            KWTreeQry1->SetNodeFieldValue(F("sale_flag"), QVariant(false), Row);
            // The holding plus what is under way: nothing more is asked of it.
            SetText(Row, "en_target_total_ratio",
                    QString::number(Num(Row, "en_current_total_ratio") + Num(Row, "en_exchge_balance_ratio"), 'g', 15));
        }
        const QScopedValueRollback formatting(InternalChange, true);
        // A frozen row copies its holding, value and weights into the frozen columns, and an
        // unfrozen one clears them. PrepareGroupShare starts from the group's cells of the same
        // names.
        SetNum(Row, "en_frozen_amount", frozen ? Num(Row, "l_current_amount") : 0);
        SetNum(Row, "en_frozen_balance", frozen ? Num(Row, "en_current_value_currency") : 0);
        SetNum(Row, "en_froamt_share", frozen ? Num(Row, "en_amount_share") : 0);
        SetNum(Row, "en_froble_share", frozen ? Num(Row, "en_balance_share") : 0);
    } else if (IsField(Field, "sale_flag")) {
        if (on("sale_flag")) {
            {
                const QScopedValueRollback formatting(InternalChange, true);
                // Frozen and sale exclude each other. The flag is written under InternalChange so
                // that the frozen handler does not run and wipe the order.
                KWTreeQry1->SetNodeFieldValue(F("frozen_flag"), QVariant(false), Row);
            }
            // Ticking sells all that can be sold. With 0 available the recalculation ends without
            // an order and removes the tick; a negative figure changes nothing.
            const double enable = Num(Row, "l_enable_amount");
            if (enable >= 0)
                RecalcSecurityRow(3, -enable, Row);
        } else {
            // Unticking drops the order altogether, so the target goes back to the holding.
            RecalcSecurityRow(3, 0, Row);
        }
    }
}

void TfrmMultiAssetsCombi::PrepareGroupShare(TTreeRowData* Row, bool Ratio, double Value)
{
    ClearShareAccumulators();
    shareState_.Reset();
    templateSums_.clear();
    if (Ratio) {
        // The frozen part goes in as already done: with a target of 50000, 20000 frozen and 40 of
        // 100 weights frozen, 30000 remains for a weight of 60.
        share_.ShareFrozen = Num(Row, "en_frozen_balance");
        share_.ShareWeightDone = Num(Row, "en_froble_share");
        share_.ShareWeightTotal = Num(Row, "en_balance_share");
        // The typed percentage becomes money: 5 with a total of 2000000 gives 100000. For an
        // amount edit the target is the typed amount itself.
        share_.ShareTarget = Value * Num(Row, "en_total_value") / 100;
        share_.ShareNewRatio = Value;
        share_.ShareCurrentRatio = Num(Row, "en_current_total_ratio");
        share_.SharePendingRatio = Num(Row, "en_exchge_balance_ratio");
    } else {
        share_.ShareFrozen = Num(Row, "en_frozen_amount");
        share_.ShareWeightDone = Num(Row, "en_froamt_share");
        share_.ShareWeightTotal = Num(Row, "en_amount_share");
        share_.ShareTarget = Value;
    }
}

// Takes a snapshot of the cells so that the sharing works on plain values; nothing reaches the
// tree until WriteShareRow. A field added here that the sharing may change needs its line there
// too.
TCombiShareRow TfrmMultiAssetsCombi::ShareRowOf(TTreeRowData* Row)
{
    const auto on = [this, Row](const char* Name) {
        const QString t = Text(Row, Name);
        return t.compare(u"true", Qt::CaseInsensitive) == 0 || t == u"1";
    };
    TCombiShareRow r;
    r.Layer = Level(Row);
    r.CashNode = CashNode(Row);
    r.Frozen = on("frozen_flag");
    r.SaleFlag = on("sale_flag");
    // Kept as text beside the number in CurrentRatio, because an empty cell and a 0 read the same
    // as a number.
    r.CurrentRatioText = Text(Row, "en_current_total_ratio");
    TjwTreeNode* parent = Row->Node ? Row->Node->Parent() : nullptr;
    r.ParentText = parent ? parent->Caption : QString();
    r.InterCode = Text(Row, "vc_inter_code");
    r.AssetClass = Text(Row, "c_asset_class");
    r.Market = Text(Row, "c_market_no");
    r.StockType = Text(Row, "c_stock_type");
    r.Direction = Text(Row, "c_entrust_direction");
    r.CombiId = int(Num(Row, "l_combi_id"));
    r.FundId = int(Num(Row, "l_fund_id"));
    r.InputPrice = int(Num(Row, "l_input_price"));
    r.TotalValue = Num(Row, "en_total_value");
    r.AvgPrice = Num(Row, "en_avg_price");
    r.CurrencyRate = Num(Row, "currency_rate");
    r.CurrentAmount = Num(Row, "l_current_amount");
    r.EnableAmount = Num(Row, "l_enable_amount");
    r.BuyUnit = Num(Row, "l_buy_unit");
    r.SaleUnit = Num(Row, "l_sale_unit");
    r.CurrentRatio = Num(Row, "en_current_total_ratio");
    r.PendingRatio = Num(Row, "en_exchge_balance_ratio");
    r.TargetRatio = Num(Row, "en_target_total_ratio");
    r.CopyRatio = Num(Row, "copytargetratio");
    r.CurrentValueCurrency = Num(Row, "en_current_value_currency");
    r.AmountShare = Num(Row, "en_amount_share");
    r.BalanceShare = Num(Row, "en_balance_share");
    r.FrozenAmount = Num(Row, "en_frozen_amount");
    r.FrozenBalance = Num(Row, "en_frozen_balance");
    r.FroamtShare = Num(Row, "en_froamt_share");
    r.FrobleShare = Num(Row, "en_froble_share");
    r.Price = Num(Row, "en_price");
    r.LastPrice = Num(Row, "en_last_price");
    r.YesterdayClose = Num(Row, "en_yesterday_close_price");
    r.InstrAmount = Num(Row, "l_instr_amount");
    r.InstrValue = Num(Row, "en_instr_value");
    r.TargetAmount = Num(Row, "l_target_amount");
    r.TargetValue = Num(Row, "en_target_value");
    r.TargetValueCurrency = Num(Row, "en_target_value_currency");
    return r;
}

void TfrmMultiAssetsCombi::WriteShareRow(TTreeRowData* Row, const TCombiShareRow& Before, const TCombiShareRow& After,
                                         TCombiShareEdit Edit)
{
    const QScopedValueRollback formatting(InternalChange, true);
    // Writes a cell only when the sharing changed it. Before and After start as copies of one
    // snapshot, so an exact comparison is enough.
    const auto num = [&](const char* Name, double B, double A) {
        if (B != A)
            SetNum(Row, Name, A);
    };
    // In a sale edit this flag is the edited field, so it is left to the tree like the others
    // below.
    if (Before.SaleFlag != After.SaleFlag && Edit != TCombiShareEdit::Sale)
        KWTreeQry1->SetNodeFieldValue(F("sale_flag"), QVariant(After.SaleFlag), Row);
    if (Before.Direction != After.Direction)
        SetText(Row, "c_entrust_direction", After.Direction);
    num("en_price", Before.Price, After.Price);
    num("l_target_amount", Before.TargetAmount, After.TargetAmount);
    num("en_target_value", Before.TargetValue, After.TargetValue);
    num("en_target_value_currency", Before.TargetValueCurrency, After.TargetValueCurrency);
    num("en_instr_value", Before.InstrValue, After.InstrValue);
    num("copytargetratio", Before.CopyRatio, After.CopyRatio);
    num("en_frozen_amount", Before.FrozenAmount, After.FrozenAmount);
    num("en_frozen_balance", Before.FrozenBalance, After.FrozenBalance);
    num("en_froamt_share", Before.FroamtShare, After.FroamtShare);
    num("en_froble_share", Before.FrobleShare, After.FrobleShare);
    // The edited field itself the tree writes from the value returned.
    if (Edit != TCombiShareEdit::Amount)
        num("l_instr_amount", Before.InstrAmount, After.InstrAmount);
    if (Edit != TCombiShareEdit::Ratio && Before.TargetRatio != After.TargetRatio)
        SetText(Row, "en_target_total_ratio", QString::number(After.TargetRatio, 'g', 15));
}

TTemplateSums TfrmMultiAssetsCombi::TemplateSumsOf(int FundId)
{
    // Worked out once per fund and distribution, since the sums walk the whole tree and are asked
    // for again with further children.
    const auto kept = templateSums_.constFind(FundId);
    if (kept != templateSums_.constEnd())
        return *kept;
    QHash<QString, double> powers;
    // With the template query closed no code matches, and all sums stay 0.
    if (kwQueryRatio->Active()) {
        const int code = kwQueryRatio->FieldByName(QStringLiteral("vc_report_code")).Index(),
                  power = kwQueryRatio->FieldByName(QStringLiteral("en_stock_power")).Index();
        for (int m = 0; m < kwQueryRatio->RecordCount(); ++m)
            powers.insert(kwQueryRatio->TextAt(m, code).trimmed(), NumberOf(kwQueryRatio->TextAt(m, power)));
    }
    TTemplateSums s;
    // Every row of the account counts, whether its group is open or not.
    CollectRows();
    for (TTreeRowData* r : rows_) {
        if (Level(r) != 4 || int(Num(r, "l_fund_id")) != FundId)
            continue;
        const auto p = powers.constFind(Text(r, "vc_report_code"));
        if (p == powers.constEnd())
            continue;
        // The ratios include frozen rows, the weights do not. With weights 0.5, 0.3 and 0.2, the
        // last frozen and the second not held, WeightAll is 0.8 and WeightHeld 0.5.
        s.Current += Num(r, "en_current_total_ratio");
        s.Pending += Num(r, "en_exchge_balance_ratio");
        const QString frozen = Text(r, "frozen_flag");
        if (frozen.compare(u"true", Qt::CaseInsensitive) == 0 || frozen == u"1")
            continue;
        s.WeightAll += *p;
        if (Num(r, "l_current_amount") >= 1)
            s.WeightHeld += *p;
    }
    templateSums_.insert(FundId, s);
    return s;
}

void TfrmMultiAssetsCombi::KWTreeQry1ShareValue(TjwTreeNode* Sub, TjwTreeField* Field, double GroupNew, double Leave,
                                                double RowValue, double& NewValue)
{
    // Only an operator's edit shares; the window's own writes on group rows share nothing.
    if (InternalChange || RecalcBusy || RatioTypingBusy || !Sub || !Sub->RowData || !Field)
        return;
    const QString name = Field->FieldName.toLower();
    TCombiShareEdit edit;
    if (name == u"en_target_total_ratio")
        edit = TCombiShareEdit::Ratio;
    else if (name == u"l_instr_amount")
        edit = TCombiShareEdit::Amount;
    else if (name == u"frozen_flag")
        edit = TCombiShareEdit::Frozen;
    else if (name == u"sale_flag")
        edit = TCombiShareEdit::Sale;
    else if (name == u"select_flag")
        edit = TCombiShareEdit::Select;
    else
        return;
    TCombiShareContext c;
    c.DimensionTwo = DimensionTwo();
    c.TemplateGroup = ChosenModelKey.isEmpty() ? QString() : QStringLiteral("模板-") + ChosenModelKey;
    c.TreeEmpty = KWTreeQry1->RecordCount() == 0;
    c.Settings = settings_;
    c.Direction = [](const QString& Side, const QString& Market, const QString& Type, int Combi) {
        QString d;
        FindEntrustDirection(Side, Market, Type, Combi, d);
        return d;
    };
    c.Value = &GetInstructionValue;
    c.TemplateSums = [this](int Fund) { return TemplateSumsOf(Fund); };
    TTreeRowData* child = Sub->RowData;
    TCombiShareRow r = ShareRowOf(child);
    // Copied before the sharing changes r; WriteShareRow needs both states to find the
    // differences.
    const TCombiShareRow before = r;
    // The price type goes in and comes back through shareState_, so a change made for one child is
    // there for the next one and for the window.
    shareState_.PriceTypeCode = priceType_;
    ShareCombiChild(edit, GroupNew, Leave, RowValue, r, share_, shareState_, c, NewValue);
    priceType_ = shareState_.PriceTypeCode;
    WriteShareRow(child, before, r, edit);
}

void TfrmMultiAssetsCombi::PostRowMessage(int Message)
{
    // Posted, so the handler runs from the event loop after the tree has finished the edit. Qt
    // takes ownership of the event and deletes it.
    QCoreApplication::postEvent(this, new QEvent(WindowMessageType(Message)));
}

void TfrmMultiAssetsCombi::WMCombiFrozen()
{
    if (BatchBusy)
        return;
    const QScopedValueRollback busy(BatchBusy, true);
    KWTreeQry1->BeginUpdate();
    const auto release = qScopeGuard([this] { KWTreeQry1->EndUpdate(); });
    TjwTreeNode* node = KWTreeQry1->GetCurrentNode();
    // Needed only for a group: RecalcSecurityRow has already brought the cash rows up to date when
    // a single security was ticked.
    if (node && node->RowData && Level(node->RowData) < 4)
        RecalcCashRows();
}

void TfrmMultiAssetsCombi::WMCombiSale()
{
    WMCombiFrozen();
}

void TfrmMultiAssetsCombi::WMCombiValue()
{
    KWTreeQry1->BeginUpdate();
    const auto release = qScopeGuard([this] {
        KWTreeQry1->EndUpdate();
        // Cleared outright and not restored, so the batch mark is off after this message whoever
        // set it.
        BatchBusy = false;
    });
    RecalcCashRows();
}

void TfrmMultiAssetsCombi::WMCombiSelect(TTreeRowData* Row)
{
    const QScopedValueRollback formatting(InternalChange, true);
    KWTreeQry1->BeginUpdate();
    const auto release = qScopeGuard([this] { KWTreeQry1->EndUpdate(); });
    if (!Row)
        Row = selectRow_;
    // Taken once: a repeated message without a new tick finds no row and does nothing.
    selectRow_ = nullptr;
    if (!Row || !Row->Node)
        return;
    CollectRows();
    const QString flag = Text(Row, "select_flag");
    const bool on = flag.compare(u"true", Qt::CaseInsensitive) == 0 || flag == u"1";
    const int b = Level(Row);
    const auto at = std::find(rows_.begin(), rows_.end(), Row);
    // The rows below the ticked one are those that follow it with a deeper level; they take over
    // its tick. A row not found in rows_ has none.
    for (auto it = at == rows_.end() ? at : at + 1; it != rows_.end() && Level(*it) > b; ++it)
        KWTreeQry1->SetNodeFieldValue(F("select_flag"), QVariant(on), *it);
    // Nothing lies above level 1 that would need its tick worked out again.
    if (b == 1)
        return;
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (Level(rows_[i]) != 1)
            continue;
        int set = 0, unset = 0;
        for (size_t j = i + 1; j < rows_.size() && Level(rows_[j]) >= 2; ++j) {
            if (Level(rows_[j]) != 2)
                continue;
            const QString t = Text(rows_[j], "select_flag");
            (t.compare(u"true", Qt::CaseInsensitive) == 0 || t == u"1" ? set : unset) += 1;
        }
        // All level 2 rows ticked gives true, none ticked gives false, and a mix gives an empty
        // value: two of three ticked means set 2, unset 1 and so empty. This has to follow the
        // copying downwards, which changes the ticks counted here.
        const QVariant value = set >= 1 && unset == 0   ? QVariant(true)
                               : set == 0 && unset >= 1 ? QVariant(false)
                                                        : QVariant();
        KWTreeQry1->SetNodeFieldValue(F("select_flag"), value, rows_[i]);
    }
}

}  // namespace orders
