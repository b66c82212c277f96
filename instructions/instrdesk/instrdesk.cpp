/*
 * Implements the exported calls that issue, modify and cancel instructions, write temporary stock
 * lines and open the desk's windows. An issue turns the caller's arrays into vectors of pointers,
 * then goes either to SingleInstrDirect or, as a batch of one entry, to ValidateAndBatchDirect; a
 * modify is the same issue with some arguments fixed. Issue and cancel turn standard exceptions
 * into an error code and text in the caller's result object, while InsertTmpDailyStock raises them
 * again. The records stay the caller's throughout, and the vectors only borrow them for the length
 * of the call.
 */
#include "instructions/instrdesk/instrdesk.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/data/common/kwerror.h"
#include "instructions/dispense/approveflow.h"
#include "instructions/dispense/autodispense.h"
#include "instructions/dispense/dispenseform.h"
#include "instructions/dispense/instrdispense.h"
#include "instructions/dispense/workgroupmgnt.h"
#include "instructions/engine/inspublic.h"
#include "instructions/fixedincome/businessspecialwindow.h"
#include "instructions/fixedincome/fixedincomewindows.h"
#include "instructions/engine/instrissue.h"
#include "orders/services/instr/instrissue.h"
#include "orders/services/store/unitstockdatastore.h"

#include <exception>
#include <stdexcept>
#include <type_traits>

using namespace instructions;

namespace {

// A list argument: its records up to the highest index.
template <typename Out = void, typename T>
auto List(T* const* Records, int High)
{
    using Item = std::conditional_t<std::is_void_v<Out>, T, Out>;
    // Out changes only the pointed-to type, as when the temporary-line calls ask for const
    // records; left at void, the caller's own type is kept. Pointers are copied, not records, so
    // changes made through the vector reach the caller.
    std::vector<Item*> out;
    // High is inclusive: 2 gives three entries, -1 gives none. A null array gives an empty vector
    // whatever High says.
    for (int i = 0; Records && i <= High; ++i)
        out.push_back(Records[i]);
    return out;
}

// Builds the text for the batch route's box. Head, as it stands after the issue, decides the
// wording, and Result supplies the number and version; a new same-day instruction reads 下达当日指令成功.
QString IssueMessage(const IN_DIRECT& Head, const std::vector<IN_DAILYSTOCK*>& Stocks, const OUT_INSTRUCTION& Result,
                     bool Preset)
{
    QString action = QStringLiteral("下达");
    QString kind;
    if (Preset) {
        kind = QStringLiteral("预置");
        // Presets and daily instructions are numbered in separate fields, so only the field of the
        // matching kind tells a modification from a new issue.
        if (Head.l_instruction_no != 0)
            action = QStringLiteral("修改");
    } else {
        // Equal dates read as 当日 without looking at the times. Only a span over several days asks
        // DailyKindWord, which gets the first line's code, or an empty one when there are no stock
        // lines.
        kind = Head.l_end_date == Head.l_begin_date
                   ? QStringLiteral("当日")
                   : DailyKindWord(Head.l_begin_date, Head.l_begin_time, Head.l_end_date, Head.l_end_time,
                                   Stocks.empty() ? QString() : Stocks.front()->vc_inter_code);
        if (Head.l_daily_instruction_no != 0)
            action = QStringLiteral("修改");
    }
    QString text = action + kind + QStringLiteral("指令成功") + QStringLiteral("\r\n") + kind +
                   QStringLiteral("指令序号：") +
                   QString::number(Preset ? Result.l_instruction_no : Result.l_daily_instruction_no) +
                   QStringLiteral("\r\n") + kind + QStringLiteral("修改次序：") +
                   QString::number(Preset ? Result.l_index_modify_instruction : Result.l_index_daily_modify);
    if (Result.l_warn_code != 0)
        text += QStringLiteral("\r\n") + QStringLiteral("警告信息：(") + QString::number(Result.l_warn_code) +
                QStringLiteral(")") + Result.vc_warn_msg;
    return text;
}

}  // namespace

