/*
 * Builds and drives the settlement window: a list of pending settlements with detail, currents and
 * deal pages under it, its search and personal-parameter dialogs, and the tabbed window that
 * creates the current, review and history desks on demand. RefreshSettleList turns the boxes,
 * rights and search into a condition and reopens the list query. A change of the current record
 * then runs dsOutSettleDataChange, which disables actions, refills the pages and enables what the
 * record allows. ListReady holds that handler back while the list reloads or ticks are written in
 * bulk. CheckContext hands the rule code a record together with callbacks for questions, messages
 * and lookups.
 */
#include "otc/settle/outsettlemg.h"
#include "otc/settle/slippayee.h"
#include "otc/settle/dealconfirm.h"
#include "otc/settle/outsettlechk.h"
#include "otc/settle/outdelaysettle.h"
#include "otc/settle/printslip.h"
#include "otc/settle/settlefail.h"

#include "framework/ui/controls/datagrid.h"
#include "framework/ui/business/banklists.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/guardedhandler.h"
#include "framework/ui/forms/gridexport.h"
#include "framework/ui/forms/gridprint.h"
#include "framework/ui/forms/kwpublic.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "instructions/engine/instrshare.h"
#include "framework/data/common/refnames.h"
#include "instructions/engine/instrtexts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace otc {

using namespace instructions::mgnt;

namespace {

// A row of a list as a record, every field by its stored text.
TSettleRecord RowRecord(TKwDataSet* Ds, int R)
{
    // Reads by row number, so the caller can ask for a row other than the current one. Unlike
    // CurrentRecord it adds neither c_groupfa nor the cached c_busin_type; a rule that needs the
    // type gets it passed separately, as ToggleCell does through ActualBusinType.
    TSettleRecord rec;
    for (int c = 0; c < Ds->FieldCount(); ++c)
        rec.Set(Ds->Fields(c).FieldName(), Ds->ValueAt(R, c).toString());
    return rec;
}

// Fields not in a table are hidden; "选择" and "锁定" are check boxes of "1"/"0", ticked by a
// click or Space (ToggleCell).
const TDataGridColumn kColumns[] = {
    {.field = "b_lock_flg", .title = "锁定", .check = true},
    {.field = "b_check_flag", .title = "选择", .check = true},
    {.field = "l_serial_no", .title = "待交割序号"},
    {.field = "vc_original_no", .title = "原业务序号"},
    {.field = "l_settle_date", .title = "交收日"},
    {.field = "vc_report_code", .title = "证券代码"},
    {.field = "vc_stock_name", .title = "证券名称"},
    {.field = "vc_international_code", .title = "ISIN", .shown = false},
    {.field = "vc_ric_code", .title = "RIC", .shown = false},
    {.field = "vc_cusip_code", .title = "CUSIP", .shown = false},
    {.field = "vc_sedol_code", .title = "SEDOL", .shown = false},
    {.field = "vc_bloomberg_code", .title = "Bloomberg", .shown = false},
    {.field = "vc_stockholder_id", .title = "股东代码", .shown = false},
    {.field = "l_busin_flag", .title = "业务类别"},
    {.field = "c_busin_class", .title = "业务分类", .shown = false},
    {.field = "vc_source_no", .title = "组合交易序号"},
    {.field = "l_daily_instruction_no", .title = "指令序号"},
    {.field = "c_entrust_direction", .title = "委托方向", .shown = false},
    {.field = "vc_bank_account", .title = "银行账号"},
    {.field = "vc_account_name", .title = "开户名", .shown = false},
    {.field = "vc_custodian_name", .title = "托管行", .shown = false},
    {.field = "vc_bank_name", .title = "开户行名称", .shown = false},
    {.field = "sdepositno", .title = "存单号", .shown = false},
    {.field = "c_trust", .title = "是否托管", .shown = false},
    {.field = "l_fund_id", .title = "账户名称"},
    {.field = "l_asset_id", .title = "单元名称"},
    {.field = "vc_currency_no", .title = "币种", .shown = false},
    {.field = "c_market_no", .title = "市场", .shown = false},
    {.field = "l_trade_date", .title = "交易日", .shown = false},
    {.field = "en_settle_balance", .title = "金额"},
    {.field = "l_settle_amount", .title = "数量"},
    {.field = "c_cashsettle_flag", .title = "资金交收标志"},
    {.field = "c_stocksettle_flag", .title = "证券交收标志"},
    {.field = "l_trade_rival_no", .title = "交易对手", .shown = false},
    {.field = "c_inside_appraise", .title = "交易对手内部评级"},
    {.field = "c_settle_type", .title = "结算方式", .shown = false},
    {.field = "vc_remark", .title = "备注", .shown = false},
    {.field = "l_paper_no", .title = "划款单序号"},
    {.field = "psstatus", .title = "状态"},
    {.field = "ccashstatus", .title = "资金划拨状态"},
    {.field = "c_gx_cash_linked_status", .title = "联动状态"},
    {.field = "vc_deal_no", .title = "成交编号", .shown = false},
    {.field = "needprint", .title = "是否需要打印划款单"},
    {.field = "c_trustee", .title = "托管机构"},
};

// The pledged bonds of a repo's deal.
const TDataGridColumn kBondColumns[] = {
    {.field = "vc_report_code", .title = "债券代码"},
    {.field = "vc_stock_name", .title = "债券名称"},
    {.field = "en_ratio", .title = "折算比率"},
    {.field = "en_face_value", .title = "券面总额（万元）"},
};

// The columns of the currents page. The field names must match the column names and aliases that
// LoadSettleCurrents selects, in both its statements; a column added here has to be added there
// too.
const TDataGridColumn kCurrentColumns[] = {
    {.field = "l_serial_no", .title = "交收流水号"},  {.field = "l_date", .title = "交收日期"},
    {.field = "l_time", .title = "交收时间"},         {.field = "l_busin_flag", .title = "业务类别"},
    {.field = "l_busin_amount", .title = "交收数量"}, {.field = "en_occur_balance", .title = "交收金额(元)"},
    {.field = "l_subject_no", .title = "科目编号"},   {.field = "en_subject_balance", .title = "交收科目金额(元)"},
    {.field = "c_status", .title = "状态"},           {.field = "vc_currency_no", .title = "币种"},
    {.field = "l_operator_no", .title = "操作员"},
};

// Shared by the settlement list, the currents and the pledged bonds, so a change here alters the
// sorting of all three grids.
const TDataGridOptions kGridOptions{.sorting = true, .sortAtOnce = true};

// Empty when the store cannot be had or gives no name, which lets ShowPendingDetail fall back to
// the bare number. Text that is not a number is looked up as flag 0, because toInt yields 0 for
// it.
QString BusinCaption(const QString& Flag)
{
    TMemStoreRef<IBusinFlag> flags("BusinFlag");
    QString name;
    if (flags.get())
        flags->GetBusinFlagName(Flag.toInt(), name);
    return name;
}

// Looks a security up by its internal code. In the list both vc_report_code and vc_stock_name go
// through here, so both columns are read as internal codes, and Name only picks which text comes
// back. The store keeps its texts as GBK bytes, hence the decoding. An unknown code gives an empty
// text.
QString StockText(const QString& Inter, bool Name)
{
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    const RStockinfo* s = stocks.get() ? stocks->GetStock(Inter) : nullptr;
    if (!s)
        return {};
    return GbkDecode(QByteArrayView(Name ? s->Name : s->ReportCode));
}

// The business type of a flag in the cache ("d" non-investment), empty when unknown.
QString CachedBusinType(int Flag)
{
    TMemStoreRef<IBusinFlag> flags("BusinFlag");
    QString type;
    if (flags.get())
        flags->GetBusinType(Flag, type);
    return type;
}

// The record's actual business (l_old_busin_flag, else its own flag), typed by the cache.
QString ActualBusinType(const TSettleRecord& R)
{
    // Trimmed before the test: a column filled with blanks would otherwise count as a flag and be
    // looked up as 0 instead of falling back to l_busin_flag.
    const QString old = R.Get("l_old_busin_flag").trimmed();
    return CachedBusinType(old.isEmpty() ? R.Int("l_busin_flag") : old.toInt());
}

}  // namespace

// ---------------------------------------------------------------- advanced search

TfmSearchOutSettle::TfmSearchOutSettle(QWidget* Owner, bool IsHistory) : TfrmSearchFormBase(Owner), History(IsHistory)
{
    setObjectName(QStringLiteral("fmSearchOutSettle"));
    SetCaption(QStringLiteral("查询"));
    lblTitle->setText(QStringLiteral("设置查询条件"));
    DetailText = QStringLiteral("设置场外交收的详细查询条件");
    QWidget* p = pnlContext;
    QWidget* panel = nullptr;
    QLabel* label = nullptr;
    AddConditionDate(panel, label, dtpMinTrade, "pnlMinTrade", "lblMinTrade", "dtpMinTrade", QStringLiteral("交易日:"), 16,
                     8, 190, 22);
    AddConditionDate(panel, label, dtpMaxTrade, "pnlMaxTrade", "lblMaxTrade", "dtpMaxTrade", QStringLiteral("至"), 216, 8,
                     190, 22);
    AddConditionDate(panel, label, dtpMinSettle, "pnlMinSettle", "lblMinSettle", "dtpMinSettle", QStringLiteral("交收日:"),
                     16, 36, 190, 22);
    AddConditionDate(panel, label, dtpMaxSettle, "pnlMaxSettle", "lblMaxSettle", "dtpMaxSettle", QStringLiteral("至"), 216,
                     36, 190, 22);
    // The check box is what makes a date optional: Picked returns 0 for an unchecked date,
    // whatever day the picker shows.
    for (TKwDateTimePicker* d : {dtpMinTrade, dtpMaxTrade, dtpMinSettle, dtpMaxSettle})
        d->SetShowCheckbox(true);
    // Checking one date of a pair checks the other.
    const auto pair = [](TKwDateTimePicker* A, TKwDateTimePicker* B) {
        // Wires both directions, A to B and B to A. The handler acts only when the other box
        // differs, which is what ends the chain: checking A checks B, B's own handler then finds A
        // already checked and does nothing. Without that test the two would depend on the boxes
        // themselves to stay quiet.
        for (auto [from, to] : {std::pair{A, B}, std::pair{B, A}})
            if (auto* box = from->findChild<QCheckBox*>())
                QObject::connect(box, &QCheckBox::toggled, to, [to](bool On) {
                    if (to->Checked() != On)
                        to->SetChecked(On);
                });
    };
    pair(dtpMinTrade, dtpMaxTrade);
    pair(dtpMinSettle, dtpMaxSettle);
    AddConditionPicker(BcFund1, "BcFund1", QStringLiteral("账户"), 16, 64, 190, 22);
    // AllFunds is read when the account changes, not when this handler is set. LoadConditions
    // fills it together with the two pickers.
    BcFund1->OnChange = [this](QObject*) { FollowChosenFunds(BcFund1, BcAsset1, AllFunds); };
    AddConditionPicker(BcAsset1, "BcAsset1", QStringLiteral("单元"), 216, 64, 190, 22);
    AddConditionPicker(BcMarket1, "BcMarket1", QStringLiteral("交易市场"), 16, 92, 190, 22);
    AddConditionPicker(cboChkSettleStatus, "cboChkSettleStatus", QStringLiteral("状态"), 216, 92, 190, 22);
    cboChkSettleStatus->SetItems({QStringLiteral("1|有效"), QStringLiteral("2|回溯")});
    auto* lblSeq = new QLabel(QStringLiteral("原业务序号"), p);
    lblSeq->setGeometry(16, 123, 56, 16);
    edtConfirmSeq = new QLineEdit(p);
    edtConfirmSeq->setObjectName(QStringLiteral("edtConfirmSeq"));
    edtConfirmSeq->setGeometry(72, 120, 134, 22);
    AddConditionPicker(cboChkBusinType, "cboChkBusinType", QStringLiteral("业务过程分类"), 216, 120, 190, 22);
    AddConditionPicker(cboChkBusinFlag, "cboChkBusinFlag", QStringLiteral("业务类别"), 16, 148, 190, 22);
    BcStockCode1 = new TBcStockCode(p);
    BcStockCode1->setObjectName(QStringLiteral("BcStockCode1"));
    BcStockCode1->SetCaptionCode(QStringLiteral("证券代码"));
    BcStockCode1->SetAllowEmpty(true);
    BcStockCode1->setGeometry(216, 148, 190, 48);
    AddConditionPicker(cboChkSettleType, "cboChkSettleType", QStringLiteral("结算方式"), 16, 176, 190, 22);
    AddConditionPicker(cboChkTrust, "cboChkTrust", QStringLiteral("是否托管"), 16, 204, 190, 22);
    cboChkTrust->SetItems({QStringLiteral("0|未托管"), QStringLiteral("1|已托管")});
    auto* lblBank = new QLabel(QStringLiteral("银行账号"), p);
    lblBank->setGeometry(216, 207, 56, 16);
    edtBankAccount = new QLineEdit(p);
    edtBankAccount->setObjectName(QStringLiteral("edtBankAccount"));
    edtBankAccount->setGeometry(272, 204, 134, 22);
    // Accepts whatever was picked and re-reads the business flags, whose statement depends on the
    // business types chosen. RefillBusinFlags puts the chosen flag back afterwards.
    for (TBaseControl* c : std::initializer_list<TBaseControl*>{cboChkBusinType, cboChkSettleType, cboChkTrust})
        c->OnValidate = [this](QObject*, bool& Accept) {
            Accept = true;
            RefillBusinFlags();
        };
    pnlFavorite = new QWidget(p);
    pnlFavorite->setObjectName(QStringLiteral("pnlFavorite"));
    pnlFavorite->setGeometry(16, 236, 390, 28);
    auto* lblDays = new QLabel(QStringLiteral("默认天数:"), pnlFavorite);
    lblDays->setGeometry(0, 5, 60, 16);
    edtDays = new QLineEdit(pnlFavorite);
    edtDays->setObjectName(QStringLiteral("edtDays"));
    edtDays->setMaxLength(2);
    // Together with the length limit this keeps the offset handed to AddTradeDays between 0 and
    // 99. An empty edit is read as 0 by toInt.
    edtDays->setValidator(new QIntValidator(0, 99, edtDays));
    edtDays->setGeometry(60, 2, 40, 22);
    (new QLabel(QStringLiteral("天"), pnlFavorite))->setGeometry(104, 5, 20, 16);
    spbFav = new QPushButton(QStringLiteral("定制>>"), pnlFooter);
    spbFav->setObjectName(QStringLiteral("spbFav"));
    spbFav->setGeometry(8, 8, 64, 24);
    connect(spbFav, &QPushButton::clicked, this, [this] {
        // The button's own text is the state: ">>" means the panel is closed. FormShow compares
        // the same text and takes back the same 41 pixels, so the two texts and the height must be
        // changed in all these places together.
        const bool open = spbFav->text() == QStringLiteral("定制>>");
        spbFav->setText(open ? QStringLiteral("定制<<") : QStringLiteral("定制>>"));
        pnlFavorite->setVisible(open);
        resize(width(), height() + (open ? 41 : -41));
    });
    SetClientSize(430, 340);
    FormCreate();
}

