/*
 * Issues instruction entries and reports the outcome, and gives dialogs the helpers they need
 * around that: message boxes under a wait cursor, operator settings, and the counterparty's trader
 * and account. IssueCheckedEntries reads its settings through OperatorSetting, sends one entry or
 * a batch, and passes a batch's return code to ShowInstrBatchResult. The counterparty functions
 * work on ids held by the caller: LookUpRivalContacts fills them from the database, and the two
 * edit dialogs replace them only when confirmed. The box helpers and WaitCursor share Qt's stack
 * of override cursors, so pushes and pops have to stay paired.
 */
#include "bank/frame/instrsavekit.h"

#include "bank/frame/ubankaccountedit.h"
#include "bank/frame/urivaltraderedit.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/business/qbcpublic.h"
#include "framework/ui/forms/errordlg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/basecontrol.h"
#include "instructions/engine/instrcache.h"
#include "instructions/engine/instrshare.h"

#include <QApplication>
#include <QStringList>

#include <algorithm>

namespace bank {

WaitCursor::WaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    QApplication::restoreOverrideCursor();
}

// Expects the wait cursor to be the one override in force. It is popped for the box and pushed
// again afterwards, so the WaitCursor destructor still finds an entry to pop. Called with no
// override set, it would leave a wait cursor behind. The result is always false, which lets a
// checking function return the call directly.
bool RefuseOverCursor(const QString& Text, QWidget* Focus)
{
    QApplication::restoreOverrideCursor();
    ShowMessageBox(Text, QStringLiteral("提示"));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Focus moves only after the box has been shown; a null Focus leaves it where it is.
    if (Focus)
        SafeFocus(Focus);
    return false;
}

// Pops and pushes the cursor as RefuseOverCursor does, with the same precondition. The answer is
// kept in a local so that the wait cursor is back before the caller acts on it.
bool AskOverCursor(const QString& Text, int Kind)
{
    QApplication::restoreOverrideCursor();
    const bool yes = ShowYesNoBox(Kind, Text, QStringLiteral("提示"));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    return yes;
}

QString OperatorSetting(const char* Section, const char* Key, const char* Default)
{
    QString v;
    GetOperatorParam(QString::fromLatin1(Section), QString::fromLatin1(Key), QString::fromLatin1(Default), v);
    return v;
}

QString CurrentOperatorText()
{
    QString no;
    GetOperatorNo(no);
    return no;
}

// Result selects the message: -1 all failed, 0 all succeeded, 1 partly succeeded; other values
// show nothing here. The counts come from the entries' own results, so every entry needs its Head
// and Result set.
void ShowInstrBatchResult(const instructions::TBatchInstrDirect& Batch, int Result)
{
    int errors = 0, warnings = 0;
    QStringList rows;
    for (const instructions::TInstrDirect& e : Batch) {
        const instructions::OUT_INSTRUCTION& r = *e.Result;
        // Each row is fund, combination and message, closed by a bar, in step with the three
        // columns below. A base combination of 0 has no single name to look up and shows as mixed.
        const QString head = instructions::cache::FundName(e.Head->l_fund_id) + QLatin1Char('|') +
                             (e.Head->l_basecombi_id == 0 ? QStringLiteral("混合")
                                                          : instructions::cache::CombiName(e.Head->l_basecombi_id)) +
                             QLatin1Char('|');
        // A nonzero ErrCode or a nonzero warning code below 3 counts as a failure, a code above 3
        // as a warning on a success. Code 3 without an error adds no row and counts as a success.
        if (r.ErrCode != 0 || (r.l_warn_code != 0 && r.l_warn_code < 3)) {
            ++errors;
            rows << head + r.ErrMsg + QLatin1Char('|');
        } else if (r.l_warn_code > 3) {
            ++warnings;
            rows << head + r.vc_warn_msg + QLatin1Char('|');
        }
    }
    const QString count = QString::number(Batch.size());
    // Successes include those with warnings: of 5 entries with 2 errors and 1 warning, done is 3,
    // and the last message below reads 3 succeeded (1 with a warning), 2 failed.
    const QString done = QString::number(int(Batch.size()) - errors);
    const QString columns = GetAccountCaption() + QStringLiteral("|100^组合|100^错误信息|300");
    if (Result == -1) {
        ShowErrorList(QStringLiteral("全部失败，共 ") + count + QStringLiteral(" 条指令"),
                      QStringLiteral("账户名称|100^组合|100^错误信息|300"), rows, 400, false);
    } else if (Result == 0 && warnings == 0) {
        ShowMessageBox(QStringLiteral("成功，共 ") + count + QStringLiteral(" 条指令"), QStringLiteral("提示"));
    } else if (Result == 0) {
        ShowErrorList(QStringLiteral("全部成功") + QStringLiteral("\r\n\r\n") + QStringLiteral("其中 ") +
                          QString::number(warnings) + QStringLiteral(" 条指令有警告信息。"),
                      columns, rows, 400, false);
    } else if (Result == 1 && warnings == 0) {
        ShowErrorList(QStringLiteral("部分成功") + QStringLiteral("\r\n\r\n") + QStringLiteral("其中成功 ") + done +
                          QStringLiteral(" 条指令，失败 ") + QString::number(errors) + QStringLiteral(" 条指令。"),
                      columns, rows, 400, false);
    } else if (Result == 1) {
        ShowErrorList(QStringLiteral("部分成功") + QStringLiteral("\r\n\r\n") + QStringLiteral("其中成功(含警告") +
                          QString::number(warnings) + QStringLiteral("条) ") + done + QStringLiteral(" 条指令，失败 ") +
                          QString::number(errors) + QStringLiteral(" 条指令。"),
                      columns, rows, 400, false);
    }
}

