/*
 * Lists the dialogue offers of one instruction in an upper grid and, when the direction is a repo,
 * the bonds pledged by the selected offer in a lower one. ShowInstrOffers stores the instruction's
 * keys in members and runs QueryInstrOffers, which builds its select from the column table, lays
 * the grids out for the direction, selects the first row and then loads that row's bonds. The
 * check boxes rerun the same query from the stored keys, while a change of row reloads only the
 * bonds. A DailyNo of 0 stands for no instruction and keeps the offer query from running.
 */
#include "bank/dealing/instrbankdialoguequery.h"

#include "bank/frame/dealgrid.h"
#include "framework/data/common/refnames.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "instructions/engine/instrcache.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace bank {

namespace cache = instructions::cache;

namespace {

// Both colours repeat the style sheets of the check boxes, #800000 and #008080, so that a box and
// the rows it brings in look alike; change them together.
const QColor kComplete(0x80, 0, 0);   // clMaroon
const QColor kCancel(0, 0x80, 0x80);  // clTeal

// Both grids declare their columns as text. Dates, amounts and names get their shown form in the
// models' Text functions, not from the column type.
constexpr uint8_t kS = kwfield::ftString;
// The offer grid's columns in their order; the fields after them only feed the rules.
const TDataGridColumn kOfferColumns[] = {
    {"l_date", kS, 0, "日期"},
    {"l_serial_no", kS, 0, "报价序号"},
    {"l_batch_serial_no", kS, 0, "报价批号"},
    {"l_fund_id", kS, 0, "账户名称"},
    {"l_basecombi_id", kS, 0, "组合"},
    {"c_invest_type", kS, 0, "投资类型"},
    {"vc_reportcode", kS, 0, "证券代码"},
    {"vc_stockname", kS, 0, "证券名称"},
    {"c_entrust_direction", kS, 0, "委托方向"},
    {"en_balance", kS, 0, "券面总额(万元)"},
    {"en_rate", kS, 0, "回购利率(%)"},
    {"l_settle_speed", kS, 0, "清算速度"},
    {"en_first_net_price", kS, 0, "净价价格"},
    {"en_first_full_price", kS, 0, "全价价格"},
    {"en_first_clear_balance", kS, 0, "报价金额"},
    {"l_first_settle_date", kS, 0, "首次交割日"},
    {"l_second_settle_date", kS, 0, "到期交割日"},
    {"c_first_settle_type", kS, 0, "首次交割方式"},
    {"c_second_settle_type", kS, 0, "到期交割方式"},
    {"l_trade_rival_no", kS, 0, "交易对手"},
    {"vc_rivaltrader_id", kS, 0, "对方交易员编号"},
    {"vc_rivaltrader_name", kS, 0, "对方交易员姓名"},
    {"vc_trader_code", kS, 0, "本方交易员编号"},
    {"vc_trader_name", kS, 0, "本方交易员姓名"},
    {"vc_bank_account", kS, 0, "资金账户"},
    {"c_side", kS, 0, "对话报价来源"},
    {"d_datetime", kS, 0, "报价时间"},
    {"vc_quote_id", kS, 0, "报价单号"},
    {"l_error_code", kS, 0, "错误编号"},
    {"vc_error_msg", kS, 0, "错误原因"},
    {"c_status", kS, 0, "状态"},
    {"vc_remark", kS, 0, "备注"},
};
// The pledged bonds of an offer; the statement's last fields only feed the rules.
const TDataGridColumn kBondColumns[] = {
    {"l_fund_id", kS, 0, "账户名称"},     {"l_basecombi_id", kS, 0, "组合"},
    {"c_invest_type", kS, 0, "投资类型"}, {"vc_reportcode", kS, 0, "证券代码"},
    {"vc_stockname", kS, 0, "证券名称"},  {"l_mortagage_amount", kS, 0, "质押数量(万元)"},
    {"en_ratio", kS, 0, "质押比例(%)"},
};
// Joined to the select behind the grid's columns. The prefix "a." ties the fields to the alias
// QueryInstrOffers gives the offer table.
const char* const kOfferTail =
    "a.l_daily_instruction_no, a.l_index_daily_modify, a.l_stock_serial_no, a.vc_inter_code, a.en_first_mature_yield, "
    "a.en_first_strike_yield, a.en_second_mature_yield, a.en_first_settle_interest, a.en_mature_net_price, "
    "a.en_mature_settle_interest, a.en_second_clear_balance, a.c_dialogue_type, a.l_cancel_batch_no, a.l_operator_no, "
    "a.vc_bank_account_name";

// Turns a raw field value into its shown text. An empty string means a blank cell, std::nullopt
// that there is no rule for the field. The bond grid falls back on it too, for the fund,
// combination and investment type it shares with the offers.
std::optional<QString> OfferText(const QString& F, const QString& V)
{
    // Dates are stored as whole numbers, and 0 or an empty value means no date: it gives a blank
    // cell instead of a formatted zero.
    if (IsField(F, "L_DATE") || IsField(F, "L_FIRST_SETTLE_DATE") || IsField(F, "L_SECOND_SETTLE_DATE"))
        return V.toInt() > 0 ? FormatIntDateText(V) : QString();
    if (IsField(F, "L_FUND_ID"))
        return FundName(V, TNameFallback::Empty);
    if (IsField(F, "L_BASECOMBI_ID"))
        return cache::CombiName(V.toInt());
    if (IsField(F, "C_INVEST_TYPE"))
        return cache::DictionaryText(40351, V);
    if (IsField(F, "C_ENTRUST_DIRECTION"))
        return DirectionName(QStringLiteral("5"), V, TNameFallback::Empty);
    // An empty value or -1 stays blank; 0 gives "T+0" and 1 gives "T+1".
    if (IsField(F, "L_SETTLE_SPEED"))
        return V.isEmpty() || V == QLatin1String("-1") ? QString() : QStringLiteral("T+") + V;
    if (IsField(F, "L_TRADE_RIVAL_NO"))
        return RivalCaption(V);
    if (IsField(F, "C_FIRST_SETTLE_TYPE") || IsField(F, "C_SECOND_SETTLE_TYPE"))
        return cache::DictionaryText(40334, V);
    if (IsField(F, "C_STATUS"))
        return cache::DictionaryText(40102, V);
    // EN_BALANCE was already divided by 10000 in the select, so 50,000,000 arrives here as 5000
    // and is only formatted. Dividing again here would show a wrong amount.
    if (IsField(F, "EN_BALANCE") || IsField(F, "EN_FIRST_NET_PRICE") || IsField(F, "EN_FIRST_FULL_PRICE"))
        return GroupedNumber(V.toDouble(), 4);
    if (IsField(F, "EN_RATE"))
        return FormatFloatMask(V.toDouble(), u"#.0000");
    if (IsField(F, "EN_FIRST_CLEAR_BALANCE"))
        return GroupedNumber(V.toDouble(), 2);
    return std::nullopt;
}

}  // namespace