// Fills the pickers and proposes dates. The order counts: BusinClasses and the business type items
// have to be there before RefillBusinFlags builds its statement, and edtDays has to hold its 0
// before the settlement window is computed from it.
void TfmSearchOutSettle::LoadConditions()
{
    TfrmSearchFormBase::LoadConditions();
    QString op;
    GetCurrentOperatorNo(op);
    BusinClasses = OperatorBusinClasses(op.toInt());
    AllFunds = LoadFundsAndUnits(BcFund1, BcAsset1);
    BcMarket1->RefreshItems();
    QStringList items;
    bank::QueryRowsToList(QStringLiteral("select a.c_lemma_item, a.vc_item_name from tdictionary a where "
                                         "a.l_dictionary_no=40334 and a.c_lemma_item<>'!'"),
                          items, QLatin1Char('|'));
    cboChkSettleType->SetItems(items);
    bank::QueryRowsToList(QStringLiteral("select d.c_lemma_item, d.vc_item_name  from tdictionary d where "
                                         "d.l_dictionary_no=10061 and d.c_lemma_item in ('3','2','1') and "
                                         "d.c_lemma_item<>'!'"),
                          items, QLatin1Char('|'));
    cboChkBusinType->SetItems(items);
    RefillBusinFlags();
    edtDays->setText(QStringLiteral("0"));
    // The server's date, so the proposal does not depend on the clock of the workstation.
    const QDate server = GetServerDateTime().date();
    for (TKwDateTimePicker* d : {dtpMinTrade, dtpMaxTrade, dtpMinSettle, dtpMaxSettle})
        d->setDate(server);
    if (History) {
        spbFav->hide();
    } else {
        // The current desk proposes a settlement window counted in trade days. On a Wednesday that
        // follows a trading Tuesday, the start is Tuesday, and the end is moved by the 0 days just
        // put into edtDays. A result that does not parse as yyyyMMdd is invalid, and the picker
        // then keeps the server's date.
        const int today = GetBusinessDate();
        const QDate from = QDate::fromString(QString::number(AddTradeDays(today, -1, QStringLiteral("1"), 1)),
                                             QStringLiteral("yyyyMMdd"));
        const QDate to = QDate::fromString(
            QString::number(AddTradeDays(today, edtDays->text().toInt(), QStringLiteral("1"), 1)),
            QStringLiteral("yyyyMMdd"));
        if (from.isValid())
            dtpMinSettle->setDate(from);
        if (to.isValid())
            dtpMaxSettle->setDate(to);
    }
    // Last, after every setDate: the dates above are only what a user finds on checking a box.
    // Until then Picked reports 0 for all four.
    UncheckTradeDates();
    UncheckSettleDates();
}

void TfmSearchOutSettle::UncheckTradeDates()
{
    dtpMinTrade->SetChecked(false);
    dtpMaxTrade->SetChecked(false);
}

void TfmSearchOutSettle::UncheckSettleDates()
{
    dtpMinSettle->SetChecked(false);
    dtpMaxSettle->SetChecked(false);
}

// Offers the business flags that the settlement desk is configured for, narrowed by the picked
// business types and by the operator's business classes. Both limits are optional: with no type
// picked, or with empty BusinClasses, that part is left out of the statement and does not restrict
// anything.
void TfmSearchOutSettle::RefillBusinFlags()
{
    const QString types = cboChkBusinType->GetValue();
    QString sql = QStringLiteral("select distinct c.l_busin_flag, c.vc_busin_caption from tbusinflag c, totcdeskconfig o "
                                 "where c.l_busin_flag = o.l_busin_flag");
    QStringList codes, names;
    // Turns the picked types into numbered placeholders. "3,1" gives the names :t0 and :t1 with
    // the codes "3" and "1", and the statement gets "c.c_busin_type in (:t0,:t1)". Empty parts are
    // skipped, so a stray comma adds no placeholder.
    for (const QString& t : types.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        names << QStringLiteral(":t") + QString::number(codes.size());
        codes << t.trimmed();
    }
    if (!codes.isEmpty())
        sql += QStringLiteral(" and c.c_busin_type in (") + names.join(QLatin1Char(',')) + QLatin1Char(')');
    if (!BusinClasses.isEmpty())
        sql += QStringLiteral(" and instr(:classes, o.c_busin_class) > 0");
    sql += QStringLiteral(" order by c.l_busin_flag");
    TKWQuery q;
    q.SetSQLText(sql);
    // Must bind exactly the placeholders written above, under the same numbering; the classes
    // value exists only when its condition was added, hence the repeated test.
    for (int i = 0; i < codes.size(); ++i)
        q.ParamByName(QStringLiteral("t") + QString::number(i)).Value = codes[i];
    if (!BusinClasses.isEmpty())
        q.ParamByName(QStringLiteral("classes")).Value = BusinClasses;
    QStringList items;
    bank::QueryRowsToList(q, items, QLatin1Char('|'));
    // Read before the items are replaced and set again after, so refilling the list does not by
    // itself decide what happens to the user's choice.
    const QString kept = cboChkBusinFlag->GetValue();
    cboChkBusinFlag->SetItems(items);
    cboChkBusinFlag->SetValue(kept);
}

// The dates are only unchecked, not emptied: the pickers keep a day to start from while Picked
// already reports 0. Clearing edtDays makes its offset read as 0.
void TfmSearchOutSettle::ResetConditions()
{
    TfrmSearchFormBase::ResetConditions();
    for (QLineEdit* e : {edtConfirmSeq, edtBankAccount, edtDays})
        e->clear();
    BcStockCode1->Clear();
    for (TKwDateTimePicker* d : {dtpMinTrade, dtpMaxTrade, dtpMinSettle, dtpMaxSettle})
        d->SetChecked(false);
    for (TBaseControl* c :
         std::initializer_list<TBaseControl*>{BcFund1, BcAsset1, BcMarket1, cboChkSettleStatus, cboChkBusinType,
                                              cboChkBusinFlag, cboChkSettleType, cboChkTrust})
        c->SetValue(QString());
}

bool TfmSearchOutSettle::CheckConditions()
{
    if (dtpMinTrade->Checked() || dtpMaxTrade->Checked() || dtpMinSettle->Checked() || dtpMaxSettle->Checked())
        return true;
    CheckMessage = QStringLiteral("历史交收查询必须指定交收日期或交易日期条件.");
    return false;
}

// Brings the dialog back to its folded form each time it is shown. The height is reduced only when
// the button says that the panel was left open; without the test the dialog would lose 41 pixels
// at every showing.
void TfmSearchOutSettle::FormShow()
{
    TfrmSearchFormBase::FormShow();
    lblTitleDetail->setText(DetailText);
    if (spbFav->text() == QStringLiteral("定制<<")) {
        spbFav->setText(QStringLiteral("定制>>"));
        resize(width(), height() - 41);
    }
    pnlFavorite->hide();
}

// Takes the conditions from the controls as they stand. ListCondition calls this at each reload,
// also when the dialog was not shown, so earlier picks keep applying to a plain refresh.
TSettleSearch TfmSearchOutSettle::Picked() const
{
    TSettleSearch s;
    s.Funds = BcFund1->GetValue();
    // A hidden unit picker may still hold a value from before; it must not narrow the list when
    // the user cannot see it.
    s.Units = BcAsset1->isHidden() ? QString() : BcAsset1->GetValue();
    s.Trust = cboChkTrust->GetValue();
    s.Status = cboChkSettleStatus->GetValue();
    s.Markets = BcMarket1->GetValue();
    s.SettleTypes = cboChkSettleType->GetValue();
    s.BusinFlags = cboChkBusinFlag->GetValue();
    s.BusinTypes = cboChkBusinType->GetValue();
    s.InterCode = BcStockCode1->GetInterCode();
    s.OriginalNo = edtConfirmSeq->text();
    s.BankAccount = edtBankAccount->text();
    // An unchecked date becomes 0, a checked one the yyyymmdd number of its day.
    const auto date = [](TKwDateTimePicker* d) { return d->Checked() ? DateTimeToIntDate(d->date()) : 0; };
    s.MinTrade = date(dtpMinTrade);
    s.MaxTrade = date(dtpMaxTrade);
    s.MinSettle = date(dtpMinSettle);
    s.MaxSettle = date(dtpMaxSettle);
    return s;
}

// ---------------------------------------------------------------- personal parameters

