/*
 * Decides whether a record's settlement may be marked as failed, or that mark taken back, and
 * sends the request. RunSettleFail does not repeat the tests of CheckSettleFailAllowed, so the
 * check has to come first. It asks the user, gathers the operator, the configured fail flag and
 * the asset, lets FillSettleFail put them into the request and makes one service call. Mode
 * chooses both the fields filled and the service, so the two functions must read it alike: 0 is
 * the review, anything else the direct call.
 */
#include "otc/settle/settlefail.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/interfacepublic.h"
#include "framework/data/middleware/layouts/settleinterface.h"
#include "framework/data/middleware/recordcall.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/forms/frmappmsgbox.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace otc {

bool SettleFailFlag(int Flag)
{
    return Flag == 40227 || Flag == 40801 || Flag == 40802 || Flag == 41574 || Flag == 41575;
}

// Stops at the first refusal, so Tell gets one text at most. The order is menu rights, fund,
// combination, business flag and then the states; either of the rights "1" and "2" is enough.
bool CheckSettleFailAllowed(const QString& Kind, const TSettleRecord& R, const QString& Rights,
                            const std::function<void(const QString&)>& Tell)
{
    const auto refuse = [&Tell](const QString& Text) {
        Tell(Text);
        return false;
    };
    if (!Rights.contains(QLatin1Char('1')) && !Rights.contains(QLatin1Char('2')))
        return refuse(QStringLiteral("您没有该业务的交收权限。"));
    if (!HasDataRight(R.Get("l_fund_id"), 1, QStringLiteral("2")))
        return refuse(QStringLiteral("您没有该") + GetAccountCaption() + QStringLiteral("的操作权限。"));
    if (!HasDataRight(R.Get("l_basecombi_id"), 3, QStringLiteral("2")))
        return refuse(QStringLiteral("您没有该组合的操作权限。"));
    if (!SettleFailFlag(R.Int("l_busin_flag")))
        return refuse(QStringLiteral("该业务不允许交收失败或交收回溯。"));
    const QString status = R.Get("psstatus"), cash = R.Get("c_cashsettle_flag"), stock = R.Get("c_stocksettle_flag");
    const auto either = [](const QString& S, const char* A, const char* B) {
        return S == QLatin1String(A) || S == QLatin1String(B);
    };
    // Failing needs status "1" and each side at "0" or "1"; taking back needs status "2" and each
    // side at "0" or "2". With status "1", cash "1" and securities "0" a failure is allowed, while
    // cash "2" refuses it. A Kind other than "1" is judged by the take-back rule.
    if (Kind == QLatin1String("1")) {
        if (status != QLatin1String("1") || !either(cash, "0", "1") || !either(stock, "0", "1"))
            return refuse(QStringLiteral("状态或交收标志不正确，不允许交收失败。"));
        return true;
    }
    if (status == QLatin1String("2") && either(cash, "0", "2") && either(stock, "0", "2"))
        return true;
    return refuse(QStringLiteral("状态或交收标志不正确，不允许交收失败回溯。"));
}

void FillSettleFail(IN_SETTLEMG& In, const QString& Kind, int Mode, const TSettleRecord& R, const QString& Operator,
                    int BusinessDate, int Time, int AssetId, const QString& FailFlag)
{
    In.l_serial_no = R.Int("l_serial_no");
    In.l_operator_no = Operator.toInt();
    In.l_trade_date = R.Int("l_trade_date");
    In.en_price = R.Get("en_price").toDouble();
    // A review request ends inside this block with its own fields; fund, combination and station
    // names are filled just for the direct call.
    if (Mode == 0) {
        In.l_date = BusinessDate;
        In.l_settle_flag = FailFlag;
        In.c_deal_type = QStringLiteral("3");
        In.en_occur_balance = R.Get("en_settle_balance").toDouble();
        In.l_occur_amount = int(R.Get("l_settle_amount").toDouble());
        In.en_subject_balance = In.en_occur_balance;
        In.c_check_status = QStringLiteral("1");
        return;
    }
    In.c_rollback_flag = Kind;
    In.l_settle_date = BusinessDate;
    In.l_time = Time;
    In.l_fund_id = R.Int("l_fund_id");
    In.l_asset_id = AssetId;
    In.l_basecombi_id = R.Int("l_basecombi_id");
    In.vc_original_no = R.Get("vc_original_no");
    In.l_busin_flag = R.Int("l_busin_flag");
    In.en_settle_balance = R.Get("en_settle_balance").toDouble();
    In.l_settle_amount = R.Get("l_settle_amount").toDouble();
    In.c_entrust_direction = R.Get("c_entrust_direction");
    In.c_market_no = R.Get("c_market_no");
    In.c_settle_type = R.Get("c_settle_type");
    In.c_busin_pro_type = R.Get("c_busin_pro_type");
    In.vc_currency_no = R.Get("vc_currency_no");
    In.c_status = R.Get("psstatus");
    GetComputerName(In.vc_computer_name);
    GetMac(In.vc_mac);
    GetVolInfo(In.vc_volserial_no);
}

bool RunSettleFail(const QString& Kind, int Mode, const TSettleRecord& R)
{
    if (Kind != QLatin1String("1") && Kind != QLatin1String("-1")) {
        ShowMessageBox(QStringLiteral("交收管理内容不对！"), QStringLiteral("提示"));
        return false;
    }
    const QString word = Kind == QLatin1String("1") ? QStringLiteral("交收失败") : QStringLiteral("交收失败回溯");
    if (!ShowYesNoBox(1, QStringLiteral("确认对该记录") + word + QStringLiteral("吗？"), QStringLiteral("提示")))
        return false;
    QString op;
    GetCurrentOperatorNo(op);
    QString failFlag;
    // The fail flag goes only into a review request, so the table is read for Mode 0 alone. In the
    // query nvl turns a flag that is null in the table into 0.
    if (Mode == 0) {
        QVariant v;
        SelectSqlValue(QStringLiteral("select nvl(t.l_settle_fail_flag,0) FROM totcdeskconfig t WHERE t.l_busin_flag=:flag"
                                      " and t.c_market_no=:market and t.c_busin_class=:busin"),
                       20, v,
                       {{QStringLiteral("flag"), R.Int("l_busin_flag")},
                        {QStringLiteral("market"), R.Get("c_market_no")},
                        {QStringLiteral("busin"), R.Get("c_busin_class")}});
        failFlag = v.toString().trimmed();
    }
    int asset = 0;
    {
        // The block gives up the cache reference before the service is called. If the cache or the
        // combination is missing, the request goes on with asset 0.
        TMemStoreRef<ICombi> combis("Combi");
        const RCombi* c = combis.get() ? combis->GetCombi(R.Int("l_basecombi_id")) : nullptr;
        asset = c ? c->AssetId : 0;
    }
    IN_SETTLEMG in;
    FillSettleFail(in, Kind, Mode, R, op.trimmed(), GetBusinessDate(), GetServerTime(), asset, failFlag);
    TBiz2Packer p;
    p.BeginPack();
    PackObjectFields(&in, &p, 12);
    PackObjectValues(&in, &p);
    p.EndPack();
    TBiz2Unpacker reply;
    QString text;
    if (CallRecordService(Mode == 0 ? QStringLiteral("svc_SettleChk") : QStringLiteral("svc_StlFail"), p, reply, text) !=
        0) {
        ShowErrorBox(text);
        return false;
    }
    return true;
}

}  // namespace otc
