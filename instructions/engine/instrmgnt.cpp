#include "instructions/engine/instrmgnt.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/forms/frmappmsgbox.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace instructions {

namespace {

struct TMgntColumn {
    const char* Field;
    const char* Title;
    uint8_t Type;
    int Size;
};
constexpr TMgntColumn kColumns[] = {
    {"L_DAILY_INSTRUCTION_NO", "指令序号", kwfield::ftInteger, 0},
    {"L_INDEX_DAILY_MODIFY", "修改序号", kwfield::ftInteger, 0},
    {"L_FUND_ID", "账户", kwfield::ftInteger, 0},
    {"VC_FUND_NAME", "账户名称", kwfield::ftString, 64},
    {"L_BASECOMBI_ID", "组合", kwfield::ftInteger, 0},
    {"C_INSTRUCTION_TYPE", "指令类型", kwfield::ftString, 1},
    {"C_INSTRUCTION_STATUS", "指令状态", kwfield::ftString, 1},
    {"VC_INTER_CODE", "证券内码", kwfield::ftString, 16},
    {"VC_REPORT_CODE", "证券代码", kwfield::ftString, 16},
    {"VC_STOCK_NAME", "证券名称", kwfield::ftString, 40},
    {"C_ENTRUST_DIRECTION", "委托方向", kwfield::ftString, 4},
    {"L_AMOUNT", "指令数量", kwfield::ftFloat, 0},
    {"EN_PRICE1", "指令价格", kwfield::ftFloat, 0},
    {"EN_BALANCE", "指令金额", kwfield::ftFloat, 0},
    {"L_DIRECT_OPERATOR", "下达人", kwfield::ftInteger, 0},
    {"L_OPERATOR_NO", "交易员", kwfield::ftInteger, 0},
    {"L_END_DATE", "结束日期", kwfield::ftInteger, 0},
    {"VC_SUMMARY", "指令备注", kwfield::ftString, 128},
};

QString CachedText(const char* gbk)
{
    return gbk ? GbkDecode(gbk) : QString();
}

}  // namespace

TfrmInstrMgnt::TfrmInstrMgnt(QWidget* owner) : TKwForm(owner)
{
    setupUi();
}

void TfrmInstrMgnt::setupUi()
{
    setObjectName(QStringLiteral("frmInstrMgnt"));
    SetCaption(QStringLiteral("指令管理"));
    auto* outer = new QVBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);
    pnlTop = new TPanel(Client());
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    auto* top = new QHBoxLayout(pnlTop);
    btnQuery = new QPushButton(QStringLiteral("查询"), pnlTop);
    btnQuery->setObjectName(QStringLiteral("btnQuery"));
    top->addWidget(btnQuery);
    top->addStretch();
    outer->addWidget(pnlTop);

    qryInstr = new TKWQuery(this);
    qryInstr->setObjectName(QStringLiteral("qryInstr"));
    qryInstr->SetQueryName(QStringLiteral("InstrMgnt001"));
    for (const TMgntColumn& c : kColumns)
        qryInstr->AddField(QString::fromLatin1(c.Field), c.Type, c.Size);
    dsInstr = new TKwDataSetModel(qryInstr, this);
    dsInstr->setObjectName(QStringLiteral("dsInstr"));
    dbgrdInstr = new QTableView(Client());
    dbgrdInstr->setObjectName(QStringLiteral("dbgrdInstr"));
    dbgrdInstr->setModel(dsInstr);
    dbgrdInstr->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgrdInstr->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgrdInstr->setSelectionMode(QAbstractItemView::SingleSelection);
    outer->addWidget(dbgrdInstr, 1);

    connect(btnQuery, &QPushButton::clicked, this, [this] {
        try {
            btnQueryClick();
        } catch (const std::exception& e) {
            ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
        }
    });
}

void TfrmInstrMgnt::showEvent(QShowEvent* e)
{
    TKwForm::showEvent(e);
    if (shown_)
        return;
    shown_ = true;
    btnQuery->click();
}