TfmOutSettleOpCon::TfmOutSettleOpCon(QWidget* Owner) : TKwForm(Owner)
{
    // Edits a copy of the parameters in Package, not the desk's own values. The boxes write into
    // it as they are clicked and the path is written on confirming; ShowOpConfigDialog copies it
    // back only after OK, so a cancelled dialog changes nothing for the caller.
    setObjectName(QStringLiteral("fmOutSettleOpCon"));
    SetCaption(QStringLiteral("场外交收个人参数设置"));
    auto* col = new QVBoxLayout(Client());
    auto* print = new QGroupBox(QStringLiteral("划款单打印方式"), Client());
    auto* pl = new QVBoxLayout(print);
    // Key is a position in kSettlePersonalKeys, so the numbers passed below, in the path handlers
    // and in LoadOpConfig all have to follow the order of that table. The handler listens to
    // clicked and not to toggled: setChecked in LoadOpConfig then writes nothing, and a key
    // missing from the package stays missing until the user clicks its box.
    const auto box = [this](QWidget* Parent, QLayout* L, const char* Name, const char* Text, int Key) {
        auto* c = new QCheckBox(QString::fromUtf8(Text), Parent);
        c->setObjectName(QString::fromLatin1(Name));
        L->addWidget(c);
        connect(c, &QCheckBox::clicked, this, [this, Key](bool On) {
            Package.SetValue(QString::fromLatin1(kSettlePersonalKeys[Key].key),
                             On ? QStringLiteral("1") : QStringLiteral("0"));
        });
        return c;
    };
    chkApply = box(print, pl, "chkApply", "网下新股申购，同基金、同股东、同证券的多条记录合并打印", 0);
    chkBank = box(print, pl, "chkBank", "银行间业务，同基金、同委托方向、同交易对手的多条记录合并打印", 1);
    pl->addWidget(new QLabel(QStringLiteral("（针对结算方式为见券付款、见款付券的非融资回购业务）"), print));
    chkDVP = box(print, pl, "chkDVP", "DVP业务，同基金、同委托方向、同交易对手的多条记录合并打印", 2);
    pl->addWidget(new QLabel(QStringLiteral("（针对结算方式为券款对付的业务）"), print));
    pl->addWidget(new QLabel(QStringLiteral("注：融资、融券回购合并打印时，不支持同时打印到期购回划款单"), print));
    col->addWidget(print);
    chkApplyPrintPurpose = box(Client(), col, "chkApplyPrintPurpose", "新股网下申购划款单的划款用途使用正股代码", 4);
    auto* path = new QHBoxLayout;
    path->addWidget(new QLabel(QStringLiteral("划款单路径:"), Client()));
    edtPath = new QLineEdit(Client());
    edtPath->setObjectName(QStringLiteral("edtPath"));
    edtPath->setToolTip(QStringLiteral("#FUNDCODE:基金代码\n#FUNDNAME:基金简称\n#YYYY:年份\n#NO:划款指令编号\n#MARKET:市场\n"
                                       "#BUSINFLAG:业务类别\n#YYYYMMDD:年月日"));
    path->addWidget(edtPath, 1);
    btnPath = new QPushButton(QStringLiteral("..."), Client());
    btnPath->setObjectName(QStringLiteral("btnPath"));
    path->addWidget(btnPath);
    col->addLayout(path);
    auto* dividend = new QGroupBox(QStringLiteral("分红方式设置"), Client());
    auto* dl = new QVBoxLayout(dividend);
    chkDividentSet = box(dividend, dl, "chkDividentSet", "开基分红业务默认为红利再投", 3);
    col->addWidget(dividend);
    auto* refresh = new QGroupBox(QStringLiteral("交收后自动刷新"), Client());
    auto* rl = new QVBoxLayout(refresh);
    chkAutoRefresh = box(refresh, rl, "chkAutoRefresh", "资金证券交收后自动刷新", 6);
    col->addWidget(refresh);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    kwbtbtnOk = new QPushButton(QStringLiteral("确定(&O)"), Client());
    kwbtbtnOk->setObjectName(QStringLiteral("kwbtbtnOk"));
    kwbtbtnCancel = new QPushButton(QStringLiteral("取消(&C)"), Client());
    kwbtbtnCancel->setObjectName(QStringLiteral("kwbtbtnCancel"));
    buttons->addWidget(kwbtbtnOk);
    buttons->addWidget(kwbtbtnCancel);
    col->addLayout(buttons);
    connect(btnPath, &QPushButton::clicked, this, [this] {
        // Only picks a name; no file is written here. The proposed name shows the placeholders
        // that the edit's tooltip explains. A cancelled file dialog returns an empty name and
        // leaves the path as it was.
        const QString file = QFileDialog::getSaveFileName(
            this, QString(), QStringLiteral("#FUNDNAME基金 投#YYYY 第#NO号.doc"), QStringLiteral("doc (*.doc *.docx)"));
        if (!file.isEmpty()) {
            edtPath->setText(file);
            Package.SetValue(QString::fromLatin1(kSettlePersonalKeys[5].key), file);
        }
    });
    connect(kwbtbtnOk, &QPushButton::clicked, this, [this] {
        // A path typed by hand has no handler of its own, so the edit's text is stored here before
        // the dialog closes.
        Package.SetValue(QString::fromLatin1(kSettlePersonalKeys[5].key), edtPath->text());
        done(mrOk);
    });
    connect(kwbtbtnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

// Shows a package in the controls. Every box but one is unchecked when its key is missing;
// chkAutoRefresh is the exception and starts checked.
void TfmOutSettleOpCon::LoadOpConfig(const TkwPackage& From)
{
    Package = From;
    // With groupByFund at "2" the three merge options speak of the asset unit instead of the fund.
    // Only the wording changes; the keys behind the boxes stay the same.
    if (ReadSettleSettings().groupByFund == QLatin1String("2")) {
        chkApply->setText(QStringLiteral("网下新股申购，同资产单元、同股东、同证券的多条记录合并打印"));
        chkBank->setText(QStringLiteral("银行间业务，同资产单元、同委托方向、同交易对手的多条记录合并打印"));
        chkDVP->setText(QStringLiteral("DVP业务，同资产单元、同委托方向、同交易对手的多条记录合并打印"));
    }
    const auto value = [this](int Key, QString& V) {
        // Tells whether the key exists and puts its text into V. The callers test the result
        // before they compare V, since V may still hold the text of the key read before.
        return Package.GetValue(QString::fromLatin1(kSettlePersonalKeys[Key].key), V);
    };
    QString v;
    const std::pair<QCheckBox*, int> boxes[] = {
        {chkApply, 0}, {chkBank, 1}, {chkDVP, 2}, {chkDividentSet, 3}, {chkApplyPrintPurpose, 4}};
    for (const auto& [box, key] : boxes)
        box->setChecked(value(key, v) && v == QLatin1String("1"));
    // No value or "1" checks the box, "0" clears it. btnOpConfigClick applies the same default
    // when it reads the package back, and the two must stay in step.
    chkAutoRefresh->setChecked(!value(6, v) || v == QLatin1String("1"));
    edtPath->setText(value(5, v) ? v : QString());
}

// Runs a bound statement and joins one column of its rows. The separator is trimmed like the
// values: rows "101 " and "102" with ", " give "101,102". A column outside the result gives an
// empty text. A failed statement also gives an empty text and reports itself only through the
// debug message, so a caller sees the same as for no rows.
QString JoinColumnValues(const QString& Sql, int Column, const QString& Separator, const TSqlBinds& Binds)
{
    try {
        TKWQuery q;
        SetBoundSql(q, Sql, Binds);
        q.Open();
        QStringList values;
        for (int r = 0; Column >= 0 && Column < q.FieldCount() && r < q.RecordCount(); ++r)
            values << q.ValueAt(r, Column).toString().trimmed();
        return values.join(Separator.trimmed());
    } catch (const std::exception& e) {
        ShowDebugMessage(QStringLiteral("FinPubFunc执行sql语句失败!") + QString::fromUtf8(e.what()) +
                         QStringLiteral(" The Sql is:") + Sql);
        return {};
    }
}

namespace {

// The statement of the record's batch: same relate number, flag and fund, valid, newest first;
// BatchBinds are its values.
QString BatchSql(bool History, const QString& Columns)
{
    // The table name is used twice, for the batch and for the lookup of its relate number, so both
    // always come from the same side, current or history. Columns is pasted into the text as it
    // is; callers pass fixed column lists, and the record's values go only through the
    // placeholders. A serial number not in the table yields no relate number and therefore no
    // rows.
    const QString table = History ? QStringLiteral("thispendsettle") : QStringLiteral("tpendsettle");
    return QStringLiteral(" select ") + Columns + QStringLiteral(" from ") + table +
           QStringLiteral(" where c_status='1'\r\n   and l_relate_no = (select l_relate_no from ") + table +
           QStringLiteral(" where l_serial_no=:serial)\r\n   and l_busin_flag = :flag\r\n   and l_fund_id = :fund\r\n"
                          "   order by l_serial_no desc");
}

// The names must match the placeholders of BatchSql one for one. All three are bound as numbers.
TSqlBinds BatchBinds(const TSettleRecord& Row)
{
    return {{QStringLiteral("serial"), Row.Int("l_serial_no")},
            {QStringLiteral("flag"), Row.Int("l_busin_flag")},
            {QStringLiteral("fund"), Row.Int("l_fund_id")}};
}

}  // namespace

// Lists one column of the record's batch: 0 gives the original numbers, 1 the serial numbers. For
// serials 12 and 11 with originals A2 and A1, column 0 yields "A2,A1" and column 1 "12,11",
// highest serial first. Columns -1 and -2 are refused with a message. True does not promise a
// filled list: a failed query leaves it empty.
bool GetRelateOriginal(int Column, const TSettleRecord& Row, bool History, QString& List)
{
    List.clear();
    if (Column == -1 || Column == -2) {
        ShowMessageBox(QStringLiteral("[GetRelateOriginal]传入参数有错!"), QStringLiteral("提示"));
        return false;
    }
    List = JoinColumnValues(BatchSql(History, QStringLiteral("vc_original_no, l_serial_no")), Column, QStringLiteral(","),
                            BatchBinds(Row))
               .trimmed();
    return true;
}

// Package goes in and comes out, and is replaced only after OK. The dialog is centred on the free
// area of the primary screen, which leaves out the task bar.
bool ShowOpConfigDialog(TkwPackage& Package, int)
{
    TfmOutSettleOpCon dialog;
    dialog.LoadOpConfig(Package);
    if (const QScreen* s = QGuiApplication::primaryScreen())
        dialog.move(s->availableGeometry().center() - dialog.rect().center());
    if (dialog.exec() != mrOk)
        return false;
    Package = dialog.Package;
    return true;
}

// ---------------------------------------------------------------- the desk

TfmOutSettleMg::TfmOutSettleMg(QWidget* Owner, int DeskMode, const QString&) : TKwForm(Owner), Mode(DeskMode)
{
    // One class serves both desks; the mode decides the object name here and the table, buttons
    // and columns later. The order is fixed: BuildControls makes grpBaseInfo, which the display
    // manager needs, and OnArrangeControl has to be set before FormCreate, because its first load
    // already arranges the deal page.
    setObjectName(History() ? QStringLiteral("fmHisOutSettleMg") : QStringLiteral("fmOutSettleMg"));
    SetCaption(QStringLiteral("交收管理界面"));
    ListReady = false;
    BuildControls();
    DisplayManager = std::make_unique<TDisplayManager>(grpBaseInfo, 24, 220, 6);
    DisplayManager->OnArrangeControl = [this](QWidget* Control) { ArrangeDealLabel(Control); };
    FormCreate();
}

TfmOutSettleMg::~TfmOutSettleMg()
{
    // The search dialog was made without an owner, so no Qt parent deletes it and the desk has to.
    delete Search;
    Search = nullptr;
}

void TfmOutSettleMg::BuildControls()
{
    // Creates the controls, queries, grids and connections and loads nothing. The settlement
    // buttons start disabled; dsOutSettleDataChange and ApplySettleActions decide about them per
    // record. Handlers that may throw are wrapped in Guarded or in their own try, because an
    // exception must not leave a Qt slot.
    auto* outer = new QVBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QWidget(Client());
    bar->setObjectName(QStringLiteral("pnlButton"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(2);
    const auto button = [&](const char* Name, const char* Text) {
        auto* b = new QPushButton(QString::fromUtf8(Text), bar);
        b->setObjectName(QString::fromLatin1(Name));
        row->addWidget(b);
        return b;
    };
    const auto arrow = [&](const char* Name) {
        auto* b = new QToolButton(bar);
        b->setObjectName(QString::fromLatin1(Name));
        b->setArrowType(Qt::DownArrow);
        b->setEnabled(false);
        row->addWidget(b);
        return b;
    };
    btnAstSettle = button("btnAstSettle", "资金交收");
    btnCash = arrow("btnCash");
    btnStkSettle = button("btnStkSettle", "证券交收");
    btnStock = arrow("btnStock");
    btnPrint = button("btnPrint", "打印划款单");
    btnPrint->setToolTip(QStringLiteral("资金减少类业务需要打印划款单"));
    btnModifyPaperNo = arrow("btnModifyPaperNo");
    btnDelay = button("btnDelay", "交收延期");
    btnConfirm = button("btnConfirm", "打印成交单");
    btnSettleFail = button("btnSettleFail", "交收失败");
    btnfail = arrow("btnfail");
    btnTradeLink = button("btnTradeLink", "交易联动");
    btnLink = arrow("btnLink");
    for (QPushButton* b : {btnAstSettle, btnStkSettle, btnPrint, btnDelay, btnConfirm, btnSettleFail, btnTradeLink})
        b->setEnabled(false);
    // Hidden until dsOutSettleDataChange meets a record whose business can fail, so the button
    // does not show for an empty list.
    btnSettleFail->hide();
    btnfail->hide();
    row->addStretch();
    btnSearch = button("btnSearch", "高级查询");
    btnRefresh = button("btnRefresh", "查询");
    btnExport = button("btnExport", "导出");
    btnOpConfig = button("btnOpConfig", "个人参数");
    kwFieldSelect = button("kwFieldSelect", "字段选择");
    btnPrint2 = button("btnPrint2", "打印");
    outer->addWidget(bar);

    // One menu owns the actions of all the arrow buttons. Each arrow hands PopDeskMenu the actions
    // that belong to its neighbour, for example N1 and N6 beside the cash settlement, so an action
    // added here also has to be named in one of those calls.
    pmOutSettle = new QMenu(this);
    pmOutSettle->setObjectName(QStringLiteral("pmOutSettle"));
    const auto item = [this](const char* Name, const char* Text) {
        QAction* a = pmOutSettle->addAction(QString::fromUtf8(Text));
        a->setObjectName(QString::fromLatin1(Name));
        a->setEnabled(false);
        return a;
    };
    N1 = item("N1", "资金回溯");
    N2 = item("N2", "证券回溯");
    N3 = item("N3", "交收失败回溯");
    pModifyPaperNo = item("pModifyPaperNo", "修改划款单号");
    N4 = item("N4", "交收联动");
    N5 = item("N5", "取消交易联动");
    N6 = item("N6", "通知资金划拨");
    N7 = item("N7", "锁定资金划拨");
    N8 = item("N8", "取消锁定资金划拨");

    const auto query = [this](const char* Name) {
        auto* q = new TKWQuery(this);
        q->setObjectName(QString::fromLatin1(Name));
        return q;
    };
    qryOutSettle = query("qryOutSettle");
    qrySettleCurrents = query("qrySettleCurrents");
    kwQryDealData = query("kwQryDealData");
    kwqryDealedNos = query("kwqryDealedNos");

    dbehOutSettle = MakeDataGrid(Client(), QStringLiteral("dbehOutSettle"), kGridOptions);
    dsOutSettle = new TDataGridModel(qryOutSettle, this);
    // The row's colour reads only its settlement flags and status.
    dsOutSettle->Colour = [this](int Row) {
        TSettleRecord r;
        for (const char* f : {"c_cashsettle_flag", "c_stocksettle_flag", "psstatus"})
            r.Set(QString::fromLatin1(f), dsOutSettle->Raw(Row, QLatin1StringView(f)));
        return SettleRowColour(r);
    };
    dsOutSettle->Background = [](int Row, const QString&) { return Row % 2 == 1 ? QColor(230, 230, 255) : QColor(); };
    dsOutSettle->Text = [this](int Row, const QString& Field, const QString& Value) -> std::optional<QString> {
        // The texts read the field itself and, for the direction, the row's market.
        TSettleRecord r;
        const QString f = Field.toLower();
        r.Set(f, Value);
        r.Set(QStringLiteral("c_market_no"), dsOutSettle->Raw(Row, QLatin1StringView("c_market_no")));
        return CellText(r, f);
    };
    InstallColumns(dbehOutSettle, dsOutSettle, kColumns);
    dbehOutSettle->setContextMenuPolicy(Qt::CustomContextMenu);
    pmSelect = new QMenu(this);
    pmSelect->setObjectName(QStringLiteral("pmSelect"));
    connect(pmSelect->addAction(QStringLiteral("全选")), &QAction::triggered, this, [this] { SelectAll(0); });
    connect(pmSelect->addAction(QStringLiteral("反选")), &QAction::triggered, this, [this] { SelectAll(1); });
    connect(pmSelect->addAction(QStringLiteral("撤销选择")), &QAction::triggered, this, [this] { SelectAll(2); });
    // The ticks are the current desk's: the history desk hides "选择" and has no batch.
    connect(dbehOutSettle, &QWidget::customContextMenuRequested, this, [this](const QPoint& At) {
        if (!History())
            pmSelect->popup(dbehOutSettle->viewport()->mapToGlobal(At));
    });
    outer->addWidget(dbehOutSettle, 3);

    auto* boxes = new QWidget(Client());
    boxes->setObjectName(QStringLiteral("pnlStatus"));
    auto* grid = new QGridLayout(boxes);
    grid->setContentsMargins(4, 0, 4, 0);
    const auto check = [&](const char* Name, const char* Text, int R, int C, bool On) {
        auto* b = new TKwCheckBox(QString::fromUtf8(Text), boxes);
        b->setObjectName(QString::fromLatin1(Name));
        b->setChecked(On);
        grid->addWidget(b, R, C);
        // Reloads on clicked, which Qt emits for a user's click and for click(), but not for
        // setChecked. That is why SetHistoryLayout can set its boxes without a query, while the
        // click() calls in FormCreate do run this handler.
        connect(b, &QAbstractButton::clicked, this, Guarded([this] {
                    if (Creating && History())
                        return;
                    RefreshSettleList(false);
                }));
        return b;
    };
    chkCshUnSettle = check("chkCshUnSettle", "资金未交收", 0, 0, true);
    chkCshSettled = check("chkCshSettled", "资金已交收", 0, 1, false);
    chkStkUnsettle = check("chkStkUnsettle", "证券未交收", 0, 2, true);
    chkStkSettled = check("chkStkSettled", "证券已交收", 0, 3, false);
    chkCshUnCheck = check("chkCshUnCheck", "资金交收未复核", 1, 0, false);
    chkCshChecked = check("chkCshChecked", "资金交收复核通过", 1, 1, false);
    chkStkUnCheck = check("chkStkUnCheck", "证券交收未复核", 1, 2, false);
    chkStkChecked = check("chkStkChecked", "证券交收复核通过", 1, 3, false);
    chkUnPrint = check("chkUnPrint", "只显示未打印划款单的待交收记录", 0, 4, false);
    lblRB = new QLabel(QStringLiteral("■ 已回溯"), boxes);
    lblRB->setObjectName(QStringLiteral("lblRB"));
    lblRB->setStyleSheet(QStringLiteral("color: rgb(128,128,0)"));
    grid->addWidget(lblRB, 1, 4);
    auto* count = new QHBoxLayout;
    count->addWidget(new QLabel(QStringLiteral("交收记录总数:"), boxes));
    edtRecCount = new QLineEdit(boxes);
    edtRecCount->setObjectName(QStringLiteral("edtRecCount"));
    edtRecCount->setReadOnly(true);
    edtRecCount->setMaximumWidth(80);
    count->addWidget(edtRecCount);
    lblRecOpenBank = new QLabel(QStringLiteral("收款方开户银行:"), boxes);
    lblRecOpenBank->setObjectName(QStringLiteral("lblRecOpenBank"));
    count->addWidget(lblRecOpenBank);
    txtRecOpenBank = new QLineEdit(boxes);
    txtRecOpenBank->setObjectName(QStringLiteral("txtRecOpenBank"));
    txtRecOpenBank->setReadOnly(true);
    count->addWidget(txtRecOpenBank, 1);
    // a row of its own: beside the boxes the two edits got a sliver of the desk's width
    grid->addLayout(count, 2, 0, 1, 5);
    outer->addWidget(boxes);

    pgcSettle = new TPageControl(Client());
    pgcSettle->setObjectName(QStringLiteral("pgcSettle"));
    tsDetail = pgcSettle->AddPage(QStringLiteral("待交收明细"), QStringLiteral("tsDetail"));
    tsCurrents = pgcSettle->AddPage(QStringLiteral("交收流水信息"), QStringLiteral("tsCurrents"));
    tsDeal = pgcSettle->AddPage(QStringLiteral("成交信息"), QStringLiteral("tsDeal"));
    outer->addWidget(pgcSettle, 2);
    // Lays out pairs of label and edit: field 5 with four per row lands in row 1, its label in
    // grid column 2 and its edit in column 3. The caption without its colon is stored as a
    // property, and DetailField and DealField find the edit by that text, so renaming a caption
    // means changing the places that look it up.
    const auto field = [](QWidget* Parent, QGridLayout* L, const char* Caption, int I, int PerRow) {
        auto* lbl = new QLabel(QString::fromUtf8(Caption), Parent);
        auto* e = new QLineEdit(Parent);
        e->setReadOnly(true);
        e->setObjectName(QStringLiteral("edt") + QString::fromUtf8(Caption).remove(QLatin1Char(':')));
        e->setProperty("caption", QString::fromUtf8(Caption).remove(QLatin1Char(':')));
        lbl->setBuddy(e);
        L->addWidget(lbl, I / PerRow, (I % PerRow) * 2);
        L->addWidget(e, I / PerRow, (I % PerRow) * 2 + 1);
        return e;
    };
    auto* dl = new QGridLayout(tsDetail);
    const char* const detail[] = {"股东代码", "委托方向",     "币种",         "交易日",          "市场",   "交易对手",
                                  "结算方式", "备注",         "存款到期日",   "是否托管",        "存单号", "实际业务",
                                  "划入账户", "划入资产单元", "债券托管机构", "交易对手内部评级"};
    for (int i = 0; i < int(std::size(detail)); ++i)
        field(tsDetail, dl, detail[i], i, 4);
    auto* cl = new QVBoxLayout(tsCurrents);
    dbehSettleCurrents = MakeDataGrid(tsCurrents, QStringLiteral("dbehSettleCurrents"), kGridOptions);
    dsSettleCurrents = new TDataGridModel(qrySettleCurrents, this);
    // Currents not in force ("1") in green.
    dsSettleCurrents->Colour = [this](int Row) {
        // A query without c_status has no state to show; the FindField test keeps its rows
        // uncoloured instead of treating a missing state as "not in force".
        const QString status = dsSettleCurrents->Raw(Row, QLatin1StringView("c_status"));
        return qrySettleCurrents->FindField(QStringLiteral("c_status")) && status != QLatin1String("1") ? QColor(0, 128, 0)
                                                                                                        : QColor();
    };
    dsSettleCurrents->Text = [this](int, const QString& Field, const QString& Value) -> std::optional<QString> {
        // The value is stored under the plain field name while the key gets "@cur". CellText cuts
        // the suffix off again and uses it to choose the rules for currents, since some field
        // names occur in both lists.
        TSettleRecord r;
        const QString f = Field.toLower();
        r.Set(f, Value);
        return CellText(r, f + QStringLiteral("@cur"));
    };
    InstallColumns(dbehSettleCurrents, dsSettleCurrents, kCurrentColumns);
    cl->addWidget(dbehSettleCurrents, 1);
    chkRBCur = new TKwCheckBox(QStringLiteral("显示已回溯交收流水"), tsCurrents);
    chkRBCur->setObjectName(QStringLiteral("chkRBCur"));
    cl->addWidget(chkRBCur);
    connect(chkRBCur, &QAbstractButton::clicked, this, Guarded([this] { LoadSettleCurrents(); }));
    auto* deal = new QHBoxLayout(tsDeal);
    const auto group = [&](const char* Title, const char* Name, std::initializer_list<const char*> Fields, int PerRow) {
        auto* g = new QGroupBox(QString::fromUtf8(Title), tsDeal);
        g->setObjectName(QString::fromLatin1(Name));
        auto* gl = new QGridLayout(g);
        int i = 0;
        for (const char* f : Fields) {
            QLineEdit* e = field(g, gl, f, i++, PerRow);
            // The group takes the width its names need; the pledged bonds take what is left.
            connect(e, &QLineEdit::textChanged, e, [e] { e->setMinimumWidth(EditWidthFor(e, 0)); });
        }
        deal->addWidget(g);
        return g;
    };
    group("本方账户", "grpOwn", {"托管帐号", "托管机构", "托管账户户名", "资金账号户名", "资金开户行", "资金账号"}, 1);
    // The counterparty's fields keep "对方" in their names only; their labels read as ours.
    QGroupBox* rival = group(
        "对方账户", "grpRival",
        {"对方托管帐号", "对方托管机构", "对方托管账户户名", "对方资金账号户名", "对方资金开户行", "对方资金账号"}, 1);
    // Cuts the first two characters, so "对方资金账号" is shown as "资金账号". The caption property keeps
    // the full text and still tells the two sides apart in DealField. A field added to this group
    // must therefore begin with those two characters.
    for (QLabel* l : rival->findChildren<QLabel*>())
        l->setText(l->text().mid(2));
    // Placed by the display manager, column by column, as the record's kind shows them.
    grpBaseInfo = new QGroupBox(QStringLiteral("交易基本信息"), tsDeal);
    grpBaseInfo->setObjectName(QStringLiteral("grpBaseInfo"));
    // Room for two columns of 220 and six rows of 24, the same figures the constructor gives the
    // display manager: 460 by 162 pixels for the twelve fields below. A change of either place, or
    // more than twelve fields, needs the other adjusted.
    grpBaseInfo->setMinimumSize(2 * 220 + 20, 8 + 6 * 24 + 10);
    {
        const char* const fields[] = {
            "指令下达人:", "交易员:",   "业务分类:",       "交割日:",     "结算方式:",     "交割金额(元):",
            "债券代码:",   "债券名称:", "券面总额(万元):", "到期交割日:", "到期结算方式:", "到期交割金额(元):"};
        int order = 0;
        for (const char* f : fields)
            NewLabeledEdit(grpBaseInfo, QString::fromUtf8(f), order++);
    }
    deal->addWidget(grpBaseInfo);
    pnlMortagage = new QWidget(tsDeal);
    pnlMortagage->setObjectName(QStringLiteral("pnlMortagage"));
    {
        auto* ml = new QVBoxLayout(pnlMortagage);
        ml->setContentsMargins(0, 0, 0, 0);
        ml->addWidget(new QLabel(QStringLiteral("质押券"), pnlMortagage));
        kwQryHgMortagage = query("kwQryHgMortagage");
        dbehMortagage = MakeDataGrid(pnlMortagage, QStringLiteral("dbehMortagage"), kGridOptions);
        dsMortagage = new TDataGridModel(kwQryHgMortagage, this);
        InstallColumns(dbehMortagage, dsMortagage, kBondColumns);
        ml->addWidget(dbehMortagage);
    }
    pnlMortagage->hide();
    deal->addWidget(pnlMortagage, 1);
    // The deal data is queried only while its page is in front, so turning to the page has to ask
    // for it; the change of record alone did not load it.
    connect(pgcSettle, &QTabWidget::currentChanged, this, Guarded([this] {
                if (pgcSettle->ActivePage() == tsDeal)
                    ShowDealInfo();
            }));

    auto* f5 = new QAction(this);
    f5->setObjectName(QStringLiteral("act2"));
    connect(btnRefresh, &QPushButton::clicked, this, Guarded([this] { RefreshSettleList(false); }));
    connect(btnSearch, &QPushButton::clicked, this, Guarded([this] { RefreshSettleList(true); }));
    connect(btnOpConfig, &QPushButton::clicked, this, Guarded([this] { btnOpConfigClick(); }));
    // Kind "1" belongs to the failure button and "-1" to its trace-back. CheckSettleFailAllowed
    // tells the user the reason itself, so a refusal simply ends here. The parameter Mode hides
    // the desk's member of the same name inside this lambda: it is 1 when settleReview is "0", 0
    // otherwise, and -1 for the trace-back.
    const auto settleFail = [this](const QString& Kind, int Mode) {
        const TSettleRecord r = CurrentRecord();
        if (r.IsEmpty() ||
            !CheckSettleFailAllowed(Kind, r, Rights, [](const QString& T) { ShowMessageBox(T, QStringLiteral("提示")); }))
            return;
        RunSettleFail(Kind, Mode, r);
    };
    connect(btnSettleFail, &QPushButton::clicked, this, Guarded([this, settleFail] {
                settleFail(QStringLiteral("1"), Settings.settleReview == QLatin1String("0") ? 1 : 0);
            }));
    connect(N3, &QAction::triggered, this, Guarded([settleFail] { settleFail(QStringLiteral("-1"), -1); }));
    // The list is reloaded only when the deferral reports a change; a cancelled one leaves list
    // and position alone.
    connect(btnDelay, &QPushButton::clicked, this, Guarded([this] {
                if (RunDelaySettle(CurrentRecord(), History(), this))
                    RefreshSettleList(false);
            }));
    connect(btnConfirm, &QPushButton::clicked, this, Guarded([this] {
                const TSettleRecord r = CurrentRecord();
                if (!r.IsEmpty())
                    PrintRecordConfirmation(r, CellText(r, QStringLiteral("l_inst_operator")));
            }));
    connect(btnPrint, &QPushButton::clicked, this, Guarded([this] { PrintDeskSlip(*this); }));
    connect(kwFieldSelect, &QPushButton::clicked, this, [this] { ShowColumnChooser(dbehOutSettle, true, false); });
    connect(btnExport, &QPushButton::clicked, this, [this] {
        // The variable first holds the folder beside the program, which is created when missing,
        // and then the proposed file name in it. The chooser may change both the name and the
        // kind, so the export uses what it left there.
        QString file = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("导出文件"));
        QDir().mkpath(file);
        file = QDir(file).filePath(History() ? QStringLiteral("历史交收查询") : QStringLiteral("交收管理"));
        TGridExportKind kind = TGridExportKind::Xlsx;
        if (ChooseGridExportFile(this, file, kind))
            ExportGridToFile(dbehOutSettle, file, kind);
    });
    connect(btnPrint2, &QPushButton::clicked, this, [this] {
        if (!qryOutSettle->Active() || qryOutSettle->IsEmpty())
            return;
        TGridPrinter printer(this);
        printer.DBGridEh = dbehOutSettle;
        printer.Preview(this);
    });
    connect(qryOutSettle, &TKwDataSet::CurrentChanged, this, Guarded([this] { dsOutSettleDataChange(); }));
    connect(btnAstSettle, &QPushButton::clicked, this, Guarded([this] { btnAstSettleClick(); }));
    connect(btnStkSettle, &QPushButton::clicked, this, Guarded([this] { btnStkSettleClick(); }));
    connect(N1, &QAction::triggered, this, Guarded([this] { btnAstTraceBackClick(); }));
    connect(N2, &QAction::triggered, this, Guarded([this] { btnStkTraceBackClick(); }));
    connect(btnCash, &QToolButton::clicked, this, [this] { PopDeskMenu(btnAstSettle, {N1, N6}); });
    connect(btnStock, &QToolButton::clicked, this, [this] { PopDeskMenu(btnStkSettle, {N2}); });
    connect(btnfail, &QToolButton::clicked, this, [this] { PopDeskMenu(btnSettleFail, {N3}); });
    connect(N6, &QAction::triggered, this, Guarded([this] { N6Click(); }));
    connect(btnTradeLink, &QPushButton::clicked, this, Guarded([this] { btnLinkCashClick(); }));
    connect(N4, &QAction::triggered, this, Guarded([this] { N4Click(); }));
    connect(N5, &QAction::triggered, this, Guarded([this] { N5Click(); }));
    connect(btnLink, &QToolButton::clicked, this, [this] { PopDeskMenu(btnTradeLink, {N4, N5}); });
    connect(btnModifyPaperNo, &QToolButton::clicked, this, [this] { PopDeskMenu(btnPrint, {pModifyPaperNo, N7, N8}); });
    connect(N7, &QAction::triggered, this, Guarded([this] { N7Click(); }));
    connect(N8, &QAction::triggered, this, Guarded([this] { N8Click(); }));
    // "修改划款单号" changes nothing.
    connect(pModifyPaperNo, &QAction::triggered, this, [] {});
    // Carries a move in the grid over to the query; grid rows count from 0 and RecNo from 1, so
    // row 4 is record 5. The comparison stops the echo when the query itself moved the grid. Qt
    // gives a view a new selection model whenever its model is replaced, so this connection must
    // come after InstallColumns and would be lost by a later setModel.
    connect(dbehOutSettle->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& Current) {
                if (Current.isValid() && qryOutSettle->Active() && qryOutSettle->RecNo() != Current.row() + 1)
                    qryOutSettle->SetRecNo(Current.row() + 1);
            });
    // A click on a row's "选择" ticks it or takes the tick away, as the batch actions read it;
    // one on "锁定" locks or unlocks the instruction behind it. Space does the same on the cell.
    connect(dbehOutSettle, &QTableView::clicked, this, [this](const QModelIndex& Index) {
        // The index has to reach ToggleCell, so this slot catches exceptions itself and shows
        // them.
        try {
            ToggleCell(Index);
        } catch (const std::exception& e) {
            ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
        }
    });
    dbehOutSettle->installEventFilter(this);
}

// Answers a click or Space on the tick or lock column; other columns leave the row alone. The tick
// is decided from the clicked row's fields, while the lock goes through ChangeLock to the database
// first and the cell only follows its outcome. The history desk has neither column in use and
// returns at once.
void TfmOutSettleMg::ToggleCell(const QModelIndex& Index)
{
    if (!Index.isValid() || !qryOutSettle->Active() || qryOutSettle->IsEmpty() || History())
        return;
    TKwField* tick = qryOutSettle->FindField(QStringLiteral("b_check_flag"));
    TKwField* lock = qryOutSettle->FindField(QStringLiteral("b_lock_flg"));
    const int row = Index.row();
    TSettleRecord r = RowRecord(qryOutSettle, row);
    int field = -1;
    bool on = false;
    if (tick && Index.column() == tick->Index()) {
        field = tick->Index();
        // A ticked row always loses its tick. An unticked one gets it only when TickTakenBack has
        // no objection to the record and its actual business; otherwise 0 is written again.
        on = r.Get("b_check_flag") != QLatin1String("1") && !TickTakenBack(r, ActualBusinType(r));
    } else if (lock && Index.column() == lock->Index()) {
        // ChangeLock works on CurrentRecord, so the clicked row has to be the current one before
        // it is called. Otherwise another row's instruction would be locked.
        if (qryOutSettle->RecNo() != row + 1)
            qryOutSettle->SetRecNo(row + 1);
        const bool was = r.Get("b_lock_flg") == QLatin1String("1");
        // A refused or failed change leaves the cell as it was ("0" where nothing was locked).
        on = ChangeLock(was ? QStringLiteral("0") : QStringLiteral("1")) ? !was : was;
        field = lock->Index();
    }
    // Still -1 when the cell belonged to neither column, or when the query does not carry the
    // field.
    if (field < 0)
        return;
    qryOutSettle->ModifyRows([&](int Row, TKwRowTexts& Texts) {
        if (Row == row)
            Texts.Set(field, on ? 1 : 0);
    });
}

// Space without a modifier toggles the current cell. Returning true keeps the key from the grid,
// whose own handling of Space would otherwise follow. Exceptions are caught because they must not
// pass through Qt's event delivery; other keys go on to the base form.
bool TfmOutSettleMg::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == dbehOutSettle && Event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Space && static_cast<QKeyEvent*>(Event)->modifiers() == 0) {
        try {
            ToggleCell(dbehOutSettle->currentIndex());
        } catch (const std::exception& e) {
            ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
        }
        return true;
    }
    return TKwForm::eventFilter(Watched, Event);
}

