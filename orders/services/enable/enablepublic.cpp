/*
 * Asks the back office how much cash, securities or futures position is still available, and hands
 * the figures back as output records or plain numbers. Callers' records go through Slice and Call
 * to be packed as rows and sent; each reply is then walked row by row into new or supplied output
 * records. The query type text on a request separates the entrust side from the instruction side,
 * so most public functions are thin wrappers that choose it and delegate to a shared helper.
 * Failures surface in three ways: a false result with the text in an output record or string, an
 * error string alone, or a thrown KwError.
 */
#include "orders/services/enable/enablepublic.h"

#include "orders/services/enable/ordercall.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/ui/forms/frmappmsgbox.h"

#include <algorithm>

namespace orders {

namespace {

// These two texts are sent as vc_query_type and are the only thing that tells the service which
// side is asking, so they must stay exactly as the service expects them.
const QString kEntrustEnable = QStringLiteral("ENTRUSTENABLE");
const QString kInstrEnable = QStringLiteral("INSTRENABLE");
// Limits the rows packed into one svc_qry_balance request; 25 inputs go out as 10, 10 and 5.
constexpr size_t kBalancesPerRequest = 10;

// Returns base-class pointers to at most `count` records beginning at `from`. Nothing is copied
// but the pointers, so the caller's records must outlive the request.
template <typename T>
std::vector<const TInterfaceRecord*> Slice(const std::vector<T*>& in, size_t from, size_t count)
{
    std::vector<const TInterfaceRecord*> out;
    // The end is clamped to the list: 25 records, from 20, count 10 gives 25 and a slice of 5.
    // `from` must not exceed in.size(), or the unsigned subtraction below would wrap; the callers'
    // loops guarantee that.
    const size_t end = std::min(in.size(), from + count);
    out.reserve(end - from);
    for (size_t i = from; i < end; ++i)
        out.push_back(in[i]);
    return out;
}

// Common route for record lists: one dataset with one row per record. A result other than 0 means
// the call failed, and callers then use failText rather than the reply.
int Call(const QString& service, const std::vector<const TInterfaceRecord*>& records, TBiz2Unpacker& reply,
         QString& failText)
{
    TBiz2Packer p;
    PackRecords(records, p);
    return CallRowsService(service, p, reply, failText);
}

// Copies just the named columns; members of the record that are not listed, such as ErrMsg and
// ErrCode, keep their values.
void ReadBalance(TBiz2Unpacker& in, QOUT_BALANCE& out)
{
    ReadRowFields(in, out,
                  {"l_fund_id", "l_asset_id", "vc_currency_no", "en_t0_balance", "en_tn_balance", "en_currency_t0_balance",
                   "en_currency_tn_balance", "en_only_t0_balance"});
}

// Serves both the older and the _NEW amount records. c_invest_type is read only on request, for
// the _NEW records.
void ReadAmount(TBiz2Unpacker& in, TInterfaceRecord& out, bool withInvestType)
{
    if (withInvestType)
        ReadRowFields(in, out,
                      {"l_basecombi_id", "vc_inter_code", "l_t0_amount", "l_tn_amount", "l_hold_amount", "c_invest_type"});
    else
        ReadRowFields(in, out, {"l_basecombi_id", "vc_inter_code", "l_t0_amount", "l_tn_amount", "l_hold_amount"});
}

// Requests of at most `batch` records; a failure leaves one record carrying only the text.
bool AmountsInBatches(const TAmountInArray& inputs, TAmountOutArray& outputs, size_t batch)
{
    // Returns before clearing, so an empty input list leaves the caller's outputs as they were. A
    // false result therefore does not imply that an error record exists.
    if (inputs.empty())
        return false;
    outputs.clear();
    // `batch` must be at least 1, otherwise `from` would never advance; both callers enforce this
    // with std::max.
    for (size_t from = 0; from < inputs.size(); from += batch) {
        TBiz2Unpacker reply;
        QString fail;
        if (Call(QStringLiteral("svc_qry_amount"), Slice(inputs, from, batch), reply, fail) != 0) {
            // Rows gathered from earlier batches are dropped, so callers never mistake a partial
            // result for a complete one.
            outputs.clear();
            auto failed = std::make_unique<QOUT_AMOUNT>();
            // ErrCode is not filled in here, which is why the error text built by EnableAmounts
            // ends in "[0]".
            failed->ErrMsg = fail;
            outputs.push_back(std::move(failed));
            return false;
        }
        for (; !reply.IsEOF(); reply.Next()) {
            auto out = std::make_unique<QOUT_AMOUNT>();
            ReadAmount(reply, *out, false);
            outputs.push_back(std::move(out));
        }
    }
    return true;
}

// One-item cash query behind both the entrust and the instruction getters. It wraps the arguments
// in a single QIN_BALANCE, runs the batch routine on it and reduces the rows to two numbers.
// dailyNo is 0 on the entrust side.
void EnableBalances(const QString& market, int fundId, int assetId, const QString& currency, int dailyNo,
                    const QString& queryType, double& t0, double& tn, QString& error)
{
    error.clear();
    // Reset before the call, so a failure or a reply without a matching row yields 0 and not the
    // caller's old figures.
    t0 = tn = 0;
    QIN_BALANCE in;
    in.c_market_no = market;
    in.l_fund_id = fundId;
    in.l_asset_id = assetId;
    in.vc_currency_no = currency;
    in.l_daily_instruction_no = dailyNo;
    in.vc_query_type = queryType;
    TBalanceOutArray outs;
    if (QueryEnableBalances({&in}, outs)) {
        // The last row of the unit and currency wins; none leaves 0.
        for (const auto& o : outs) {
            // Rows for another unit or currency are skipped without an error. With rows (11, HKD,
            // 1, 2), (11, CNY, 3, 4) and (11, CNY, 5, 6), asking for 11 and CNY gives t0 = 5 and
            // tn = 6.
            if (o->l_asset_id == assetId && o->vc_currency_no == currency) {
                t0 = o->en_t0_balance;
                tn = o->en_tn_balance;
            }
        }
    } else if (!outs.empty()) {
        // The text already starts with the code in parentheses, so a failure with code -1 reads
        // "(-1)…[-1]".
        error = outs.front()->ErrMsg + QLatin1Char('[') + QString::number(outs.front()->ErrCode) + QLatin1Char(']');
    }
}

// Securities counterpart of EnableBalances, with the same reset of figures and error at the start.
void EnableAmounts(int combiId, const QString& interCode, const QString& holder, const QString& seat,
                   const QString& direction, int dailyNo, const QString& queryType, double& t0, double& tn, QString& error)
{
    error.clear();
    t0 = tn = 0;
    QIN_AMOUNT in;
    in.l_basecombi_id = combiId;
    in.vc_inter_code = interCode;
    in.vc_stockholder_id = holder;
    in.vc_seat_no = seat;
    in.c_entrust_direction = direction;
    in.l_daily_instruction_no = dailyNo;
    in.vc_query_type = queryType;
    TAmountOutArray outs;
    if (QueryEnableAmounts({&in}, outs)) {
        // Takes the first reply row as it is, without comparing combination or code; a reply with
        // no rows leaves both amounts at 0 and the error empty.
        if (!outs.empty()) {
            t0 = outs.front()->l_t0_amount;
            tn = outs.front()->l_tn_amount;
        }
    } else if (!outs.empty()) {
        error = outs.front()->ErrMsg + QLatin1Char('[') + QString::number(outs.front()->ErrCode) + QLatin1Char(']');
    }
}

// Completes the caller's own record before packing, so the caller sees the defaults and trimmed
// texts afterwards.
void FillBalanceInput(QIN_BALANCE_NEW& in, const QString& queryType, const QString& amountType, const QString& enablePoint,
                      const QString& needExchange, const QString& judgeDate)
{
    // The currency is defaulted only when empty; a currency the caller has set is sent unchanged.
    if (in.vc_currency_no.isEmpty())
        in.vc_currency_no = QStringLiteral("CNY");
    in.vc_query_type = queryType;
    in.l_query_count = 1;
    in.c_amount_type = amountType.trimmed();
    in.c_need_exchange = needExchange.trimmed();
    // A blank enable point leaves whatever the record already holds, whereas the amount type,
    // exchange flag and judge date are overwritten even by blanks.
    if (!enablePoint.trimmed().isEmpty())
        in.c_enable_point = enablePoint.trimmed();
    in.c_judge_date = judgeDate.trimmed();
}

// Blank and "0" both mean that no class is given, and the record's present value stays. A record
// reused after a call with "2" therefore still carries "2".
void SetBusinClass(QIN_AMOUNT_NEW& in, const QString& businClass)
{
    const QString c = businClass.trimmed();
    if (!c.isEmpty() && c != QLatin1String("0"))
        in.c_busin_class = c;
}

// Fills one output record from the reply. `out` must already point to a record, which the public
// callers create first. A failed call throws, with failPrefix in front of the service text.
void CallBalanceNew(QIN_BALANCE_NEW& in, std::unique_ptr<QOUT_BALANCE_NEW>& out, const QString& failPrefix)
{
    TBiz2Unpacker reply;
    QString fail;
    if (Call(QStringLiteral("svc_qry_balance"), {&in}, reply, fail) != 0)
        throw KwError(failPrefix + fail);
    // Each row is read into the same record, so the last row wins; with no rows the record keeps
    // its initial values.
    for (; !reply.IsEOF(); reply.Next())
        ReadRowFields(reply, *out,
                      {"l_fund_id", "l_asset_id", "vc_currency_no", "en_t0_balance", "en_tn_balance",
                       "en_currency_t0_balance", "en_currency_tn_balance", "en_only_t0_balance",
                       "en_only_currency_t0_balance", "en_t0_no_rz", "en_tn_no_rz"});
}

void CallAmountNew(QIN_AMOUNT_NEW& in, std::unique_ptr<QOUT_AMOUNT_NEW>& out, const QString& failPrefix)
{
    TBiz2Unpacker reply;
    QString fail;
    if (Call(QStringLiteral("svc_qry_amount"), {&in}, reply, fail) != 0)
        throw KwError(failPrefix + fail);
    for (; !reply.IsEOF(); reply.Next())
        ReadAmount(reply, *out, true);
}

// Looks up the combination, then its fund, in the memory stores, without asking the service. A
// missing store, combination or fund gives 0.
int FundDateOfCombi(int combiId)
{
    TMemStoreRef<ICombi> combis("Combi");
    const RCombi* c = combis.get() ? combis->GetCombi(combiId) : nullptr;
    if (!c)
        return 0;
    TMemStoreRef<IFundInfo> funds("FundInfo");
    const RFundinfo* f = funds.get() ? funds->GetFund(c->FundId) : nullptr;
    return f ? f->BusinessDate : 0;
}

// Sends the leading run of inputs whose funds share one business date as a single request, and
// returns one output per reply row. Inputs are filled in place as they are taken.
bool AmountsOfOneFundDate(const TAmountNewInArray& inputs, TAmountNewOutArray& outputs, const QString& queryType,
                          const QString& businClass, int hgDays, int clearSpeed, const int* batchSerialNo,
                          const QString& failPrefix)
{
    // Cleared before the empty check, so here an empty input list does empty the outputs, unlike
    // in QueryEnableBalances and AmountsInBatches.
    outputs.clear();
    if (inputs.empty())
        return false;
    // Combinations that cannot be resolved all give date 0, so they count as sharing a date with
    // one another.
    const int firstDate = FundDateOfCombi(inputs.front()->l_basecombi_id);
    std::vector<const TInterfaceRecord*> taken;
    for (QIN_AMOUNT_NEW* in : inputs) {
        // Stops at the first differing date instead of skipping it: for dates A, A, B, A only the
        // first two are sent. The rest are left unmodified, so callers wanting every security must
        // group their inputs by fund date.
        if (FundDateOfCombi(in->l_basecombi_id) != firstDate)
            break;
        // Counts the whole input list, not the records taken; four inputs cut off after two still
        // send 4.
        in->l_query_count = int(inputs.size());
        in->l_clear_speed = clearSpeed;
        in->l_hg_days = hgDays;
        in->vc_query_type = queryType;
        SetBusinClass(*in, businClass);
        // A null pointer marks the entrust side, which has no batch number to send; the member
        // then keeps the caller's value.
        if (batchSerialNo)
            in->l_batch_serial_no = *batchSerialNo;
        taken.push_back(in);
    }
    TBiz2Unpacker reply;
    QString fail;
    if (Call(QStringLiteral("svc_qry_amount"), taken, reply, fail) != 0)
        throw KwError(failPrefix + fail);
    for (; !reply.IsEOF(); reply.Next()) {
        auto out = std::make_unique<QOUT_AMOUNT_NEW>();
        ReadAmount(reply, *out, true);
        outputs.push_back(std::move(out));
    }
    return true;
}

}  // namespace

bool QueryEnableBalances(const TBalanceInArray& Inputs, TBalanceOutArray& Outputs)
{
    // An empty list is refused without touching Outputs, and no request is sent.
    if (Inputs.empty())
        return false;
    Outputs.clear();
    for (size_t from = 0; from < Inputs.size(); from += kBalancesPerRequest) {
        TBiz2Unpacker reply;
        QString fail;
        // The code is kept as well as the text because the failure record for cash carries both.
        const int rc = Call(QStringLiteral("svc_qry_balance"), Slice(Inputs, from, kBalancesPerRequest), reply, fail);
        if (rc != 0) {
            Outputs.clear();
            auto failed = std::make_unique<QOUT_BALANCE>();
            failed->ErrMsg = fail;
            failed->ErrCode = rc;
            Outputs.push_back(std::move(failed));
            return false;
        }
        for (; !reply.IsEOF(); reply.Next()) {
            auto out = std::make_unique<QOUT_BALANCE>();
            ReadBalance(reply, *out);
            // Rows of successive requests are appended, so outputs follow request order and,
            // within a request, the order of the reply's rows.
            Outputs.push_back(std::move(out));
        }
    }
    return true;
}

bool QueryEnableAmounts(const TAmountInArray& Inputs, TAmountOutArray& Outputs)
{
    // The whole list is one batch; the minimum of 1 keeps the batch size valid for an empty list.
    return AmountsInBatches(Inputs, Outputs, std::max<size_t>(Inputs.size(), 1));
}

bool QueryEnableAmountList(const TAmountInArray& Inputs, TAmountOutArray& Outputs, int BatchSize)
{
    // A zero or negative BatchSize becomes 1, meaning one request per record.
    return AmountsInBatches(Inputs, Outputs, size_t(std::max(BatchSize, 1)));
}

// Asset 0 is refused before any call, with neither figures nor text changed. If the call itself
// fails, the figures are likewise left alone and only ErrorText is set.
bool QueryFuturesEnableBalance(int AssetId, double& Balance, double& HoldingMargin, QString& ErrorText)
{
    if (AssetId == 0)
        return false;
    FUTIN_BALANCE in;
    in.l_asset_id = AssetId;
    TBiz2Packer p;
    // There is a single typed record here, so it is packed whole with PackObject rather than
    // through PackRecords.
    PackObject(&in, &p);
    TBiz2Unpacker reply;
    QString fail;
    if (CallRowsService(QStringLiteral("svc_if_balance"), p, reply, fail) != 0) {
        ErrorText = fail;
        return false;
    }
    for (; !reply.IsEOF(); reply.Next()) {
        FUTOUT_BALANCE out;
        ReadRowToObject(&reply, &out);
        // With several rows the last one read supplies the figures. They are assigned before the
        // row's code is checked, so a row reporting an error still overwrites them.
        Balance = out.en_balance;
        HoldingMargin = out.en_holding_margin;
        if (out.ErrCode != 0) {
            ErrorText += out.ErrMsg;
            return false;
        }
    }
    return true;
}

// Unlike the other batch routines, this one can fail in a single row of an answered call, and it
// reports that to the user itself.
bool QueryFuturesEnableAmounts(const TFutAmountInArray& Inputs, TFutAmountOutArray& Outputs)
{
    if (Inputs.empty())
        return false;
    Outputs.clear();
    // One record exists from the start: it holds the text if the call fails, and otherwise
    // receives the first row. A successful reply without rows therefore leaves one record with
    // default values.
    Outputs.push_back(std::make_unique<FUTOUT_AMOUNT>());
    TBiz2Unpacker reply;
    QString fail;
    if (Call(QStringLiteral("svc_if_amount"), Slice(Inputs, 0, Inputs.size()), reply, fail) != 0) {
        Outputs.front()->ErrMsg = fail;
        return false;
    }
    for (size_t i = 0; !reply.IsEOF(); reply.Next(), ++i) {
        if (i >= Outputs.size())
            Outputs.push_back(std::make_unique<FUTOUT_AMOUNT>());
        FUTOUT_AMOUNT& out = *Outputs[i];
        ReadRowFields(reply, out,
                      {"ErrCode", "ErrMsg", "l_basecombi_id", "vc_inter_code", "l_long_amount", "l_short_amount",
                       "l_long_current_amount", "l_short_current_amount", "l_yes_long_amount", "l_yes_short_amount"});
        // Reading ends at the first row that carries an error. Earlier rows and the failing one
        // stay in Outputs, so a good row followed by a bad one leaves two records.
        if (out.ErrCode != 0) {
            ShowMessageBox(out.ErrMsg, QStringLiteral("提示"));
            return false;
        }
    }
    return true;
}

void GetEntrustEnableBalances(const QString& Market, int FundId, int AssetId, const QString& Currency, double& T0Balance,
                              double& TNBalance, QString& ErrorText)
{
    // Entrust queries belong to no instruction, so 0 is passed as the daily instruction number.
    EnableBalances(Market, FundId, AssetId, Currency, 0, kEntrustEnable, T0Balance, TNBalance, ErrorText);
}

void GetInstrEnableBalances(const QString& Market, int FundId, int AssetId, const QString& Currency, int DailyInstructionNo,
                            double& T0Balance, double& TNBalance, QString& ErrorText)
{
    EnableBalances(Market, FundId, AssetId, Currency, DailyInstructionNo, kInstrEnable, T0Balance, TNBalance, ErrorText);
}

void GetEntrustEnableAmounts(int CombiId, const QString& InterCode, const QString& StockholderId, const QString& Seat,
                             const QString& Direction, double& T0Amount, double& TNAmount, QString& ErrorText)
{
    EnableAmounts(CombiId, InterCode, StockholderId, Seat, Direction, 0, kEntrustEnable, T0Amount, TNAmount, ErrorText);
}

void GetInstrEnableAmounts(int CombiId, const QString& InterCode, const QString& StockholderId, const QString& Seat,
                           const QString& Direction, int DailyInstructionNo, double& T0Amount, double& TNAmount,
                           QString& ErrorText)
{
    EnableAmounts(CombiId, InterCode, StockholderId, Seat, Direction, DailyInstructionNo, kInstrEnable, T0Amount, TNAmount,
                  ErrorText);
}

bool GetEntrustEnableBalance(QIN_BALANCE_NEW& Input, std::unique_ptr<QOUT_BALANCE_NEW>& Output, const QString& AmountType,
                             const QString& EnablePoint, const QString& NeedExchange, const QString& Request,
                             const QString& JudgeDate)
{
    // A new record replaces the caller's before the call; if KwError is thrown, Output holds that
    // record with default values.
    Output = std::make_unique<QOUT_BALANCE_NEW>();
    FillBalanceInput(Input, kEntrustEnable, AmountType, EnablePoint, NeedExchange, JudgeDate);
    // Only this function sets c_request; the instruction-side query leaves the member as the
    // caller had it.
    Input.c_request = Request.trimmed();
    CallBalanceNew(Input, Output, QStringLiteral("取委托端资金可用失败：\r\n"));
    return true;
}

bool GetEntrustEnableAmount(QIN_AMOUNT_NEW& Input, std::unique_ptr<QOUT_AMOUNT_NEW>& Output, const QString& BusinClass,
                            int ClearSpeed, int HgDays)
{
    Output = std::make_unique<QOUT_AMOUNT_NEW>();
    Input.vc_query_type = kEntrustEnable;
    Input.l_query_count = 1;
    Input.l_clear_speed = ClearSpeed;
    Input.l_hg_days = HgDays;
    // Applied after the plain members, and only if BusinClass is neither blank nor "0".
    SetBusinClass(Input, BusinClass);
    CallAmountNew(Input, Output, QStringLiteral("取委托端数量可用失败：\r\n"));
    return true;
}

bool QueryInstrEnableBalance(QIN_BALANCE_NEW& Input, std::unique_ptr<QOUT_BALANCE_NEW>& Output, const QString& AmountType,
                             int BatchSerialNo, const QString& EnablePoint, const QString& NeedExchange,
                             const QString& JudgeDate)
{
    Output = std::make_unique<QOUT_BALANCE_NEW>();
    FillBalanceInput(Input, kInstrEnable, AmountType, EnablePoint, NeedExchange, JudgeDate);
    // The batch number exists on the instruction side only, so it is set here and not in
    // FillBalanceInput.
    Input.l_batch_serial_no = BatchSerialNo;
    CallBalanceNew(Input, Output, QStringLiteral("取指令端资金可用失败：\r\n"));
    return true;
}

// Takes HgDays before ClearSpeed, the reverse of GetEntrustEnableAmount. Both are int, so swapped
// arguments would compile.
bool QueryInstrEnableAmount(QIN_AMOUNT_NEW& Input, std::unique_ptr<QOUT_AMOUNT_NEW>& Output, const QString& BusinClass,
                            int HgDays, int ClearSpeed, int BatchSerialNo)
{
    Output = std::make_unique<QOUT_AMOUNT_NEW>();
    Input.vc_query_type = kInstrEnable;
    Input.l_query_count = 1;
    Input.l_clear_speed = ClearSpeed;
    Input.l_hg_days = HgDays;
    Input.l_batch_serial_no = BatchSerialNo;
    SetBusinClass(Input, BusinClass);
    CallAmountNew(Input, Output, QStringLiteral("取指令端数量可用失败：\r\n"));
    return true;
}

bool QueryInstrEnableAmounts(const TAmountNewInArray& Inputs, TAmountNewOutArray& Outputs, const QString& BusinClass,
                             int HgDays, int ClearSpeed, int BatchSerialNo)
{
    // The address of the by-value parameter is enough, since it is read only during this call.
    return AmountsOfOneFundDate(Inputs, Outputs, kInstrEnable, BusinClass, HgDays, ClearSpeed, &BatchSerialNo,
                                QStringLiteral("取指令端数量可用失败：\r\n"));
}

bool QueryEntrustEnableAmounts(const TAmountNewInArray& Inputs, TAmountNewOutArray& Outputs, const QString& BusinClass,
                               int HgDays, int ClearSpeed)
{
    return AmountsOfOneFundDate(Inputs, Outputs, kEntrustEnable, BusinClass, HgDays, ClearSpeed, nullptr,
                                QStringLiteral("取委托端数量可用失败：\r\n"));
}

}  // namespace orders
