#include "bank/frame/dealopkit.h"

#include "bank/frame/dealgrid.h"
#include "framework/data/common/refnames.h"
#include "framework/data/query/sqlvalue.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/middleware/kwpackage.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/ui/pickers/kwbasectrls.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/layouts/riskinterface.h"
#include "framework/data/middleware/layouts/uenableinterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "instructions/engine/instrcache.h"
#include "instructions/engine/instrshare.h"
#include "instructions/shared/instrenable.h"
#include "orders/services/risk/uriskinterface.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>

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

QString Param(int No, const char* Default)
{
    return GetSysParameterText(No, QString::fromLatin1(Default)).trimmed();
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
    // The fund's own currency; the query takes "CNY" for a fund without one.
    in.vc_currency_no = FundCurrency(FundId);
    std::unique_ptr<orders::QOUT_BALANCE_NEW> out;
    instructions::QueryEntrustEnableBalance(in, out, AmountType, QStringLiteral("4"), QStringLiteral("1"),
                                            QStringLiteral("0"), QStringLiteral("1"));
    const auto config = FindBusinessDealConfig(InterCode, Direction, QString::number(SettleSpeed));
    const bool t0 = (!config || config->Flag1 == QLatin1String("0")) && ForceTn != QLatin1String("1");
    return out ? (t0 ? out->en_t0_balance : out->en_tn_balance) / 10000 : 0;
}

bool RunFeeDetail(int FundId, int AssetId, const QString& InterCode, const QVariantList& DealArgs, TDealFees& Fees)
{
    const auto text = [](const char* T) { return T ? QString::fromUtf8(T).trimmed() : QString(); };
    const RStockinfo* stock = instructions::cache::Stock(InterCode);
    const QString market = stock ? text(stock->Market) : QString();
    TMemStoreRef<IEntrustStockHolder> holders("Entruststockholder");
    const REntrustStockHolder* h = holders.get() ? holders->GetStockHolder(FundId, market) : nullptr;
    if (!h && holders.get())
        h = holders->GetStockHolder(0, market);
    QString company;
    GetCompanyNo(company);
    const QVariantList head{FundId,
                            market,
                            h ? text(h->SeatId) : QString(),
                            h ? text(h->StockholderId) : QString(),
                            stock ? text(stock->StockType) : QString(),
                            InterCode};
    const QVariantList tail{company.trimmed().toInt(), AssetId};
    QVariantList values = head + DealArgs;
    QStringList args;
    for (qsizetype i = 0; i < values.size(); ++i)
        args << QStringLiteral(":a") + QString::number(i);
    args << QStringLiteral("FeeJy,FeeYh,FeeGh,FeeYj,FeeJs,FeeZg,FeeQt,RiskFund,FeeJs2,FeeJg,en_real_yj_p,c_fee_jy_p,"
                           "c_fee_yh_p,c_fee_gh_p,c_fee_yj_p,c_fee_js_p,c_fee_zg_p,c_fee_qt_p,c_risk_fund_p,"
                           "c_fee_js2_p,c_fee_jg_p,c_real_yj_p,'0','0','0'");
    for (const QVariant& v : tail) {
        args << QStringLiteral(":a") + QString::number(values.size());
        values << v;
    }
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetSQLText(QStringLiteral("declare FeeJy tbusintotal.en_fee_jy%type; FeeYh tbusintotal.en_fee_yh%type; "
                                "FeeGh tbusintotal.en_fee_gh%type; FeeYj tbusintotal.en_fee_yj%type; "
                                "FeeJs tbusintotal.en_fee_js%type; FeeZg tbusintotal.en_fee_zg%type; "
                                "FeeQt tbusintotal.en_fee_qt%type; RiskFund tbusintotal.en_risk_fund%type; "
                                "FeeJs2 tbusintotal.en_fee_js2%type; FeeJg tbusintotal.en_fee_jg%type; en_real_yj_p number; "
                                "c_fee_jy_p char(1); c_fee_yh_p char(1); c_fee_gh_p char(1); c_fee_yj_p char(1); "
                                "c_fee_js_p char(1); c_fee_zg_p char(1); c_fee_qt_p char(1); c_risk_fund_p char(1); "
                                "c_fee_js2_p char(1); c_fee_jg_p char(1); c_real_yj_p char(1); Result number; "
                                "begin Result := sf_fee_detail(") +
                 args.join(QLatin1Char(',')) +
                 QStringLiteral("); :enFeeJs2 := FeeJs2; :enFeeJg := FeeJg; :enFeeGh := FeeGh; :FeeResult := Result; end;"));
    for (qsizetype i = 0; i < values.size(); ++i) {
        TKwParam& p = q.ParamByName(QStringLiteral("a") + QString::number(i));
        const QVariant& v = values[i];
        p.Value = v;
        p.DataType = v.typeId() == QMetaType::QString ? kwfield::ftString
                     : v.typeId() == QMetaType::Int   ? kwfield::ftInteger
                                                      : kwfield::ftFloat;
    }
    for (const char* name : {"enFeeJs2", "enFeeJg", "enFeeGh", "FeeResult"}) {
        TKwParam& p = q.ParamByName(QLatin1String(name));
        p.ParamType = ptOutput;
        p.DataType = kwfield::ftFloat;
    }
    q.ExecSQL();
    Fees.SettleService = q.ParamByName(QStringLiteral("enFeeJs2")).Value.toDouble();
    Fees.Handling = q.ParamByName(QStringLiteral("enFeeJg")).Value.toDouble();
    Fees.Transfer = q.ParamByName(QStringLiteral("enFeeGh")).Value.toDouble();
    return q.ParamByName(QStringLiteral("FeeResult")).Value.toDouble() != 0;
}