// Builds the boxes, the two queries with their models and the split grids, then connects them. No
// offers are read yet: the closing ClearInstrOffers leaves the widget empty until ShowInstrOffers
// is called.
TfrmInstrBankDialogueQuery::TfrmInstrBankDialogueQuery(QWidget* Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("frmInstrBankDialogueQuery"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    auto* boxes = new QHBoxLayout();
    chkComplete = new TKwCheckBox(QStringLiteral("显示已完成"), this);
    // The deal window has boxes of these captions of its own: these are named apart.
    chkComplete->setObjectName(QStringLiteral("chkOfferComplete"));
    chkComplete->setStyleSheet(QStringLiteral("color: #800000;"));
    chkComplete->setChecked(true);
    chkCancel = new TKwCheckBox(QStringLiteral("显示已撤销"), this);
    chkCancel->setObjectName(QStringLiteral("chkOfferCancel"));
    chkCancel->setStyleSheet(QStringLiteral("color: #008080;"));
    boxes->addWidget(chkComplete);
    boxes->addWidget(chkCancel);
    boxes->addStretch();
    col->addLayout(boxes);
    qryDialogueoffer = new TKWQuery(this);
    qryDialogueofferHgmortagage = new TKWQuery(this);
    dsDialogueoffer = new TDataGridModel(qryDialogueoffer, this);
    dsDialogueofferHgmortagage = new TDataGridModel(qryDialogueofferHgmortagage, this);
    dsDialogueoffer->Text = [](int, const QString& F, const QString& V) { return OfferText(F, V); };
    // Reads the raw status, not the shown text, because OfferText replaces the code with its
    // dictionary name. Codes 7 and 9 are the same two that StatusList adds for the boxes.
    dsDialogueoffer->Colour = [this](int Row) {
        const QString s = dsDialogueoffer->Raw(Row, QStringLiteral("c_status")).trimmed();
        return s == QLatin1String("7") ? kComplete : s == QLatin1String("9") ? kCancel : QColor(Qt::black);
    };
    // The bond table counts in units of 100 yuan, so dividing by 100 gives 万元: 50000 units are
    // 5,000,000 yuan, shown as 500. Fields without a rule here go on to OfferText.
    dsDialogueofferHgmortagage->Text = [](int, const QString& F, const QString& V) -> std::optional<QString> {
        if (IsField(F, "L_MORTAGAGE_AMOUNT"))
            return GroupedNumber(V.toDouble() / 100, 2);
        if (IsField(F, "EN_RATIO"))
            return QString::number(V.toDouble(), 'f', 2);
        if (IsField(F, "C_MORTGAGE_SIDE"))
            return V == QLatin1String("2") ? QStringLiteral("对手方") : QStringLiteral("本方");
        return OfferText(F, V);
    };
    spl = new QSplitter(Qt::Vertical, this);
    spl->setObjectName(QStringLiteral("spl"));
    auto* offerHost = new QWidget(spl);
    dbgDialogueoffer = MakeDataGrid(offerHost, QStringLiteral("dbgDialogueoffer"),
                                    {.model = dsDialogueoffer,
                                     .selection = QAbstractItemView::SingleSelection,
                                     .rowHeader = true,
                                     .rowHeight = 20,
                                     .fill = true});
    dbgDialogueoffer->setItemDelegate(new TRowColourDelegate(dbgDialogueoffer));
    auto* bondHost = new QWidget(spl);
    dbgehDialogueofferHgmortagage = MakeDataGrid(bondHost, QStringLiteral("dbgehDialogueofferHgmortagage"),
                                                 {.model = dsDialogueofferHgmortagage,
                                                  .selection = QAbstractItemView::SingleSelection,
                                                  .rowHeader = true,
                                                  .rowHeight = 20,
                                                  .fill = true});
    InstallColumns(dbgDialogueoffer, dsDialogueoffer, kOfferColumns);
    InstallColumns(dbgehDialogueofferHgmortagage, dsDialogueofferHgmortagage, kBondColumns);
    // The order puts the offers above the bonds. The later spl->handle(1) is the handle between
    // these two panes, so it must be hidden and shown together with the bond pane.
    spl->addWidget(offerHost);
    spl->addWidget(bondHost);
    col->addWidget(spl, 1);
    // The signal is clicked, not toggled, so setting a box from code does not start a query.
    for (TKwCheckBox* c : {chkComplete, chkCancel})
        connect(c, &QAbstractButton::clicked, this, [this] { QueryInstrOffers(); });
    // While QueryInstrOffers refills the grid the current row may change on its own; Loading keeps
    // such changes from reading bonds for a row that is about to go.
    connect(dbgDialogueoffer->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!Loading && qryDialogueoffer->Active() && !qryDialogueoffer->IsEmpty())
            QueryOfferBonds();
    });
    // Comes last because it uses the splitter, the bond grid's host and both queries, which must
    // exist by then.
    ClearInstrOffers();
}