// Loads what the desk depends on and shapes it before the first list. Settings, SettleBusiness and
// Rights have to be read before TitleColumns and the hiding below, and Search has to exist before
// SetHistoryLayout or ListCondition uses it. Creating marks this phase for the handlers of the
// boxes.
void TfmOutSettleMg::FormCreate()
{
    Creating = true;
    Settings = ReadSettleSettings();
    SettleBusiness = CheckBusinessEnabled(16, false);
    ResetDealedNos();
    QString op;
    GetCurrentOperatorNo(op);
    BusinClasses = OperatorBusinClasses(op.toInt());
    Personal = {};
    Search = new TfmSearchOutSettle(nullptr, History());
    Search->UncheckTradeDates();
    // Without this business the slip and confirmation buttons go away. The print filter is also
    // unchecked, since a hidden box that stayed checked would keep narrowing the list with nothing
    // on screen to show it.
    if (!SettleBusiness) {
        for (QWidget* w : std::initializer_list<QWidget*>{btnPrint, btnModifyPaperNo, btnConfirm}) {
            w->setEnabled(false);
            w->hide();
        }
        chkUnPrint->setChecked(false);
        chkUnPrint->hide();
    }
    GetMenuRights(QStringLiteral("2029"), Rights);
    TitleColumns();
    // The payee's bank and the notice of a cash transfer exclude each other: at "0" the bank edit
    // stays and dsOutSettleDataChange fills it, at other values the edit goes and N6 stays.
    if (Settings.cashTransfers == QLatin1String("0"))
        N6->setVisible(false);
    else {
        lblRecOpenBank->hide();
        txtRecOpenBank->hide();
    }
    if (Settings.cashLinkage == QLatin1String("0")) {
        btnTradeLink->hide();
        btnLink->hide();
        N4->setVisible(false);
        N5->setVisible(false);
    }
    if (History()) {
        SetHistoryLayout();
    } else {
        // Letters 2 or 5 open the securities side of the list, 1 or 4 the cash side. With rights
        // "14" the box for unsettled securities is switched off and the one for unsettled cash
        // stays on.
        const bool stock = Rights.contains(QLatin1Char('2')) || Rights.contains(QLatin1Char('5'));
        const bool cash = Rights.contains(QLatin1Char('1')) || Rights.contains(QLatin1Char('4'));
        if (!stock && chkStkUnsettle->isChecked())
            chkStkUnsettle->click();
        if (!cash && chkCshUnSettle->isChecked())
            chkCshUnSettle->click();
        if (stock || cash)
            RefreshSettleList(false);
    }
    pgcSettle->SetActivePage(tsDetail);
    // No deal counts as loaded yet, so the first visit to the deal page reads its data.
    DealSerial = 0;
    Creating = false;
}

