// The desk's side of the cash linkage: its calendar, rights and operator, the server through
// the synchronisation bar, the status written over the one read, and the three commands.

#include "otc/settle/outinputnewvalue.h"
#include "otc/settle/outsettlemg.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "instructions/shared/cashlinkage.h"
#include "instructions/shared/kwsyncbar.h"

#include <QVariant>

namespace otc {

TLinkContext DeskLinkContext()
{
    // Date, operator, teller and caption are read once, at this call, while the functions below
    // run their query each time they are invoked. A context kept over a change of business date
    // would go on with the old date, so the form builds a new one for each command.
    TLinkContext c;
    c.BusinessDate = GetBusinessDate();
    GetCurrentOperatorNo(c.Operator);
    c.Teller = instructions::CashLinkageTellerCode();
    c.AccountCaption = GetAccountCaption();
    c.AddTradeDays = [](int Date, int Count, const QString& Market) { return AddTradeDays(Date, Count, Market, 2); };
    c.DataRight = [](const QString& Id, int Kind, const QString& Right) { return HasDataRight(Id, Kind, Right); };
    c.Send = [](int Code, const QString& Request, QString& Text) {
        return instructions::CallSyncBarFunction(Code, Request, Text);
    };
    // Written over the status read only: a second settler linking the same record changes no
    // row and is told so, instead of linking it twice.
    c.SetStatus = [](int Serial, const QString& From, const QString& To, QString& Text) {
        // A column holding null fails every equality test in SQL, so an empty From needs the "is
        // null" branch. With From "1" the test is simply status='1'.
        const QString was = From.isEmpty() ? QStringLiteral("(p.c_gx_cash_linked_status is null or "
                                                            "p.c_gx_cash_linked_status = '')")
                                           : QStringLiteral("p.c_gx_cash_linked_status='") + From + QLatin1Char('\'');
        int changed = 0;
        try {
            TKWQuery q;
            // The block commits by itself, so the new status stays whatever the caller does next.
            // On an error it rolls back and raises again, which brings the failure to the catch
            // below.
            q.SetSQLText(QStringLiteral("begin\r\n update tpendsettle p set p.c_gx_cash_linked_status='") + To +
                         QStringLiteral("' where p.l_serial_no=") + QString::number(Serial) + QStringLiteral(" and ") + was +
                         QStringLiteral(";\r\n commit; \r\n exception when others then \r\n  rollback; \r\n  raise; "
                                        "\r\nend; "));
            changed = q.ExecSQL();
        } catch (const std::exception&) {
            // A failed statement is answered like one that changed no row: -1, with a text naming
            // the serial number.
            changed = -1;
        }
        if (changed > 0)
            return 0;
        Text = QStringLiteral("更新序号为") + QString::number(Serial) + QStringLiteral("的待交割记录资金联动状态失败");
        return -1;
    };
    return c;
}

TLinkContext TfmOutSettleMg::LinkContext() const
{
    return DeskLinkContext();
}

int TfmOutSettleMg::CashLinkage(const QString& Request, const TSettleRecord& Row, QString& Text, double Amount)
{
    return RunCashLinkage(Request, Row, LinkContext(), Text, Amount);
}

// Answers whether the request may run without sending anything. An exception during the check
// becomes a refusal (-1) with a general text, so code that only wants to enable a command need not
// catch it.
int TfmOutSettleMg::CashLinkageCheck(const QString& Request, const TSettleRecord& Row, QString& Text) const
{
    try {
        return CheckCashLinkage(Request, Row, LinkContext(), Text);
    } catch (const std::exception&) {
        Text = QStringLiteral("资金联动出现异常");
        return -1;
    }
}

// The listed balance is the answer for all but four business flags. For those the amount comes
// from the current already booked, found through the original number and the settlement flag that
// totcdeskconfig pairs with the record's flag.
bool TfmOutSettleMg::GetLinkageSettleAmount(const TSettleRecord& Row, double& Amount, QString& ErrorText)
{
    const int flag = Row.Int("l_busin_flag");
    Amount = Row.Get("en_settle_balance").toDouble();
    if (flag != 41522 && flag != 41536 && flag != 41542 && flag != 41547)
        return true;
    try {
        QVariant v;
        // The number column is turned into text for the comparison, so an original number that is
        // not numeric matches nothing instead of raising a conversion error. A null deal type
        // counts as '0' and is left out.
        SelectSqlValue(QStringLiteral(" select t.en_occur_balance from tcurrents t,totcdeskconfig o where "
                                      "to_char(t.l_busin_no) = ") +
                           QuotedSql(Row.Get("vc_original_no").trimmed()) +
                           QStringLiteral(" and t.l_busin_flag=o.l_settle_flag and o.l_busin_flag =") +
                           QString::number(flag) + QStringLiteral(" and t.c_status = '1' and nvl(t.c_deal_type, '0') = '1'"),
                       20, v);
        Amount = v.toDouble();
        return true;
    } catch (const std::exception&) {
        // Zeroed so that the listed balance set at the top is not taken for the booked amount
        // after a failed read.
        Amount = 0;
        ErrorText = QStringLiteral("取资金交收金额失败");
        return false;
    }
}

// Lets the user correct the balance for the same four flags as GetLinkageSettleAmount; other flags
// pass through unasked. If the dialog is not accepted, the listed balance stands.
bool TfmOutSettleMg::AskSettleLinkAmount(const TSettleRecord& Row, double& Amount, QString&)
{
    const int flag = Row.Int("l_busin_flag");
    QString value = Row.Get("en_settle_balance");
    if (flag == 41522 || flag == 41536 || flag == 41542 || flag == 41547) {
        TOutInputNewValue v;
        v.Price = Row.Get("en_price");
        v.TradeDate = Row.Int("l_trade_date");
        v.Amount = Row.Get("en_settle_balance");
        QString newValue, businFlag = QString::number(flag), penaltyAmount = QStringLiteral("-1"),
                          penaltyFlag = QStringLiteral("-1");
        if (ShowValueCorrection(Row.Get("vc_inter_code").trimmed(), 0, newValue, QStringLiteral("输入最新值"),
                                QStringLiteral("分红拆分修正"), value, v, businFlag, penaltyAmount, penaltyFlag,
                                Personal.dividendSet))
            value = newValue;
    }
    Amount = value.toDouble();
    return true;
}

void TfmOutSettleMg::btnLinkCashClick()
{
    const TSettleRecord row = CurrentRecord();
    QString text;
    // Anything but 0 is shown as a failure, including the positive answer for "nothing to do". The
    // list is refreshed only after a success.
    if (CashLinkage(QStringLiteral("1"), row, text, row.Get("en_settle_balance").toDouble()) != 0) {
        ShowMessageBox(QStringLiteral("交易联动失败：\r\n") + text, QStringLiteral("提示"));
        return;
    }
    RefreshSettleList(false);
    ShowMessageBox(QStringLiteral("交易联动成功"), QStringLiteral("提示"));
}

void TfmOutSettleMg::N4Click()
{
    const TSettleRecord row = CurrentRecord();
    double amount = 0;
    QString text;
    AskSettleLinkAmount(row, amount, text);
    const QString cash = row.Get("c_cashsettle_flag").trimmed();
    // The settlement linkage books the cash, so it is refused while the cash side is still "1" or
    // "3". DecideSettleActions applies the same rule when it offers SettleLink.
    if (cash == QLatin1String("1") || cash == QLatin1String("3")) {
        ShowMessageBox(QStringLiteral("资金未交收，不允许做资金交收联动"), QStringLiteral("提示"));
        return;
    }
    if (CashLinkage(QStringLiteral("2"), row, text, amount) != 0) {
        ShowMessageBox(QStringLiteral("交收联动失败：\r\n") + text, QStringLiteral("提示"));
        return;
    }
    RefreshSettleList(false);
    ShowMessageBox(QStringLiteral("交收联动成功"), QStringLiteral("提示"));
}

void TfmOutSettleMg::N5Click()
{
    const TSettleRecord row = CurrentRecord();
    QString text;
    if (CashLinkage(QStringLiteral("-1"), row, text, row.Get("en_settle_balance").toDouble()) != 0) {
        ShowMessageBox(QStringLiteral("取消交易联动失败：\r\n") + text, QStringLiteral("提示"));
        return;
    }
    RefreshSettleList(false);
    ShowMessageBox(QStringLiteral("取消交易联动成功"), QStringLiteral("提示"));
}

}  // namespace otc
