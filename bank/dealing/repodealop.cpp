#include "bank/dealing/repodealop.h"

#include "bank/frame/dealgrid.h"
#include "bank/dealing/dealmgntqry.h"
#include "bank/frame/dealopkit.h"
#include "bank/instr/repobondmodifydlg.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/kwpackage.h"
#include "framework/data/middleware/layouts/riskinterface.h"
#include "framework/data/middleware/layouts/uenableinterface.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/errordlg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/templates/templatepublic.h"
#include "instructions/engine/instrcache.h"
#include "instructions/engine/instrshare.h"
#include "instructions/shared/cashlinkage.h"
#include "instructions/shared/instrenable.h"
#include "instructions/shared/sendcmdimplement.h"
#include "orders/services/risk/uriskinterface.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>
#include <map>

namespace bank {

namespace cache = instructions::cache;
using orders::QIN_AMOUNT_NEW;
using orders::QIN_BALANCE_NEW;
using orders::QOUT_AMOUNT_NEW;
using orders::QOUT_BALANCE_NEW;

using namespace dealop;

namespace {
// The pledged-bond editor over the dialog's instruction.
void PrepareBondEditor(TfrmRepoBondModifyDlg& Dlg, const TfrmHGDealOp& D)
{
    Dlg.Mode = 1;
    Dlg.ShowInvestType = Param(40301, "0") == QLatin1String("1");
    Dlg.PledgeLocked = D.PledgeLockClasses.contains(QLatin1Char('2')) && D.Direction == QLatin1String("5");
    Dlg.RepoCode = D.InterCode;
    Dlg.EntrustDir = D.Direction;
    Dlg.SettleSpeed = QString::number(D.SettleSpeed);
    Dlg.HgDays = D.RepoDays;
    Dlg.FundId = QString::number(D.FundId);
    Dlg.CombiId = QString::number(D.CombiId);
    Dlg.DailyInstructionNo = QString::number(D.DailyNo);
    Dlg.DailyModifyIndex = QString::number(D.ModifyIndex);
}
}  // namespace

// "增加" and "修改" open the pledged-bond editor unless a caller puts its own in place.
std::function<void(TfrmHGDealOp*)> TfrmHGDealOp::AddBondsDialog = [](TfrmHGDealOp* D) {
    TfrmRepoBondModifyDlg dlg(D);
    PrepareBondEditor(dlg, *D);
    dlg.OnConfirmBond = [D](const QString& Bond) { return D->AddPledgedBond(Bond); };
    dlg.exec();
};
std::function<bool(TfrmHGDealOp*, QString&)> TfrmHGDealOp::ChangeBondDialog = [](TfrmHGDealOp* D, QString& Text) {
    TfrmRepoBondModifyDlg dlg(D);
    PrepareBondEditor(dlg, *D);
    QStringList items = Text.split(QLatin1Char('|'));
    while (items.size() < 17)
        items << QString();
    dlg.EditRecord = items.join(QLatin1Char('|'));
    if (dlg.exec() != mrOk)
        return false;
    items[5] = QString::number(dlg.edtMortagageRatio->GetAsFloat(), 'f', 2);
    items[6] = QString::number(dlg.edtFaceBalance->GetAsFloat(), 'f', 0);
    items[7] = QString::number(dlg.edtTradeBalance->GetAsFloat(), 'f', 4);
    Text = items.join(QLatin1Char('|'));
    return true;
};

double RepoBackBalance(double Amount, double Rate, int Days)
{
    return Amount * 10000 + Amount * 10000 * Rate / 100 * Days / 365;
}

QString TPledgedBond::Line() const
{
    return QStringList{FundName,
                       CombiName,
                       InvestName,
                       ReportCode,
                       StockName,
                       QString::number(Ratio, 'f', 2),
                       QString::number(Face, 'f', 0),
                       QString::number(Dealable, 'f', 4),
                       InRating,
                       OutRating,
                       QString::number(FundId),
                       QString::number(CombiId),
                       InterCode,
                       InvestType}
        .join(QLatin1Char('|'));
}

TPledgedBond TPledgedBond::FromLine(const QString& Line)
{
    const QStringList f = Line.split(QLatin1Char('|'));
    const auto at = [&](int i) { return i < f.size() ? f[i] : QString(); };
    TPledgedBond b;
    b.FundName = at(0);
    b.CombiName = at(1);
    b.InvestName = at(2);
    b.ReportCode = at(3);
    b.StockName = at(4);
    b.Ratio = at(5).toDouble();
    b.Face = at(6).toDouble();
    b.Dealable = at(7).toDouble();
    b.InRating = at(8);
    b.OutRating = at(9);
    b.FundId = at(10).toInt();
    b.CombiId = at(11).toInt();
    b.InterCode = at(12);
    b.InvestType = at(13);
    return b;
}

QString TPledgedBond::Key() const
{
    return QStringList{QString::number(FundId), QString::number(CombiId), InterCode, InvestType}.join(QLatin1Char('|'));
}

QString PledgedSumLine(const QList<TPledgedBond>& Bonds)
{
    double face = 0, dealable = 0;
    for (const TPledgedBond& b : Bonds) {
        face += b.Face;
        dealable += b.Dealable;
    }
    return QStringLiteral("||||||") + QString::number(face, 'f', 0) + QLatin1Char('|') + QString::number(dealable, 'f', 4);
}

TfrmHGDealOp::TfrmHGDealOp(QWidget* Parent, const QString& Mode_) : TKwForm(Parent), Mode(Mode_)
{
    setupUi();
    FillRivalPicker(fmHGTradeRival);
    fmFirstSettleType->RefreshItems();
    fmSecondSettleType->RefreshItems();
    NeedReview = Param(60037, "").contains(QLatin1Char('2'));
    PledgeLockClasses = Param(60588, "");
    EditableElements = Param(10503, "1,2,3,4,5,6,7,8,9");
    const bool review = Mode == QLatin1String("2");
    kwbtbtnCheck->setVisible(review);
    kwbtbtnFail->setVisible(review);
    btnDeal->setVisible(!review);
    btnDealModify->setVisible(!review);
    if (Mode == QLatin1String("3")) {
        btnDeal->setText(QStringLiteral("锁定"));
        SetCaption(QStringLiteral("质押式回购质押券锁定"));
    }
}

void TfrmHGDealOp::setupUi()
{
    setObjectName(QStringLiteral("frmHGDealOp"));
    SetCaption(QStringLiteral("确认质押式回购买卖"));
    auto* col = new QVBoxLayout(Client());
    auto* title = new QLabel(Mode == QLatin1String("3") ? QStringLiteral("质押回购质押券锁定的详细信息")
                                                        : QStringLiteral("确认质押式回购买卖"),
                             Client());
    title->setObjectName(QStringLiteral("lblTitle"));
    col->addWidget(title);
    auto* grid = new QGridLayout();
    col->addLayout(grid);
    TFieldGrid fields(grid, Client());
    const auto place = [&fields](const char* Caption, QWidget* W, const char* Unit = nullptr) {
        fields.Place(QString::fromUtf8(Caption), W, Unit);
    };
    const auto text = [&](const char* Name, const char* Caption) {
        TCustomKwEdit* e = Edit(Client(), Name, TKwEditKind::keString);
        place(Caption, e);
        return e;
    };
    edtHgInstrNo = text("edtHgInstrNo", "指令序号");
    edtHgFundName = text("edtHgFundName", "账户名称");
    edtHgCombiName = text("edtHgCombiName", "组合名称");
    edtHgCode = text("edtHgCode", "回购代码");
    edtHgName = text("edtHgName", "回购名称");
    edtHgEntrustDir = text("edtHgEntrustDir", "委托方向");
    edtHgDirectOperator = text("edtHgDirectOperator", "下达人");
    edtHgExecuteStatus = text("edtHgExecuteStatus", "执行状态");
    edtHGRemark = text("edtHGRemark", "指令备注");
    for (TCustomKwEdit* e : {edtHgInstrNo, edtHgFundName, edtHgCombiName, edtHgCode, edtHgName, edtHgEntrustDir,
                             edtHgDirectOperator, edtHgExecuteStatus, edtHGRemark})
        e->SetReadOnly(true);
    edtHgDealNo = text("edtHgDealNo", "成交编号");
    edtHgDealNo->SetMaxLength(64);
    edtHgDealNo->AllowEmpty = false;
    edtHgRatio = Edit(Client(), "edtHgRatio", TKwEditKind::keNumeric, 4);
    place("回购利率", edtHgRatio, "％");
    edtHgTradeBalance = Edit(Client(), "edtHgTradeBalance", TKwEditKind::keNumeric, 4);
    edtHgTradeBalance->CommaUsed = true;
    place("成交金额", edtHgTradeBalance, "万元");
    edtHgFaceBalance = Edit(Client(), "edtHgFaceBalance", TKwEditKind::keString);
    edtHgFaceBalance->hide();
    edtHgBackBalance = Edit(Client(), "edtHgBackBalance", TKwEditKind::keNumeric, 2);
    edtHgBackBalance->CommaUsed = true;
    place("到期清算额", edtHgBackBalance, "元");
    edtHgLiquidateSpeed = Edit(Client(), "edtHgLiquidateSpeed", TKwEditKind::keInteger);
    edtHgLiquidateSpeed->SetReadOnly(true);
    place("清算速度 T+", edtHgLiquidateSpeed);
    dtpFirstSettleDate = DateInput(Client(), "dtpFirstSettleDate");
    dtpSecondSettleDate = DateInput(Client(), "dtpSecondSettleDate");
    place("首次交割日:", dtpFirstSettleDate);
    place("到期交割日:", dtpSecondSettleDate);
    edtHGHandlingCharge = Edit(Client(), "edtHGHandlingCharge", TKwEditKind::keNumeric, 2);
    place("交易手续费", edtHGHandlingCharge, "元");
    edtHGServiceCharge = Edit(Client(), "edtHGServiceCharge", TKwEditKind::keNumeric, 2);
    place("结算服务费", edtHGServiceCharge, "元");
    edtAgencyFee = Edit(Client(), "edtAgencyFee", TKwEditKind::keNumeric, 2);
    place("结算代理费:", edtAgencyFee, "元");
    edtHGAvailableBalance = Edit(Client(), "edtHGAvailableBalance", TKwEditKind::keNumeric, 4);
    edtHGAvailableBalance->SetReadOnly(true);
    place("可用金额:", edtHGAvailableBalance, "万元");
    fmHGTradeRival = new TBaseControl(Client());
    fmHGTradeRival->setObjectName(QStringLiteral("fmHGTradeRival"));
    place("交易对手", fmHGTradeRival);
    fmFirstSettleType = new TBcDictionary(Client());
    fmFirstSettleType->setObjectName(QStringLiteral("fmFirstSettleType"));
    fmSecondSettleType = new TBcDictionary(Client());
    fmSecondSettleType->setObjectName(QStringLiteral("fmSecondSettleType"));
    for (TBcDictionary* d : {fmFirstSettleType, fmSecondSettleType})
        d->DictionaryNo = QStringLiteral("40334");
    place("首次结算方式", fmFirstSettleType);
    place("到期结算方式", fmSecondSettleType);
    edtDealRemark = text("edtDealRemark", "备注");
    edtDealRemark->SetMaxLength(255);

    const QStringList headers{QStringLiteral("账户"),           QStringLiteral("组合"),
                              QStringLiteral("投资类型"),       QStringLiteral("代码"),
                              QStringLiteral("名称"),           QStringLiteral("抵押比例(%)"),
                              QStringLiteral("券面总额(万元)"), QStringLiteral("可成交金额(万元)"),
                              QStringLiteral("内部评级"),       QStringLiteral("外部评级")};
    const int widths[] = {80, 90, 70, 65, 130, 80, 120, 120, 80, 80};
    const auto list = [&](const char* Name) {
        auto* t = new QTreeWidget(Client());
        t->setObjectName(QLatin1String(Name));
        t->setRootIsDecorated(false);
        t->setColumnCount(10);
        t->setHeaderLabels(headers);
        for (int i = 0; i < 10; ++i)
            t->setColumnWidth(i, widths[i]);
        return t;
    };
    lstHgBond = list("lstHgBond");
    lsbMortagageRepoSum = list("lsbMortagageRepoSum");
    lsbMortagageRepoSum->setHeaderHidden(true);
    lsbMortagageRepoSum->setMaximumHeight(28);
    col->addWidget(lstHgBond, 1);
    col->addWidget(lsbMortagageRepoSum);
    pnlBondOp = new QWidget(Client());
    pnlBondOp->setObjectName(QStringLiteral("pnlBondOp"));
    auto* bondRow = new QHBoxLayout(pnlBondOp);
    bondRow->setContentsMargins(0, 0, 0, 0);
    const auto button = [&](QWidget* P, QHBoxLayout* L, const char* Name, const char* Caption) {
        auto* b = new QPushButton(QString::fromUtf8(Caption), P);
        b->setObjectName(QLatin1String(Name));
        L->addWidget(b);
        return b;
    };
    btnAdd = button(pnlBondOp, bondRow, "btnAdd", "增加");
    btnModify = button(pnlBondOp, bondRow, "btnModify", "修改");
    btnRemove = button(pnlBondOp, bondRow, "btnRemove", "删除");
    bondRow->addStretch();
    col->addWidget(pnlBondOp);
    auto* buttons = new QWidget(Client());
    auto* row = new QHBoxLayout(buttons);
    row->addStretch();
    btnParamSet = button(buttons, row, "btnParamSet", "参数定制");
    btnParamSet->hide();
    btnRiskCheck = button(buttons, row, "btnRiskCheck", "试算风险");
    btnInstrDone = button(buttons, row, "btnInstrDone", "置为完成");
    btnInstrDone->hide();
    btnDealModify = button(buttons, row, "btnDealModify", "修改");
    btnDeal = button(buttons, row, "btnDeal", "确认");
    kwbtbtnCheck = button(buttons, row, "kwbtbtnCheck", "复核通过");
    kwbtbtnFail = button(buttons, row, "kwbtbtnFail", "复核拒绝");
    btnDealCancel = button(buttons, row, "btnDealCancel", "取消");
    col->addWidget(buttons);

    edtHgDealNo->OnValidate = [this](QObject*, bool& Valid) { Valid = edtHgDealNoValidate(); };
    edtHgRatio->OnValidate = [this](QObject*, bool& Valid) { Valid = edtHgRatioValidate(); };
    edtHgTradeBalance->OnValidate = [this](QObject*, bool& Valid) { Valid = edtHgTradeBalanceValidate(); };
    connect(edtHgTradeBalance, &QLineEdit::textEdited, this, [this] {
        if (Mode == QLatin1String("1"))
            CalcBackBalance();
    });
    connect(btnDeal, &QPushButton::clicked, this, [this] { btnDealClick(); });
    connect(kwbtbtnCheck, &QPushButton::clicked, this, [this] { btnDealClick(); });
    connect(kwbtbtnFail, &QPushButton::clicked, this, [this] { kwbtbtnFailClick(); });
    connect(btnRiskCheck, &QPushButton::clicked, this, [this] { btnRiskCheckClick(); });
    connect(btnDealModify, &QPushButton::clicked, this, [this] { btnDealModifyClick(); });
    connect(btnRemove, &QPushButton::clicked, this, [this] { btnRemoveClick(); });
    connect(btnAdd, &QPushButton::clicked, this, [this] {
        if (AddBondsDialog)
            AddBondsDialog(this);
        RefreshFees();
    });
    connect(btnModify, &QPushButton::clicked, this, [this] {
        QTreeWidgetItem* item = lstHgBond->currentItem();
        if (!item || !ChangeBondDialog)
            return;
        TPledgedBond b = TPledgedBond::FromLine(item->data(0, Qt::UserRole).toString());
        QString text = QStringList{QString(),
                                   QString(),
                                   QString(),
                                   QString(),
                                   QString(),
                                   QString::number(b.Ratio, 'f', 2),
                                   QString::number(b.Face, 'f', 0),
                                   QString::number(b.Dealable, 'f', 4),
                                   QString::number(b.FundId),
                                   QString::number(b.CombiId),
                                   b.InterCode,
                                   b.InvestType}
                           .join(QLatin1Char('|'));
        const auto fees = qScopeGuard([this] { RefreshFees(); });
        if (!ChangeBondDialog(this, text))
            return;
        const QStringList f = text.split(QLatin1Char('|'));
        if (f.size() >= 8) {
            b.Ratio = f[5].toDouble();
            b.Face = f[6].toDouble();
            b.Dealable = f[7].toDouble();
        }
        QList<TPledgedBond> all = Bonds();
        all[lstHgBond->indexOfTopLevelItem(item)] = b;
        SetBonds(all);
    });
    connect(btnInstrDone, &QPushButton::clicked, this, [this] {
        done(mrCancel);
        btnInstrDoneClick(true);
    });
    connect(btnDealCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

QString TfrmHGDealOp::OperatorNo() const
{
    return CurrentOperatorNo();
}

bool TfrmHGDealOp::LoadInstruction(int Date, const QString& DealNo, const QString& ReviewSerial, int Daily, int Modify,
                                   int Combi, bool FromHistory)
{
    History = FromHistory;
    const QString inst = History ? QStringLiteral("thisinstruction") : QStringLiteral("tinstruction");
    const QString stock = History ? QStringLiteral("thisinstructionstock") : QStringLiteral("tinstructionstock");
    const QString info = History ? QStringLiteral("thisstockinfo") : QStringLiteral("tstockinfo");
    const bool review = Mode == QLatin1String("2");
    QString sql = QStringLiteral(
                      "select nvl(a.c_lock_flag, '0') c_lock_flag, a.l_instruction_no, a.l_index_modify_instruction, "
                      "b.l_fund_id, b.vc_inter_code, b.l_basecombi_id, c.vc_report_code, c.vc_stock_name, "
                      "b.c_entrust_direction, b.en_price1, b.en_balance en_instr_balance, "
                      "b.en_balance - b.en_today_deal_balance - b.en_total_deal_balance en_balance, b.l_trade_rival_no, "
                      "b.l_settle_speed, b.c_first_settle_type, b.c_deal_execute_status, b.c_invest_type, "
                      "a.c_instruction_status, a.l_direct_operator, b.l_first_settle_date, a.vc_summary, "
                      "nvl(a.l_hg_days, 0) l_hg_days, b.l_second_settle_date, b.c_second_settle_type, a.c_purpose_type, "
                      "b.l_begin_date, b.l_end_date, a.c_busin_class, a.c_instruction_type") +
                  (review ? QStringLiteral(", d.en_rate, d.en_balance en_deal_balance, d.l_trade_rival_no d_rival, "
                                           "d.c_first_settle_type d_first_type, d.c_second_settle_type d_second_type, "
                                           "d.l_input_operator, d.l_serial_no, d.vc_remark, d.vc_deal_no, d.en_fee_js2, "
                                           "d.en_fee_jg, d.en_fee_jsdl, d.en_second_clear_balance")
                          : QString()) +
                  QStringLiteral(" from ") + inst + QStringLiteral(" a, ") + stock + QStringLiteral(" b, ") + info +
                  QStringLiteral(" c") + (review ? QStringLiteral(", tcheckbankrealdeal d") : QString()) +
                  QStringLiteral(" where a.l_date = b.l_date and a.l_daily_instruction_no = b.l_daily_instruction_no "
                                 "and a.l_index_daily_modify = b.l_index_daily_modify and b.l_date = c.l_date "
                                 "and b.vc_inter_code = c.vc_inter_code and a.c_busin_class in ('2','K') "
                                 "and c.c_market_no = '5' and a.c_dispense_status = '2' and a.l_date = %1 "
                                 "and a.l_daily_instruction_no = %2 and a.l_index_daily_modify = %3 "
                                 "and b.l_basecombi_id = %4")
                      .arg(Date)
                      .arg(Daily)
                      .arg(Modify)
                      .arg(Combi);
    if (review) {
        sql += QStringLiteral(" and d.l_date = a.l_date and d.l_daily_instruction_no = a.l_daily_instruction_no "
                              "and d.l_index_daily_modify = a.l_index_daily_modify and d.c_check_status in ('1','5')");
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
    const RCombi* combi = cache::Combi(CombiId);
    AssetId = combi ? combi->AssetId : 0;
    InterCode = s("vc_inter_code");
    Direction = s("c_entrust_direction");
    InstructionType = s("c_instruction_type");
    InvestType = s("c_invest_type");
    PurposeType = s("c_purpose_type");
    BusinClass = s("c_busin_class");
    LockFlag = s("c_lock_flag");
    DealStatus = s("c_deal_execute_status");
    InstrStatus = s("c_instruction_status");
    RateLimit = n("en_price1");
    SettleSpeed = s("l_settle_speed").toInt();
    RepoDays = s("l_hg_days").toInt();
    BeginDate = s("l_begin_date").toInt();
    EndDate = s("l_end_date").toInt();
    edtHgDealNo->setText(DealNo);
    if (review) {
        edtHgDealNo->setText(s("vc_deal_no"));
        edtHGHandlingCharge->setText(GroupedNumber(n("en_fee_jg"), 2));
        edtHGServiceCharge->setText(GroupedNumber(n("en_fee_js2"), 2));
        edtAgencyFee->setText(GroupedNumber(n("en_fee_jsdl"), 2));
        edtDealRemark->setText(s("vc_remark"));
        SerialNo = s("l_serial_no").toInt();
        InputOperator = s("l_input_operator");
        RateLimit = n("en_rate");
    }
    Done = DealStatus != QLatin1String("1") && DealStatus != QLatin1String("2");
    InstrBalance = n("en_instr_balance") / 10000;
    DealtBalance = (n("en_instr_balance") - n("en_balance")) / 10000;
    const double amount = review ? n("en_deal_balance") / 10000
                                 : ((Done || History) ? InstrBalance : n("en_balance") / 10000);
    edtHgTradeBalance->setText(GroupedNumber(amount, 4));
    edtHgInstrNo->setText(QString::number(DailyNo));
    edtHgFundName->setText(FundCaption(QString::number(FundId)));
    edtHgCombiName->setText(cache::CombiName(CombiId));
    edtHgCode->setText(s("vc_report_code"));
    edtHgName->setText(s("vc_stock_name"));
    edtHgEntrustDir->setText(DirectionCaption(QStringLiteral("5"), Direction));
    edtHgDirectOperator->setText(s("l_direct_operator").isEmpty() ? QString()
                                                                  : CachedOperatorCaption(s("l_direct_operator")));
    edtHgExecuteStatus->setText(CachedDictionaryCaption(40395, DealStatus));
    edtHGRemark->setText(s("vc_summary"));
    edtHgRatio->setText(QString::asprintf("%.4f", RateLimit));
    LoadPledgedBonds();
    const QDate first = IntDate(s("l_first_settle_date").toInt()), second = IntDate(s("l_second_settle_date").toInt());
    if (review) {
        ComputedBackBalance = n("en_second_clear_balance");
    } else {
        const int days = first.isValid() && second.isValid() ? int(first.daysTo(second)) : 0;
        ComputedBackBalance = RepoBackBalance(amount, RateLimit, days);
    }
    edtHgBackBalance->setText(GroupedNumber(ComputedBackBalance, 2));
    edtHgLiquidateSpeed->setText(QString::number(SettleSpeed));
    if (!History)
        edtHgLiquidateSpeedValidate();
    dtpFirstSettleDate->setDate(first);
    dtpSecondSettleDate->setDate(second);
    fmHGTradeRival->SetValue(review ? s("d_rival") : s("l_trade_rival_no"));
    InstrFirstSettleType = s("c_first_settle_type");
    InstrSecondSettleType = s("c_second_settle_type");
    fmFirstSettleType->SetValue(review ? s("d_first_type") : InstrFirstSettleType);
    fmSecondSettleType->SetValue(review ? s("d_second_type") : InstrSecondSettleType);
    if (!review) {
        edtHGHandlingCharge->setText(QStringLiteral("0.00"));
        edtHGServiceCharge->setText(QStringLiteral("0.00"));
        edtAgencyFee->setText(QStringLiteral("0.00"));
        if (!Done && !History)
            RefreshFees();
    }
    if (History)
        edtHGAvailableBalance->setText(QStringLiteral("0.0000"));
    else
        RefreshAvailableCash(QStringLiteral("0"), QStringLiteral("0"));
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

void TfrmHGDealOp::SetReadOnly()
{
    for (TCustomKwEdit* e : {edtHgDealNo, edtHgTradeBalance, edtHgRatio, edtHgBackBalance, edtHGHandlingCharge,
                             edtHGServiceCharge, edtAgencyFee, edtDealRemark})
        e->SetReadOnly(true);
    lstHgBond->setEnabled(false);
    for (TBaseControl* c : std::initializer_list<TBaseControl*>{fmHGTradeRival, fmFirstSettleType, fmSecondSettleType})
        c->SetReadOnly(true);
    pnlBondOp->hide();
    btnInstrDone->setEnabled(false);
}

void TfrmHGDealOp::EnableEditable()
{
    const auto listed = [&](char Digit) { return EditableElements.contains(QLatin1Char(Digit)); };
    edtHgDealNo->SetReadOnly(false);
    edtDealRemark->SetReadOnly(false);
    if (listed('1'))
        edtHgRatio->SetReadOnly(false);
    if (listed('4'))
        for (TCustomKwEdit* e : {edtHgTradeBalance, edtHgFaceBalance, edtHgBackBalance})
            e->SetReadOnly(false);
    if (listed('5'))
        fmHGTradeRival->SetReadOnly(false);
    if (listed('6')) {
        fmFirstSettleType->SetReadOnly(false);
        fmSecondSettleType->SetReadOnly(false);
    }
    if (listed('7'))
        for (TCustomKwEdit* e : {edtHGHandlingCharge, edtHGServiceCharge, edtAgencyFee})
            e->SetReadOnly(false);
    if (listed('8')) {
        lstHgBond->setEnabled(true);
        pnlBondOp->show();
    }
}

void TfrmHGDealOp::showEvent(QShowEvent* e)
{
    TKwForm::showEvent(e);
    if (shown_)
        return;
    shown_ = true;
    if (Done)
        btnDealCancel->setFocus();
    if (Mode == QLatin1String("2")) {
        SetReadOnly();
        btnRiskCheck->hide();
        kwbtbtnCheck->setFocus();
        return;
    }
    if (Mode == QLatin1String("3")) {
        SetReadOnly();
        lstHgBond->setEnabled(true);
        pnlBondOp->show();
        for (QWidget* w : std::initializer_list<QWidget*>{btnRiskCheck, btnDealModify, btnParamSet})
            w->hide();
        btnDeal->setFocus();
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
    if (focus == QLatin1String("0")) {
        btnRiskCheck->setFocusPolicy(Qt::NoFocus);
        btnModify->setFocusPolicy(Qt::NoFocus);
        if (!edtHgDealNo->isReadOnly())
            edtHgDealNo->setFocus();
        else
            btnDeal->setFocus();
    } else if (focus == QLatin1String("2")) {
        btnRiskCheck->setFocusPolicy(Qt::NoFocus);
        if (!edtHgDealNo->isReadOnly())
            edtHgDealNo->setFocus();
        else
            btnDealModify->setFocus();
    } else if (!edtHgDealNo->isReadOnly()) {
        edtHgDealNo->setFocus();
    } else {
        btnRiskCheck->setFocus();
    }
}

void TfrmHGDealOp::btnDealModifyClick()
{
    EnableEditable();
    btnDealModify->setEnabled(false);
    edtHgDealNo->setFocus();
}

void TfrmHGDealOp::LoadPledgedBonds()
{
    QString sql;
    const QString ratings = QStringLiteral(", c.c_inner_rating, c.c_outer_rating");
    const auto instructionBonds = [&] {
        const QString t = History ? QStringLiteral("thisinstructionhgmortagage") : QStringLiteral("tinstructionhgmortagage");
        QString s = QStringLiteral("select a.l_fund_id, a.l_basecombi_id, a.c_invest_type, a.vc_inter_code, "
                                   "a.en_ratio * 100 en_ratio, a.l_mortagage_amount / 100 en_face_balance, "
                                   "a.l_mortagage_amount * a.en_ratio / 100 en_trade_balance from ") +
                    t +
                    QStringLiteral(" a where a.l_daily_instruction_no = %1 and a.l_index_daily_modify = %2")
                        .arg(DailyNo)
                        .arg(ModifyIndex);
        if (InstructionType == QLatin1String("3"))
            s += QStringLiteral(" and a.l_basecombi_id = ") + QString::number(CombiId);
        return s;
    };
    const QString locks = QStringLiteral(
        "select a.l_fund_id, a.l_basecombi_id, a.c_invest_type, a.vc_inter_code, a.en_ratio * 100 en_ratio, "
        "%1 / 100 en_face_balance, %1 * a.en_ratio / 100 en_trade_balance from tentrusthgmortagage a "
        "where a.l_daily_instruction_no = %2 and a.l_index_daily_modify = %3 and a.c_status = '1'");
    FromLockTable = false;
    if (Mode == QLatin1String("2")) {
        sql = QStringLiteral("select a.l_fund_id, a.l_basecombi_id, a.c_invest_type, a.vc_inter_code, a.en_ratio * 100 "
                             "en_ratio, a.l_mortagage_amount / 100 en_face_balance, a.l_mortagage_amount * a.en_ratio / "
                             "100 en_trade_balance from tcheckdealhgmortagage a where a.vc_deal_no = ") +
              Quoted(edtHgDealNo->text().trimmed()) + QStringLiteral(" and a.l_date = ") + QString::number(InstrDate);
        if (SerialNo > 0)
            sql += QStringLiteral(" and a.l_serial_no = ") + QString::number(SerialNo);
    } else if (Mode == QLatin1String("3")) {
        // The list shows what is locked and not yet dealt; a new lock adds the dealt amount back.
        sql = locks.arg(QStringLiteral("(a.l_mortagage_amount - a.l_deal_mortagage_amount)")).arg(DailyNo).arg(ModifyIndex);
        FromLockTable = !Scalar(QStringLiteral("select count(*) from tentrusthgmortagage where l_daily_instruction_no = "
                                               "%1 and l_index_daily_modify = %2 and c_status = '1'")
                                    .arg(DailyNo)
                                    .arg(ModifyIndex))
                             .toString()
                             .startsWith(QLatin1Char('0'));
        if (!FromLockTable)
            sql = instructionBonds();
    } else if (LockFlag == QLatin1String("1") && PledgeLockClasses.contains(QLatin1Char('2')) && !History &&
               Direction == QLatin1String("5")) {
        sql = locks.arg(QStringLiteral("(a.l_mortagage_amount - a.l_deal_mortagage_amount)")).arg(DailyNo).arg(ModifyIndex) +
              QStringLiteral(" and a.l_date = ") + QString::number(InstrDate);
    } else {
        sql = instructionBonds();
    }
    Q_UNUSED(ratings);
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetQueryHis(History);
    q.SetSQLText(sql + QStringLiteral(" order by a.l_fund_id, a.l_basecombi_id, a.vc_inter_code"));
    q.Open();
    QList<TPledgedBond> bonds;
    std::map<QString, double> dealt;
    if (Mode == QLatin1String("3") && !FromLockTable) {
        // Listed as what is left of the instruction's bonds after its deals.
        TKwDataSet d;
        d.SetSyncReq(true);
        d.SetSQLText(QStringLiteral("select vc_inter_code, l_basecombi_id, c_invest_type, nvl(l_deal_mortagage_amount, 0) "
                                    "from tinstructionhgmortagage where l_daily_instruction_no = %1 and "
                                    "l_index_daily_modify = %2")
                         .arg(DailyNo)
                         .arg(ModifyIndex));
        d.Open();
        for (int r = 0; r < d.RecordCount(); ++r)
            dealt[d.TextAt(r, 0).trimmed() + QLatin1Char('|') + d.TextAt(r, 1).trimmed() + QLatin1Char('|') +
                  d.TextAt(r, 2).trimmed()] = d.TextAt(r, 3).toDouble();
    }
    for (int r = 0; r < q.RecordCount(); ++r) {
        TPledgedBond b;
        b.FundId = q.TextAt(r, 0).trimmed().toInt();
        b.CombiId = q.TextAt(r, 1).trimmed().toInt();
        b.InvestType = q.TextAt(r, 2).trimmed();
        b.InterCode = q.TextAt(r, 3).trimmed();
        b.Ratio = q.TextAt(r, 4).toDouble();
        b.Face = q.TextAt(r, 5).toDouble();
        b.Dealable = q.TextAt(r, 6).toDouble();
        const auto left = dealt.find(b.InterCode + QLatin1Char('|') + QString::number(b.CombiId) + QLatin1Char('|') +
                                     b.InvestType);
        if (left != dealt.end()) {
            b.Face = std::max(0.0, b.Face - left->second / 100);
            b.Dealable = b.Face * b.Ratio / 100;
        }
        b.FundName = FundCaption(QString::number(b.FundId));
        b.CombiName = cache::CombiName(b.CombiId);
        b.InvestName = CachedDictionaryCaption(40351, b.InvestType);
        b.ReportCode = StockReportCode(b.InterCode);
        b.StockName = StockCaption(b.InterCode);
        bonds << b;
    }
    SetBonds(bonds);
}

QList<TPledgedBond> TfrmHGDealOp::Bonds() const
{
    QList<TPledgedBond> out;
    for (int i = 0; i < lstHgBond->topLevelItemCount(); ++i)
        out << TPledgedBond::FromLine(lstHgBond->topLevelItem(i)->data(0, Qt::UserRole).toString());
    return out;
}

void TfrmHGDealOp::SetBonds(const QList<TPledgedBond>& Bonds)
{
    lstHgBond->clear();
    for (const TPledgedBond& b : Bonds) {
        const QString line = b.Line();
        auto* item = new QTreeWidgetItem(lstHgBond, line.split(QLatin1Char('|')).mid(0, 10));
        item->setData(0, Qt::UserRole, line);
        for (int c = 5; c <= 7; ++c)
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    SumPledgedBonds();
}

void TfrmHGDealOp::SumPledgedBonds()
{
    const QList<TPledgedBond> bonds = Bonds();
    const QString sum = PledgedSumLine(bonds);
    lsbMortagageRepoSum->clear();
    auto* item = new QTreeWidgetItem(lsbMortagageRepoSum, sum.split(QLatin1Char('|')));
    item->setData(0, Qt::UserRole, sum);
    if (Mode == QLatin1String("1") && !bonds.isEmpty()) {
        const QStringList f = sum.split(QLatin1Char('|'));
        edtHgFaceBalance->setText(QString::asprintf("%.4f", f[6].toDouble()));
    } else if (bonds.isEmpty()) {
        edtHgFaceBalance->setText(QStringLiteral("0.0000"));
    }
}

bool TfrmHGDealOp::AddPledgedBond(const QString& Fields)
{
    const QStringList f = Fields.split(QLatin1Char('|'));
    if (f.size() < 9)
        return false;
    TPledgedBond b;
    b.FundId = f[0].toInt();
    b.CombiId = f[1].toInt();
    b.InvestType = f[2].trimmed();
    b.InterCode = f[3].trimmed();
    b.Ratio = f[4].toDouble();
    b.Face = f[5].toDouble();
    b.Dealable = f[6].toDouble();
    b.InRating = f[7];
    b.OutRating = f[8];
    QList<TPledgedBond> all = Bonds();
    for (const TPledgedBond& o : all)
        if (o.Key() == b.Key()) {
            ShowMessageBox(QStringLiteral("当前选择的抵押券已经存在！"));
            return false;
        }
    TKwDataSet p;
    p.SetSyncReq(true);
    p.SetSQLText(QStringLiteral("select nvl(l_end_date, 0), nvl(l_market_date, 0), nvl(l_trade_deadline, 0) from "
                                "tbondproperty where vc_inter_code = ") +
                 Quoted(b.InterCode));
    p.Open();
    if (p.IsEmpty()) {
        if (!ShowYesNoBox(1, QStringLiteral("提示：当前选择的债券的债券属性没有维护。\r\n\r\n      是否继续当前操作？")))
            return false;
    } else {
        const int end = p.Fields(2).AsInteger() > 0 ? int(p.Fields(2).AsInteger()) : int(p.Fields(0).AsInteger());
        const int second = DateInt(dtpSecondSettleDate->date());
        if (end > 0 && second >= end) {
            ShowMessageBox(QStringLiteral("提示：不允许使用当前所选择的债券进行抵押。\r\n\r\n      债券到期日期（") +
                           QString::number(end) + QStringLiteral("）小于等于指令的到期交割日（") + QString::number(second) +
                           QStringLiteral("）。"));
            return false;
        }
        const int listing = int(p.Fields(1).AsInteger()), business = GetFundBusinessDate(b.FundId);
        if (listing > 0 && business < listing) {
            ShowMessageBox(QStringLiteral("提示：不允许使用当前所选择的债券进行抵押。\r\n\r\n      债券上市日期（") +
                           QString::number(listing) + QStringLiteral("）大于") + GetAccountCaption() +
                           QStringLiteral("的业务日期（") + QString::number(business) + QStringLiteral("）。"));
            return false;
        }
    }
    b.FundName = FundCaption(QString::number(b.FundId));
    b.CombiName = cache::CombiName(b.CombiId);
    b.InvestName = CachedDictionaryCaption(40351, b.InvestType);
    b.ReportCode = StockReportCode(b.InterCode);
    b.StockName = StockCaption(b.InterCode);
    all << b;
    SetBonds(all);
    return true;
}

void TfrmHGDealOp::btnRemoveClick()
{
    QTreeWidgetItem* item = lstHgBond->currentItem();
    if (!item)
        return;
    const TPledgedBond b = TPledgedBond::FromLine(item->data(0, Qt::UserRole).toString());
    const auto fees = qScopeGuard([this] { RefreshFees(); });
    if (FromLockTable) {
        const QVariant dealt = Scalar(
            QStringLiteral("select l_deal_mortagage_amount from tentrusthgmortagage where l_daily_instruction_no = %1 "
                           "and l_index_daily_modify = %2 and c_status = '1' and l_basecombi_id = %3 and vc_inter_code = "
                           "%4 and c_invest_type = %5")
                .arg(DailyNo)
                .arg(ModifyIndex)
                .arg(b.CombiId)
                .arg(Quoted(b.InterCode), Quoted(b.InvestType)));
        if (dealt.toDouble() != 0) {
            ShowMessageBox(QStringLiteral("当前锁定质押券已有成交，不能被删除！"));
            return;
        }
    }
    if (!ShowYesNoBox(1, QStringLiteral("确定要删除选择的抵押债券吗?")))
        return;
    QList<TPledgedBond> all = Bonds();
    all.removeAt(lstHgBond->indexOfTopLevelItem(item));
    SetBonds(all);
}

void TfrmHGDealOp::RefreshFees()
{
    TDealFees fees;
    CalcDealFees(FundId, AssetId, InterCode, EditNumber(edtHgTradeBalance) * 10000 / 100, 100,
                 lstHgBond->topLevelItemCount() <= 1 ? QStringLiteral("1") : QStringLiteral("0"), Direction, fees);
    edtHGHandlingCharge->setText(GroupedNumber(fees.Handling, 2));
    edtHGServiceCharge->setText(GroupedNumber(fees.SettleService, 2));
}

void TfrmHGDealOp::RefreshAvailableCash(const QString& AmountType, const QString& ForceTn)
{
    AvailableCash = EntrustAvailableCash(FundId, AssetId, InterCode, Direction, SettleSpeed, AmountType, ForceTn);
    if (AmountType == QLatin1String("0"))
        edtHGAvailableBalance->setText(GroupedNumber(AvailableCash, 4));
}

int TfrmHGDealOp::ShownDays() const
{
    return int(dtpFirstSettleDate->date().daysTo(dtpSecondSettleDate->date()));
}

void TfrmHGDealOp::CalcBackBalance()
{
    ComputedBackBalance = RepoBackBalance(EditNumber(edtHgTradeBalance), EditNumber(edtHgRatio), ShownDays());
    edtHgBackBalance->setText(GroupedNumber(ComputedBackBalance, 2));
}

bool TfrmHGDealOp::edtHgLiquidateSpeedValidate()
{
    const int speed = edtHgLiquidateSpeed->text().toInt();
    if (!SettleDateAfter(InstrDate, speed, "首次交割日", SystemFirstDate))
        return false;
    dtpFirstSettleDate->setDate(SystemFirstDate);
    if (!SettleDateAfter(DateInt(SystemFirstDate), RepoDays, "到期交割日", SystemSecondDate))
        return false;
    dtpSecondSettleDate->setDate(SystemSecondDate);
    RefreshAvailableCash(QStringLiteral("0"), QStringLiteral("0"));
    return true;
}

bool TfrmHGDealOp::edtHgDealNoValidate()
{
    return DealNoTextValid(edtHgDealNo->text());
}

bool TfrmHGDealOp::edtHgRatioValidate()
{
    if (Mode == QLatin1String("2"))
        return true;
    const double rate = EditNumber(edtHgRatio);
    if (!RateWithinLimit(rate, RateLimit, Direction == QLatin1String("5"), QStringLiteral("回购利率")))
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

bool TfrmHGDealOp::edtHgTradeBalanceValidate()
{
    if (Mode == QLatin1String("2"))
        return true;
    const double amount = EditNumber(edtHgTradeBalance);
    const double limit = instructions::GetToleranceLimit(QStringLiteral("2"), InstrBalance).toDouble();
    const QString control = Param(10501, "1");
    if (amount > 0 && FloatGreater(amount + DealtBalance, limit)) {
        if (control == QLatin1String("3")) {
            ShowMessageBox(QStringLiteral("成交金额不能超出指令容忍限额(") + QString::number(limit) +
                           QStringLiteral("万元)"));
            return false;
        }
        if (control == QLatin1String("2") &&
            !ShowYesNoBox(1, QStringLiteral("成交金额将超出指令容忍限额(") + QString::number(limit) +
                                 QStringLiteral("万元),是否继续?")))
            return false;
    }
    CalcBackBalance();
    RefreshFees();
    return true;
}

bool TfrmHGDealOp::RiskTrial(bool Show)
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
    r.BusinClass = QStringLiteral("2");
    r.Amount = EditNumber(edtHgTradeBalance);
    r.Rate = EditNumber(edtHgRatio);
    r.FirstDate = DateInt(dtpFirstSettleDate->date());
    r.SecondDate = DateInt(dtpSecondSettleDate->date());
    return DealRiskTrial(r, Show);
}

void TfrmHGDealOp::btnRiskCheckClick()
{
    if (RiskTrial(true))
        ShowMessageBox(QStringLiteral("风险试算通过，您可以执行该指令"));
}

bool TfrmHGDealOp::CheckAvailability()
{
    RefreshAvailableCash(QStringLiteral("0"), QStringLiteral("0"));
    const double amount = EditNumber(edtHgTradeBalance);
    if (Direction == QLatin1String("5")) {
        if (!(LockFlag == QLatin1String("1") && PledgeLockClasses.contains(QLatin1Char('2')))) {
            const auto config = FindBusinessDealConfig(InterCode, Direction, QString::number(SettleSpeed));
            for (const TPledgedBond& b : Bonds()) {
                QIN_AMOUNT_NEW in;
                in.c_entrust_direction = QStringLiteral("5");
                in.l_instruction_no = 0;
                in.l_daily_instruction_no = DailyNo;
                in.l_basecombi_id = b.CombiId;
                in.vc_inter_code = b.InterCode;
                in.vc_stockholder_id = QStringLiteral("HOLDER5");
                in.vc_seat_no = QStringLiteral("SEAT5");
                in.c_invest_type = b.InvestType;
                in.c_amount_type = QStringLiteral("0");
                std::unique_ptr<QOUT_AMOUNT_NEW> out;
                instructions::QueryEntrustEnableAmount(in, out, BusinClass, SettleSpeed, RepoDays);
                const bool t0 = !config || config->Flag2 == QLatin1String("0");
                const double available = out ? (t0 ? out->l_t0_amount : out->l_tn_amount) * 100 / 10000 : 0;
                if (FloatGreater(b.Face, available)) {
                    ShowMessageBox(QStringLiteral("质押券(") + b.StockName + QStringLiteral(")数量不能大于可用数量(") +
                                   GroupedNumber(available, 4) + QStringLiteral(" 万元)"));
                    return false;
                }
            }
        }
    } else if (Direction == QLatin1String("6")) {
        if (!(LockFlag == QLatin1String("1") && Param(60405, "").contains(QLatin1Char('2'))) &&
            FloatGreater(amount, AvailableCash)) {
            bool enough = false;
            if (Param(60030, "0") == QLatin1String("1") && GetServerTime() < Param(60031, "140000").toInt()) {
                RefreshAvailableCash(QStringLiteral("1"), QStringLiteral("0"));
                enough = !FloatGreater(amount, AvailableCash);
            }
            if (!enough && !ShowYesNoBox(1, QStringLiteral("成交金额大于可用金额(") + GroupedNumber(AvailableCash, 4) +
                                                QStringLiteral(" 万元)，是否继续？")))
                return false;
        }
    }
    return CheckInstructionBonds();
}

bool TfrmHGDealOp::CheckInstructionBonds()
{
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetSQLText(QStringLiteral("select l_fund_id, l_basecombi_id, c_invest_type, vc_inter_code, "
                                "l_mortagage_amount - nvl(l_deal_mortagage_amount, 0) l_amount from "
                                "tinstructionhgmortagage where l_daily_instruction_no = %1 and l_index_daily_modify = %2")
                     .arg(DailyNo)
                     .arg(ModifyIndex));
    q.Open();
    if (q.IsEmpty())
        return true;
    std::map<QString, double> left;
    for (int r = 0; r < q.RecordCount(); ++r)
        left[QStringList{q.TextAt(r, 0).trimmed(), q.TextAt(r, 1).trimmed(), q.TextAt(r, 3).trimmed(),
                         q.TextAt(r, 2).trimmed()}
                 .join(QLatin1Char('|'))] = q.TextAt(r, 4).toDouble();
    const QString control = Param(10501, "1");
    bool mismatchAccepted = false, excessAccepted = false;
    for (const TPledgedBond& b : Bonds()) {
        const auto found = left.find(b.Key());
        if (found == left.end()) {
            if (!mismatchAccepted) {
                if (!ShowYesNoBox(1,
                                  QStringLiteral("当前设置的抵押券信息与指令中的抵押券信息不一致！\r\n这样可能会导致抵押券的"
                                                 "可用计算不准确，是否继续操作？")))
                    return false;
                mismatchAccepted = true;
            }
        } else if (FloatGreater(b.Face * 10000 / 100, found->second)) {
            if (control == QLatin1String("3")) {
                ShowMessageBox(QStringLiteral("当前抵押券的券面金额已做超指令，系统设置不允许做超！"));
                return false;
            }
            if (control == QLatin1String("2") && !excessAccepted) {
                if (!ShowYesNoBox(1, QStringLiteral("当前抵押券的券面金额已做超指令，是否继续？")))
                    return false;
                excessAccepted = true;
            }
        }
        if (mismatchAccepted && excessAccepted)
            return true;
    }
    return true;
}

bool TfrmHGDealOp::CheckPendingTolerance()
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
    const double total = EditNumber(edtHgTradeBalance) + pending / 10000 + DealtBalance;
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

void TfrmHGDealOp::WriteDealForReview()
{
    if (Mode == QLatin1String("2"))
        return;
    const double amount = EditNumber(edtHgTradeBalance);
    QString block = QStringLiteral(
        "begin insert into tcheckbankrealdeal (l_date, L_TIME, VC_DEAL_NO, L_DAILY_INSTRUCTION_NO, L_FUND_ID, "
        "L_BASECOMBI_ID, C_INVEST_TYPE, C_ENTRUST_DIRECTION, VC_INTER_CODE, EN_BALANCE, EN_RATE, "
        "EN_FIRST_SETTLE_INTEREST, EN_FIRST_NET_PRICE, EN_FIRST_FULL_PRICE, EN_FIRST_CLEAR_BALANCE, "
        "EN_FIRST_MATURE_YIELD, EN_SECOND_CLEAR_BALANCE, EN_SECOND_MATURE_YIELD, L_FIRST_SETTLE_DATE, "
        "L_SECOND_SETTLE_DATE, L_HG_DAYS, L_SETTLE_SPEED, L_TRADE_RIVAL_NO, C_FIRST_SETTLE_TYPE, C_SECOND_SETTLE_TYPE, "
        "C_BUSIN_CLASS, VC_REMARK, L_INDEX_DAILY_MODIFY, EN_MATURE_SETTLE_INTEREST, en_mature_net_price, "
        "L_INPUT_OPERATOR, C_CHECK_STATUS, EN_FEE_JS2, EN_FEE_JG, EN_FEE_GH, EN_FEE_JSDL, l_serial_no) values (:tdate, "
        ":ttime, :dealno, :no, :fund, :combi, :invest, :direction, :code, :balance, :rate, 0, 100, 100, :balance, 0, "
        ":back, 0, :first, :second, :days, :speed, :rival, :firsttype, :secondtype, '2', :remark, :idx, 0, 0, :op, '1', "
        ":js2, :jg, 0.00, :jsdl, :serial); ");
    QList<std::pair<QString, QVariant>> values{{QStringLiteral("tdate"), InstrDate},
                                               {QStringLiteral("ttime"), GetServerTime()},
                                               {QStringLiteral("dealno"), edtHgDealNo->text().trimmed()},
                                               {QStringLiteral("no"), DailyNo},
                                               {QStringLiteral("fund"), FundId},
                                               {QStringLiteral("combi"), CombiId},
                                               {QStringLiteral("invest"), InvestType},
                                               {QStringLiteral("direction"), Direction},
                                               {QStringLiteral("code"), InterCode},
                                               {QStringLiteral("balance"), amount * 10000},
                                               {QStringLiteral("rate"), EditNumber(edtHgRatio)},
                                               {QStringLiteral("back"), EditNumber(edtHgBackBalance)},
                                               {QStringLiteral("first"), DateInt(dtpFirstSettleDate->date())},
                                               {QStringLiteral("second"), DateInt(dtpSecondSettleDate->date())},
                                               {QStringLiteral("days"), RepoDays},
                                               {QStringLiteral("speed"), SettleSpeed},
                                               {QStringLiteral("rival"), fmHGTradeRival->GetValue().toInt()},
                                               {QStringLiteral("firsttype"), fmFirstSettleType->GetValue()},
                                               {QStringLiteral("secondtype"), fmSecondSettleType->GetValue()},
                                               {QStringLiteral("remark"), edtDealRemark->text()},
                                               {QStringLiteral("idx"), ModifyIndex},
                                               {QStringLiteral("op"), OperatorNo().toInt()},
                                               {QStringLiteral("js2"), EditNumber(edtHGServiceCharge)},
                                               {QStringLiteral("jg"), EditNumber(edtHGHandlingCharge)},
                                               {QStringLiteral("jsdl"), EditNumber(edtAgencyFee)},
                                               {QStringLiteral("serial"), SerialNo}};
    const QList<TPledgedBond> bonds = Bonds();
    for (int i = 0; i < bonds.size(); ++i) {
        const QString k = QString::number(i);
        block += QStringLiteral("insert into tcheckdealhgmortagage (L_DATE, VC_DEAL_NO, L_FUND_ID, L_BASECOMBI_ID, "
                                "C_INVEST_TYPE, VC_INTER_CODE, L_MORTAGAGE_AMOUNT, EN_RATIO, L_SERIAL_NO, C_SPLIT_STATUS, "
                                "C_MORTAGAGE_SIDE, C_BAIL_TYPE) values (:tdate, :dealno, :bf%1, :bc%1, :bi%1, :bk%1, "
                                ":ba%1, :br%1, :serial, '1', '1', '1'); ")
                     .arg(k);
        values << std::pair{QStringLiteral("bf") + k, QVariant(bonds[i].FundId)}
               << std::pair{QStringLiteral("bc") + k, QVariant(bonds[i].CombiId)}
               << std::pair{QStringLiteral("bi") + k, QVariant(bonds[i].InvestType)}
               << std::pair{QStringLiteral("bk") + k, QVariant(bonds[i].InterCode)}
               << std::pair{QStringLiteral("ba") + k, QVariant(bonds[i].Face * 100)}
               << std::pair{QStringLiteral("br") + k, QVariant(bonds[i].Ratio / 100)};
    }
    ExecBoundSql(block + kBlockEnd, values);
}

void TfrmHGDealOp::SetReviewStatus(const QString& Status)
{
    SetCheckDealStatus(Status, edtDealRemark->text(), edtHgDealNo->text().trimmed(), SerialNo, InstrDate, DailyNo,
                       ModifyIndex);
}

TkwPackage TfrmHGDealOp::DealPackage() const
{
    TkwPackage p;
    const double amount = EditNumber(edtHgTradeBalance);
    p.SetValue(QStringLiteral("ProductType"),
               Param(40506, "0") == QLatin1String("1") ? QStringLiteral("9") : QStringLiteral("2"));
    p.SetIntValue(QStringLiteral("l_serial_no"), SerialNo);
    p.SetIntValue(QStringLiteral("l_daily_instruction_no"), DailyNo);
    p.SetIntValue(QStringLiteral("l_index_daily_modify"), ModifyIndex);
    p.SetIntValue(QStringLiteral("l_basecombi_id"), CombiId);
    p.SetValue(QStringLiteral("vc_inter_code"), InterCode);
    p.SetValue(QStringLiteral("vc_deal_no"), edtHgDealNo->text().trimmed());
    p.SetValue(QStringLiteral("en_fee_js2"), edtHGServiceCharge->GetValueText());
    p.SetValue(QStringLiteral("en_fee_jg"), edtHGHandlingCharge->GetValueText());
    p.SetValue(QStringLiteral("en_fee_gh"), QStringLiteral("0.00"));
    p.SetValue(QStringLiteral("en_fee_jsdl"), edtAgencyFee->GetValueText());
    p.SetValue(QStringLiteral("c_busin_class"), QStringLiteral("2"));
    p.SetValue(QStringLiteral("l_operator_no"), OperatorNo());
    p.SetValue(QStringLiteral("vc_remark"), edtDealRemark->text());
    p.SetFloatValue(QStringLiteral("en_balance"), amount * 10000, 4);
    p.SetFloatValue(QStringLiteral("en_rate"), EditNumber(edtHgRatio), 4);
    p.SetIntValue(QStringLiteral("l_settle_speed"), SettleSpeed);
    p.SetValue(QStringLiteral("c_first_settle_type"), fmFirstSettleType->GetValue());
    p.SetValue(QStringLiteral("c_second_settle_type"), fmSecondSettleType->GetValue());
    p.SetIntValue(QStringLiteral("l_first_settle_date"), DateInt(dtpFirstSettleDate->date()));
    p.SetIntValue(QStringLiteral("l_second_settle_date"), DateInt(dtpSecondSettleDate->date()));
    p.SetFloatValue(QStringLiteral("en_first_clear_balance"), amount * 10000, 4);
    p.SetFloatValue(QStringLiteral("en_second_clear_balance"), EditNumber(edtHgBackBalance), 4);
    const QList<TPledgedBond> bonds = Bonds();
    p.SetIntValue(QStringLiteral("BondCount"), bonds.size());
    for (int i = 0; i < bonds.size(); ++i) {
        const TPledgedBond& b = bonds[i];
        p.SetValue(QStringLiteral("Bond") + QString::number(i + 1),
                   QStringList{QString::number(b.FundId), QString::number(b.CombiId), b.InvestType, b.InterCode,
                               QString::number(b.Ratio / 100), QString::number(b.Face * 100)}
                       .join(QLatin1Char('|')));
    }
    return p;
}

int TfrmHGDealOp::SubmitRepoDeal(int Kind)
{
    const double amount = EditNumber(edtHgTradeBalance);
    // 1
    if (amount == 0) {
        ShowMessageBox(QStringLiteral("当前债券回购指令交易确认的成交金额为0！"));
        return 0;
    }
    // 2
    QString sql = QStringLiteral("select b.c_instruction_status, a.c_deal_execute_status from tinstructionstock a, "
                                 "tinstruction b where a.l_daily_instruction_no = b.l_daily_instruction_no and "
                                 "a.l_index_daily_modify = b.l_index_daily_modify and a.l_date = b.l_date and "
                                 "a.l_daily_instruction_no = %1 and a.l_index_daily_modify = %2 and "
                                 "a.c_entrust_direction = %3 and a.l_basecombi_id = %4")
                      .arg(DailyNo)
                      .arg(ModifyIndex)
                      .arg(Quoted(Direction))
                      .arg(CombiId);
    if (Mode == QLatin1String("1") && !HasCachedMenuRight(QStringLiteral("5910"), QStringLiteral("2")))
        sql += QStringLiteral(" and b.l_operator_no = ") + QString::number(OperatorNo().toLongLong());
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
    // 3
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
    // 4
    if (Kind != 1 && !RiskTrial(false)) {
        ShowMessageBox(QStringLiteral("该条指令触犯风控,不能执行确认"));
        return 0;
    }
    // 5
    QStringList warnings;
    if (dtpFirstSettleDate->date() != SystemFirstDate)
        warnings << QStringLiteral("首次交割日不是系统计算的日期");
    if (dtpSecondSettleDate->date() != SystemSecondDate)
        warnings << QStringLiteral("到期交割日不是系统计算的日期");
    // 6
    const QList<TPledgedBond> bonds = Bonds();
    if (bonds.isEmpty()) {
        if (Direction == QLatin1String("5") && Param(51302, "0") != QLatin1String("1")) {
            ShowMessageBox(QStringLiteral("该条指令执行确认失败，缺少抵押券信息。\r\n银行间融资回购必须输入抵押债券！"));
            return 0;
        }
        if (Direction == QLatin1String("6")) {
            if (Param(10115, "1") != QLatin1String("1")) {
                ShowMessageBox(QStringLiteral("该条指令执行确认失败，缺少抵押券信息。\r\n银行间融券回购必须输入抵押债券！"));
                return 0;
            }
            if (!ShowYesNoBox(1,
                              QStringLiteral("提示：当前银行间融券回购业务没有选择抵押债券。\r\n      系统允许银行间融券业务"
                                             "不输入抵押债券。\r\n\r\n      需要继续当前操作吗？")))
                return 0;
        }
    } else {
        const double dealable = lsbMortagageRepoSum->topLevelItem(0)
                                    ->data(0, Qt::UserRole)
                                    .toString()
                                    .section(QLatin1Char('|'), 7, 7)
                                    .toDouble();
        if (!FloatEqual(dealable, amount))
            warnings << QStringLiteral("抵押债券成交总额(") + QString::number(dealable) +
                            QStringLiteral("万元)不等于输入的成交金额(") + QString::number(amount) + QStringLiteral("万元)");
    }
    // 7
    if (!warnings.isEmpty() &&
        !ShowYesNoBox(1, warnings.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n") + QStringLiteral("是否继续?")))
        return 0;
    // 8, 9
    if (Kind != 1 && !CheckAvailability())
        return 0;
    if (Kind == 1 && !CheckPendingTolerance())
        return 0;
    // 10
    if (SerialNo == 0)
        SerialNo = Scalar(QStringLiteral("select seqrealdealno.nextval from dual")).toInt();
    // 11
    if (Direction != QLatin1String("6") && bonds.isEmpty() && Param(51302, "0") != QLatin1String("1")) {
        ShowMessageBox(
            QStringLiteral("提示：该条指令执行确认失败，缺少抵押券信息。\r\n      银行间融资回购必须输入抵押债券！"));
        return 0;
    }
    // 12
    if (Kind == 1) {
        WriteDealForReview();
        return 1;
    }
    // 13
    if (Kind == 2)
        SetReviewStatus(QStringLiteral("2"));
    // 14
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
    bool any = false;
    if (Param(60254, "0") == QLatin1String("1")) {
        QStringList sent;
        if (instructions::SendCashTransferCommand(QString::number(serial), QStringLiteral("2"), sent, QStringLiteral("0"),
                                                  0) &&
            !sent.isEmpty()) {
            lines << sent;
            any = true;
        }
    }
    if (Param(60301, "0") == QLatin1String("1")) {
        QStringList linked;
        if (instructions::NotifyCashLinkage(QString::number(serial), QStringLiteral("2"), 0, linked) && !linked.isEmpty()) {
            lines << linked;
            any = true;
        }
    }
    if (any)
        ShowMessageBox(lines.join(QStringLiteral("\r\n")));
    DealMade = true;
    return 1;
}

void TfrmHGDealOp::btnDealClick()
{
    if (Mode == QLatin1String("3")) {
        if (BuildLockStatements())
            done(mrOk);
        return;
    }
    // 1
    if (Param(10503, "1,2,3,4,5,6,7,8,9") != EditableElements) {
        ShowMessageBox(QStringLiteral("警告：系统参数-交易员允许修改银行间指令的要素已改变，请重新录入。"));
        return;
    }
    // The fields validate as the dealer leaves them; a click straight from a field checks it here.
    if (!edtHgDealNoValidate())
        return;
    // 2
    if (fmHGTradeRival->GetValue().trimmed().isEmpty() || fmFirstSettleType->GetValue().trimmed().isEmpty() ||
        fmSecondSettleType->GetValue().trimmed().isEmpty()) {
        ShowMessageBox(
            QStringLiteral("警告：当前操作的银行间质押式回购指令指令信息不完整。\r\n\r\n  交易确认时交易对手/首次结算方式/"
                           "到期结算方式必须选择 "));
        return;
    }
    // 3
    const int kind = Mode == QLatin1String("2") ? 2 : (NeedReview ? 1 : 0);
    // 4
    if (SubmitRepoDeal(kind) != 1)
        return;
    if (kind == 1) {
        ShowMessageBox(QStringLiteral("确认成功（未复核）！"));
        done(mrOk);
        return;
    }
    if (DealMade) {
        const QString s = Scalar(QStringLiteral("select c_deal_execute_status from tinstruction where "
                                                "l_daily_instruction_no = %1 and l_index_daily_modify = %2")
                                     .arg(DailyNo)
                                     .arg(ModifyIndex))
                              .toString()
                              .trimmed();
        if (s == QLatin1String("3") && FloatGreater(InstrBalance, EditNumber(edtHgTradeBalance) + DealtBalance))
            ShowMessageBox(QStringLiteral("提示：指令的未完成量小于对应证券类别的最小买卖单位，系统直接置指令为完成状态。"));
    }
    done(mrOk);
}

void TfrmHGDealOp::kwbtbtnFailClick()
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

void TfrmHGDealOp::btnInstrDoneClick(bool FromButton)
{
    if (FromButton && !ShowYesNoBox(1, QStringLiteral("确定要置指令为已完成状态吗?")))
        return;
    SetInstructionDone(DailyNo, ModifyIndex, CombiId, InterCode, InstructionNo, ModifyInstructionIndex);
    if (FromButton)
        setResult(mrOk);
}

bool TfrmHGDealOp::BuildLockStatements()
{
    // 1: what the instruction's deals pledged already, by bond.
    std::map<QString, double> dealt;
    {
        TKwDataSet q;
        q.SetSyncReq(true);
        q.SetSQLText(
            QStringLiteral("select m.vc_inter_code, m.l_basecombi_id, m.c_invest_type, sum(m.l_mortagage_amount) from "
                           "tdealhgmortagage m, tbankrealdeal r, tinstructionstock s where r.l_daily_instruction_no = %1 "
                           "and r.l_index_daily_modify = %2 and s.l_daily_instruction_no = r.l_daily_instruction_no and "
                           "s.l_index_daily_modify = r.l_index_daily_modify and s.c_entrust_direction = "
                           "r.c_entrust_direction and r.l_date >= s.l_begin_date and r.l_date <= s.l_end_date and "
                           "m.vc_deal_no = r.vc_deal_no and m.l_serial_no = r.l_serial_no and m.l_date = r.l_date and "
                           "r.c_cancel_flag = '0' and r.c_status = '3' and m.c_split_status in ('1','3') "
                           "group by m.vc_inter_code, m.l_basecombi_id, m.c_invest_type")
                .arg(DailyNo)
                .arg(ModifyIndex));
        q.Open();
        for (int r = 0; r < q.RecordCount(); ++r)
            dealt[q.TextAt(r, 0).trimmed() + QLatin1Char('|') + q.TextAt(r, 1).trimmed() + QLatin1Char('|') +
                  q.TextAt(r, 2).trimmed()] = q.TextAt(r, 3).toDouble();
    }
    // 2
    const QList<TPledgedBond> bonds = Bonds();
    if (bonds.isEmpty()) {
        ShowMessageBox(QStringLiteral("没有选择锁定的质押券！"));
        return false;
    }
    // 3: one availability call for all bonds.
    std::vector<std::unique_ptr<QIN_AMOUNT_NEW>> held;
    orders::TAmountNewInArray inputs;
    for (const TPledgedBond& b : bonds) {
        auto in = std::make_unique<QIN_AMOUNT_NEW>();
        in->c_entrust_direction = QStringLiteral("5");
        in->l_daily_instruction_no = DailyNo;
        in->l_basecombi_id = b.CombiId;
        in->vc_inter_code = b.InterCode;
        in->vc_stockholder_id = QStringLiteral("HOLDER5");
        in->vc_seat_no = QStringLiteral("SEAT5");
        in->c_invest_type = b.InvestType;
        in->c_amount_type = QStringLiteral("2");
        inputs.push_back(in.get());
        held.push_back(std::move(in));
    }
    orders::TAmountNewOutArray outputs;
    bool ok = false;
    try {
        ok = instructions::QueryEntrustEnableAmounts(inputs, outputs, BusinClass, SettleSpeed, RepoDays);
    } catch (const std::exception&) {
        ok = false;
    }
    if (!ok) {
        ShowMessageBox(QStringLiteral("取批量可用失败！"));
        return false;
    }
    const auto config = FindBusinessDealConfig(InterCode, Direction, QString::number(SettleSpeed));
    const bool t0 = !config || config->Flag2 == QLatin1String("0");
    const bool investShown = Param(40301, "0") == QLatin1String("1");
    QStringList rows;
    for (const TPledgedBond& b : bonds) {
        double available = 0;
        for (const auto& o : outputs)
            if (o && o->l_basecombi_id == b.CombiId && o->vc_inter_code.trimmed() == b.InterCode &&
                (o->c_invest_type.trimmed().isEmpty() || o->c_invest_type.trimmed() == b.InvestType))
                available = double(TruncWithTolerance(t0 ? o->l_t0_amount : o->l_tn_amount)) * 100 / 10000;
        if (FloatGreater(b.Face, available)) {
            QStringList f{b.FundName, b.CombiName};
            if (investShown)
                f << b.InvestName;
            f << b.StockName
              << QStringLiteral("可用数量(") + GroupedNumber(available, 2) + QStringLiteral("万元)") +
                     QStringLiteral("小于质押券数量(") + GroupedNumber(b.Face, 2) + QStringLiteral("万元)");
            rows << f.join(QLatin1Char('|'));
        }
    }
    if (!rows.isEmpty()) {
        const QString columns = GetAccountCaption() + QStringLiteral("名称|80^组合名称|80^") +
                                (investShown ? QStringLiteral("投资类型|80^") : QString()) +
                                QStringLiteral("证券名称|80^错误信息|400");
        ShowErrorDlg(QStringLiteral("以下质押券可用数量不足，无法继续！"), columns, rows, 1, QString(), 750, QString(),
                     false, false, QString(), 0);
        return false;
    }
    // 4: the current locks retired, one row per bond.
    QString sql = QStringLiteral("update tentrusthgmortagage set c_status = '2' where l_daily_instruction_no = %1 and "
                                 "l_index_daily_modify = %2 and c_status = '1'; ")
                      .arg(DailyNo)
                      .arg(ModifyIndex);
    QStringList funds;
    for (const TPledgedBond& b : bonds) {
        const auto d = dealt.find(b.InterCode + QLatin1Char('|') + QString::number(b.CombiId) + QLatin1Char('|') +
                                  b.InvestType);
        const double already = d == dealt.end() ? 0 : d->second;
        sql += QStringLiteral("insert into tentrusthgmortagage (l_date, l_serial_no, l_fund_id, l_basecombi_id, "
                              "c_invest_type, vc_inter_code, l_mortagage_amount, en_ratio, c_status, "
                              "l_deal_mortagage_amount, l_daily_instruction_no, l_index_daily_modify) values (%1, "
                              "seqrealdealno.nextval, %2, %3, %4, %5, %6, %7, '1', %8, %9, %10); ")
                   .arg(InstrDate)
                   .arg(b.FundId)
                   .arg(b.CombiId)
                   .arg(Quoted(b.InvestType), Quoted(b.InterCode))
                   .arg(QString::number(b.Face * 100 + already, 'f', 2))
                   .arg(QString::number(b.Ratio / 100, 'f', 6))
                   .arg(QString::number(already, 'f', 2))
                   .arg(DailyNo)
                   .arg(ModifyIndex);
        if (!funds.contains(QString::number(b.FundId)))
            funds << QString::number(b.FundId);
    }
    LockStatements = sql;
    LockFunds = funds.join(QLatin1Char(','));
    return true;
}

bool ShowRepoDealDialog(int Date, const QString& DealNo, const QString& ReviewSerial, const QString& DailyNo,
                        const QString& ModifyIndex, const QString& CombiId, bool History, const QString& Mode,
                        QString& LockSql, QString& FundList)
{
    LockSql.clear();
    FundList.clear();
    TfrmHGDealOp form(nullptr, Mode);
    form.LoadInstruction(Date, DealNo, ReviewSerial, DailyNo.toInt(), ModifyIndex.toInt(), CombiId.toInt(), History);
    if (form.exec() != mrOk)
        return false;
    if (Mode == QLatin1String("3")) {
        LockSql = form.LockStatements;
        FundList = form.LockFunds;
    }
    return true;
}

}  // namespace bank