// Strips the desk down to looking things up. The four hidden boxes are checked with setChecked,
// which triggers no query, and FormCreate does not load the list in this mode either: the history
// desk stays empty until the user searches, refreshes or clicks a box.
void TfmOutSettleMg::SetHistoryLayout()
{
    for (QWidget* w : std::initializer_list<QWidget*>{btnAstSettle, btnStkSettle, btnCash, btnStock, btnDelay, btnSettleFail,
                                                      btnfail, btnOpConfig})
        w->hide();
    for (TKwCheckBox* b : {chkCshUnSettle, chkStkUnsettle, chkCshUnCheck, chkStkUnCheck}) {
        b->setChecked(true);
        b->hide();
    }
    chkUnPrint->setChecked(false);
    chkUnPrint->hide();
    Search->UncheckSettleDates();
    N6->setVisible(false);
    btnLink->hide();
    btnTradeLink->hide();
}

// Only takes columns away; which others start hidden is set in kColumns. needprint depends on
// SettleBusiness alone, while ccashstatus goes only when cashTransfers is "0" and SettleBusiness
// is off as well. Settings and SettleBusiness must have been read before.
void TfmOutSettleMg::TitleColumns()
{
    QStringList hidden;
    if (!SettleBusiness)
        hidden << QStringLiteral("needprint");
    if (Settings.cashTransfers == QLatin1String("0") && !SettleBusiness)
        hidden << QStringLiteral("ccashstatus");
    if (Settings.showSourceNo == QLatin1String("0"))
        hidden << QStringLiteral("vc_source_no");
    if (Settings.cashLinkage == QLatin1String("0"))
        hidden << QStringLiteral("c_gx_cash_linked_status");
    if (History())
        hidden << QStringLiteral("b_check_flag") << QStringLiteral("b_lock_flg");
    for (const QString& f : hidden)
        ShowColumn(dbehOutSettle, f, false);
}

TSettleBoxes TfmOutSettleMg::Boxes() const
{
    TSettleBoxes b;
    b.CshUnSettle = chkCshUnSettle->isChecked();
    b.CshSettled = chkCshSettled->isChecked();
    b.CshUnCheck = chkCshUnCheck->isChecked();
    b.CshChecked = chkCshChecked->isChecked();
    b.StkUnsettle = chkStkUnsettle->isChecked();
    b.StkSettled = chkStkSettled->isChecked();
    b.StkUnCheck = chkStkUnCheck->isChecked();
    b.StkChecked = chkStkChecked->isChecked();
    b.UnPrint = chkUnPrint->isChecked();
    return b;
}

// Built from the live state of boxes, rights and dialog at each call. Without a dialog an empty
// search stands in, so only boxes and rights limit the list.
QString TfmOutSettleMg::ListCondition() const
{
    return BuildSettleCondition(Boxes(), Rights, Search ? Search->Picked() : TSettleSearch{}, Settings.repoSlip,
                                Settings.groupByFund);
}

// Leaves kwqryDealedNos open without rows: 1=2 matches nothing, and the statement serves only to
// give the set its column.
void TfmOutSettleMg::ResetDealedNos()
{
    kwqryDealedNos->Close();
    // Typed by the column itself: a literal would type it too narrow for a serial number.
    kwqryDealedNos->SetSQLText(QStringLiteral("select p.l_serial_no from tpendsettle p where 1=2"));
    kwqryDealedNos->Open();
}