TARN_EXPORT int InstrDirect(IN_DIRECT* Head, IN_DAILYSTOCK* const* Stocks, int StocksHigh, IN_DAILYBOND* const* Bonds,
                            int BondsHigh, OUT_INSTRUCTION& Result, bool ShowSuccess, QWidget* Owner, bool Preset,
                            int RiskFocus, int, bool ShowWarning, IN_DAILYRATEEXCHANGE* RateExchange,
                            IN_TREATYHGDETAIL* TreatyHG, bool SkipDayEndCheck, TInterfaceRecord* FuturePlusCof,
                            const QString& WarningRiskMode)
{
    // Both routes below dereference Head, so a missing one is refused here before anything is
    // sent.
    if (!Head) {
        Result.ErrCode = -1;
        Result.ErrMsg = QStringLiteral("指令为空");
        return -1;
    }
    try {
        const std::vector<IN_DAILYSTOCK*> stocks = List(Stocks, StocksHigh);
        const std::vector<IN_DAILYBOND*> bonds = List(Bonds, BondsHigh);
        // Only the stock lines count: bonds do not affect the route. Two lines of class "1" go on
        // to the batch below, while two lines of class "f", one line or no line at all are issued
        // here.
        if (stocks.size() <= 1 || Head->c_busin_class == QLatin1String("f"))
            return SingleInstrDirect(*Head, stocks, bonds, Result,
                                     {.ShowSuccess = ShowSuccess,
                                      .Owner = Owner,
                                      .RiskFocus = RiskFocus,
                                      .Preset = Preset,
                                      .ShowWarning = ShowWarning,
                                      .RateExchange = RateExchange,
                                      .TreatyHG = TreatyHG,
                                      .SkipDayEndCheck = SkipDayEndCheck,
                                      .FuturePlusCof = FuturePlusCof,
                                      .WarningRiskMode = WarningRiskMode});
        // The single entry points at the caller's Head and Result, so the batch writes its outcome
        // straight into Result and nothing has to be copied back.
        TBatchInstrDirect batch(1);
        TInstrDirect& entry = batch.front();
        entry.Head = Head;
        entry.RateExchange = RateExchange;
        entry.TreatyHG = TreatyHG;
        entry.Stocks = stocks;
        entry.Bonds = bonds;
        entry.FuturePlusCof = FuturePlusCof;
        entry.Result = &Result;
        // A batch can return something other than -1 and still have refused an entry, so the
        // entry's own ErrCode is checked as well. Either sign gives -2.
        if (ValidateAndBatchDirect(batch, RiskFocus, Preset, QStringLiteral("0"), SkipDayEndCheck, WarningRiskMode) == -1 ||
            Result.ErrCode != 0)
            return -2;
        // Approval needs the number and version the batch has just written to Result, so it must
        // follow the refusal check. Presets skip it.
        if (!Preset)
            DoApprove(Result.l_daily_instruction_no, Result.l_index_daily_modify, true);
        // The return value depends on the warning code alone. ShowSuccess and ShowWarning decide
        // only whether the user sees a box, each for its own outcome.
        if (Result.l_warn_code == 0) {
            if (ShowSuccess)
                ShowMessageBox(IssueMessage(*Head, stocks, Result, Preset), QStringLiteral("提示"));
            return 0;
        }
        if (ShowWarning)
            ShowMessageBox(IssueMessage(*Head, stocks, Result, Preset), QStringLiteral("提示"));
        return 1;
    } catch (const std::exception& e) {
        Result.ErrCode = -1;
        Result.ErrMsg = QString::fromUtf8(e.what());
        return -1;
    }
}

TARN_EXPORT int InstrModify(IN_DIRECT* Head, IN_DAILYSTOCK* const* Stocks, int StocksHigh, IN_DAILYBOND* const* Bonds,
                            int BondsHigh, OUT_INSTRUCTION& Result, bool ShowSuccess, QWidget* Owner, int RiskFocus,
                            int Reserved, bool ShowWarning, IN_DAILYRATEEXCHANGE* RateExchange)
{
    // The caller must have set the instruction's number and current version in Head, as those mark
    // the issue as a modification. Preset is fixed to false here, so presets are not modified
    // through this call.
    return InstrDirect(Head, Stocks, StocksHigh, Bonds, BondsHigh, Result, ShowSuccess, Owner, false, RiskFocus, Reserved,
                       ShowWarning, RateExchange, nullptr, false, nullptr, QStringLiteral("1"));
}