// Batch must not be empty, since its first entry is taken at once. The return value is the
// engine's own code, passed on unchanged.
int IssueCheckedEntries(instructions::TBatchInstrDirect& Batch, QWidget* Owner)
{
    instructions::TInstrDirect& first = Batch.front();
    const bool hint = instructions::IsParamOne(OperatorSetting("OutMarket", "DirectHint", ""));
    const int focus = OperatorSetting("Instruction_Direct", "RiskBtnFocus", "1").toInt();
    int result = 0;
    if (Batch.size() == 1) {
        result = instructions::SingleInstrDirect(
            *first.Head, first.Stocks, first.Bonds, *first.Result,
            {.ShowSuccess = hint, .Owner = Owner, .RiskFocus = focus, .ShowWarning = false});
    } else {
        result = instructions::ValidateAndBatchDirect(Batch, focus, false, QStringLiteral("0"), false, QStringLiteral("1"));
        ShowInstrBatchResult(Batch, result);
    }
    // Codes 0 and 1 are left out, as a full or partial success is no overall failure. For a batch
    // that returned -1, this box follows the error list and repeats the first entry's message.
    if (result != 0 && result != 1 && first.Result->ErrCode != 0)
        ShowErrorBox(QStringLiteral("指令下达失败\r\n") + first.Result->ErrMsg);
    return result;
}

// Fills in a trader or an account only when exactly one row matches; with none or several, the id
// becomes "0" and the choice stays open. The returned text is for display: it is a placeholder
// when the name is empty, while TraderName itself stays empty.
QString LookUpRivalContacts(const QString& Rival, QString& TraderId, QString& TraderName, QString& AccountNo)
{
    // Text that is not a number converts to 0, and both queries then look for 0.
    const QString id = QString::number(Rival.toInt());
    QVariant v;
    SelectSqlValue(QStringLiteral("select vc_trader_id, vc_trader_name from trivaltrader where l_rival_id = :rival"), 20, v,
                   {{QStringLiteral("rival"), Rival.toInt()}});
    // The shared query holds the latest select's rows, so the trader has to be read before the
    // account select replaces them.
    if (SharedQuery().RecordCount() == 1) {
        TraderId = SharedQuery().Fields(0).AsString();
        TraderName = SharedQuery().Fields(1).AsString();
    } else {
        TraderId = QStringLiteral("0");
        TraderName.clear();
    }
    // A fund's own DVP account (sub type "2") bears the fund's number, which a counterparty's may share.
    SelectSqlValue(QStringLiteral("select l_serial_no from tbankaccount where vc_id = :id and nvl(vc_sub_type, '1') <> '2'"),
                   20, v, {{QStringLiteral("id"), id}});
    AccountNo = SharedQuery().RecordCount() == 1 ? v.toString() : QStringLiteral("0");
    return TraderName.isEmpty() ? QStringLiteral("空交易员") : TraderName;
}

// Compares only the part of each item before the bar. A type not listed, say "7", is appended as
// "7|" with an empty name, so the list holds it before it is selected.
void SetTradeRivalType(TBaseControl* Picker, const QString& Type)
{
    QStringList items = Picker->Items();
    if (!std::any_of(items.begin(), items.end(),
                     [&Type](const QString& Item) { return Item.section(QLatin1Char('|'), 0, 0) == Type; })) {
        items << Type + QLatin1Char('|');
        Picker->SetItems(items);
    }
    Picker->SetValue(Type);
}

// On cancel it returns false and leaves all three outputs as they were. On confirmation Caption
// may be the placeholder, but TraderName keeps the true, possibly empty name.
bool EditRivalTrader(const QString& Rival, bool ReadOnly, QString& TraderId, QString& TraderName, QString& Caption)
{
    TRivalTraderEdit dialog(nullptr);
    dialog.TraderId = TraderId;
    dialog.RivalId = Rival;
    dialog.SetEditMode(ReadOnly ? QStringLiteral("0") : QStringLiteral("1"));
    if (dialog.exec() != mrOk)
        return false;
    Caption = dialog.TraderName.isEmpty() ? QStringLiteral("空交易员") : dialog.TraderName;
    TraderName = dialog.TraderName;
    TraderId = dialog.TraderId;
    return true;
}

// AccountNo goes in as the current selection and is overwritten only on confirmation.
bool ChooseRivalAccount(const QString& Rival, bool ReadOnly, QString& AccountNo)
{
    TBankAccountEdit dialog(nullptr);
    dialog.SelectedSerialNo = AccountNo;
    dialog.OwnerId = Rival;
    dialog.AccountBusinClass = QStringLiteral("2");
    dialog.SetEditMode(ReadOnly ? QStringLiteral("0") : QStringLiteral("1"));
    if (dialog.exec() != mrOk)
        return false;
    AccountNo = dialog.SelectedSerialNo;
    return true;
}

}  // namespace bank