// Reloads the list and returns to the record that was current, by its serial number, or goes to
// the first row when that one is no longer listed. A cancelled dialog leaves the list as it is.
// DealSerial is reset so that the deal page reads its data again even for the same record.
void TfmOutSettleMg::RefreshSettleList(bool ShowDialog)
{
    DealSerial = 0;
    if (ShowDialog && Search->exec() != mrOk)
        return;
    // Built before ListReady drops and the cursor changes, so an exception in it leaves neither of
    // them in the wrong state.
    const QString condition = ListCondition();
    ListReady = false;
    QString error;
    // 0 stands for "no record to return to", which is the case at the first load and after an
    // empty list.
    const int keep = qryOutSettle->Active() && !qryOutSettle->IsEmpty()
                         ? qryOutSettle->FieldByName(QStringLiteral("l_serial_no")).AsString().toInt()
                         : 0;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Everything between BeginUpdate and EndUpdate is inside the try, so a failed query still
    // reaches EndUpdate and the restored cursor. The message waits until then, otherwise it would
    // appear under the wait cursor with the grid still held.
    qryOutSettle->BeginUpdate();
    try {
        qryOutSettle->Close();
        qryOutSettle->SetQueryName(History() ? QStringLiteral("HisOutSettleList") : QStringLiteral("OutSettleList"));
        qryOutSettle->SetQueryCondition(condition);
        qryOutSettle->Open();
        if (keep == 0 || !qryOutSettle->Locate(QStringLiteral("l_serial_no"), keep))
            if (!qryOutSettle->IsEmpty())
                qryOutSettle->First();
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    qryOutSettle->EndUpdate();
    QApplication::restoreOverrideCursor();
    if (!error.isEmpty())
        ShowMessageBox(QStringLiteral("刷新交收记录失败") + error, QStringLiteral("提示"));
    // A query that failed to open is not active and counts as 0 records.
    edtRecCount->setText(QString::number(qryOutSettle->Active() ? qryOutSettle->RecordCount() : 0));
    // The changes of record during the reload were ignored, so the handler is called once by hand
    // for the record the list ended on. This order matters: with ListReady still false it would
    // return at once.
    ListReady = true;
    dsOutSettleDataChange();
}

// The current row with its cached additions, or an empty record when the query is closed or has no
// rows; callers test IsEmpty before they act. The business type from the store replaces the one
// the query gave, and is left alone when the store knows none. A fund the store does not have gets
// no c_groupfa from it.
TSettleRecord TfmOutSettleMg::CurrentRecord() const
{
    TSettleRecord r;
    if (!qryOutSettle->Active() || qryOutSettle->IsEmpty())
        return r;
    for (int c = 0; c < qryOutSettle->FieldCount(); ++c)
        r.Set(qryOutSettle->Fields(c).FieldName(), qryOutSettle->Fields(c).AsString());
    // The account's grouped valuation and the flag's business type as the cache holds them.
    TMemStoreRef<IFundInfo> funds("FundInfo");
    if (const RFundinfo* f = funds.get() ? funds->GetFund(r.Int("l_fund_id")) : nullptr)
        r.Set(QStringLiteral("c_groupfa"), QString::fromLatin1(f->GroupFa ? f->GroupFa : "").trimmed());
    const QString type = CachedBusinType(r.Int("l_busin_flag"));
    if (!type.isEmpty())
        r.Set(QStringLiteral("c_busin_type"), type);
    return r;
}

// Brings pages and buttons in line with the current record. It runs for each change of record and
// once at the end of a reload, and must be able to handle an empty record, since an empty list
// also ends here.
void TfmOutSettleMg::dsOutSettleDataChange()
{
    if (!ListReady)
        return;
    // Switched off before anything is enabled again, so that an action allowed by the previous
    // record cannot stay available for this one.
    for (QAction* a : {N1, N2, N3, pModifyPaperNo, N4, N5, N6, N7, N8})
        a->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{btnPrint, btnModifyPaperNo, btnAstSettle, btnStkSettle, btnConfirm,
                                                      btnSettleFail, btnfail, btnDelay})
        w->setEnabled(false);
    LoadSettleCurrents();
    ShowPendingDetail();
    ShowDealInfo();
    ApplySettleActions();
    const TSettleRecord r = CurrentRecord();
    // The payee's bank of the record's transfer slip, without cash transfers.
    if (Settings.cashTransfers == QLatin1String("0")) {
        txtRecOpenBank->clear();
        // The bank is looked up only for records whose c_cash_direction is "2", or for market "5"
        // with settlement type "3". For others the edit stays empty and the lookup is saved.
        if (!r.IsEmpty() && (r.Get("c_cash_direction") == QLatin1String("2") ||
                             (r.Get("c_market_no") == QLatin1String("5") && r.Get("c_settle_type") == QLatin1String("3"))))
            txtRecOpenBank->setText(SlipPayeeBankName(r, History(), Settings.interbankLink, Settings.groupByFund));
    }
    // Whoever lists the record may print its confirmation; its printing asks no settlement right.
    if (!r.IsEmpty() && r.Get("psstatus") == QLatin1String("1"))
        btnConfirm->setEnabled(ConfirmOffered(r, Settings.interbankLink));
    if (!History())
        btnDelay->setEnabled(DeferralOffered(r, GetBusinessDate(), Rights));
    if (!r.IsEmpty() && !History()) {
        const QString market = r.Get("c_market_no");
        const bool settler = Rights.contains(QLatin1Char('1')) || Rights.contains(QLatin1Char('2'));
        // Failure needs right 1 or 2, a business flag that SettleFailFlag accepts and a market
        // other than 1, 2 and 7. The result governs whether the buttons show at all; the state of
        // the record then decides whether they can be used.
        const bool fails = settler && SettleFailFlag(r.Int("l_busin_flag")) && market != QLatin1String("1") &&
                           market != QLatin1String("2") && market != QLatin1String("7");
        // The arrow beside "交收失败" drops its trace-back; both go where failure does not apply.
        btnSettleFail->setVisible(fails);
        btnfail->setVisible(fails);
        btnfail->setEnabled(fails);
        const auto either = [](const QString& S, const char* A, const char* B) {
            return S == QLatin1String(A) || S == QLatin1String(B);
        };
        const QString status = r.Get("psstatus"), cash = r.Get("c_cashsettle_flag"), stock = r.Get("c_stocksettle_flag");
        // A valid record (status "1") can fail while both flags are "0" or "1", for example cash
        // "0" and securities "1". The trace-back needs status "2" with both flags "0" or "2".
        // Since the status differs, the two are never enabled together.
        btnSettleFail->setEnabled(fails && status == QLatin1String("1") && either(cash, "0", "1") &&
                                  either(stock, "0", "1"));
        N3->setEnabled(fails && status == QLatin1String("2") && either(cash, "0", "2") && either(stock, "0", "2"));
    }
}

// Turns a stored value into what the user reads. The key is a field name, with "@cur" added for a
// value from the currents page. Row must hold the value under the plain name, and the direction
// also needs c_market_no. A field without a rule is returned as stored, so new columns show their
// raw code until a rule is added.
QString TfmOutSettleMg::CellText(const TSettleRecord& Row, const QString& Key) const
{
    const bool cur = Key.endsWith(QLatin1String("@cur"));
    const QString f = cur ? Key.chopped(4) : Key;
    const QString v = Row.Get(f.toLatin1().constData());
    if (cur) {
        if (IsField(f, "l_date"))
            return SettleDateText(v);
        if (IsField(f, "l_time")) {
            // The time is a number hhmmss without leading zeros: 93005 gives 9, 30 and 5 and reads
            // "09:30:05". The statements of LoadSettleCurrents select a constant 0, which is shown
            // as empty rather than as midnight.
            const int t = v.toInt();
            return t == 0 ? QString()
                          : QStringLiteral("%1:%2:%3")
                                .arg(t / 10000, 2, 10, QLatin1Char('0'))
                                .arg(t / 100 % 100, 2, 10, QLatin1Char('0'))
                                .arg(t % 100, 2, 10, QLatin1Char('0'));
        }
        if (IsField(f, "l_busin_flag"))
            return BusinCaption(v);
        if (IsField(f, "en_occur_balance") || IsField(f, "en_subject_balance"))
            return FormatFloatMask(v.toDouble(), u"#,##0.00");
        if (IsField(f, "c_status"))
            return CurrentStatusText(v);
        if (IsField(f, "l_operator_no")) {
            // An operator without a known name is shown by number, so the column does not hide who
            // acted.
            const QString n = OperatorName(v, TNameFallback::Nobody);
            return n.isEmpty() ? v : n;
        }
        return v;
    }
    if (IsField(f, "l_settle_date") || IsField(f, "l_trade_date"))
        return SettleDateText(v);
    if (IsField(f, "vc_report_code"))
        return StockText(v, false);
    if (IsField(f, "vc_stock_name"))
        return StockText(v, true);
    if (f.startsWith(QLatin1String("vc_international")) || IsField(f, "vc_ric_code") || IsField(f, "vc_cusip_code") ||
        IsField(f, "vc_sedol_code") || IsField(f, "vc_bloomberg_code"))
        return {};
    if (IsField(f, "l_busin_flag"))
        return BusinCaption(v);
    if (IsField(f, "c_busin_class"))
        return DictText(40396, v, true);
    // A market the back office does not have reads empty, not as its code.
    if (IsField(f, "c_market_no"))
        return ::MarketName(v);
    if (IsField(f, "c_entrust_direction"))
        return DirectionName(Row.Get("c_market_no"), v, TNameFallback::Code);
    if (IsField(f, "c_trust"))
        return TrustText(v);
    if (IsField(f, "l_fund_id"))
        return FundName(v, TNameFallback::Mixed);
    if (IsField(f, "l_asset_id"))
        return AssetName(v, TNameFallback::Nobody);
    if (IsField(f, "en_settle_balance"))
        return FormatFloatMask(v.toDouble(), u"#,##0.00");
    // A cash-only record moves no securities: no quantity rather than "0.000".
    if (IsField(f, "l_settle_amount"))
        return v.toDouble() == 0 ? QString() : FormatFloatMask(v.toDouble(), u"#,##0.000");
    if (IsField(f, "c_cashsettle_flag") || IsField(f, "c_stocksettle_flag"))
        return SettleStateText(v);
    if (IsField(f, "l_trade_rival_no"))
        return TradeRivalName(v, TNameFallback::Empty);
    if (IsField(f, "c_inside_appraise"))
        return DictText(110001, v, true);
    if (IsField(f, "c_settle_type"))
        return SettleTypeText(v);
    if (IsField(f, "psstatus"))
        return PendStatusText(v);
    if (IsField(f, "ccashstatus"))
        return DictText(60049, v, true);
    if (IsField(f, "c_gx_cash_linked_status"))
        return LinkedStatusText(v);
    if (IsField(f, "needprint"))
        return NeedPrintText(v);
    if (IsField(f, "c_trustee"))
        return DictText(10075, v, true);
    if (IsField(f, "l_inst_operator") || IsField(f, "l_trader_no")) {
        // 0: a record no instruction gave, nobody to name
        if (v.trimmed() == QLatin1String("0"))
            return {};
        const QString n = OperatorName(v, TNameFallback::Nobody);
        return n.isEmpty() ? v : n;
    }
    return v;
}

// Finds an edit of the detail page by the caption stored at its creation; null when there is none.
// ShowPendingDetail uses the deposit number, the deposit's end date and the actual business
// without testing for null, so these captions must stay in the detail table.
QLineEdit* TfmOutSettleMg::DetailField(const QString& Caption) const
{
    for (QLineEdit* e : tsDetail->findChildren<QLineEdit*>())
        if (e->property("caption").toString() == Caption)
            return e;
    return nullptr;
}

void TfmOutSettleMg::ShowPendingDetail()
{
    // Cleared first, because several fields are filled only for certain records and would
    // otherwise keep the previous record's text.
    for (QLineEdit* e : tsDetail->findChildren<QLineEdit*>())
        e->clear();
    const TSettleRecord r = CurrentRecord();
    if (r.IsEmpty())
        return;
    const std::pair<const char*, const char*> fields[] = {{"股东代码", "vc_stockholder_id"},
                                                          {"委托方向", "c_entrust_direction"},
                                                          {"币种", "vc_currency_no"},
                                                          {"交易日", "l_trade_date"},
                                                          {"市场", "c_market_no"},
                                                          {"交易对手", "l_trade_rival_no"},
                                                          {"结算方式", "c_settle_type"},
                                                          {"备注", "vc_remark"},
                                                          {"是否托管", "c_trust"},
                                                          {"债券托管机构", "c_trustee"},
                                                          {"交易对手内部评级", "c_inside_appraise"}};
    for (const auto& [caption, field] : fields)
        if (QLineEdit* e = DetailField(QString::fromUtf8(caption)))
            e->setText(CellText(r, QString::fromLatin1(field)));
    DetailField(QStringLiteral("存单号"))->setText(r.Get("sdepositno"));
    // Only this business flag has the end date of a deposit, read from the receipt whose confirm
    // number is the record's original number. Commas are removed before the conversion, since
    // toLongLong would give 0 for a text such as "1,234".
    if (r.Int("l_busin_flag") == 40227) {
        QVariant end;
        SelectSqlValue(QStringLiteral("select d.l_end_date from tdepositreceipt d where d.l_confirm_no = :confirm"
                                      " and d.l_deposit_confirm_no = 1"),
                       20, end,
                       {{QStringLiteral("confirm"), r.Get("vc_original_no").remove(QLatin1Char(',')).toLongLong()}});
        DetailField(QStringLiteral("存款到期日"))->setText(SettleDateText(end.toString().remove(QLatin1Char(','))));
    }
    // The business before any change of flag when the record keeps one, else its own flag. It is
    // shown by name, or by number when the cache has no name for it.
    QString actual = r.Get("l_old_busin_flag").trimmed();
    if (actual.isEmpty())
        actual = r.Get("l_busin_flag");
    const QString caption = BusinCaption(actual);
    DetailField(QStringLiteral("实际业务"))->setText(caption.isEmpty() ? actual : caption);
}