TARN_EXPORT unsigned char InstrCancel(IN_DAILYCANCEL* Request, OUT_DAILYCANCEL* Reply)
{
    // With either pointer missing nothing is sent, and a Reply that was given stays as it was.
    if (!Request || !Reply)
        return 255;
    try {
        // Overwrites whatever operator the caller had put in the request; the change stays visible
        // in the caller's record, even when the cancel is refused.
        Request->l_cancel_operator = orders::CacheOperatorNo();
        QString text;
        ObjectToTagText(Request, text);
        QString answer;
        // When the call itself fails, answer holds the error text. When it succeeds, answer is the
        // tagged reply, which can still carry a refusal in its own ErrCode.
        if (CallService(QStringLiteral("svc_dailycancel"), text, answer) != 0) {
            Reply->ErrCode = -1;
            Reply->ErrMsg = answer;
        } else {
            TagTextToObject(answer, Reply);
        }
    } catch (const std::exception& e) {
        Reply->ErrCode = -1;
        Reply->ErrMsg = QString::fromUtf8(e.what());
    }
    // Looks at Reply alone, so a failed call, an exception and a refusal inside the reply all end
    // as 255.
    if (Reply->ErrCode != 0)
        return 255;
    return Reply->l_warn_code != 0 ? 1 : 0;
}

TARN_EXPORT void InsertTmpDailyStock(int TempNo, const QString& BusinClass, IN_DAILYSTOCK* const* Stocks, int StocksHigh)
{
    try {
        instructions::InsertTmpDailyStock(TempNo, BusinClass, List<const IN_DAILYSTOCK>(Stocks, StocksHigh));
    } catch (const std::exception& e) {
        // Callers see a std::runtime_error carrying the message text, whichever standard exception
        // was thrown below.
        throw std::runtime_error(e.what());
    }
}

TARN_EXPORT void GetTmpStockSQL(QString& Text, IN_DAILYSTOCK* const* Stocks, int StocksHigh)
{
    instructions::GetTmpStockSQL(Text, List<const IN_DAILYSTOCK>(Stocks, StocksHigh));
}

TARN_EXPORT void* SetWorkGroup(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(errorText, errorSize, [] { return new instructions::TfrmWorkGroupMgnt(nullptr); });
}

// The business-special bounds' window (the list on its page), without owner.
TARN_EXPORT void* SetBusinessSpecial(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(errorText, errorSize, [] { return new instructions::TfrmBusinessSpecial(nullptr); });
}

// The fixed-income instructions' window, without owner.
TARN_EXPORT void* FixedIncomeInstruction(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(errorText, errorSize, [] { return new instructions::TfmFixedIncomeInstrdesk(nullptr); });
}

// The exchange bulk-trade instructions' window, without owner.
TARN_EXPORT void* ExchangeBulkTrade(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(errorText, errorSize, [] { return new instructions::TBulkTradeExForm(nullptr); });
}

// The approval flows' window: the host of the flow list.
TARN_EXPORT void* SetApproveFlow(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(errorText, errorSize, [] { return new instructions::TfrmApproveFlow(nullptr); });
}

// The dispense desk in its host window, as the menu opens it.
TARN_EXPORT void* DispenseInstruction(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(errorText, errorSize, [] { return new instructions::TDispenseForm(nullptr); });
}

// One automatic dispense pass for the trader; what fails is only logged.
TARN_EXPORT void AutoDispense(int OperatorNo)
{
    try {
        instructions::AutoDispense(OperatorNo);
    } catch (const KwError& e) {
        WriteDebugLog(QStringLiteral("[AutoDispense]") + e.message());
    } catch (const std::exception& e) {
        WriteDebugLog(QStringLiteral("[AutoDispense]") + QString::fromUtf8(e.what()));
    }
}

// The desk alone; neither argument is read.
TARN_EXPORT void* InstrDispense(int, const char16_t*)
{
    try {
        return new instructions::TfrmInstrDispense(nullptr);
    } catch (const std::exception& e) {
        WriteDebugLog(QString::fromUtf8(e.what()));
        // A failed construction gives the caller null, with the reason only in the debug log.
        return nullptr;
    }
}

// The unit positions' store the instruction windows fill holds its operator's unit
// subscriptions: a user switch frees it.
TARN_EXPORT void FreeUnitStockStore()
{
    orders::FreeUnitStockStore();
}
