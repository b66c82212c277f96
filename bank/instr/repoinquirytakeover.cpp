// An inquiry result of the left side's list double-clicked: its terms, counterparty and pledged
// bonds become the new instruction, and what the trader may still change follows 10119.

#include "bank/frame/dealgrid.h"
#include "bank/frame/dealopkit.h"
#include "bank/frame/ubuttonbar.h"
#include "bank/instr/repoterms.h"
#include "bank/instr/umortagagebondlist.h"
#include "bank/instr/umortagagerepoinfo.h"
#include "bank/instr/umortagagerepotrade.h"
#include "bank/instr/uothertradedetail.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwmemo.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "instructions/engine/instrcache.h"

#include <QRadioButton>

namespace bank {

namespace cache = instructions::cache;

namespace {

// IsInList takes the item first and the list second, the reverse of this helper's own order. The
// item is a single parameter digit and the list is split at commas.
bool Has(const QString& List, const char* Item)
{
    return IsInList(QString::fromLatin1(Item), List, false, QLatin1Char(','));
}

// With no Bondproperty store, or a bond the store does not know, the result is an empty text, so
// the line is still built, only without its custodian.
QString Trustee(const QString& InterCode)
{
    TMemStoreRef<IBondproperty> bonds("Bondproperty");
    const RBondproperty* b = bonds.get() ? bonds->GetBondProperty(InterCode) : nullptr;
    return b ? cache::Text(b->Trustee) : QString();
}

// A pledged bond of the result as the repo frame's line, checked for availability at the save.
QString PledgedLine(TKwDataSet& Q)
{
    // Reads the record Q stands on, so the caller must have moved Q to the wanted bond before
    // calling PledgedLine.
    const auto f = [&Q](const char* Name) { return Q.FieldByName(QString::fromLatin1(Name)).AsString().trimmed(); };
    TPledgedRow r;
    r.FundId = f("L_FUND_ID");
    r.CombiId = f("L_BASECOMBI_ID");
    r.InterCode = f("VC_INTER_CODE");
    r.InvestType = f("C_INVEST_TYPE");
    r.FundName = cache::FundName(r.FundId.toInt());
    r.UnitName = CombiAssetName(r.CombiId, TNameFallback::Empty);
    r.InvestTypeName = cache::DictionaryText(40351, r.InvestType);
    r.ReportCode = StockReportCode(r.InterCode);
    r.StockName = StockName(r.InterCode, TNameFallback::Empty);
    // Ratio, face and trade amount become plain text here, for instance a ratio of 97.5 becomes
    // 97.50. The masks hold no thousands separator: StrictFloat, which later turns such row items
    // back into numbers for a deal, refuses one.
    r.Ratio = FormatFloatMask(Q.FieldByName(QStringLiteral("EN_RATIO")).AsFloat(), QStringLiteral("0.00"));
    r.Face = FormatFloatMask(Q.FieldByName(QStringLiteral("EN_FACE_BALANCE")).AsFloat(), QStringLiteral("0"));
    r.Trade = FormatFloatMask(Q.FieldByName(QStringLiteral("EN_TRADE_BALANCE")).AsFloat(), QStringLiteral("0.0000"));
    r.Trustee = Trustee(r.InterCode);
    r.CheckAvailable = QStringLiteral("1");
    return r.Text();
}

}  // namespace

// True only when every step of the takeover succeeded. The checks up to the question about status
// 4 return before any term is touched, so the window keeps its content; after ClearRepoTerms has
// run, a failure clears the terms once more instead of leaving half a result on screen.
bool TfrmMortagageRepoTrade::dbgdResultDblClick()
{
    TKWQuery* results = BondList->kwqryResult;
    TKWQuery* requests = BondList->kwqryRequest;
    if (FormState != QLatin1String("1") || !results->Active() || results->IsEmpty())
        return false;
    TMortagageRepoInfo* r = RepoInfo;
    const auto text = [results](const char* Name) {
        return results->FieldByName(QString::fromLatin1(Name)).AsString().trimmed();
    };
    // The bond list does not react while the result is taken over.
    BondList->Loading = true;
    // Resets Loading on every way out, exceptions included. It is declared before Release and
    // therefore destroyed after it, so the lists are released and put back on their row while the
    // bond list is still marked as loading.
    const struct Loaded {
        TfmMortagageBondList* list;
        ~Loaded() { list->Loading = false; }
    } loaded{BondList};
    // Dates are compared as integers. An empty L_TRADE_DATE converts to 0, which is below any
    // positive business date and so ends as an outdated result. A trade date equal to the fund's
    // business date passes both date checks.
    const int fundDate = GetFundBusinessDate(text("L_FUND_ID").toInt());
    const int tradeDate = text("L_TRADE_DATE").toInt();
    QString me;
    GetCurrentOperatorNo(me);
    // The director comes from the row the request list stands on. Without such a row it stays
    // empty, and the result is then not treated as the operator's own.
    const QString director = requests->Active() && !requests->IsEmpty()
                                 ? requests->FieldByName(QStringLiteral("L_DIRECT_OPERATOR")).AsString().trimmed()
                                 : QString();
    if (tradeDate < fundDate) {
        ShowInfoBox(QStringLiteral("当前选择的询价结果已经无效，请确认！"));
        return false;
    }
    // A result the operator already issued an instruction from is not taken again.
    if (text("L_DAILY_INSTRUCTION_NO").toInt() > 0 && director == me) {
        ShowMessageBox(QStringLiteral("系统已存在根据这个询价结果下达的有效指令，不能再下达新的指令！"),
                       QStringLiteral("提示"));
        return false;
    }
    // A result of a later day only with 60712 and 60513 "2".
    if (tradeDate > fundDate && (GetSysParameterText(60712, QStringLiteral("0")) == QLatin1String("0") ||
                                 !GetSysParameterText(60513, QString()).contains(QLatin1Char('2')))) {
        // Reached when 60712 is "0", which is also its default here, or when 60513 lacks a "2";
        // both conditions must be met for a later day to pass.
        ShowMessageBox(QStringLiteral("未到询价结果的交易日期，不能下达指令！"), QStringLiteral("提示"));
        return false;
    }
    if (text("C_STATUS") == QLatin1String("4") &&
        !ShowYesNoBox(1, QStringLiteral("该询价结果所对应的询价指令还未完成，是否继续？"), QStringLiteral("提示")))
        return false;
    // The three lists stand still while the window is filled, and come back to the result's row.
    const int resultRow = results->RecNo();
    TKWQuery* bonds = BondList->kwqryResultRepoBond;
    const std::vector<TKWQuery*> held = {requests, results, bonds};
    for (TKWQuery* q : held)
        q->BeginUpdate();
    // Stays false in each branch that stops early, and the end of the method relies on that to
    // clear the window.
    bool done = false;
    // Holds held by reference, so held must be declared before it. The updates end first and the
    // row is set afterwards; the range check covers a list that is closed or has become shorter in
    // the meantime.
    const struct Release {
        const std::vector<TKWQuery*>& held;
        TKWQuery* results;
        int row;
        ~Release()
        {
            for (TKWQuery* q : held)
                q->EndUpdate();
            if (results->Active() && row >= 1 && row <= results->RecordCount())
                results->SetRecNo(row);
        }
    } release{held, results, resultRow};
    try {
        // The result's account in the bond list, its terms read once.
        BondList->ChangeFund(text("L_FUND_ID"));
        BondList->ChangeCombi(text("L_BASECOMBI_ID"));
        // These terms are copied before the window is cleared and filled, so events raised by the
        // setters below cannot alter the values still to be written.
        const QString days = text("L_HG_DAYS"), direction = text("C_ENTRUST_DIRECTION"), speed = text("L_LIQUIDATE_SPEED"),
                      rate = text("EN_PRICE"), rival = text("L_RIVAL_NO"), firstType = text("C_FIRST_SETTLE_TYPE"),
                      secondType = text("C_SECOND_SETTLE_TYPE"),
                      summary = results->FieldByName(QStringLiteral("VC_SUMMARY")).AsString(),
                      inquirer = text("L_INQUIRE_OPERATOR");
        // The balance in yuan becomes 万元. The conversion to double comes before the division so
        // that the fraction survives: 12345000 gives 1234.5, where an integer division would give
        // 1234. Format 'g' adds no trailing zeros.
        const QString amount = QString::number(
            double(results->FieldByName(QStringLiteral("EN_BALANCE")).AsInteger()) / 10000, 'g', 15);
        const int firstDate = text("L_FIRST_SETTLE_DATE").toInt(), secondDate = text("L_SECOND_SETTLE_DATE").toInt();
        // The window cleared for the result; the inquirer's own result brings its account.
        r->ClearRepoTerms();
        InquiryResultId = text("L_INQUIRE_RESULT_ID").toInt();
        InquiryId = text("L_INQUIRE_ID").toInt();
        r->FromOwnInquiry = true;
        InquiryOperator = director;
        // Only a result the operator inquired about himself brings its account and locks it. For
        // another operator's result, the account the pickers hold after ClearRepoTerms is used.
        const bool own = director == me;
        if (own) {
            // The list's account before the pickers' own events move it.
            const QString fund = BondList->FundId, combi = BondList->CombiId;
            // The fund goes in before the asset unit. The change handler is called explicitly
            // after SetValue, and the unit is set only after the fund has been validated.
            r->bcFund->SetValue(fund);
            r->bcFundChange();
            r->bcFund->Validate();
            // The list knows the combi, but the picker takes the asset unit's id, so it is looked
            // up. An unknown combi gives an empty value, which the check below reports as a
            // combination that cannot be located.
            const RCombi* c = cache::Combi(combi.toInt());
            r->bcAsset->SetValue(c ? QString::number(c->AssetId) : QString());
            r->bcAsset->Validate();
        }
        // An account is needed from here on, whoever inquired. A missing fund or unit is reported,
        // gets the focus, and leaves done false.
        if (r->bcFund->GetValue().isEmpty()) {
            ShowMessageBox(QStringLiteral("无法定位") + GetAccountCaption() + QStringLiteral("！"), QStringLiteral("提示"));
            r->bcFund->SetFocus();
        } else if (r->bcAsset->GetValue().isEmpty()) {
            ShowMessageBox(QStringLiteral("无法定位组合！"), QStringLiteral("提示"));
            r->bcAsset->SetFocus();
        } else {
            // The inquirer's account is not changed afterwards.
            if (own) {
                // ReleaseInquiryLocks takes these two locks back when a new instruction is begun.
                r->bcFund->SetReadOnly(true);
                r->bcAsset->SetReadOnly(true);
            }
            // The days first: the rest of the terms follow from them.
            r->edtHGDays->SetValue(days);
            r->edtHGDays->setProperty("typed", true);
            r->edtHGDays->ResetValidation();
            // Each field is locked only after its check has passed: the days after their
            // validation, the direction after CheckRepoCodeRights, which needs days and direction
            // both in place. If either check fails, the terms are cleared below.
            if (r->edtHGDays->Validate()) {
                r->edtHGDays->setEnabled(false);
                r->SetEntrustDirection(direction);
                if (r->CheckRepoCodeRights()) {
                    r->rbBuy->setEnabled(false);
                    r->rbSale->setEnabled(false);
                    r->SetSettleSpeed(speed);
                    r->edtHgRatio->SetValue(rate);
                    r->edtHgRatio->ResetValidation();
                    r->edtHgRatio->Validate();
                    r->edtTradeBalance->SetValue(amount);
                    // A date that IntDate does not find valid is skipped, and its picker keeps the
                    // date it already shows.
                    for (auto [picker, date] :
                         {std::pair{r->dtFirstSettleDate, firstDate}, std::pair{r->dtSecondSettleDate, secondDate}})
                        if (dealop::IntDate(date).isValid())
                            picker->setDate(dealop::IntDate(date));
                    r->SetTradeRival(rival);
                    r->bcFirstSettleType->SetValue(firstType);
                    r->bcSecondSettleType->SetValue(secondType);
                    // With 60590 the instruction is given in the inquirer's name.
                    if (own && GetSysParameterText(60590, QStringLiteral("0")) == QLatin1String("1")) {
                        r->bcOperator->SetValue(inquirer);
                        r->bcOperator->SetReadOnly(true);
                    }
                    OtherDetail->mmoInstrRemark->setPlainText(summary);
                    // The result's pledged bonds replace the list's.
                    if (bonds->Active() && !bonds->IsEmpty()) {
                        // The old rows go only when the result has bonds of its own. For a result
                        // without bonds, this block is skipped and the pledged list stays as it
                        // is.
                        r->ClearMortagageList();
                        // Record numbers start at 1. PledgedLine reads the current record, so the
                        // row must be set before each call.
                        for (int row = 1; row <= bonds->RecordCount(); ++row) {
                            bonds->SetRecNo(row);
                            r->AppendMortagageRow(PledgedLine(*bonds));
                        }
                    }
                    // The amount again, now that the bonds are in, then the inquiry's locks.
                    r->edtTradeBalance->SetValue(amount);
                    // The locks come last, once all values have been written, and done is set only
                    // after them.
                    ApplyInquiryLocks();
                    done = true;
                }
            }
        }
    } catch (...) {
        // A half-filled window is emptied before the exception travels on. The two guards still
        // run and release the lists.
        r->ClearRepoTerms();
        throw;
    }
    // Both branches run before the guards are destroyed, so the lists are still held and the bond
    // list still ignores changes.
    if (done)
        FocusFirstEmptyInput();
    else
        r->ClearRepoTerms();
    return done;
}

// Each digit in 10119 leaves one group of terms open. With "2,4" the rate and the pledged bonds
// can be changed, while settlement speed, dates, amount and counterparty are locked.
void TfrmMortagageRepoTrade::ApplyInquiryLocks()
{
    TMortagageRepoInfo* r = RepoInfo;
    const QString may = GetSysParameterText(10119, QString());
    if (!Has(may, "1"))
        for (QWidget* w : std::initializer_list<QWidget*>{r->rbT0, r->rbT1, r->dtFirstSettleDate, r->dtSecondSettleDate})
            w->setEnabled(false);
    if (!Has(may, "2"))
        r->edtHgRatio->SetReadOnly(true);
    if (!Has(may, "3"))
        r->edtTradeBalance->SetReadOnly(true);
    if (!Has(may, "4")) {
        BondList->EnableBondButtons(false);
        for (QWidget* w : std::initializer_list<QWidget*>{r->btnAdd, r->btnModify, r->btnRemove})
            w->setEnabled(false);
    }
    // The counterparty needs two permissions: "5" in 10119 and a 10122 of "2" or "3". Since 10122
    // defaults to "2", the "5" alone is enough where that parameter is not set.
    const bool rival = Has(may, "5") && IsInList(GetSysParameterText(10122, QStringLiteral("2")), QStringLiteral("2,3"),
                                                 false, QLatin1Char(','));
    // Unlike the other groups, the counterparty is set both ways, so a permitted one is opened
    // here even if it was locked before.
    r->bcTradeRival->SetReadOnly(!rival);
    r->bcTradeRival->setEnabled(rival);
}

// Takes back the read-only flags set by the takeover and by ApplyInquiryLocks. Of the widgets
// switched off with setEnabled, only the counterparty is switched on again here.
void TfrmMortagageRepoTrade::ReleaseInquiryLocks()
{
    TMortagageRepoInfo* r = RepoInfo;
    for (TBaseControl* c : std::initializer_list<TBaseControl*>{r->bcFund, r->bcAsset, r->bcOperator, r->bcTradeRival})
        c->SetReadOnly(false);
    r->bcTradeRival->setEnabled(true);
    r->edtHgRatio->SetReadOnly(false);
    r->edtTradeBalance->SetReadOnly(false);
}

}  // namespace bank