void TfrmInstrMgnt::btnQueryClick()
{
    QString operatorNo;
    GetOperatorNo(operatorNo);
    const QChar end(1);
    qryInstr->Close();
    qryInstr->SetQueryCondition(QStringLiteral("l_date=%1").arg(DateTimeToIntDate(GetSystemDateTime())) + end +
                                QStringLiteral("l_operator_no=") + operatorNo.trimmed() + end);
    qryInstr->Open();
    for (int i = 0; i < int(std::size(kColumns)); ++i)
        dsInstr->setHeaderData(i, Qt::Horizontal, QString::fromUtf8(kColumns[i].Title));
}

void TfrmInstrMgnt::RefreshInstrList(const orders::IN_DAILYDIRECT& Head, const std::vector<orders::IN_DAILYSTOCK>& Stocks,
                                     const QString& Kind, int LastIndex)
{
    if (Kind != QLatin1String("1") || !qryInstr->Active())
        return;
    QString fundName;
    {
        TMemStoreRef<IFundInfo> funds("FundInfo");
        if (const RFundinfo* f = funds->GetFund(Head.l_fund_id))
            fundName = CachedText(f->FundName);
    }
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    const int last = std::min<int>(LastIndex, int(Stocks.size()) - 1);
    for (int i = 0; i <= last; ++i) {
        const orders::IN_DAILYSTOCK& s = Stocks[size_t(i)];
        const RStockinfo* info = stocks->GetStock(s.vc_inter_code);
        qryInstr->Insert();
        qryInstr->FieldByName(QStringLiteral("L_DAILY_INSTRUCTION_NO")).SetValue(Head.l_daily_instruction_no);
        qryInstr->FieldByName(QStringLiteral("L_INDEX_DAILY_MODIFY")).SetValue(std::max(Head.l_index_daily_modify, 1));
        qryInstr->FieldByName(QStringLiteral("L_FUND_ID")).SetValue(Head.l_fund_id);
        qryInstr->FieldByName(QStringLiteral("VC_FUND_NAME")).SetValue(fundName);
        qryInstr->FieldByName(QStringLiteral("L_BASECOMBI_ID"))
            .SetValue(s.l_basecombi_id ? s.l_basecombi_id : Head.l_basecombi_id);
        qryInstr->FieldByName(QStringLiteral("C_INSTRUCTION_TYPE")).SetValue(Head.c_instruction_type);
        qryInstr->FieldByName(QStringLiteral("C_INSTRUCTION_STATUS")).SetValue(QStringLiteral("1"));
        qryInstr->FieldByName(QStringLiteral("VC_INTER_CODE")).SetValue(s.vc_inter_code);
        qryInstr->FieldByName(QStringLiteral("VC_REPORT_CODE")).SetValue(info ? CachedText(info->ReportCode) : QString());
        qryInstr->FieldByName(QStringLiteral("VC_STOCK_NAME")).SetValue(info ? CachedText(info->Name) : QString());
        qryInstr->FieldByName(QStringLiteral("C_ENTRUST_DIRECTION")).SetValue(s.c_entrust_direction);
        qryInstr->FieldByName(QStringLiteral("L_AMOUNT")).SetValue(s.l_amount);
        qryInstr->FieldByName(QStringLiteral("EN_PRICE1")).SetValue(s.en_price1);
        qryInstr->FieldByName(QStringLiteral("EN_BALANCE")).SetValue(s.en_balance);
        qryInstr->FieldByName(QStringLiteral("L_DIRECT_OPERATOR")).SetValue(Head.l_direct_operator);
        qryInstr->FieldByName(QStringLiteral("L_OPERATOR_NO")).SetValue(Head.l_operator_no);
        qryInstr->FieldByName(QStringLiteral("L_END_DATE")).SetValue(Head.l_end_date);
        qryInstr->FieldByName(QStringLiteral("VC_SUMMARY")).SetValue(Head.vc_summary);
        qryInstr->Post();
    }
}

}  // namespace instructions
