#include "bank/dealing/creditdealop.h"

#include "bank/dealing/bankquota.h"
#include "bank/frame/dealgrid.h"
#include "bank/frame/dealopkit.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/kwpackage.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/templates/templatepublic.h"
#include "instructions/engine/instrcache.h"
#include "instructions/engine/instrshare.h"
#include "instructions/shared/cashlinkage.h"
#include "instructions/shared/sendcmdimplement.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <cmath>

namespace bank {

namespace cache = instructions::cache;
using namespace dealop;

double CreditBackBalance(double Amount, double Rate, int Days)
{
    return Amount * 10000 + Amount * 10000 * Rate / 100 * Days / 360;
}

QString CreditLimitQuestion(const QList<TCreditLimitRow>& Rows, const QString& FundName, int BusinessDate)
{
    const auto expired = [&](const TCreditLimitRow& r) { return r.CreditLimit > 0 && r.CreditLimit < BusinessDate; };
    if (Rows.size() == 2) {
        // The fund's own row decides; the company's stands behind it.
        const TCreditLimitRow& own = Rows[0].FundId != -1 ? Rows[0] : Rows[1];
        return expired(own)
                   ? QStringLiteral("【") + FundName + QStringLiteral("】对该交易对手的授信额度已经到期，是否继续？")
                   : QString();
    }
    if (Rows.size() == 1)
        return expired(Rows[0]) ? QStringLiteral("【全公司】对该交易对手的授信额度已经到期，是否继续？") : QString();
    return QStringLiteral("该交易对手的授信额度没有维护，是否继续？");
}

QString CreditOverLimitQuestion(double Amount, double Limit, const QString& Style)
{
    const double yi = Amount / 10000;
    if (!FloatGreater(yi, Limit))
        return QString();
    if (Style == QLatin1String("1"))
        return QStringLiteral("拆借金额(") + QString::number(yi) + QStringLiteral("亿元)超过了交易对手的授信额度(") +
               QString::number(Limit) + QStringLiteral("亿元)，是否继续？");
    return QStringLiteral("拆借金额(") + GroupedNumber(Amount, 0) + QStringLiteral("万元)超过了交易对手的授信额度(") +
           GroupedNumber(Limit * 10000, 0) + QStringLiteral("万元)，是否继续？");
}

TfrmCreditDealOp::TfrmCreditDealOp(QWidget* Parent, const QString& Mode_) : TKwForm(Parent), Mode(Mode_)
{
    GetOperatorParam(QStringLiteral("OutMarket"), QStringLiteral("BankBalanceInputStype"), QStringLiteral("0"),
                     BalanceStyle);
    BalanceStyle = BalanceStyle.trimmed();
    setupUi();
    fmBankQuota->SetQuotaBusinessClass(QStringLiteral("Z"));
    NeedReview = Param(60037, "").contains(QLatin1Char('Z'));
    EditableElements = Param(10503, "1,2,3,4,5,6,7,8,9");
    const bool review = Mode == QLatin1String("2");
    kwbtbtnCheck->setVisible(review);
    kwbtbtnFail->setVisible(review);
    btnDeal->setVisible(!review);
    btnDealModify->setVisible(!review);
}

void TfrmCreditDealOp::setupUi()
{
    setObjectName(QStringLiteral("frmCreditDealOp"));
    SetCaption(QStringLiteral("确认信用拆借"));
    auto* col = new QVBoxLayout(Client());
    auto* title = new QLabel(QStringLiteral("确认信用拆借拆入拆出的详细信息"), Client());
    title->setObjectName(QStringLiteral("lblTitle"));
    col->addWidget(title);
    auto* grid = new QGridLayout();
    col->addLayout(grid);
    int cell = 0;
    const auto place = [&](const char* Caption, QWidget* W, const char* Unit = nullptr) {
        const int row = cell / 3, c = cell % 3 * 3;
        auto* label = new QLabel(QString::fromUtf8(Caption), Client());
        grid->addWidget(label, row, c);
        grid->addWidget(W, row, c + 1);
        QLabel* unit = nullptr;
        if (Unit) {
            unit = new QLabel(QString::fromUtf8(Unit), Client());
            grid->addWidget(unit, row, c + 2);
        }
        ++cell;
        return std::pair{label, unit};
    };
    const auto text = [&](const char* Name, const char* Caption) {
        TCustomKwEdit* e = Edit(Client(), Name, TKwEditKind::keString);
        place(Caption, e);
        return e;
    };
    edtCreditInstrNo = text("edtCreditInstrNo", "指令序号");
    edtCreditFundName = text("edtCreditFundName", "账户名称");
    edtCreditCombiName = text("edtCreditCombiName", "组合名称");
    edtCreditCode = text("edtCreditCode", "交易品种:");
    edtCreditName = text("edtCreditName", "品种名称");
    edtCreditEntrustDir = text("edtCreditEntrustDir", "委托方向");
    edtCreditDirectOperator = text("edtCreditDirectOperator", "下达人");
    edtCreditExecuteStatus = text("edtCreditExecuteStatus", "执行状态");
    edtCreditRemark = text("edtCreditRemark", "指令备注");
    edtOuterAppraise = text("edtOuterAppraise", "外部评级");
    edtInSideAppraise = text("edtInSideAppraise", "内部评级:");
    edtAppraise = text("edtAppraise", "综合评级:");
    for (TCustomKwEdit* e : {edtCreditInstrNo, edtCreditFundName, edtCreditCombiName, edtCreditCode, edtCreditName,
                             edtCreditEntrustDir, edtCreditDirectOperator, edtCreditExecuteStatus, edtCreditRemark,
                             edtOuterAppraise, edtInSideAppraise, edtAppraise})
        e->SetReadOnly(true);
    edtCreditDealNo = text("edtCreditDealNo", "成交编号");
    edtCreditDealNo->SetMaxLength(64);
    edtCreditDealNo->AllowEmpty = false;
    edtCreditDealNo->AllowSQLWord = false;
    edtCreditRatio = Edit(Client(), "edtCreditRatio", TKwEditKind::keNumeric, 4);
    edtCreditRatio->SetMaxLength(10);
    edtCreditRatio->SetMax(1000);
    place("拆借利率", edtCreditRatio, "％");
    edtCreditTradeBalance = Edit(Client(), "edtCreditTradeBalance", TKwEditKind::keNumeric, 4);
    edtCreditTradeBalance->CommaUsed = true;
    edtCreditBalanceUnitYi = Edit(Client(), "edtCreditBalanceUnitYi", TKwEditKind::keNumeric, 4);
    edtCreditBalanceUnitYi->CommaUsed = true;
    // The two amount edits share one place: the dealer's style shows one of them.
    auto* amounts = new QWidget(Client());
    auto* amountRow = new QHBoxLayout(amounts);
    amountRow->setContentsMargins(0, 0, 0, 0);
    amountRow->addWidget(edtCreditTradeBalance);
    amountRow->addWidget(edtCreditBalanceUnitYi);
    lblUnitWan = new QLabel(QStringLiteral("万元"), amounts);
    lblUnitYi = new QLabel(QStringLiteral("亿元"), amounts);
    amountRow->addWidget(lblUnitWan);
    amountRow->addWidget(lblUnitYi);
    lblTradeBalance = place("拆借金额", amounts).first;
    edtCreditBackBalance = Edit(Client(), "edtCreditBackBalance", TKwEditKind::keNumeric, 2);
    edtCreditBackBalance->CommaUsed = true;
    place("到期还款额:", edtCreditBackBalance, "元");
    edtInterest = Edit(Client(), "edtInterest", TKwEditKind::keString);
    edtInterest->SetReadOnly(true);
    place("应计利息", edtInterest, "元");
    edtCreditLiquidateSpeed = Edit(Client(), "edtCreditLiquidateSpeed", TKwEditKind::keInteger);
    edtCreditLiquidateSpeed->SetReadOnly(true);
    place("清算速度 T+", edtCreditLiquidateSpeed);
    dtpFirstSettleDate = new QDateEdit(Client());
    dtpFirstSettleDate->setObjectName(QStringLiteral("dtpFirstSettleDate"));
    dtpSecondSettleDate = new QDateEdit(Client());
    dtpSecondSettleDate->setObjectName(QStringLiteral("dtpSecondSettleDate"));
    for (QDateEdit* d : {dtpFirstSettleDate, dtpSecondSettleDate}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setEnabled(false);
    }
    place("首次结算日:", dtpFirstSettleDate);
    place("到期还款日:", dtpSecondSettleDate);
    edtOccupyFundDays = Edit(Client(), "edtOccupyFundDays", TKwEditKind::keString);
    edtOccupyFundDays->SetReadOnly(true);
    place("实际占款日", edtOccupyFundDays, "天");
    edtCreditHandlingCharge = Edit(Client(), "edtCreditHandlingCharge", TKwEditKind::keNumeric, 2);
    place("交易手续费", edtCreditHandlingCharge, "元");
    edtCreditAvailableBalance = Edit(Client(), "edtCreditAvailableBalance", TKwEditKind::keNumeric, 4);
    edtCreditAvailableBalance->SetReadOnly(true);
    place("可用金额:", edtCreditAvailableBalance, "万元");
    edtDealRemark = text("edtDealRemark", "备注");
    edtDealRemark->SetMaxLength(255);
    edtDealRemark->AllowSQLWord = false;
    edtCreditTradeRival = Edit(Client(), "edtCreditTradeRival", TKwEditKind::keString);
    edtCreditTradeRival->SetReadOnly(true);
    edtCreditTradeRival->hide();
    fmBankQuota = new TfmBankQuota(Client());
    col->addWidget(fmBankQuota, 1);
    qryCredit = new TKwDataSet(this);
    qryCredit->setObjectName(QStringLiteral("qryCredit"));
    qryCredit->SetSyncReq(true);

    auto* buttons = new QWidget(Client());
    auto* row = new QHBoxLayout(buttons);
    row->addStretch();
    const auto button = [&](const char* Name, const char* Caption) {
        auto* b = new QPushButton(QString::fromUtf8(Caption), buttons);
        b->setObjectName(QLatin1String(Name));
        row->addWidget(b);
        return b;
    };
    btnParamSet = button("btnParamSet", "参数定制");
    btnParamSet->hide();
    btnRiskCheck = button("btnRiskCheck", "试算风险");
    btnInstrDone = button("btnInstrDone", "置为完成");
    btnInstrDone->hide();
    btnDealModify = button("btnDealModify", "修改");
    btnDeal = button("btnDeal", "确认");
    kwbtbtnCheck = button("kwbtbtnCheck", "复核通过");
    kwbtbtnFail = button("kwbtbtnFail", "复核拒绝");
    btnDealCancel = button("btnDealCancel", "取消");
    col->addWidget(buttons);

    edtCreditDealNo->OnValidate = [this](QObject*, bool& Valid) { Valid = edtCreditDealNoValidate(); };
    edtCreditRatio->OnValidate = [this](QObject*, bool& Valid) { Valid = edtCreditRatioValidate(); };
    edtCreditTradeBalance->OnValidate = [this](QObject*, bool& Valid) { Valid = edtCreditTradeBalanceValidate(); };
    edtCreditBalanceUnitYi->OnValidate = [this](QObject*, bool& Valid) { Valid = edtCreditTradeBalanceValidate(); };
    edtCreditBackBalance->OnValidate = [this](QObject*, bool& Valid) { Valid = edtCreditBackBalanceValidate(); };
    connect(edtCreditTradeBalance, &QLineEdit::textEdited, this, [this] {
        if (Mode == QLatin1String("1"))
            CalcBackBalance();
    });
    connect(edtCreditBalanceUnitYi, &QLineEdit::textEdited, this, [this] { edtCreditBalanceUnitYiChange(); });
    connect(btnDeal, &QPushButton::clicked, this, [this] { btnDealClick(); });
    connect(kwbtbtnCheck, &QPushButton::clicked, this, [this] { btnDealClick(); });
    connect(kwbtbtnFail, &QPushButton::clicked, this, [this] { kwbtbtnFailClick(); });
    connect(btnRiskCheck, &QPushButton::clicked, this, [this] { btnRiskCheckClick(); });
    connect(btnDealModify, &QPushButton::clicked, this, [this] { btnDealModifyClick(); });
    connect(btnInstrDone, &QPushButton::clicked, this, [this] {
        done(mrCancel);
        btnInstrDoneClick(true);
    });
    connect(btnDealCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

double TfrmCreditDealOp::Amount() const
{
    return EditNumber(edtCreditTradeBalance);
}

bool TfrmCreditDealOp::LoadInstruction(int Date, const QString& DealNo, const QString& ReviewSerial, int Daily, int Modify,
                                       bool FromHistory)
{
    History = FromHistory;
    const QString inst = History ? QStringLiteral("thisinstruction") : QStringLiteral("tinstruction");
    const QString stock = History ? QStringLiteral("thisinstructionstock") : QStringLiteral("tinstructionstock");
    const QString info = History ? QStringLiteral("thisstockinfo") : QStringLiteral("tstockinfo");
    const bool review = Mode == QLatin1String("2");
    QString sql = QStringLiteral(
                      "select nvl(a.c_lock_flag, '0') c_lock_flag, a.l_instruction_no, a.l_index_modify_instruction, "
                      "b.l_fund_id, b.vc_inter_code, b.l_basecombi_id, b.l_stock_serial_no, c.vc_report_code, "
                      "c.vc_stock_name, b.c_entrust_direction, b.en_price1, b.en_balance en_instr_balance, "
                      "b.en_balance - b.en_today_deal_balance - b.en_total_deal_balance en_balance, b.l_trade_rival_no, "
                      "b.l_settle_speed, b.c_deal_execute_status, b.c_invest_type, a.c_instruction_status, "
                      "a.l_direct_operator, b.l_first_settle_date, a.vc_summary, nvl(a.l_hg_days, 0) l_hg_days, "
                      "b.l_second_settle_date, b.l_begin_date, b.l_end_date, a.c_busin_class, a.c_instruction_type") +
                  (review ? QStringLiteral(", d.en_rate, d.en_balance en_deal_balance, d.l_trade_rival_no d_rival, "
                                           "d.l_first_settle_date d_first, d.l_second_settle_date d_second, "
                                           "d.l_input_operator, d.l_serial_no, d.vc_remark, d.vc_deal_no, d.en_fee_jg, "
                                           "d.en_second_clear_balance")
                          : QString()) +
                  QStringLiteral(" from ") + inst + QStringLiteral(" a, ") + stock + QStringLiteral(" b, ") + info +
                  QStringLiteral(" c") + (review ? QStringLiteral(", tcheckbankrealdeal d") : QString()) +
                  QStringLiteral(" where a.l_date = b.l_date and a.l_daily_instruction_no = b.l_daily_instruction_no "
                                 "and a.l_index_daily_modify = b.l_index_daily_modify and b.l_date = c.l_date "
                                 "and b.vc_inter_code = c.vc_inter_code and a.c_busin_class in ('Z') "
                                 "and c.c_market_no = '5' and a.c_dispense_status = '2' and a.l_date = %1 "
                                 "and a.l_daily_instruction_no = %2 and a.l_index_daily_modify = %3")
                      .arg(Date)
                      .arg(Daily)
                      .arg(Modify);
    if (review) {
        sql += QStringLiteral(" and d.l_date = a.l_date and d.l_daily_instruction_no = a.l_daily_instruction_no "
                              "and d.l_index_daily_modify = a.l_index_daily_modify and b.l_stock_serial_no = "
                              "d.l_stock_serial_no and d.c_check_status in ('1','5')");
        if (!ReviewSerial.trimmed().isEmpty())
            sql += QStringLiteral(" and d.l_serial_no = ") + QString::number(ReviewSerial.trimmed().toLongLong());
        if (!DealNo.trimmed().isEmpty())
            sql += QStringLiteral(" and d.vc_deal_no = ") + Quoted(DealNo.trimmed());
    }
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetQueryHis(History);
    q.SetSQLText(sql);
    q.Open();
    if (q.IsEmpty())
        return false;
    const auto s = [&](const char* F) { return q.FieldByName(QLatin1String(F)).AsString().trimmed(); };
    const auto n = [&](const char* F) { return q.FieldByName(QLatin1String(F)).AsFloat(); };
    InstrDate = Date;
    DailyNo = Daily;
    ModifyIndex = Modify;
    InstructionNo = s("l_instruction_no").toInt();
    ModifyInstructionIndex = s("l_index_modify_instruction").toInt();
    FundId = s("l_fund_id").toInt();
    CombiId = s("l_basecombi_id").toInt();
    StockSerialNo = s("l_stock_serial_no").toInt();
    const RCombi* combi = cache::Combi(CombiId);
    AssetId = combi ? combi->AssetId : 0;
    InterCode = s("vc_inter_code");
    Direction = s("c_entrust_direction");
    InstructionType = s("c_instruction_type");
    InvestType = s("c_invest_type");
    BusinClass = s("c_busin_class");
    LockFlag = s("c_lock_flag");
    DealStatus = s("c_deal_execute_status");
    InstrStatus = s("c_instruction_status");
    RateLimit = n("en_price1");
    SettleSpeed = s("l_settle_speed").toInt();
    RepoDays = s("l_hg_days").toInt();
    BeginDate = s("l_begin_date").toInt();
    EndDate = s("l_end_date").toInt();
    edtCreditDealNo->setText(DealNo);
    double rate = RateLimit;
    if (review) {
        edtCreditDealNo->setText(s("vc_deal_no"));
        edtCreditHandlingCharge->setText(GroupedNumber(n("en_fee_jg"), 2));
        edtDealRemark->setText(s("vc_remark"));
        SerialNo = s("l_serial_no").toInt();
        InputOperator = s("l_input_operator");
        rate = n("en_rate");
    } else {
        edtCreditHandlingCharge->setText(QStringLiteral("0.00"));
    }
    Done = DealStatus != QLatin1String("1") && DealStatus != QLatin1String("2");
    InstrBalance = n("en_instr_balance") / 10000;
    DealtBalance = (n("en_instr_balance") - n("en_balance")) / 10000;
    const double amount = review ? n("en_deal_balance") / 10000
                                 : ((Done || History) ? InstrBalance : n("en_balance") / 10000);
    edtCreditTradeBalance->setText(GroupedNumber(amount, 4));
    edtCreditBalanceUnitYi->setText(GroupedNumber(amount / 10000, 4));
    if (!review && !Done && !History)
        RefreshFees();
    edtCreditInstrNo->setText(QString::number(DailyNo));
    edtCreditFundName->setText(FundCaption(QString::number(FundId)));
    edtCreditCombiName->setText(cache::CombiName(CombiId));
    edtCreditCode->setText(s("vc_report_code"));
    edtCreditName->setText(s("vc_stock_name"));
    edtCreditEntrustDir->setText(DirectionCaption(QStringLiteral("5"), Direction));
    edtCreditDirectOperator->setText(s("l_direct_operator").isEmpty() ? QString()
                                                                      : CachedOperatorCaption(s("l_direct_operator")));
    edtCreditExecuteStatus->setText(CachedDictionaryCaption(40395, DealStatus));
    edtCreditRemark->setText(s("vc_summary"));
    edtCreditRatio->setText(QString::asprintf("%.4f", rate));
    const QDate first = IntDate(review ? s("d_first").toInt() : s("l_first_settle_date").toInt());
    const QDate second = IntDate(review ? s("d_second").toInt() : s("l_second_settle_date").toInt());
    edtCreditLiquidateSpeed->setText(QString::number(SettleSpeed));
    if (!History)
        edtCreditLiquidateSpeedValidate();
    dtpFirstSettleDate->setDate(first);
    dtpSecondSettleDate->setDate(second);
    if (review) {
        ComputedBackBalance = n("en_second_clear_balance");
        edtCreditBackBalance->setText(GroupedNumber(ComputedBackBalance, 2));
        edtInterest->setText(GroupedNumber(ComputedBackBalance - amount * 10000, 2));
        edtOccupyFundDays->setText(QString::number(ShownDays()));
    } else {
        CalcBackBalance();
    }
    // The counterparty comes from the line (the review row in a review) and is checked at once.
    edtCreditTradeRival->setText(review ? s("d_rival") : s("l_trade_rival_no"));
    fmCreditTradeRivalValidate();
    if (History)
        edtCreditAvailableBalance->setText(QStringLiteral("0.0000"));
    else
        RefreshAvailableCash(QStringLiteral("0"), QStringLiteral("0"));
    fmBankQuota->DealFlag = QStringLiteral("1");
    fmBankQuota->FundId = FundId;
    fmBankQuota->TradeRival = edtCreditTradeRival->text().trimmed();
    fmBankQuota->RefreshQuotas();
    btnInstrDone->setEnabled(DealStatus == QLatin1String("2") &&
                             (InstrStatus == QLatin1String("1") || InstrStatus == QLatin1String("4")));
    if (History) {
        for (QPushButton* b : {btnDeal, btnRiskCheck, kwbtbtnCheck, kwbtbtnFail})
            b->setEnabled(false);
        SetReadOnly();
    } else if (Done) {
        btnDeal->setEnabled(false);
        btnRiskCheck->setEnabled(false);
        SetReadOnly();
    } else {
        btnDealCancel->setEnabled(true);
        SetReadOnly();
        EnableEditable();
    }
    return true;
}

void TfrmCreditDealOp::fmCreditTradeRivalValidate()
{
    const QString rival = edtCreditTradeRival->text().trimmed();
    CreditLimits.clear();
    CreditRows = 0;
    if (rival.isEmpty())
        return;
    const QString where = QStringLiteral(" from ttraderival a, vbankquotaavailable b where a.l_rival_id = "
                                         "b.l_traderival_no and b.c_busin_class = 'Z' and (b.l_fund_id = %1 or "
                                         "b.l_fund_id = -1) and a.l_rival_id = %2")
                              .arg(FundId)
                              .arg(rival.toLongLong());
    TKwDataSet r;
    r.SetSyncReq(true);
    r.SetSQLText(QStringLiteral("select a.c_outer_appraise, a.c_inside_appraise, a.c_appraise") + where);
    r.Open();
    const auto rating = [&](int Field) {
        const QString v = r.IsEmpty() ? QString() : r.TextAt(0, Field).trimmed();
        return v.isEmpty() ? v : CachedDictionaryCaption(110000, v);
    };
    edtOuterAppraise->setText(rating(0));
    edtInSideAppraise->setText(rating(1));
    edtAppraise->setText(rating(2));
    if (Mode != QLatin1String("1") || Done)
        return;
    qryCredit->Close();
    qryCredit->SetSQLText(QStringLiteral("select b.l_fund_id, b.l_credit_limit") + where +
                          QStringLiteral(" order by b.l_fund_id desc"));
    qryCredit->Open();
    CreditRows = qryCredit->RecordCount();
    for (int i = 0; i < CreditRows; ++i)
        CreditLimits << TCreditLimitRow{qryCredit->TextAt(i, 0).trimmed().toInt(),
                                        qryCredit->TextAt(i, 1).trimmed().toInt()};
    fmBankQuota->TradeRival = rival;
    fmBankQuota->RefreshQuotas();
}

void TfrmCreditDealOp::SetReadOnly()
{
    for (TCustomKwEdit* e : {edtCreditDealNo, edtCreditTradeBalance, edtCreditBalanceUnitYi, edtCreditRatio,
                             edtCreditBackBalance, edtCreditHandlingCharge, edtDealRemark})
        e->SetReadOnly(true);
    btnInstrDone->setEnabled(false);
}

void TfrmCreditDealOp::EnableEditable()
{
    const auto listed = [&](char Digit) { return EditableElements.contains(QLatin1Char(Digit)); };
    edtCreditDealNo->SetReadOnly(false);
    edtDealRemark->SetReadOnly(false);
    if (listed('1'))
        edtCreditRatio->SetReadOnly(false);
    if (listed('4'))
        for (TCustomKwEdit* e : {edtCreditTradeBalance, edtCreditBalanceUnitYi, edtCreditBackBalance})
            e->SetReadOnly(false);
    if (listed('7'))
        edtCreditHandlingCharge->SetReadOnly(false);
}

void TfrmCreditDealOp::showEvent(QShowEvent* e)
{
    TKwForm::showEvent(e);
    if (shown_)
        return;
    shown_ = true;
    const bool yi = BalanceStyle == QLatin1String("1");
    edtCreditBalanceUnitYi->setVisible(yi);
    lblUnitYi->setVisible(yi);
    edtCreditTradeBalance->setVisible(!yi);
    lblUnitWan->setVisible(!yi);
    if (Done)
        btnDealCancel->setFocus();
    if (Mode == QLatin1String("2")) {
        SetReadOnly();
        btnRiskCheck->hide();
        kwbtbtnCheck->setFocus();
        return;
    }
    QString autoEdit, focus;
    GetOperatorParam(QStringLiteral("OutMarket"), QStringLiteral("AutoCanEdit"), QStringLiteral("1"), autoEdit);
    GetOperatorParam(QStringLiteral("OutMarket"), QStringLiteral("FocusSet"), QStringLiteral("0"), focus);
    if (autoEdit != QLatin1String("0") || Done || History) {
        btnDealModify->hide();
    } else {
        SetReadOnly();
        btnDealModify->setFocus();
        return;
    }
    const bool editable = !edtCreditDealNo->isReadOnly();
    if (focus == QLatin1String("0")) {
        btnRiskCheck->setFocusPolicy(Qt::NoFocus);
        editable ? edtCreditDealNo->setFocus() : btnDeal->setFocus();
    } else if (focus == QLatin1String("2")) {
        btnRiskCheck->setFocusPolicy(Qt::NoFocus);
        editable ? edtCreditDealNo->setFocus() : btnDealModify->setFocus();
    } else {
        editable ? edtCreditDealNo->setFocus() : btnRiskCheck->setFocus();
    }
}

void TfrmCreditDealOp::btnDealModifyClick()
{
    EnableEditable();
    btnDealModify->setEnabled(false);
    edtCreditDealNo->setFocus();
}

void TfrmCreditDealOp::RefreshAvailableCash(const QString& AmountType, const QString& ForceTn)
{
    AvailableCash = EntrustAvailableCash(FundId, AssetId, InterCode, Direction, SettleSpeed, AmountType, ForceTn);
    if (AmountType == QLatin1String("0"))
        edtCreditAvailableBalance->setText(GroupedNumber(AvailableCash, 4));
}

int TfrmCreditDealOp::ShownDays() const
{
    return int(dtpFirstSettleDate->date().daysTo(dtpSecondSettleDate->date()));
}

void TfrmCreditDealOp::CalcBackBalance()
{
    const double amount = Amount();
    ComputedBackBalance = CreditBackBalance(amount, EditNumber(edtCreditRatio), ShownDays());
    edtCreditBackBalance->setText(GroupedNumber(ComputedBackBalance, 2));
    edtInterest->setText(GroupedNumber(ComputedBackBalance - amount * 10000, 2));
    edtOccupyFundDays->setText(QString::number(ShownDays()));
}

void TfrmCreditDealOp::edtCreditBalanceUnitYiChange()
{
    edtCreditTradeBalance->setText(GroupedNumber(EditNumber(edtCreditBalanceUnitYi) * 10000, 4));
    if (Mode == QLatin1String("1"))
        CalcBackBalance();
}

bool TfrmCreditDealOp::edtCreditLiquidateSpeedValidate()
{
    const int speed = edtCreditLiquidateSpeed->text().toInt();
    if (!SettleDateAfter(InstrDate, speed, "首次结算日", SystemFirstDate))
        return false;
    dtpFirstSettleDate->setDate(SystemFirstDate);
    if (!SettleDateAfter(DateInt(SystemFirstDate), RepoDays, "到期还款日", SystemSecondDate))
        return false;
    dtpSecondSettleDate->setDate(SystemSecondDate);
    RefreshAvailableCash(QStringLiteral("0"), QStringLiteral("0"));
    return true;
}

bool TfrmCreditDealOp::edtCreditDealNoValidate()
{
    return DealNoTextValid(edtCreditDealNo->text());
}

bool TfrmCreditDealOp::edtCreditRatioValidate()
{
    if (Mode == QLatin1String("2"))
        return true;
    const double rate = EditNumber(edtCreditRatio);
    if (!RateWithinLimit(rate, RateLimit, Direction == QLatin1String("5"), QStringLiteral("拆借利率")))
        return false;
    double actual = 0;
    QString message;
    if (!instructions::CheckBreakEvenPrice(FundId, CombiId, Direction, InterCode, ShownDays(), rate, actual, message)) {
        if (!message.isEmpty())
            ShowMessageBox(message);
        return false;
    }
    CalcBackBalance();
    return true;
}

bool TfrmCreditDealOp::CheckTolerance()
{
    const double amount = Amount();
    const double limit = instructions::GetToleranceLimit(QStringLiteral("2"), InstrBalance).toDouble();
    const QString control = Param(10501, "1");
    if (!(amount > 0 && FloatGreater(amount + DealtBalance, limit)))
        return true;
    const bool yi = BalanceStyle == QLatin1String("1");
    const QString shown = yi ? QString::number(limit / 10000) : GroupedNumber(limit, 1);
    if (control == QLatin1String("3")) {
        ShowMessageBox(QStringLiteral("总拆借金额不能超出指令容忍限额(") + shown +
                       (yi ? QStringLiteral("亿元)") : QStringLiteral("万元)")));
        return false;
    }
    if (control == QLatin1String("2"))
        return ShowYesNoBox(1, QStringLiteral("总拆借金额将超出指令容忍限额(") + shown +
                                   (yi ? QStringLiteral("亿元),是否继续?") : QStringLiteral("万元),是否继续?")));
    return true;
}

bool TfrmCreditDealOp::edtCreditTradeBalanceValidate()
{
    if (Mode == QLatin1String("2"))
        return true;
    const double amount = Amount();
    // Borrowing ("5") counts in the security's buying unit, lending in its selling unit: the
    // shared unit check knows no side for these directions.
    const RStockinfo* stock = cache::Stock(InterCode);
    const int unit = stock ? (Direction == QLatin1String("5") ? stock->BuyUnit : stock->SellUnit) : 0;
    if (unit >= 1 && static_cast<std::int64_t>(std::trunc(amount * 100 + 1e-6)) % unit != 0) {
        ShowMessageBox(QStringLiteral("拆借金额应当是最小买卖金额(") + QString::number(unit / 100.0) +
                       QStringLiteral("万元)的整数倍!"));
        return false;
    }
    double available = 0;
    if (CreditRows > 0 && fmBankQuota->CurrentAvailable(Direction, available)) {
        const QString question = CreditOverLimitQuestion(amount, available, BalanceStyle);
        if (!question.isEmpty() && !ShowYesNoBox(1, question))
            return false;
    }
    if (!CheckTolerance())
        return false;
    CalcBackBalance();
    RefreshFees();
    return true;
}

void TfrmCreditDealOp::RefreshFees()
{
    TDealFees fees;
    CalcDealFees(FundId, AssetId, InterCode, Amount() * 10000 / 100, 100, QStringLiteral("1"), Direction, fees);
    edtCreditHandlingCharge->setText(GroupedNumber(fees.Handling, 2));
}

bool TfrmCreditDealOp::edtCreditBackBalanceValidate()
{
    const auto plain = [](double V) { return QString::number(V, 'f', 2); };
    return ShowYesNoBox(1, QStringLiteral("            拆借金额:") + plain(Amount() * 10000) + QStringLiteral("元") +
                               QStringLiteral("\r\n") + QStringLiteral("计算出到期还款额:") + plain(ComputedBackBalance) +
                               QStringLiteral("元") + QStringLiteral("\r\n") + QStringLiteral("显示的到期还款额:") +
                               plain(EditNumber(edtCreditBackBalance)) + QStringLiteral("元") + QStringLiteral("\r\n") +
                               QStringLiteral("界面显示的到期还款额和根据拆借金额折算的到期清算额不一致,是否继续？"));
}

bool TfrmCreditDealOp::RiskTrial(bool Show)
{
    TDealRisk r;
    r.FundId = FundId;
    r.AssetId = AssetId;
    r.CombiId = CombiId;
    r.DailyNo = DailyNo;
    r.ModifyIndex = ModifyIndex;
    r.BeginDate = BeginDate;
    r.EndDate = EndDate;
    r.InterCode = InterCode;
    r.Direction = Direction;
    r.BusinClass = QStringLiteral("Z");
    r.Amount = Amount();
    r.Rate = EditNumber(edtCreditRatio);
    r.FirstDate = DateInt(dtpFirstSettleDate->date());
    r.SecondDate = DateInt(dtpSecondSettleDate->date());
    return DealRiskTrial(r, Show);
}

void TfrmCreditDealOp::btnRiskCheckClick()
{
    if (RiskTrial(true))
        ShowMessageBox(QStringLiteral("风险试算通过，您可以执行该指令"));
}

bool TfrmCreditDealOp::CheckAvailability()
{
    RefreshAvailableCash(QStringLiteral("0"), QStringLiteral("0"));
    if (Direction != QLatin1String("6"))
        return true;
    if (LockFlag == QLatin1String("1") && Param(60405, "").contains(QLatin1Char('Z')))
        return true;
    if (!FloatGreater(Amount(), AvailableCash))
        return true;
    const QString shown = BalanceStyle == QLatin1String("1")
                              ? GroupedNumber(AvailableCash / 10000, 8) + QStringLiteral(" 亿元")
                              : GroupedNumber(AvailableCash, 4) + QStringLiteral(" 万元");
    return ShowYesNoBox(1, QStringLiteral("拆借金额大于可用金额(") + shown + QStringLiteral(")，是否继续？"));
}

bool TfrmCreditDealOp::CheckPendingTolerance()
{
    const double pending =
        Scalar(QStringLiteral("select nvl(sum(en_balance), 0) from tcheckbankrealdeal where l_date = %1 and "
                              "l_daily_instruction_no = %2 and l_index_daily_modify = %3 and c_entrust_direction = %4 "
                              "and l_basecombi_id = %5 and c_check_status in ('1','5')")
                   .arg(InstrDate)
                   .arg(DailyNo)
                   .arg(ModifyIndex)
                   .arg(Quoted(Direction))
                   .arg(CombiId))
            .toDouble();
    const double total = Amount() + pending / 10000 + DealtBalance;
    const double limit = instructions::GetToleranceLimit(QStringLiteral("2"), InstrBalance).toDouble();
    if (!FloatGreater(total, limit))
        return true;
    const QString control = Param(10501, "1");
    if (control == QLatin1String("3")) {
        ShowMessageBox(QStringLiteral("录入的待复核+已成交量(") + QString::number(total) +
                       QStringLiteral("万元)不能超过指令容忍限量(") + QString::number(limit) + QStringLiteral("万元)！"));
        return false;
    }
    if (control == QLatin1String("2"))
        return ShowYesNoBox(1, QStringLiteral("录入的待复核+已成交量(") + QString::number(total) +
                                   QStringLiteral("万元)将超过指令容忍限量(") + QString::number(limit) +
                                   QStringLiteral("万元)，是否继续？"));
    return true;
}

void TfrmCreditDealOp::WriteDealForReview()
{
    if (Mode == QLatin1String("2"))
        return;
    const double amount = Amount();
    // The counterparty, "0" for both settlement types, class 'Z', the remark and the modify
    // index: the review tab selects its records by them.
    const QString block = QStringLiteral(
        "begin insert into tcheckbankrealdeal (l_date, L_TIME, VC_DEAL_NO, L_DAILY_INSTRUCTION_NO, L_FUND_ID, "
        "L_BASECOMBI_ID, C_INVEST_TYPE, C_ENTRUST_DIRECTION, VC_INTER_CODE, EN_BALANCE, EN_RATE, L_STOCK_SERIAL_NO, "
        "EN_FIRST_SETTLE_INTEREST, EN_FIRST_NET_PRICE, EN_FIRST_FULL_PRICE, EN_FIRST_CLEAR_BALANCE, "
        "EN_FIRST_MATURE_YIELD, EN_SECOND_CLEAR_BALANCE, EN_SECOND_MATURE_YIELD, L_FIRST_SETTLE_DATE, "
        "L_SECOND_SETTLE_DATE, L_HG_DAYS, L_SETTLE_SPEED, L_TRADE_RIVAL_NO, C_FIRST_SETTLE_TYPE, C_SECOND_SETTLE_TYPE, "
        "C_BUSIN_CLASS, VC_REMARK, L_INDEX_DAILY_MODIFY, EN_MATURE_SETTLE_INTEREST, en_mature_net_price, "
        "L_INPUT_OPERATOR, C_CHECK_STATUS, EN_FEE_JS2, EN_FEE_JG, EN_FEE_GH, EN_FEE_JSDL, l_serial_no) values (:tdate, "
        ":ttime, :dealno, :no, :fund, :combi, :invest, :direction, :code, :balance, :rate, :stock, 0, 100, 100, "
        ":balance, 0, :back, 0, :first, :second, :days, :speed, :rival, '0', '0', 'Z', :remark, :idx, 0, 0, :op, '1', "
        "0, :jg, 0.00, 0, :serial); ");
    ExecBoundSql(block + kBlockEnd, {{QStringLiteral("tdate"), InstrDate},
                                     {QStringLiteral("ttime"), GetServerTime()},
                                     {QStringLiteral("dealno"), edtCreditDealNo->text().trimmed()},
                                     {QStringLiteral("no"), DailyNo},
                                     {QStringLiteral("fund"), FundId},
                                     {QStringLiteral("combi"), CombiId},
                                     {QStringLiteral("invest"), InvestType},
                                     {QStringLiteral("direction"), Direction},
                                     {QStringLiteral("code"), InterCode},
                                     {QStringLiteral("balance"), amount * 10000},
                                     {QStringLiteral("rate"), EditNumber(edtCreditRatio)},
                                     {QStringLiteral("stock"), StockSerialNo},
                                     {QStringLiteral("back"), EditNumber(edtCreditBackBalance)},
                                     {QStringLiteral("first"), DateInt(dtpFirstSettleDate->date())},
                                     {QStringLiteral("second"), DateInt(dtpSecondSettleDate->date())},
                                     {QStringLiteral("days"), RepoDays},
                                     {QStringLiteral("speed"), SettleSpeed},
                                     {QStringLiteral("rival"), edtCreditTradeRival->text().trimmed().toInt()},
                                     {QStringLiteral("remark"), edtDealRemark->text()},
                                     {QStringLiteral("idx"), ModifyIndex},
                                     {QStringLiteral("op"), CurrentOperatorNo().toInt()},
                                     {QStringLiteral("jg"), EditNumber(edtCreditHandlingCharge)},
                                     {QStringLiteral("serial"), SerialNo}});
}

void TfrmCreditDealOp::SetReviewStatus(const QString& Status)
{
    SetCheckDealStatus(Status, edtDealRemark->text(), edtCreditDealNo->text().trimmed(), SerialNo, InstrDate, DailyNo,
                       ModifyIndex);
}

TkwPackage TfrmCreditDealOp::DealPackage() const
{
    TkwPackage p;
    const double amount = Amount();
    p.SetValue(QStringLiteral("ProductType"),
               Param(40506, "0") == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("4"));
    p.SetIntValue(QStringLiteral("l_serial_no"), SerialNo);
    p.SetIntValue(QStringLiteral("l_daily_instruction_no"), DailyNo);
    p.SetIntValue(QStringLiteral("l_index_daily_modify"), ModifyIndex);
    p.SetIntValue(QStringLiteral("l_basecombi_id"), CombiId);
    p.SetIntValue(QStringLiteral("l_stock_serial_no"), StockSerialNo);
    p.SetValue(QStringLiteral("vc_inter_code"), InterCode);
    p.SetValue(QStringLiteral("vc_deal_no"), edtCreditDealNo->text().trimmed());
    p.SetValue(QStringLiteral("en_fee_js2"), QStringLiteral("0"));
    p.SetValue(QStringLiteral("en_fee_jg"), edtCreditHandlingCharge->GetValueText());
    p.SetValue(QStringLiteral("en_fee_gh"), QStringLiteral("0.00"));
    p.SetValue(QStringLiteral("en_fee_jsdl"), QStringLiteral("0"));
    p.SetValue(QStringLiteral("c_busin_class"), QStringLiteral("Z"));
    p.SetValue(QStringLiteral("l_operator_no"), CurrentOperatorNo());
    p.SetValue(QStringLiteral("vc_remark"), edtDealRemark->text());
    p.SetFloatValue(QStringLiteral("en_balance"), amount * 10000, 4);
    p.SetFloatValue(QStringLiteral("en_rate"), EditNumber(edtCreditRatio), 4);
    p.SetIntValue(QStringLiteral("l_settle_speed"), SettleSpeed);
    p.SetValue(QStringLiteral("c_first_settle_type"), QStringLiteral("0"));
    p.SetValue(QStringLiteral("c_second_settle_type"), QStringLiteral("0"));
    p.SetIntValue(QStringLiteral("l_first_settle_date"), DateInt(dtpFirstSettleDate->date()));
    p.SetIntValue(QStringLiteral("l_second_settle_date"), DateInt(dtpSecondSettleDate->date()));
    p.SetFloatValue(QStringLiteral("en_first_clear_balance"), amount * 10000, 4);
    p.SetFloatValue(QStringLiteral("en_second_clear_balance"), EditNumber(edtCreditBackBalance), 4);
    p.SetIntValue(QStringLiteral("BondCount"), 0);
    return p;
}

int TfrmCreditDealOp::SubmitCreditDeal(int Kind)
{
    const double amount = Amount();
    if (amount == 0) {
        ShowMessageBox(QStringLiteral("当前信用拆借指令交易确认的成交金额为0！"));
        return 0;
    }
    QString sql = QStringLiteral("select b.c_instruction_status, a.c_deal_execute_status from tinstructionstock a, "
                                 "tinstruction b where a.l_daily_instruction_no = b.l_daily_instruction_no and "
                                 "a.l_index_daily_modify = b.l_index_daily_modify and a.l_date = b.l_date and "
                                 "a.l_daily_instruction_no = %1 and a.l_index_daily_modify = %2 and "
                                 "a.l_stock_serial_no = %3")
                      .arg(DailyNo)
                      .arg(ModifyIndex)
                      .arg(StockSerialNo);
    if (Mode == QLatin1String("1") && !HasCachedMenuRight(QStringLiteral("5910"), QStringLiteral("2")))
        sql += QStringLiteral(" and b.l_operator_no = ") + QString::number(CurrentOperatorNo().toLongLong());
    {
        TKwDataSet q;
        q.SetSyncReq(true);
        q.SetSQLText(sql);
        q.Open();
        const QString instr = q.IsEmpty() ? QString() : q.Fields(0).AsString().trimmed();
        const QString deal = q.IsEmpty() ? QString() : q.Fields(1).AsString().trimmed();
        if ((deal != QLatin1String("1") && deal != QLatin1String("2")) ||
            (instr != QLatin1String("1") && instr != QLatin1String("4"))) {
            ShowMessageBox(QStringLiteral("该条指令状态不对,不能确认"));
            return 0;
        }
    }
    if (Mode == QLatin1String("2") && SerialNo > 0) {
        const QString s = Scalar(QStringLiteral("select c_check_status from tcheckbankrealdeal where l_serial_no = %1 "
                                                "and l_date = %2")
                                     .arg(SerialNo)
                                     .arg(InstrDate))
                              .toString()
                              .trimmed();
        if (s != QLatin1String("1") && s != QLatin1String("5")) {
            ShowMessageBox(QStringLiteral("该条复核记录状态不对，不能复核！"));
            return 0;
        }
    }
    // The credit-lending trial is sent as the repo's is: a refusal stops the deal.
    if (Kind != 1 && !RiskTrial(false)) {
        ShowMessageBox(QStringLiteral("该条指令触犯风控,不能执行确认"));
        return 0;
    }
    QStringList warnings;
    if (dtpFirstSettleDate->date() != SystemFirstDate)
        warnings << QStringLiteral("首次结算日不是系统计算的日期");
    if (dtpSecondSettleDate->date() != SystemSecondDate)
        warnings << QStringLiteral("到期还款日不是系统计算的日期");
    if (!warnings.isEmpty() &&
        !ShowYesNoBox(1, warnings.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n") + QStringLiteral("是否继续?")))
        return 0;
    if (Kind != 1 && !CheckAvailability())
        return 0;
    if (Kind == 1 && !CheckPendingTolerance())
        return 0;
    if (SerialNo == 0)
        SerialNo = Scalar(QStringLiteral("select seqrealdealno.nextval from dual")).toInt();
    if (Kind == 1) {
        WriteDealForReview();
        return 1;
    }
    if (Kind == 2)
        SetReviewStatus(QStringLiteral("2"));
    QString reply;
    const int rc = CallService(QStringLiteral("svc_realdeal"), DealPackage().GetText(), reply);
    if (rc < 0 || (rc != 0 && reply.startsWith(QLatin1Char('(')))) {
        if (Kind == 2) {
            ShowErrorBox(QStringLiteral("该条指令复核通过执行确认失败:") + reply);
            SetReviewStatus(QStringLiteral("5"));
        } else {
            ShowMessageBox(QStringLiteral("该条指令执行确认失败:") + reply);
        }
        return 0;
    }
    WriteDebugLog(QStringLiteral("调用成交服务返回串：") + reply);
    int serial = 0;
    TkwPackage::CreateFromText(reply).GetIntValue(u"l_serial_no", serial);
    WriteDebugLog(QStringLiteral("生成划款指令，序列号为") + QString::number(serial));
    QStringList lines;
    if (Param(60254, "0") == QLatin1String("1")) {
        QStringList sent;
        if (instructions::SendCashTransferCommand(QString::number(serial), QStringLiteral("Z"), sent, QStringLiteral("0"),
                                                  0))
            lines << sent;
    }
    if (Param(60301, "0") == QLatin1String("1")) {
        QStringList linked;
        if (instructions::NotifyCashLinkage(QString::number(serial), QStringLiteral("Z"), 0, linked))
            lines << linked;
    }
    if (!lines.isEmpty())
        ShowMessageBox(lines.join(QStringLiteral("\r\n")));
    DealMade = true;
    return 1;
}

void TfrmCreditDealOp::CheckCreditInstrCompleted()
{
    const QString s = Scalar(QStringLiteral("select c_deal_execute_status from tinstruction where "
                                            "l_daily_instruction_no = %1 and l_index_daily_modify = %2")
                                 .arg(DailyNo)
                                 .arg(ModifyIndex))
                          .toString()
                          .trimmed();
    const double total = Amount() + DealtBalance;
    if (s == QLatin1String("3")) {
        if (FloatGreater(InstrBalance, total))
            ShowMessageBox(QStringLiteral("提示：指令的未完成量小于对应证券类别的最小买卖单位，系统直接置指令为完成状态。"));
        return;
    }
    if (FloatGreater(total, InstrBalance * 0.9) && FloatLess(total, InstrBalance) &&
        ShowYesNoBox(1, QStringLiteral("总成交金额已接近指令金额，该指令是否算已完成？")))
        btnInstrDoneClick(false);
}

void TfrmCreditDealOp::btnDealClick()
{
    if (!edtCreditDealNoValidate())
        return;
    // 1
    const QVariant same = Scalar(QStringLiteral("select count(*) from tbankrealdeal where c_cancel_flag = '0' and "
                                                "vc_deal_no = %1 and c_entrust_direction = %2 and l_date = %3")
                                     .arg(Quoted(edtCreditDealNo->text().trimmed()), Quoted(Direction))
                                     .arg(GetSystemDate()));
    if (same.toInt() > 0) {
        ShowMessageBox(QStringLiteral("存在相同成交编号的已成交记录！"));
        return;
    }
    // 2
    if (Mode == QLatin1String("2") && !CheckTolerance())
        return;
    // 3
    if (Mode == QLatin1String("1")) {
        if (Param(10503, "1,2,3,4,5,6,7,8,9") != EditableElements) {
            ShowMessageBox(QStringLiteral("警告：系统参数-交易员允许修改银行间指令的要素已改变，请重新录入。"));
            return;
        }
        const QString question = CreditLimitQuestion(CreditLimits, FundCaption(QString::number(FundId)), GetSystemDate());
        if (!question.isEmpty() && !ShowYesNoBox(1, question))
            return;
    }
    // 4
    const int kind = Mode == QLatin1String("2") ? 2 : (NeedReview ? 1 : 0);
    if (SubmitCreditDeal(kind) != 1)
        return;
    if (kind == 1) {
        ShowMessageBox(QStringLiteral("确认成功（未复核）！"));
        done(mrOk);
        return;
    }
    if (DealMade)
        CheckCreditInstrCompleted();
    done(mrOk);
}

void TfrmCreditDealOp::kwbtbtnFailClick()
{
    if (Mode == QLatin1String("2") && SerialNo > 0) {
        const QString s = Scalar(QStringLiteral("select c_check_status from tcheckbankrealdeal where l_serial_no = %1 "
                                                "and l_date = %2")
                                     .arg(SerialNo)
                                     .arg(InstrDate))
                              .toString()
                              .trimmed();
        if (s != QLatin1String("1") && s != QLatin1String("5")) {
            ShowMessageBox(QStringLiteral("该条复核记录状态不对，不能复核！"));
            return;
        }
    }
    SetReviewStatus(QStringLiteral("3"));
    done(mrOk);
}

void TfrmCreditDealOp::btnInstrDoneClick(bool FromButton)
{
    if (FromButton && !ShowYesNoBox(1, QStringLiteral("确定要置指令为已完成状态吗?")))
        return;
    SetInstructionDone(DailyNo, ModifyIndex, CombiId, InterCode, InstructionNo, ModifyInstructionIndex);
    if (FromButton)
        setResult(mrOk);
}

bool ShowCreditDealDialog(int Date, const QString& DealNo, const QString& ReviewSerial, const QString& DailyNo,
                          const QString& ModifyIndex, bool History, const QString& Mode)
{
    TfrmCreditDealOp form(nullptr, Mode);
    form.LoadInstruction(Date, DealNo, ReviewSerial, DailyNo.toInt(), ModifyIndex.toInt(), History);
    return form.exec() == mrOk;
}

}  // namespace bank