// Fills the currents page with the settlement postings that belong to the current record's
// original number. Current and history tables are combined as the record's state demands, and the
// amounts get their sign from the business flag of the posting. An error is shown and logged here,
// so the other pages and the buttons are still brought up to date.
void TfmOutSettleMg::LoadSettleCurrents()
{
    const TSettleRecord r = CurrentRecord();
    QString sql;
    if (r.IsEmpty()) {
        // Asks for serial number -1, so the grid keeps its columns while no record is listed. The
        // column list must be the same as in the real statement.
        sql = QStringLiteral(
            "select a.l_serial_no, a.l_date, 0 l_time, a.l_busin_flag, a.l_busin_amount, a.en_occur_balance, "
            "a.l_subject_no, a.en_subject_value en_subject_balance, a.c_status, a.vc_currency_no, "
            "a.l_operator_no from tcurrents a where a.l_serial_no=-1");
    } else {
        // Maps the record's business flag to the flag its postings carry: one fixed pair, the
        // desk's configuration, and the failure flag for three businesses, so that their failures
        // are listed too. union drops equal rows; with union all a pair occurring twice would list
        // each posting twice in the join.
        const QString o = QStringLiteral(
            "(select 41703 l_busin_flag, 72402 l_settle_flag, 'A' c_busin_class from dual union select l_busin_flag, "
            "l_settle_flag, c_busin_class from totcdeskconfig union select l_busin_flag, l_settle_fail_flag, c_busin_class "
            "from totcdeskconfig where l_busin_flag in (40227, 40801, 40802))");
        const QString cols = QStringLiteral("t.l_serial_no, t.l_date, 0 l_time, t.l_busin_flag, t.l_busin_amount, "
                                            "t.en_occur_balance, t.l_subject_no, t.en_subject_value en_subject_balance, "
                                            "t.c_status, t.vc_currency_no, t.l_operator_no");
        // The business date is kept out of the history half, so a posting of today that stands in
        // both tables is listed once when the halves are joined by union all.
        const QString his = QStringLiteral("select ") + cols + QStringLiteral(" from thiscurrents t where t.l_date <> ") +
                            GetBusinessDateStr() + QStringLiteral(" and to_char(t.l_busin_no) = :original_no");
        const QString cur = QStringLiteral("select ") + cols +
                            QStringLiteral(" from tcurrents t where to_char(t.l_busin_no) = :original_no");
        // The history desk reads history only. The current desk adds history when cash has been
        // settled and either securities have too or traced-back postings are wanted. Cash "1" with
        // securities "0" reads today's table alone until chkRBCur is checked; cash "0" reads it
        // alone in any case.
        QString inner;
        if (History())
            inner = his;
        else if (r.Get("c_cashsettle_flag") != QLatin1String("0") &&
                 (r.Get("c_stocksettle_flag") != QLatin1String("0") || chkRBCur->isChecked()))
            inner = his + QStringLiteral(" union all ") + cur;
        else
            inner = cur;
        // Quantities and amounts are stored without direction; direction "2" of the posting's
        // business flag turns the sign. A quantity of 500 with c_stock_direction '2' is listed as
        // -500, and cash and subject amounts follow their own directions.
        sql = QStringLiteral(
                  "select x.l_serial_no, x.l_date, x.l_time, x.l_busin_flag, "
                  "x.l_busin_amount * (case when d.c_stock_direction = '2' then -1 else 1 end) l_busin_amount, "
                  "x.en_occur_balance * (case when d.c_capital_direction = '2' then -1 else 1 end) en_occur_balance, "
                  "x.l_subject_no, "
                  "x.en_subject_balance * (case when d.c_subject_direction = '2' then -1 else 1 end) en_subject_balance, "
                  "x.c_status, x.vc_currency_no, x.l_operator_no from (") +
              inner + QStringLiteral(") x, tbusinflag d, ") + o +
              QStringLiteral(
                  " o where d.l_busin_flag = x.l_busin_flag and o.l_settle_flag = x.l_busin_flag and o.l_busin_flag = ") +
              QString::number(r.Int("l_busin_flag")) + QStringLiteral(" and o.c_busin_class = :busin_class");
        if (!chkRBCur->isChecked())
            sql += QStringLiteral(" and x.c_status = '1'");
        sql += QStringLiteral(" order by x.l_serial_no");
    }
    try {
        qrySettleCurrents->Close();
        qrySettleCurrents->SetSQLText(sql);
        // The statement for an empty record has no placeholders, so there is nothing to bind.
        if (!r.IsEmpty()) {
            // A history and today's part both name the original number: one value for both.
            qrySettleCurrents->ParamByName(QStringLiteral("original_no")).Value = r.Get("vc_original_no");
            qrySettleCurrents->ParamByName(QStringLiteral("busin_class")).Value = r.Get("c_busin_class");
        }
        qrySettleCurrents->Open();
    } catch (const std::exception& e) {
        const QString what = r.IsEmpty() ? QStringLiteral("查询场外交收流水失败!") : QStringLiteral("查询场外交收记录失败!");
        // The debug text names the step that failed.
        const QString where = r.IsEmpty() ? QStringLiteral("(OutSettleMg/qryOutSettleAfterOpen)")
                                          : QStringLiteral("(OutSettleMg/qryOutSettleAfterScroll)");
        ShowMessageBox(what + QString::fromUtf8(e.what()), QStringLiteral("提示"));
        ShowDebugMessage(what + where + QString::fromUtf8(e.what()) + QStringLiteral(" The Sql is:") + sql);
    }
}

// Searches the whole deal page, all groups together, and returns the first match. Captions must
// therefore be unique across the page, which is why the other side's fields keep their prefix in
// the property.
QLineEdit* TfmOutSettleMg::DealField(const QString& Caption) const
{
    for (QLineEdit* e : tsDeal->findChildren<QLineEdit*>())
        if (e->property("caption").toString() == Caption)
            return e;
    return nullptr;
}

// Called by the display manager for each control it places. DealLabelFor decides from caption,
// present label and direction which text the field gets and whether it shows; label and edit
// always appear or vanish together. A control without a label of its own is hidden.
void TfmOutSettleMg::ArrangeDealLabel(QWidget* Control)
{
    auto* edit = qobject_cast<QLineEdit*>(Control);
    QLabel* label = EditLabel(edit);
    if (!label) {
        Control->hide();
        return;
    }
    const bool listed = qryOutSettle->Active() && !qryOutSettle->IsEmpty();
    const QString dir = listed ? qryOutSettle->FieldByName(QStringLiteral("c_entrust_direction")).AsString() : QString();
    // Directions 5 to 8 count as repo. The length test is needed because contains is true for an
    // empty text, and a longer text such as "56" would match as well.
    const bool repo = dir.size() == 1 && QStringLiteral("5678").contains(dir);
    const TDealLabel d = DealLabelFor(edit->property("caption").toString(), label->text(), repo);
    label->setText(d.Label);
    edit->setVisible(d.Visible);
    label->setVisible(d.Visible);
}

// Shows the deal behind the record. Deal data exists here only for market "5" with one of the
// directions 3 to 8, J, K or L; other records get an empty page. The labels are arranged first,
// since they depend on the direction even when no deal is read.
void TfmOutSettleMg::ShowDealInfo()
{
    DisplayManager->Arrange();
    const TSettleRecord r = CurrentRecord();
    const auto clear = [this] {
        for (QLineEdit* e : tsDeal->findChildren<QLineEdit*>())
            e->clear();
        if (kwQryHgMortagage->Active())
            kwQryHgMortagage->Close();
    };
    if (r.IsEmpty()) {
        clear();
        DealSerial = 0;
        pnlMortagage->hide();
        return;
    }
    const int serial = r.Int("l_serial_no");
    if (serial == DealSerial)
        return;
    clear();
    const QString dir = r.Get("c_entrust_direction");
    const bool one = dir.size() == 1;
    // The pledged bonds belong to repo directions only. LoadDealInfo checks this panel to decide
    // whether to query them, so it has to be set before the load.
    pnlMortagage->setVisible(one && QStringLiteral("5678").contains(dir));
    const bool interbank = r.Get("c_market_no") == QLatin1String("5") && one && QStringLiteral("345678JKL").contains(dir);
    if (!interbank) {
        DealSerial = 0;
        return;
    }
    if (pgcSettle->ActivePage() != tsDeal)
        return;
    // Remembered before the load, which keeps its errors to itself: a deal that cannot be read is
    // not queried again at each call for the same record. RefreshSettleList resets the number and
    // so allows a new attempt.
    DealSerial = serial;
    LoadDealInfo(r);
}

// Directions J, K and L take their data from the own-deal statement, the others from the deal data
// found by deal date and deal number. The fields are filled before the bonds are read, so a
// failure with the bonds leaves the deal itself on the page.
void TfmOutSettleMg::LoadDealInfo(const TSettleRecord& Row)
{
    try {
        kwQryDealData->Close();
        const QString dir = Row.Get("c_entrust_direction");
        if (dir == QLatin1String("J") || dir == QLatin1String("K") || dir == QLatin1String("L")) {
            TOwnDealParams p;
            p.History = History();
            p.Settings = Settings;
            TMemStoreRef<ICombi> combis("Combi");
            // The own-deal statement wants the asset unit of the record's base combination; a
            // combination the store does not know counts as 0.
            const RCombi* c = combis.get() ? combis->GetCombi(Row.Int("l_basecombi_id")) : nullptr;
            p.CombiAsset = c ? c->AssetId : 0;
            TSqlBinds binds;
            const QString sql = BuildOwnDealSql(Row, p, binds);
            SetBoundSql(*kwQryDealData, sql, binds);
        } else {
            SetBoundSql(*kwQryDealData, BuildDealDataSql(Row.Get("l_deal_date"), Row.Int("l_busin_flag")),
                        DealBinds(Row.Get("l_deal_date"), Row.Get("vc_deal_no")));
        }
        kwQryDealData->Open();
        FillDealInfo(Row);
        // Again, for the texts just shown.
        DisplayManager->Arrange();
        // isHidden reports what ShowDealInfo set on the panel itself. isVisible would also be
        // false while a parent is not on screen, and the bonds would then be left out.
        if (!pnlMortagage->isHidden()) {
            kwQryHgMortagage->Close();
            SetBoundSql(*kwQryHgMortagage, BuildMarginBondsSql(Row.Get("l_deal_date")),
                        DealBinds(Row.Get("l_deal_date"), Row.Get("vc_deal_no")));
            kwQryHgMortagage->Open();
        }
    } catch (const std::exception&) {
        // The deal page stays as far as it got; the record stays remembered.
    }
}

// The first two fields come from the settlement record and appear even when no deal row was found;
// the rest needs the deal query, which must be open by now.
void TfmOutSettleMg::FillDealInfo(const TSettleRecord& Row)
{
    // A name longer than its box reads from its start.
    const auto set = [this](const char* Caption, const QString& Text) {
        if (QLineEdit* e = DealField(QString::fromUtf8(Caption))) {
            e->setText(Text);
            e->setCursorPosition(0);
        }
    };
    set("指令下达人", CellText(Row, QStringLiteral("l_inst_operator")));
    set("业务分类", CellText(Row, QStringLiteral("c_busin_class")));
    if (kwQryDealData->IsEmpty())
        return;
    // A column that the statement in use does not return reads as empty, so one list of fields
    // serves both kinds of deal statement.
    const auto v = [this](const char* F) {
        TKwField* f = kwQryDealData->FindField(QString::fromLatin1(F));
        return f ? f->AsString().trimmed() : QString();
    };
    set("交易员", v("vc_in_dlr_name"));
    set("资金账号户名", v("vc_in_clearaccount_name"));
    set("资金开户行", v("vc_in_clearaccount_bank_name"));
    set("资金账号", v("vc_in_clearaccount_no"));
    set("托管帐号", v("vc_in_bond_account_no"));
    set("托管机构", v("vc_self_bond_cust_name"));
    set("托管账户户名", v("vc_self_bond_acc_name"));
    set("对方资金账号户名", v("vc_out_clearaccount_name"));
    set("对方资金开户行", v("vc_out_clearaccount_bank_name"));
    set("对方资金账号", v("vc_out_clearaccount_no"));
    set("对方托管帐号", v("vc_out_bond_account_no"));
    set("对方托管机构", v("vc_counterpty_bond_cust_name"));
    set("对方托管账户户名", v("vc_counterpty_bond_acc_name"));
    const QString code = v("vc_report_code");
    set("债券代码", code);
    // The code is looked up as a report code of market "5" first, as the page is only filled for
    // that market. When this finds nothing, the general name lookup gets its turn.
    const QString byReport = StockNameByReport(QStringLiteral("5"), code);
    set("债券名称", byReport.isEmpty() ? StockName(code) : byReport);
    set("券面总额(万元)", v("en_face_balance"));
    set("交割金额(元)", v("en_settle_balance"));
    set("到期交割金额(元)", v("en_repo_balance"));
    // The deal rows give codes and yyyymmdd: read as the list reads them.
    const auto settleType = [&v](const char* F) {
        const QString t = SettleTypeText(v(F));
        return t.isEmpty() ? v(F) : t;
    };
    set("结算方式", settleType("vc_first_settle_type"));
    set("到期结算方式", settleType("vc_second_settle_type"));
    set("交割日", SettleDateText(v("l_first_settle_date")));
    set("到期交割日", SettleDateText(v("l_second_settle_date")));
}

// Sends the personal parameters through the dialog as a package and back. The table pairs each key
// with a member pointer, so one loop serves all parameters and a new one needs only its table row
// here. Cancelling leaves Personal untouched.
void TfmOutSettleMg::btnOpConfigClick()
{
    TkwPackage package;
    for (const auto& [key, member] : kSettlePersonalKeys)
        package.SetValue(QString::fromLatin1(key), Personal.*member);
    if (!ShowOpConfigDialog(package, 0))
        return;
    for (const auto& [key, member] : kSettlePersonalKeys) {
        // Declared inside the loop, so a key missing from the package gives an empty text and not
        // the value of the key before it.
        QString v;
        const bool had = package.GetValue(QString::fromLatin1(key), v);
        // a package without the refresh keeps refreshing
        Personal.*member = member == &TSettlePersonal::autoRefresh && !had ? QStringLiteral("1") : v;
    }
}

