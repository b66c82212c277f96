#include "bank/dealing/dealopkit.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/layouts/riskinterface.h"
#include "framework/data/middleware/layouts/uenableinterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "instructions/engine/instrshare.h"
#include "instructions/shared/instrenable.h"
#include "orders/services/risk/uriskinterface.h"

#include <cmath>
#include <memory>

namespace bank::dealop {

const QLatin1StringView kBlockEnd(" commit; exception when others then rollback; raise; end;");

QDate IntDate(int Date)
{
    return QDate::fromString(QString::number(Date), QStringLiteral("yyyyMMdd"));
}

int DateInt(const QDate& Date)
{
    return Date.isValid() ? Date.toString(QStringLiteral("yyyyMMdd")).toInt() : 0;
}

QString Quoted(const QString& Text)
{
    QString t = Text;
    t.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

QString Param(int No, const char* Default)
{
    return GetSysParameterText(No, QString::fromLatin1(Default)).trimmed();
}

QVariant Scalar(const QString& Sql)
{
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetSQLText(Sql);
    q.Open();
    return q.IsEmpty() ? QVariant() : QVariant(q.Fields(0).AsString());
}

void ExecBoundSql(const QString& Sql, const QList<std::pair<QString, QVariant>>& Values)
{
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetSQLText(Sql);
    for (const auto& [name, value] : Values)
        q.ParamByName(name).Value = value;
    q.ExecSQL();
}

TCustomKwEdit* Edit(QWidget* Parent, const char* Name, TKwEditKind Kind, int Decimals)
{
    auto* e = new TKwEdit(Parent);
    e->setObjectName(QLatin1String(Name));
    e->SetKind(Kind);
    if (Decimals > 0)
        e->SetNumericPrec(Decimals);
    return e;
}

double EditNumber(const TCustomKwEdit* E)
{
    QString t = E->text();
    t.remove(QLatin1Char(','));
    return t.trimmed().toDouble();
}

double EntrustAvailableCash(int FundId, int AssetId, const QString& InterCode, const QString& Direction, int SettleSpeed,
                            const QString& AmountType, const QString& ForceTn)
{
    orders::QIN_BALANCE_NEW in;
    in.l_fund_id = FundId;
    in.l_asset_id = AssetId;
    in.c_market_no = QStringLiteral("5");
    in.vc_currency_no = QStringLiteral("CNY");
    std::unique_ptr<orders::QOUT_BALANCE_NEW> out;
    instructions::QueryEntrustEnableBalance(in, out, AmountType, QStringLiteral("4"), QStringLiteral("1"),
                                            QStringLiteral("0"), QStringLiteral("1"));
    const auto config = FindBusinessDealConfig(InterCode, Direction, QString::number(SettleSpeed));
    const bool t0 = (!config || config->Flag1 == QLatin1String("0")) && ForceTn != QLatin1String("1");
    return out ? (t0 ? out->en_t0_balance : out->en_tn_balance) / 10000 : 0;
}

QString CurrentOperatorNo()
{
    QString no;
    GetCurrentOperatorNo(no);
    return no.trimmed();
}

bool DealRiskTrial(const TDealRisk& k, bool Show)
{
    orders::IN_RISK r;
    r.c_preinstruction_flag = QStringLiteral("0");
    r.c_risk_type = QStringLiteral("1");
    r.l_fund_id = k.FundId;
    r.l_asset_id = k.AssetId;
    r.l_basecombi_id = k.CombiId;
    r.l_daily_instruction_no = k.DailyNo;
    r.l_index_daily_modify = k.ModifyIndex;
    r.vc_inter_code = k.InterCode;
    r.c_entrust_direction = k.Direction;
    r.l_entrust_serial_no = 0;
    r.l_operator_no = CurrentOperatorNo().toInt();
    r.l_iswrite = k.IsWrite;
    r.c_businflag = QStringLiteral("0");
    r.l_temp_no = 0;
    r.l_begin_date = k.BeginDate;
    r.l_end_date = k.EndDate;
    r.c_busin_class = k.BusinClass;
    r.en_interest = 0;
    r.l_amount = std::trunc(k.Amount * 100);
    r.en_price = k.Rate;
    r.en_balance = k.Amount * 10000;
    r.l_currency_date = k.FirstDate;
    r.l_backcurrency_date = k.SecondDate;
    r.l_daily_maxamount = 0;
    QString target;
    instructions::GetStockTargetType(target, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("2"));
    r.c_stock_target_type = target;
    QString focus;
    GetOperatorParam(QStringLiteral("Instruction_Direct"), QStringLiteral("RiskBtnFocus"), QStringLiteral("1"), focus);
    return orders::CallRiskTrial(&r, focus.toInt(), Show ? 1 : 0) == 0;
}

void SetCheckDealStatus(const QString& Status, const QString& Remark, const QString& DealNo, int Serial, int Date,
                        int DailyNo, int ModifyIndex)
{
    ExecBoundSql(QStringLiteral("update tcheckbankrealdeal set c_check_status = :status, l_check_operator = :op, "
                                "vc_remark = :remark, l_check_date = :cdate where vc_deal_no = :dealno and l_serial_no = "
                                ":serial and l_date = :tdate and l_daily_instruction_no = :no and l_index_daily_modify = "
                                ":idx"),
                 {{QStringLiteral("status"), Status},
                  {QStringLiteral("op"), CurrentOperatorNo().toInt()},
                  {QStringLiteral("remark"), Remark},
                  {QStringLiteral("cdate"), GetSystemDate()},
                  {QStringLiteral("dealno"), DealNo},
                  {QStringLiteral("serial"), Serial},
                  {QStringLiteral("tdate"), Date},
                  {QStringLiteral("no"), DailyNo},
                  {QStringLiteral("idx"), ModifyIndex}});
}

void SetInstructionDone(int DailyNo, int ModifyIndex, int CombiId, const QString& InterCode, int InstructionNo,
                        int ModifyInstructionIndex)
{
    QString block = QStringLiteral(
        "begin update tinstruction set c_deal_execute_status = '3', c_entrust_execute_status = '3' where "
        "l_daily_instruction_no = :no and l_index_daily_modify = :idx; update tinstructionstock set "
        "c_deal_execute_status = '3', c_entrust_execute_status = '3' where l_daily_instruction_no = :no and "
        "l_index_daily_modify = :idx and l_basecombi_id = :combi and vc_inter_code = :code; ");
    if (InstructionNo != 0)
        block += QStringLiteral("update tpreinstruction set c_deal_execute_status = '3' where l_instruction_no = :ino and "
                                "l_index_modify_instruction = :iidx; ");
    QList<std::pair<QString, QVariant>> values{{QStringLiteral("no"), DailyNo},
                                               {QStringLiteral("idx"), ModifyIndex},
                                               {QStringLiteral("combi"), CombiId},
                                               {QStringLiteral("code"), InterCode}};
    if (InstructionNo != 0)
        values << std::pair{QStringLiteral("ino"), QVariant(InstructionNo)}
               << std::pair{QStringLiteral("iidx"), QVariant(ModifyInstructionIndex)};
    ExecBoundSql(block + kBlockEnd, values);
}

bool SettleDateAfter(int From, int Days, const char* Which, QDate& Out)
{
    int d = AddTradeDays(From, Days, QStringLiteral("5"), 1);
    if (d <= 0) {
        if (!ShowYesNoBox(1, QStringLiteral("系统计算的 ") + QString::fromUtf8(Which) +
                                 QStringLiteral(" 超过交易日维护表中维护的日期范围!\r\n\r\n要按自然日(考虑周末)延伸重新"
                                                "取则选择[是],否则选择[否],先维护交易日信息表.")))
            return false;
        d = DateInt(IntDate(From).addDays(Days));
    }
    Out = IntDate(d);
    return true;
}

bool DealNoTextValid(const QString& Text)
{
    if (Text.contains(QLatin1Char('\'')) || Text.contains(QChar(0x2018)) || Text.contains(QChar(0x2019))) {
        ShowMessageBox(QStringLiteral("成交编号输入了不符合要求字符，请确认！"));
        return false;
    }
    return true;
}

bool RateWithinLimit(double Rate, double Limit, bool Borrowing, const QString& Word)
{
    const QString control = Param(10501, "1");
    if (!(Limit > 0) || (control != QLatin1String("2") && control != QLatin1String("3")))
        return true;
    if (!(Borrowing ? FloatGreater(Rate, Limit) : FloatLess(Rate, Limit)))
        return true;
    const QString side = Borrowing ? QStringLiteral("高于") : QStringLiteral("低于");
    const QString limit = QString::number(Limit);
    if (control == QLatin1String("3")) {
        ShowMessageBox(Word + QStringLiteral("不能") + side + QStringLiteral("指令限制(") + limit + QStringLiteral("%)"));
        return false;
    }
    return ShowYesNoBox(1, Word + side + QStringLiteral("指令限制(") + limit + QStringLiteral("%),是否继续?"));
}

}  // namespace bank::dealop