// Directions 5 and 6 are the repo ones; the columns shown, the bond pane and the bond query all
// depend on this test.
bool TfrmInstrBankDialogueQuery::Repo() const
{
    return Direction == QLatin1String("5") || Direction == QLatin1String("6");
}

// Brings the widget back to "no instruction": the bond pane hidden, both queries closed, the keys
// zeroed. With DailyNo at 0 a click on a check box queries nothing. History keeps its value, and
// ShowInstrOffers sets it anew before it queries.
void TfrmInstrBankDialogueQuery::ClearInstrOffers()
{
    dbgehDialogueofferHgmortagage->parentWidget()->hide();
    spl->handle(1)->hide();
    qryDialogueoffer->Close();
    qryDialogueofferHgmortagage->Close();
    Mode = QStringLiteral("1");
    InstrDate = StockSerialNo = ModifyIndex = DailyNo = 0;
    Direction.clear();
    BusinClass.clear();
}

// The entry point for a new instruction. It clears first, so nothing of the previous one stays in
// view, and needs all keys stored before the query, which reads them from the members.
void TfrmInstrBankDialogueQuery::ShowInstrOffers(const QString& Mode_, const QString& BusinClass_, bool History_,
                                                 int InstrDate_, int StockSerialNo_, int ModifyIndex_, int DailyNo_,
                                                 const QString& Direction_)
{
    ClearInstrOffers();
    Mode = Mode_;
    BusinClass = BusinClass_;
    History = History_;
    InstrDate = InstrDate_;
    StockSerialNo = StockSerialNo_;
    ModifyIndex = ModifyIndex_;
    DailyNo = DailyNo_;
    Direction = Direction_;
    QueryInstrOffers();
}