// Ticks all rows (0), inverts the ticks (1) or clears them (2). The tick rule is applied to each
// row that would end up ticked, so "all" means all rows that may be ticked. ListReady is down
// during the pass to keep the pages from being refilled for every row.
void TfmOutSettleMg::SelectAll(int How)
{
    if (!qryOutSettle->Active() || qryOutSettle->IsEmpty())
        return;
    ListReady = false;
    const int field = qryOutSettle->FieldByName(QStringLiteral("b_check_flag")).Index();
    TMemStoreRef<IBusinFlag> flags("BusinFlag");
    qryOutSettle->ModifyRows([&](int Row, TKwRowTexts& Texts) {
        TSettleRecord r;
        for (int c = 0; c < qryOutSettle->FieldCount(); ++c)
            r.Set(qryOutSettle->Fields(c).FieldName(), qryOutSettle->ValueAt(Row, c).toString());
        const bool was = r.Get("b_check_flag") == QLatin1String("1");
        // With 1, a ticked row becomes 0 and an unticked one 1; the next test can still take the 1
        // back. Any value of How other than 0 and 1 clears.
        bool on = How == 0 ? true : How == 1 ? !was : false;
        if (on && TickTakenBack(r, ActualBusinType(r)))
            on = false;
        Texts.Set(field, on ? 1 : 0);
    });
    ListReady = true;
}

// Locks ("1") or unlocks ("0") the instruction behind the current record and returns true once the
// statement has run. Each false leaves the cell in ToggleCell as it was: no record, no
// instruction, a declined question or a failed statement.
bool TfmOutSettleMg::ChangeLock(const QString& Value)
{
    const TSettleRecord r = CurrentRecord();
    if (r.IsEmpty())
        return false;
    const int instruction = r.Int("l_daily_instruction_no");
    if (instruction == 0) {
        ShowMessageBox(QStringLiteral("未找到对应的指令或指令已归档."), QStringLiteral("提示"));
        return false;
    }
    // Only locking a withdrawn instruction asks back. Unlocking one goes through without a
    // question.
    if (r.Get("c_instruction_status") == QLatin1String("3") && Value == QLatin1String("1") &&
        !ShowYesNoBox(1, QStringLiteral("指令已撤销，是否继续锁定？"), QStringLiteral("提示")))
        return false;
    QString op;
    GetCurrentOperatorNo(op);
    // The lock is the number of the operator holding it, and 0 means unlocked: operator 1024
    // writes 1024 when locking and 0 when unlocking. The modify index in the condition ties the
    // change to the version of the instruction that the list shows, and the date limits it to the
    // current day's instructions.
    const QString sql = QStringLiteral(
        "update tinstruction set l_settle_lock_operator = :op where l_daily_instruction_no = :no "
        "and l_index_daily_modify = :modify and l_date = sf_init_date");
    try {
        SqlExec(sql, {{QStringLiteral("op"), Value == QLatin1String("1") ? op.toInt() : 0},
                      {QStringLiteral("no"), instruction},
                      {QStringLiteral("modify"), r.Int("l_index_daily_modify")}});
    } catch (const std::exception& e) {
        ShowMessageBox(QStringLiteral("锁定失败."), QStringLiteral("提示"));
        WriteDebugLog(QStringLiteral("交收管理锁定指令失败error:") + QString::fromUtf8(e.what()) +
                      QStringLiteral(",sUpdateSql=") + sql);
        return false;
    }
    return true;
}

TSettleContext TfmOutSettleMg::CheckContext() const
{
    return CheckContext(CurrentRecord());
}

// Gathers what the settlement rules need to judge a record without knowing the desk or its
// dialogs. The callbacks that need the record capture it by value: r is a reference, but capturing
// it by copy copies the record itself, so they stay valid after Row is gone or the list has moved
// on. None of them captures the desk.
TSettleContext TfmOutSettleMg::CheckContext(const TSettleRecord& Row) const
{
    TSettleContext c;
    c.BusinessDate = GetBusinessDate();
    GetCurrentOperatorNo(c.Operator);
    c.Rights = Rights;
    c.Settings = Settings;
    c.DataRight = [](const QString& Id, int Kind, const QString& Right) { return HasDataRight(Id, Kind, Right); };
    c.Tell = [](const QString& Text) { ShowMessageBox(Text, QStringLiteral("提示")); };
    c.Ask = [](const QString& Text) { return ShowYesNoBox(1, Text, QStringLiteral("提示")); };
    c.Debug = [](const QString& Text) { ShowDebugMessage(Text); };
    c.AccountCaption = [] { return GetAccountCaption(); };
    // A fund may run on its own business date; one the store does not know gets the general
    // business date.
    c.FundBusinessDate = [](int Fund) {
        TMemStoreRef<IFundInfo> funds("FundInfo");
        const RFundinfo* f = funds.get() ? funds->GetFund(Fund) : nullptr;
        return f ? f->BusinessDate : GetBusinessDate();
    };
    const TSettleRecord& r = Row;
    // The result tells whether the query worked, not whether the asset is in custody; that is in
    // Trust, which stays as it was when the query failed.
    c.ReadCustody = [r](int Asset, QString& Trust) {
        try {
            QVariant v;
            SelectSqlValue(QStringLiteral("select a.c_trust from tasset a where a.l_asset_id=:asset"), 20, v,
                           {{QStringLiteral("asset"), Asset}});
            Trust = v.toString();
            return true;
        } catch (const std::exception&) {
            return false;
        }
    };
    const bool history = History();
    // Column 0 of the batch statement, the original numbers joined by commas.
    c.RelateOriginals = [r, history] {
        QString list;
        GetRelateOriginal(0, r, history, list);
        return list;
    };
    // The batch and the opposite transfer leg with their cash-transfer states.
    c.SameBatch = [r, history](std::vector<TTransferRow>& Rows, QString& Error) {
        // The three selected columns are taken by position into serial number, original number and
        // cash state, so the column list and the row's members must keep the same order. An empty
        // batch counts as a failure and sets its own text, different from that of an exception.
        try {
            TKWQuery q;
            SetBoundSql(q, BatchSql(history, QStringLiteral("l_serial_no,vc_original_no,c_cash_status")), BatchBinds(r));
            q.Open();
            for (int i = 0; i < q.RecordCount(); ++i)
                Rows.push_back({q.ValueAt(i, 0).toString(), q.ValueAt(i, 1).toString(), q.ValueAt(i, 2).toString()});
            if (Rows.empty())
                Error = QStringLiteral("没有找到同批次的非投资类业务！");
            return !Rows.empty();
        } catch (const std::exception& e) {
            Error = QStringLiteral("取同批次非投资类业务出现异常\r\n") + QString::fromUtf8(e.what());
            return false;
        }
    };
    c.TransferPair = [r, history](TTransferRow& Row, QString& Error) {
        // The two flags are the opposite legs of one transfer: for 40101 the row with 40102 is
        // sought and the other way round, under the same relate number and original number. For
        // other flags there is no partner; the answer is true and Row stays untouched. The
        // parameter Row hides the record of the same name outside.
        const int flag = r.Int("l_busin_flag");
        if (flag != 40101 && flag != 40102)
            return true;
        const QString table = history ? QStringLiteral("thispendsettle") : QStringLiteral("tpendsettle");
        try {
            TKWQuery q;
            SetBoundSql(
                q,
                QStringLiteral(" select p.l_serial_no,p.vc_original_no,p.c_cash_status,p.l_fund_id,c.l_asset_id from ") +
                    table +
                    QStringLiteral(" p,tcombi c where p.c_status='1' and p.l_basecombi_id=c.l_combi_id\r\n"
                                   "   and p.l_relate_no = (select l_relate_no from ") +
                    table +
                    QStringLiteral(" where l_serial_no=:serial)\r\n   and p.l_busin_flag = :flag   and "
                                   "p.vc_original_no=:original_no"),
                {{QStringLiteral("serial"), r.Int("l_serial_no")},
                 {QStringLiteral("flag"), flag == 40101 ? 40102 : 40101},
                 {QStringLiteral("original_no"), r.Get("vc_original_no")}});
            q.Open();
            // A transfer without its other leg is refused rather than handled alone.
            if (q.IsEmpty()) {
                Error = QStringLiteral("没有找到同批次的非投资资金划转类业务！");
                return false;
            }
            Row = {q.ValueAt(0, 0).toString(), q.ValueAt(0, 1).toString(), q.ValueAt(0, 2).toString()};
            return true;
        } catch (const std::exception& e) {
            Error = QStringLiteral("取同批次非投资资金划转类业务出现异常\r\n") + QString::fromUtf8(e.what());
            return false;
        }
    };
    // Reads who filed the valid posting for this record and when, with Content choosing the deal
    // type. True only says that the query ran: Found tells whether there was a posting, and
    // operator and date are set only then. With several rows the first one counts.
    c.ReadCurrent = [r](const QString& Content, TSettleCurrent& Current, QString& Error) {
        const QString sql = QStringLiteral(
            "select t.l_operator_no, t.l_date l_settle_date from tcurrents t, (select 41703 l_busin_flag, "
            "72402 l_settle_flag from dual union all \r\nselect distinct o.l_busin_flag, o.l_settle_flag from "
            "totcdeskconfig o) o  where t.l_busin_flag=o.l_settle_flag and t.c_status='1' and t.l_busin_no=:original "
            "and t.c_deal_type=:deal_type");
        try {
            TKWQuery q;
            SetBoundSql(q, sql,
                        {{QStringLiteral("original"), r.Get("vc_original_no").toLongLong()},
                         {QStringLiteral("deal_type"), Content}});
            q.Open();
            Current.Found = !q.IsEmpty();
            if (Current.Found) {
                Current.Operator = q.FieldByName(QStringLiteral("l_operator_no")).AsString();
                Current.Date = q.FieldByName(QStringLiteral("l_settle_date")).AsString().toInt();
            }
            return true;
        } catch (const std::exception& e) {
            Error = QString::fromUtf8(e.what()) + QStringLiteral(" The Sql is:") + sql;
            return false;
        }
    };
    return c;
}

// ---------------------------------------------------------------- the window

TfmOutSettleMain::TfmOutSettleMain(QWidget* Owner) : TKwForm(Owner)
{
    // Creates the window with its three pages but only the first desk; pgcMainChange makes the
    // others when their page is first opened, which saves their queries for users who never go
    // there.
    setObjectName(QStringLiteral("fmOutSettleMain"));
    SetCaption(QStringLiteral("交收管理"));
    resize(1200, 720);
    auto* col = new QVBoxLayout(Client());
    col->setContentsMargins(0, 0, 0, 0);
    pgcMain = new TPageControl(Client());
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    tsOutSettleMg = pgcMain->AddPage(QStringLiteral("交收管理"), QStringLiteral("tsOutSettleMg"));
    tsOutSettleChk = pgcMain->AddPage(QStringLiteral("交收复核"), QStringLiteral("tsOutSettleChk"));
    tsHisOutSettle = pgcMain->AddPage(QStringLiteral("历史交收查询"), QStringLiteral("tsHisOutSettle"));
    col->addWidget(pgcMain);
    actF5 = new QAction(this);
    actF5->setObjectName(QStringLiteral("actF5"));
    actF5->setShortcut(QKeySequence(Qt::Key_F5));
    // F5 works while the focus is somewhere inside this window, so it does not take the key from
    // other forms of the program.
    actF5->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(actF5);
    connect(actF5, &QAction::triggered, this, Guarded([this] {
                if (ReviewDesk && pgcMain->ActivePage() == tsOutSettleChk)
                    ReviewDesk->RefreshReviewList(false);
                else if (Current)
                    Current->RefreshSettleList(false);
            }));
    // FormCreate
    if (ReadSettleSettings().settleReview == QLatin1String("0"))
        pgcMain->setTabVisible(pgcMain->indexOf(tsOutSettleChk), false);
    {
        // The page is chosen silently, because the desk is made by the explicit call that follows.
        // That call is needed: the signal is connected only afterwards, and choosing a page that
        // is already in front would emit nothing.
        const QSignalBlocker quiet(pgcMain);
        pgcMain->SetActivePage(tsOutSettleMg);
    }
    pgcMainChange();
    connect(pgcMain, &QTabWidget::currentChanged, this, Guarded([this] { pgcMainChange(); }));
}

// The desks go while this form's members still exist. Deleting a child takes it off its parent in
// Qt, so the pages do not delete the desks a second time later.
TfmOutSettleMain::~TfmOutSettleMain()
{
    delete Current;
    Current = nullptr;
    delete HistoryDesk;
    HistoryDesk = nullptr;
    delete ReviewDesk;
    ReviewDesk = nullptr;
}

// Makes a desk on the first visit to its page and keeps it afterwards, so list, boxes and search
// survive a change of page.
void TfmOutSettleMain::pgcMainChange()
{
    TTabSheet* page = pgcMain->ActivePage();
    if (page == tsOutSettleMg || page == tsHisOutSettle) {
        // A reference to the member pointer: the new desk is stored straight into Current or
        // HistoryDesk, and the destructor finds it there.
        TfmOutSettleMg*& desk = page == tsOutSettleMg ? Current : HistoryDesk;
        if (!desk) {
            desk = new TfmOutSettleMg(page, page == tsOutSettleMg ? 0 : 1, QString());
            instructions::EmbedFormInSheet(desk, page);
        }
        desk->show();
    } else if (page == tsOutSettleChk && !ReviewDesk) {
        // The review right is letter "3" of the settlement desk's menu row.
        ReviewDesk = new TfmOutSettleChk(page);
        instructions::EmbedFormInSheet(ReviewDesk, page);
        // The rights are applied before the first load, so the review list is never filled while
        // its desk has no rights set. Later visits skip this whole branch and do not reload.
        QString rights;
        GetMenuRights(QStringLiteral("2029"), rights);
        ReviewDesk->ApplyReviewRights(rights);
        ReviewDesk->RefreshReviewList(false);
        ReviewDesk->show();
    }
}

}  // namespace otc
