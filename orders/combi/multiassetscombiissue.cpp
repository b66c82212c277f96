// "试算风险" and "生成指令" of the combination window: the changed security rows become daily
// instructions (one per security, or one combination instruction), are tried against the risk
// rules, confirmed and sent to "svc_dailydirect"; the tree is loaded again afterwards with its
// expansion kept.

#include "orders/combi/frmmultiassetscombi.h"

#include "framework/data/common/inifile.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/tree/jwtreedataset.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/forms/errordlg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "orders/services/entrust/entrustlock.h"
#include "orders/services/entrust/entrusttexts.h"
#include "orders/services/entrust/frmentrustconfirm.h"
#include "orders/services/instr/instrissue.h"
#include "orders/services/instr/instrsupport.h"
#include "orders/services/risk/uriskinterface.h"

#include <QCheckBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>

#include <cmath>

namespace orders {

namespace {

QString FirstPiece(const QString& Item)
{
    return GetSeparatedItem(Item, 0, QLatin1Char('|'));
}

const QString kPrompt = QStringLiteral("提示");

}  // namespace

std::vector<TTreeRowData*> TfrmMultiAssetsCombi::ChangedSecurityRows()
{
    CollectRows();
    std::vector<TTreeRowData*> rows;
    for (TTreeRowData* r : rows_) {
        if (Level(r) != 4 || Text(r, "vc_inter_code").isEmpty())
            continue;
        const QString frozen = Text(r, "frozen_flag");
        if (frozen.compare(u"true", Qt::CaseInsensitive) == 0 || frozen == u"1")
            continue;
        if (std::llround(Num(r, "l_instr_amount")) == 0 || Text(r, "c_entrust_direction").isEmpty())
            continue;
        rows.push_back(r);
    }
    return rows;
}

void TfrmMultiAssetsCombi::FillInstructionHead(IN_DAILYDIRECT& Head, TTreeRowData* Row) const
{
    QString op;
    GetOperatorNo(op);
    const int me = int(op.trimmed().toLongLong());
    Head.l_temp_no = GetNextSequenceValue(QStringLiteral("SEQGENERAL"));
    Head.c_target_type = QStringLiteral("1");
    Head.c_entrust_restrict = QStringLiteral("1");
    Head.c_instruction_level = QStringLiteral("0");
    Head.l_settle_speed = 1;
    Head.c_busin_class = QStringLiteral("1");
    Head.vc_summary = Memo;
    Head.l_direct_operator = me;
    Head.l_direct_instead_operator = me;
    if (BcTradeOp1->isVisibleTo(this))
        Head.l_operator_no = int(FirstPiece(BcTradeOp1->GetValue()).trimmed().toLongLong());
    const int today = GetServerDateNum();
    Head.l_begin_date = today;
    Head.l_end_date = kwEndDate->isVisibleTo(this) ? DateTimeToIntDate(kwEndDate->date()) : today;
    {
        TMemStoreRef<IMarketinfo> markets("Marketinfo");
        if (const RMarketinfo* m = markets.get() ? markets->GetMarket(QStringLiteral("1")) : nullptr) {
            Head.l_begin_time = m->Sessions[0];
            for (int i = 5; i >= 0 && Head.l_end_time == 0; --i)
                Head.l_end_time = m->Sessions[i];
        }
    }
    Head.c_nextday_trade = chkIsNextDay->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    Head.c_judge_availablebalance = judgeBalance_;
    Head.c_judge_availableamount = judgeAmount_;
    if (Row) {
        Head.l_fund_id = int(std::llround(const_cast<TfrmMultiAssetsCombi*>(this)->Num(Row, "l_fund_id")));
        Head.l_basecombi_id = int(std::llround(const_cast<TfrmMultiAssetsCombi*>(this)->Num(Row, "l_combi_id")));
    }
}

void TfrmMultiAssetsCombi::FillInstructionStock(IN_DAILYSTOCK& Stock, TTreeRowData* Row) const
{
    auto* self = const_cast<TfrmMultiAssetsCombi*>(this);
    const double amount = self->Num(Row, "l_instr_amount");
    const double price = self->Num(Row, "en_price");
    Stock.vc_inter_code = self->Text(Row, "vc_inter_code");
    Stock.c_entrust_direction = self->Text(Row, "c_entrust_direction").trimmed();
    Stock.l_amount = std::fabs(amount);
    Stock.en_balance = std::fabs(self->Num(Row, "en_instr_value"));
    // A row without a price of its own goes at the market price, whatever the last automatic
    // price was.
    Stock.c_price_type = price > 0 ? (priceType_.isEmpty() ? QStringLiteral("1") : priceType_) : QStringLiteral("5");
    if (price > 0 && Stock.c_price_type == u"5")
        Stock.c_price_type = QStringLiteral("1");
    Stock.en_price1 = price;
    Stock.c_invest_type = QStringLiteral("1");
    Stock.c_market_no = self->Text(Row, "c_market_no");
    Stock.l_basecombi_id = int(std::llround(self->Num(Row, "l_combi_id")));
    Stock.l_fund_id = int(std::llround(self->Num(Row, "l_fund_id")));
    CompleteInstructionRow(Stock, QStringLiteral("1"), 1);
}

void TfrmMultiAssetsCombi::ClearBatch()
{
    riskGenerate_.Batch.clear();
    riskGenerate_.ResultLines.clear();
    riskGenerate_.ChosenLines.clear();
    riskGenerate_.JudgeResult = 0;
    heads_.clear();
}

void TfrmMultiAssetsCombi::BuildBatch(bool Combined)
{
    ClearBatch();
    const std::vector<TTreeRowData*> rows = ChangedSecurityRows();
    if (!Combined) {
        for (TTreeRowData* r : rows) {
            heads_.push_back(std::make_unique<IN_DAILYDIRECT>());
            IN_DAILYDIRECT& head = *heads_.back();
            FillInstructionHead(head, r);
            head.c_instruction_type = QStringLiteral("1");
            head.l_stock_count = 1;
            TInstrDirect one;
            one.Direct = &head;
            one.Stocks.emplace_back();
            FillInstructionStock(one.Stocks.back(), r);
            riskGenerate_.Batch.push_back(std::move(one));
        }
        return;
    }
    heads_.push_back(std::make_unique<IN_DAILYDIRECT>());
    IN_DAILYDIRECT& head = *heads_.back();
    FillInstructionHead(head, nullptr);
    head.c_instruction_type = QStringLiteral("4");
    TInstrDirect one;
    one.Direct = &head;
    for (TTreeRowData* r : rows) {
        IN_DAILYSTOCK s;
        FillInstructionStock(s, r);
        one.Stocks.push_back(std::move(s));
    }
    // The head names the account its rows share, and their combination when they share one too.
    const auto shared = [&one](auto Member) {
        return !one.Stocks.empty() && std::all_of(one.Stocks.begin(), one.Stocks.end(), [&](const IN_DAILYSTOCK& s) {
            return s.*Member == one.Stocks.front().*Member;
        });
    };
    if (shared(&IN_DAILYSTOCK::l_fund_id)) {
        head.l_fund_id = one.Stocks.front().l_fund_id;
        if (shared(&IN_DAILYSTOCK::l_basecombi_id))
            head.l_basecombi_id = one.Stocks.front().l_basecombi_id;
    }
    head.l_stock_count = int(one.Stocks.size());
    riskGenerate_.Batch.push_back(std::move(one));
}

void TfrmMultiAssetsCombi::BuildCombinedInstruction()
{
    BuildBatch(true);
    StartRiskTrial(riskGenerate_.ResultLines, 5);
}

void TfrmMultiAssetsCombi::BuildPerSecurityInstructions()
{
    BuildBatch(false);
    StartRiskTrial(riskGenerate_.ResultLines, 6);
}

void TfrmMultiAssetsCombi::StartRiskTrial(QStringList& Lines, int Step)
{
    std::vector<std::unique_ptr<IN_RISK>> owned;
    std::vector<IN_RISK*> records;
    for (const TInstrDirect& i : riskGenerate_.Batch)
        for (const IN_DAILYSTOCK& s : i.Stocks) {
            owned.push_back(MakeBatchInstructionRisk(*i.Direct, s));
            owned.back()->l_fund_id = s.l_fund_id;
            owned.back()->l_basecombi_id = s.l_basecombi_id;
            records.push_back(owned.back().get());
        }
    Lines.clear();
    int hits = 0;
    // Only the trial's count decides whether the judge dialog is shown, for every step.
    riskTrial_.HitCount = RunTotalRiskAndNotify(this, QEvent::User + WM_COMBI_STEP, Step, records, Lines, hits, 1, 1);
}

void TfrmMultiAssetsCombi::btnRiskCheckClick()
{
    if (busy_ || !KWTreeQry1->Active())
        return;
    if (ChangedSecurityRows().empty()) {
        ShowMessageBox(QStringLiteral("当前证券没有调整,无法生成") + instrWord_, kPrompt);
        return;
    }
    SetBusyMode(1);
    EnterBusy(QString());
    try {
        BuildBatch(settings_.InstrMode == u"1");
        StartRiskTrial(riskTrial_.ResultLines, 4);
        ClearBatch();
    } catch (const std::exception& e) {
        errorText_ = QString::fromUtf8(e.what());
        WMCombiStep(10);
    }
}

void TfrmMultiAssetsCombi::btnOkClick()
{
    if (busy_ || !KWTreeQry1->Active())
        return;
    if (ChangedSecurityRows().empty()) {
        ShowMessageBox(QStringLiteral("当前证券没有调整,无法生成") + instrWord_, kPrompt);
        return;
    }
    SetBusyMode(3);
    EnterBusy(QString());
    try {
        settings_.InstrMode == u"1" ? BuildCombinedInstruction() : BuildPerSecurityInstructions();
    } catch (const std::exception& e) {
        errorText_ = QString::fromUtf8(e.what());
        WMCombiStep(10);
    }
}

void TfrmMultiAssetsCombi::RiskCalculationEnded(int Step)
{
    lastStep_ = Step;
    riskTrial_.Pending = true;
    if (continueAfterRisk_)
        ProcessRiskResult(Step);
    else
        ShowMessageBox(QStringLiteral("风控计算结束！"), kPrompt);
}

void TfrmMultiAssetsCombi::ResumeAfterRisk(int)
{
    ProcessRiskResult(4);
}

void TfrmMultiAssetsCombi::ProcessRiskResult(int)
{
    // The step that actually ended decides, not the caller's code.
    if (lastStep_ < 4 || lastStep_ > 6 || !riskTrial_.Pending)
        return;
    riskTrial_.Pending = false;
    if (OnRiskStep) {
        OnRiskStep(lastStep_);
        return;
    }
    riskBtnFocus_ = [] {
        QString focus;
        GetInstructionTargetAmountType(QStringLiteral("Instruction_Direct"), QStringLiteral("RiskBtnFocus"),
                                       QStringLiteral("1"), focus);
        bool ok = false;
        const int v = focus.trimmed().toInt(&ok);
        return ok ? v : 1;
    }();
    if (lastStep_ == 4)
        FollowTrial();
    else if (lastStep_ == 5)
        FollowCombinedGenerate();
    else
        FollowPerSecurityGenerate();
}

void TfrmMultiAssetsCombi::FollowTrial()
{
    // A trial that could not run has said so itself.
    if (riskTrial_.HitCount < 0)
        return;
    if (riskTrial_.HitCount == 0) {
        ShowMessageBox(QStringLiteral("试算风险通过,可以下达指令"), kPrompt);
        return;
    }
    QStringList chosen;
    riskTrial_.JudgeResult = ShowRiskJudgeList(chosen, riskTrial_.ResultLines, riskBtnFocus_, 1);
    if (riskTrial_.JudgeResult != 0 && riskTrial_.JudgeResult != 1)
        ShowMessageBox(QStringLiteral("调用风控失败!"), kPrompt);
}

namespace {

// "证券代码|65|1^...": the confirmation list's columns; sums marked "|1" in combination mode.
QString ConfirmColumns(const QString& Word, int AccountMode, bool Sums)
{
    const QString sum = Sums ? QStringLiteral("|1") : QString();
    const QString width = Sums ? QStringLiteral("100") : QStringLiteral("65");
    QString columns = QStringLiteral("证券代码|65|1^证券名称|65|1^委托方向|65|1^") + Word + QStringLiteral("价格|80|2^") +
                      Word + QStringLiteral("数量|80|2") + sum + QStringLiteral("^") + Word + QStringLiteral("金额|85|2") +
                      sum + QStringLiteral("^账户|") + width + QStringLiteral("|1");
    if (AccountMode == 2 || AccountMode == 3)
        columns += QStringLiteral("^单元|") + width + QStringLiteral("|1");
    return columns;
}

QString ConfirmSubtitle(const QString& Word, int Buys, int Sells)
{
    return QStringLiteral("共 %1 条").arg(Buys + Sells) + Word + QStringLiteral(",%1条买入,%2条卖出").arg(Buys).arg(Sells);
}

}  // namespace

void TfrmMultiAssetsCombi::FollowCombinedGenerate()
{
    // The trial failed and the operator chose not to go on: nothing is sent.
    if (riskTrial_.HitCount < 0)
        return;
    if (riskTrial_.HitCount > 0)
        riskGenerate_.JudgeResult = ShowRiskJudgeList(riskGenerate_.ChosenLines, riskGenerate_.ResultLines, riskBtnFocus_,
                                                      0);
    else
        riskGenerate_.JudgeResult = 0;
    if (riskGenerate_.JudgeResult == 1)
        return;
    if (riskGenerate_.JudgeResult != 0) {
        ShowMessageBox(QStringLiteral("调用风控失败!"), kPrompt);
        return;
    }
    if (riskGenerate_.Batch.empty())
        return;
    TInstrDirect& first = riskGenerate_.Batch.front();
    first.Direct->c_judge_risk = QStringLiteral("0");
    if (settings_.NeedConfirm) {
        std::vector<const IN_DAILYSTOCK*> lines;
        for (const IN_DAILYSTOCK& s : first.Stocks)
            lines.push_back(&s);
        if (lines.size() == 1) {
            if (!ShowEntrustConfirm(BuildInstructionConfirmText(lines), 1, QString(), false,
                                    instrWord_ + QStringLiteral("确认")))
                return;
        } else {
            const int mode = GetCompanyAccountMode();
            if (mode < 1 || mode > 3)
                return;
            const TConfirmRows rows = BuildInstructionConfirmRows(lines);
            if (!ShowErrorDlg(ConfirmSubtitle(instrWord_, rows.Buys, rows.Sells), ConfirmColumns(instrWord_, mode, true),
                              rows.Rows, 1, QString(), mode == 1 ? 500 : 600, instrWord_ + QStringLiteral("确认"), false,
                              true, QString(), 0))
                return;
        }
    }
    SetBusyMode(3);
    EnterBusy(QString());
    SendCombiInstructions(QStringLiteral("1"));
}

void TfrmMultiAssetsCombi::FollowPerSecurityGenerate()
{
    if (riskTrial_.HitCount < 0)
        return;
    riskGenerate_.ChosenLines.clear();
    riskGenerate_.JudgeResult = riskTrial_.HitCount > 0 ? ShowRiskJudgeList(riskGenerate_.ChosenLines,
                                                                            riskGenerate_.ResultLines, riskBtnFocus_, 0)
                                                        : 0;
    if (riskGenerate_.JudgeResult == 1)
        return;
    if (riskGenerate_.JudgeResult != 0) {
        ShowMessageBox(QStringLiteral("调用风控失败!"), kPrompt);
        return;
    }
    // The lines the operator chose leave their instructions out.
    for (TInstrDirect& i : riskGenerate_.Batch)
        for (const IN_DAILYSTOCK& s : i.Stocks) {
            const bool hit = std::any_of(
                riskGenerate_.ChosenLines.begin(), riskGenerate_.ChosenLines.end(), [&s](const QString& line) {
                    return GetSeparatedItem(line, 0, QLatin1Char('|')) == QString::number(s.l_basecombi_id) &&
                           GetSeparatedItem(line, 1, QLatin1Char('|')) == s.vc_inter_code;
                });
            if (hit) {
                i.Result.l_warn_code = -1;
                i.Result.vc_warn_msg.clear();
                i.Result.ErrCode = -1;
                i.Result.ErrMsg = instrWord_ + QStringLiteral("下达触犯风控禁止");
                break;
            }
        }
    std::vector<const IN_DAILYSTOCK*> lines;
    singleIndex_ = -1;
    for (size_t k = 0; k < riskGenerate_.Batch.size(); ++k) {
        const TInstrDirect& i = riskGenerate_.Batch[k];
        if (i.Result.ErrCode == -1)
            continue;
        for (const IN_DAILYSTOCK& s : i.Stocks)
            lines.push_back(&s);
        singleIndex_ = int(k);
    }
    if (lines.size() == 1) {
        if (!ShowEntrustConfirm(BuildInstructionConfirmText(lines), 1, QString(), false, QStringLiteral("委托确认")))
            return;
    } else {
        const int mode = GetCompanyAccountMode();
        if (mode < 1 || mode > 3)
            return;
        const TConfirmRows rows = lines.empty() ? TConfirmRows{} : BuildInstructionConfirmRows(lines);
        if (!ShowErrorDlg(ConfirmSubtitle(instrWord_, rows.Buys, rows.Sells), ConfirmColumns(instrWord_, mode, false),
                          rows.Rows, 1, QString(), mode == 1 ? 500 : 565, instrWord_ + QStringLiteral("确认"), false, true,
                          QString(), 0))
            return;
    }
    SetBusyMode(3);
    EnterBusy(QString());
    SendCombiInstructions(QStringLiteral("2"));
}

void TfrmMultiAssetsCombi::SendCombiInstructions(const QString& Kind)
{
    btnOk->setEnabled(false);
    const auto enable = qScopeGuard([this] { btnOk->setEnabled(true); });
    successCount_ = failCount_ = 0;
    successLines_.clear();
    failLines_.clear();
    try {
        if (Kind == u"1") {
            if (riskGenerate_.Batch.empty())
                throw std::runtime_error("没有可下达的指令");
            TInstrDirect& first = riskGenerate_.Batch.front();
            QStringList lines;
            IssueInstructionsQuiet(*first.Direct, first.Stocks, {}, first.Result, lines, successCount_, failCount_);
            (failCount_ > 0 ? failLines_ : successLines_) = lines;
            singleIndex_ = 0;
        } else {
            CallDailyDirect(failCount_, successCount_, failLines_, successLines_, riskGenerate_.Batch);
        }
    } catch (const std::exception& e) {
        errorText_ = QString::fromUtf8(e.what());
        WMCombiStep(10);
        return;
    }
    WMCombiStep(7);
}

void TfrmMultiAssetsCombi::ShowSendResults()
{
    const int total = successCount_ + failCount_;
    if (total == 0) {
        ShowMessageBox(instrWord_ + QStringLiteral("出错:"), kPrompt);
        return;
    }
    // The desk hears of every instruction that went through.
    if (OnInstructionIssued)
        for (const TInstrDirect& i : riskGenerate_.Batch)
            if (i.Result.ErrCode == 0 && i.Result.l_daily_instruction_no > 0 && !i.Stocks.empty())
                OnInstructionIssued(*i.Direct, i.Stocks, QStringLiteral("1"), int(i.Stocks.size()) - 1);
    const QString caption = instrWord_ + QStringLiteral("确认");
    const QString columns = QStringLiteral("证券代码|65|1^证券名称|65|1^委托方向|65|1^") + instrWord_ +
                            QStringLiteral("数量|80|2^账户|65|1^") + instrWord_ + QStringLiteral("序号|65|1^说明|200|1");
    if (total == 1) {
        const int at = singleIndex_ >= 0 && singleIndex_ < int(riskGenerate_.Batch.size()) ? singleIndex_ : 0;
        const TInstrDirect* one = riskGenerate_.Batch.empty() ? nullptr : &riskGenerate_.Batch[size_t(at)];
        if (one && !one->Stocks.empty()) {
            if (successCount_ == 1 && settings_.SuccessHint)
                ShowEntrustConfirm(
                    BuildInstructionResultText(one->Stocks.front(), one->Result.l_daily_instruction_no, 1, 0, QString()), 2,
                    QStringLiteral("下达成功"), false, QStringLiteral("提示信息"), false);
            else if (failCount_ == 1)
                ShowEntrustConfirm(
                    BuildInstructionResultText(one->Stocks.front(), 0, 2, one->Result.ErrCode, one->Result.ErrMsg), 3,
                    QStringLiteral("下达失败"), false, QStringLiteral("提示信息"), false);
        }
    } else if (failCount_ == 0) {
        if (settings_.SuccessHint)
            ShowErrorDlg(QStringLiteral("下达成功,%1条下达成功").arg(successCount_), columns, successLines_, 1, QString(),
                         600, caption, false, false, QString(), 0);
    } else {
        const QString title =
            successCount_ == 0 ? QStringLiteral("下达失败,%1条下达失败").arg(failCount_)
                               : QStringLiteral("下达部分失败,%1条下达成功,%2条下达失败").arg(successCount_).arg(failCount_);
        ShowErrorDlg(title, columns, failLines_ + successLines_, 3, QString(), 600, caption, false, false, QString(), 0);
    }
    SetBusyMode(2);
    EnterBusy(QStringLiteral("正在加载数据..."));
    LoadPositions();
}

// ----- locks ------------------------------------------------------------------------------

void TfrmMultiAssetsCombi::btnLockEndDateClick()
{
    ToggleDateLock(kwEndDate, btnLockEndDate, QStringLiteral("TfrmMultiAssetsCombi"));
}

void TfrmMultiAssetsCombi::RestoreLocks()
{
    const QString section = QStringLiteral("TfrmMultiAssetsCombi");
    const IniFile ini(LockConfigFileName());
    const int today = GetServerDateNum();
    const QDate serverDate = today > 0 ? QDate(today / 10000, today / 100 % 100, today % 100) : QDate::currentDate();
    if (ini.readBool(section, btnOpNo->objectName(), false)) {
        const QString kept = ini.readString(section, BcTradeOp1->objectName(), QString());
        if (!kept.isEmpty() && SelectKey(BcTradeOp1, kept) && !BcTradeOp1->ReadOnly())
            btnOpNoClick();
    }
    // True (or nothing kept): the date is free and starts at the server's date.
    if (ini.readBool(section, btnLockEndDate->objectName(), true)) {
        kwEndDate->setDate(serverDate);
        return;
    }
    const QDate date = QDate::fromString(ini.readString(section, kwEndDate->objectName(), QString()),
                                         QStringLiteral("yyyy-MM-dd"));
    kwEndDate->setDate(date.isValid() ? date : serverDate);
    if (kwEndDate->isEnabled())
        btnLockEndDateClick();
}

}  // namespace orders