// The result is searched as a string of one-character codes. With both boxes checked it is
// "12345a79", with neither "12345a".
QString TfrmInstrBankDialogueQuery::StatusList() const
{
    return QStringLiteral("12345a") + (chkComplete->isChecked() ? QStringLiteral("7") : QString()) +
           (chkCancel->isChecked() ? QStringLiteral("9") : QString());
}

// A repo shows the rate and the second settlement, other directions show the net and full price
// instead. The bond pane and its splitter handle follow the same test, and leaving a repo closes
// the bond query so that no old bonds remain.
void TfrmInstrBankDialogueQuery::LayoutForDirection()
{
    const bool repo = Repo();
    for (const char* f : {"en_rate", "l_second_settle_date", "c_second_settle_type"})
        ShowColumn(dbgDialogueoffer, QLatin1String(f), repo);
    for (const char* f : {"en_first_net_price", "en_first_full_price"})
        ShowColumn(dbgDialogueoffer, QLatin1String(f), !repo);
    dbgehDialogueofferHgmortagage->parentWidget()->setVisible(repo);
    spl->handle(1)->setVisible(repo);
    if (!repo)
        qryDialogueofferHgmortagage->Close();
}

// Reads the offers for the stored keys. It is safe to repeat, since it changes none of those keys,
// and returns at once when no instruction is set.
void TfrmInstrBankDialogueQuery::QueryInstrOffers()
{
    if (DailyNo == 0)
        return;
    QStringList fields;
    // The select list follows the column table, so a new grid column is queried without further
    // work here. The exceptions are the code and name, which come from the stock table under other
    // field names, the amount converted to 万元, and the side, decoded to its caption. Each keeps
    // the column's own name as alias, by which the grid finds it.
    for (const TDataGridColumn& c : kOfferColumns) {
        const QString f = QString::fromLatin1(c.field);
        if (IsField(f, "vc_reportcode"))
            fields << QStringLiteral("b.vc_report_code vc_reportcode");
        else if (IsField(f, "vc_stockname"))
            fields << QStringLiteral("b.vc_stock_name vc_stockname");
        else if (IsField(f, "en_balance"))
            fields << QStringLiteral("a.en_balance / 10000 en_balance");
        else if (IsField(f, "c_side"))
            fields << QStringLiteral("decode(a.c_side, '1', '本方', '2', '对手方') c_side");
        else
            fields << QStringLiteral("a.") + f;
    }
    // History swaps both tables for their "this" counterparts. The instr condition lets an offer
    // through when its status code occurs in the bound string, so one bind serves any choice of
    // the boxes.
    QString sql = QStringLiteral("select ") + fields.join(QStringLiteral(", ")) + QStringLiteral(", ") +
                  QLatin1String(kOfferTail) +
                  (History ? QStringLiteral(" from thisbankdialogueoffer a, thisstockinfo b")
                           : QStringLiteral(" from tbankdialogueoffer a, tstockinfo b")) +
                  QStringLiteral(" where a.l_date = b.l_date and a.vc_inter_code = b.vc_inter_code and "
                                 "a.c_dialogue_type = '0' and a.l_date = :day and a.l_daily_instruction_no = :no and "
                                 "a.l_index_daily_modify = :modify and instr(:statuses, a.c_status) > 0");
    TSqlBinds values{{QStringLiteral("day"), InstrDate},
                     {QStringLiteral("no"), DailyNo},
                     {QStringLiteral("modify"), ModifyIndex},
                     {QStringLiteral("statuses"), StatusList()}};
    // Mode 2 narrows the offers to one stock line of the instruction; otherwise the offers of the
    // whole instruction are listed. The bind is added together with its condition so that the two
    // stay matched.
    if (Mode == QLatin1String("2")) {
        sql += QStringLiteral(" and a.l_stock_serial_no = :line");
        values.append({QStringLiteral("line"), StockSerialNo});
    }
    sql += QStringLiteral(" order by a.l_date, a.l_batch_serial_no desc");
    WriteDebugLog(QStringLiteral("刷新指令关联报价信息：") + sql);
    // Raised before the close and lowered only after the layout is done, so that the row handler
    // stays quiet throughout the reload.
    Loading = true;
    qryDialogueoffer->BeginUpdate();
    qryDialogueoffer->Close();
    qryDialogueoffer->SetQueryHis(History);
    SetBoundSql(*qryDialogueoffer, sql, values);
    qryDialogueoffer->Open();
    qryDialogueoffer->EndUpdate();
    // Must run before QueryOfferBonds, which does nothing while the bond pane is hidden.
    LayoutForDirection();
    Loading = false;
    if (!qryDialogueoffer->IsEmpty())
        dbgDialogueoffer->selectionModel()->setCurrentIndex(dsDialogueoffer->index(0, 0),
                                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Called directly because an empty result gives no row change; QueryOfferBonds then finds no
    // current row and closes the bonds of the previous offer.
    QueryOfferBonds();
}

void TfrmInstrBankDialogueQuery::QueryOfferBonds()
{
    // isHidden tells whether the pane itself was hidden, not whether it can be seen now. The bonds
    // therefore load even while the widget sits on a tab that is not in front.
    if (!Repo() || dbgehDialogueofferHgmortagage->parentWidget()->isHidden())
        return;
    const QModelIndex current = dbgDialogueoffer->currentIndex();
    if (!current.isValid()) {
        qryDialogueofferHgmortagage->Close();
        return;
    }
    // The serial number is put into the statement as a number, not as text; a value that is not
    // numeric becomes 0.
    const QString serial = dsDialogueoffer->Raw(current.row(), QStringLiteral("l_serial_no")).trimmed();
    const QString sql = QStringLiteral(
                            "select a.l_fund_id, a.l_basecombi_id, a.c_invest_type, b.vc_report_code vc_reportcode, "
                            "b.vc_stock_name vc_stockname, a.l_mortagage_amount, a.en_ratio, a.l_date, a.vc_inter_code, "
                            "a.c_mortgage_side from %1 a, %2 b where a.l_date = b.l_date and a.vc_inter_code = "
                            "b.vc_inter_code and a.l_offer_serial_no = %3 order by a.l_fund_id, a.l_basecombi_id, "
                            "a.vc_inter_code")
                            .arg(History ? QStringLiteral("thisdialogueofferhgmortagage")
                                         : QStringLiteral("tdialogueofferhgmortagage"),
                                 History ? QStringLiteral("thisstockinfo") : QStringLiteral("tstockinfo"))
                            .arg(serial.toLongLong());
    WriteDebugLog(QStringLiteral("刷新报价质押券信息：") + sql);
    qryDialogueofferHgmortagage->Close();
    qryDialogueofferHgmortagage->SetQueryHis(History);
    qryDialogueofferHgmortagage->SetSQLText(sql);
    qryDialogueofferHgmortagage->Open();
}

}  // namespace bank