bool CalcDealFees(int FundId, int AssetId, const QString& InterCode, double Quantity, double Price,
                  const QString& SingleBond, const QString& Direction, TDealFees& Fees)
{
    return RunFeeDetail(FundId, AssetId, InterCode, {Quantity, Price, 0.0, QStringLiteral("2"), SingleBond, Direction},
                        Fees);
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
    SqlExec(QStringLiteral("update tcheckbankrealdeal set c_check_status = :status, l_check_operator = :op, "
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
    SqlExec(block + kBlockEnd, values);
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

bool MaturityAmountAccepted(const QString& Word, double Amount, double Remembered, double Typed)
{
    if (FloatEqual(std::round(Typed * 100) / 100, std::round(Remembered * 100) / 100))
        return true;
    QString remind;
    GetOperatorParam(QStringLiteral("OutMarket"), QStringLiteral("HGBackBalanceRemind"), QStringLiteral("0"), remind);
    if (remind != QLatin1String("1"))
        return true;
    const auto text = [](double V) { return QString::number(V, 'g', 15); };
    return ShowYesNoBox(1, QStringLiteral("        ") + Word + QStringLiteral(":") + text(Amount * 10000) +
                               QStringLiteral("元\r\n计算出到期清算额:") + text(Remembered) +
                               QStringLiteral("元\r\n显示的到期清算额:") + text(Typed) +
                               QStringLiteral("元\r\n界面显示的到期清算额和根据成交金额折算的到期清算额不一致,是否继续？"));
}

QDateEdit* DateInput(QWidget* Parent, const char* Name)
{
    auto* d = new QDateEdit(Parent);
    d->setObjectName(QLatin1String(Name));
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setEnabled(false);
    return d;
}

QLabel* TFieldGrid::Place(const QString& Caption, QWidget* Input, const char* Unit)
{
    const int row = cell_ / 3, c = cell_ % 3 * 3;
    auto* label = new QLabel(Caption, parent_);
    grid_->addWidget(label, row, c);
    grid_->addWidget(Input, row, c + 1);
    if (Unit)
        grid_->addWidget(new QLabel(QString::fromUtf8(Unit), parent_), row, c + 2);
    ++cell_;
    return label;
}

void FillTraderPicker(TBaseControl* Picker)
{
    QStringList traders;
    TKwDataSet t;
    t.SetSQLText(QStringLiteral(
        "select l_operator_no, vc_operator_name from toperator where c_operator_status = '1' and c_trader_flag = '1' order by "
        "l_operator_no"));
    t.Open();
    for (t.First(); !t.Eof(); t.Next())
        traders << t.Fields(0).AsString().trimmed() + QLatin1Char('|') + t.Fields(1).AsString().trimmed();
    Picker->SetItems(traders);
    Picker->SetValue(CurrentOperatorNo());
}

void FillOwnBankAccounts(TBaseControl* Picker, const std::set<int>& Funds)
{
    QString sql = QStringLiteral(
        "select a.vc_bank_account, coalesce(nullif(c.vc_bank_name, ''), '1') || coalesce(nullif(a.vc_sub_bank_no, ''), "
        "'1') from tselfbankaccount a left join tbankinfo c on c.l_bank_no = a.vc_bank_no where a.C_ACCOUNT_TYPE = '1' "
        "and a.C_STATUS = '1' and a.C_ACTUAL_ACCOUNT = '1' ");
    for (int f : Funds)
        sql += QStringLiteral(" and instr(',' || a.VC_USED_FUND_IDS || ',', ',%1,') > 0 ").arg(f);
    sql += QStringLiteral(" and a.l_account_id not in (select coalesce(L_PARENT_ACCOUNT_ID, 0) from tselfbankaccount where "
                          "C_ACCOUNT_TYPE = '2' and C_STATUS = '1' and C_ACTUAL_ACCOUNT = '1') order by a.l_serial_no");
    WriteDebugLog(QStringLiteral("获取资金账户:") + sql);
    TKwDataSet q;
    q.SetSQLText(sql);
    q.Open();
    QStringList items;
    for (q.First(); !q.Eof(); q.Next())
        items << q.Fields(0).AsString().trimmed() + QLatin1Char('|') + q.Fields(1).AsString().trimmed();
    Picker->SetItems(items);
}

QString PickedName(const TBaseControl* Picker)
{
    const int i = Picker->ItemIndex();
    return i < 0 || i >= Picker->Items().size() ? QString() : Picker->Items()[i].section(QLatin1Char('|'), 1, 1);
}

bool HasElement(const QString& Elements, char Digit)
{
    return Elements.contains(QLatin1Char(Digit));
}

bool OfferElementsUnchanged(const QString& Elements)
{
    if (Param(10503, "1,2,3,4,5,6,7,8,9") == Elements)
        return true;
    ShowMessageBox(QStringLiteral("警告：系统参数-交易员允许修改银行间指令的要素已改变，请重新录入。"),
                   QStringLiteral("提示"));
    return false;
}

QString OfferLineCaption(const QString& Field, const QString& Value)
{
    if (IsField(Field, "L_DATE"))
        return FormatIntDateText(Value);
    if (IsField(Field, "L_FUND_ID"))
        return FundName(Value, TNameFallback::Empty);
    if (IsField(Field, "L_BASECOMBI_ID"))
        return instructions::cache::CombiName(Value.toInt());
    if (IsField(Field, "C_INVEST_TYPE"))
        return instructions::cache::DictionaryText(40351, Value);
    if (IsField(Field, "C_ENTRUST_DIRECTION"))
        return DirectionName(QStringLiteral("5"), Value, TNameFallback::Empty);
    if (IsField(Field, "L_SETTLE_SPEED"))
        return Value.isEmpty() || Value == QLatin1String("-1") ? QString() : QStringLiteral("T+") + Value;
    if (IsField(Field, "L_TRADE_RIVAL_NO"))
        return RivalCaption(Value);
    return Value;
}

QString OfferLinePrefix(const QString& FundId, const QString& CombiId, const QString& StockName)
{
    return QStringLiteral("[%1；%2；%3]")
        .arg(FundName(FundId, TNameFallback::Empty), instructions::cache::CombiName(CombiId.toInt()), StockName);
}

void PutOfferParties(TkwPackage& P, const QString& Remark, const TBaseControl* BankAccount, const TBaseControl* Trader)
{
    P.SetValue(QStringLiteral("vc_remark"), Remark.left(256));
    P.SetValue(QStringLiteral("c_side"), QStringLiteral("1"));
    P.SetValue(QStringLiteral("vc_bank_account"), BankAccount->GetValue().trimmed());
    P.SetValue(QStringLiteral("vc_bank_account_name"), PickedName(BankAccount));
    P.SetValue(QStringLiteral("vc_trader_code"), Trader->GetValue().trimmed());
    P.SetValue(QStringLiteral("vc_trader_name"), PickedName(Trader));
}

void PutOfferRival(TkwPackage& P, const QString& TraderId, const QString& TraderName, const QString& Rival)
{
    P.SetValue(QStringLiteral("vc_rivaltrader_id"), TraderId);
    P.SetValue(QStringLiteral("vc_rivaltrader_name"), TraderName);
    P.SetValue(QStringLiteral("l_trade_rival_no"), Rival.trimmed());
}

void PutOfferLineKeys(TkwPackage& P, int R, const std::function<QString(const char*)>& Field)
{
    const QString i = QString::number(R);
    P.SetValue(QStringLiteral("instno_") + i, Field("L_DAILY_INSTRUCTION_NO"));
    P.SetValue(QStringLiteral("instmd_") + i, Field("L_INDEX_DAILY_MODIFY"));
    P.SetValue(QStringLiteral("inststk_") + i, Field("l_stock_serial_no"));
    P.SetValue(QStringLiteral("fund_") + i, Field("L_FUND_ID"));
    P.SetValue(QStringLiteral("combi_") + i, Field("L_BASECOMBI_ID"));
    P.SetIntValue(QStringLiteral("inv_") + i, Field("C_INVEST_TYPE").toInt());
}

bool SendOfferRecord(const QString& LogCaption, const QString& Text)
{
    WriteDebugLog(LogCaption + Text);
    QString reply;
    if (CallService(QStringLiteral("svc_entr_bk"), Text, reply) < 0) {
        ShowErrorBox(QStringLiteral("发送对话报价失败:") + reply);
        return false;
    }
    WriteDebugLog(QStringLiteral("发送对话报价服务返回串：") + reply);
    return true;
}

}  // namespace bank::dealop
