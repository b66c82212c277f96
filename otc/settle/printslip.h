#pragma once
// "打印划款单": the current record's transfer slip numbered, its payer, payee, amount and texts
// found, confirmed in "划款单信息", written from the slip template, shown in "打印预览" and,
// once printed, its cash-transfer status and numbers recorded.

#include "otc/settle/slipnumber.h"
#include "otc/settle/slippayee.h"
#include "otc/settle/transferslip.h"

#include <functional>
#include <vector>

namespace otc {

class TfmOutSettleMg;

// What the desk gives the print.
struct TSlipDesk {
    TSettleRecord Row;
    bool History = false;
    QString Rights;  // letters on menu 2029; "1" prints slips
    TSettleSettings Settings;
    // The personal options: merged IPO, interbank and DVP slips, the purpose's underlying
    // share, the file pattern.
    QString OptionApply, OptionBank, OptionDvp, PrintPurpose, PrintPath;
    std::function<bool(const QString& Status, QString& Error)> UpdateCashStatus;
    std::function<void()> Refresh;
    std::function<bool(std::vector<TFormField>& Fields, int LastIndex, const TPayeeQuery& PayeeQuery)> SelectPayee;
    std::function<bool(const QString& File, const QString& Caption)> Preview;
};

// "1" "见款付券", "2" "见券付款", "3" "券款对付", "4" "纯券过户"; another number leaves Text.
void GetSettleType(const QString& Code, QString& Text);
QString GetSlipFieldValue(const std::vector<TFormField>& Fields, const QString& Name);

// The slip template: the fund's own in its folder below templates/outsettle/, else the shipped one.
QString SlipTemplatePath(int Fund);

// The checks of the button, then the print; false when nothing was printed.
bool RunSlipPrint(const TSlipDesk& Desk);
// The print itself; false when it stopped before the slip was printed.
bool PrintTransferSlip(const TSlipDesk& Desk);
// "打印划款单" of the desk's current record, with the desk's parameters and options.
void PrintDeskSlip(TfmOutSettleMg& Desk);

}  // namespace otc
