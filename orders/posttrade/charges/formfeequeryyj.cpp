/*
 * Shows commission per day, derived from the running totals stored for each unit and date.
 * RefreshData turns the dialog's choice, or a default of the previous trade day, into a condition
 * text with a current and a history half. LoadData splits that text, reads the totals from two
 * tables, has CalcDailyCommission work out the daily figures and hands the rows to ShowRows.
 * kwqryMain is filled in memory, not by a query of its own, and the tree over it is a flat list.
 * Errors from any step collect in LoadError, and EndLoading still runs.
 */
#include "orders/posttrade/charges/formfeequeryyj.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/unitlevel.h"
#include "framework/data/common/tarninterface.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "orders/posttrade/charges/formfeequerybuilderyj.h"
#include "orders/services/views/positionnames.h"

#include <QHash>
#include <QHeaderView>
#include <QLabel>

namespace orders {

namespace {

// Ends each part of a query condition, so that one string can carry several parts.
const QChar kPartEnd(1);

// The amounts in money's picture, summed in the footer.
constexpr const char* kAmount = "#,##0.00";

// The one list behind fields, titles, totals and hidden columns. A non-empty format marks an
// amount, which is then summed; the format is dereferenced, so it must not be null. A final false
// hides the column while its values stay available.
const TDataGridColumn kColumns[] = {
    {"l_date", kwfield::ftInteger, 0, "日期"},
    {"l_fund_id", kwfield::ftInteger, 0, "账户编号"},
    {"vc_fund_name", kwfield::ftString, 0, "账户名称"},
    {"vc_asset_no", kwfield::ftString, 0, "单元编号"},
    {"vc_asset_name", kwfield::ftString, 0, "单元名称"},
    {"en_feeday_yj", kwfield::ftFloat, 0, "佣金", kAmount},
    {"en_feeday_real_yj", kwfield::ftFloat, 0, "实际佣金", kAmount},
    {"en_feeday_yj_diff", kwfield::ftFloat, 0, "佣金差", kAmount},
    {"en_total_yj", kwfield::ftFloat, 0, "累计佣金", kAmount},
    {"en_total_real_yj", kwfield::ftFloat, 0, "累计实际佣金", kAmount},
    {"en_yj_diff", kwfield::ftFloat, 0, "累计佣金差", kAmount},
    {"l_asset_id", kwfield::ftInteger, 0, "单元", "", 0, false},
    {"vc_classlayer_id", kwfield::ftString, 0, "", "", 0, false},
};

}  // namespace

TfmFormFeeQueryYJ::TfmFormFeeQueryYJ(QWidget* parent) : TfmBaseDataQueryAsynch(parent)
{
    setObjectName(QStringLiteral("fmFormFeeQueryYJ"));
    SetCaption(QStringLiteral("佣金统计"));
    // The base class stores and restores the grid layout under this name.
    ViewName = objectName();
    InstanceTag = ViewName + MakeInstanceTag();
    // The hidden key identifies a row across loads, so the base can find the current and selected
    // rows again.
    KeyFieldName = QStringLiteral("vc_classlayer_id");
    Today = [] { return GetCacheDateNum(); };
    FooterFormat = QStringLiteral("#,##0.00");
    kwqryCurrent = new TKWQuery(this);
    kwqryCurrent->setObjectName(QStringLiteral("kwqryCurrent"));
    kwqryHistory = new TKWQuery(this);
    kwqryHistory->setObjectName(QStringLiteral("kwqryHistory"));
    for (const TDataGridColumn& c : kColumns) {
        TjwTreeField& f = AddColumn(QString::fromLatin1(c.field), c.type, QString::fromUtf8(c.title),
                                    QString::fromLatin1(c.format), *c.format != 0);
        if (c.type == kwfield::ftInteger && qstrcmp(c.field, "l_date") == 0)
            f.OnGetText = [](int, const QString& t) {
                // A date of 0 is shown as an empty cell.
                const QString d = FormatIntDateText(t.trimmed());
                return d == u"0" ? QString() : d;
            };
    }
    // The rows are the grid's own: no tree column, no unit id, no key.
    dbgrdhMain->header()->setSectionHidden(0, true);
    for (const TDataGridColumn& c : kColumns)
        if (!c.shown)
            SetColumnShown(QString::fromLatin1(c.field), false);
    dbgrdhMain->setSelectionMode(QAbstractItemView::SingleSelection);
    // Unit and fund names read whole.
    KeepColumnsFitted(dbgrdhMain);
    // Every record becomes a node without a parent, so the tree is as flat as the query. Record
    // numbers start at 1, hence r + 1.
    kwtrqryMain->SetBeginBuildTree([this](TDBTreeNode* root) {
        for (int r = 0; r < kwqryMain->RecordCount(); ++r)
            root->AddStockNode(nullptr, QString::number(r + 1), -1, r + 1);
    });
    // Gives the tree the same rule as the footer: the fields with a format are the ones added up.
    kwtrqryMain->SetOnGetFieldGroupType([](const QString& name, TColFieldGroupType& type) {
        for (const TDataGridColumn& c : kColumns)
            if (*c.format && name.compare(QLatin1String(c.field), Qt::CaseInsensitive) == 0)
                type = gtSum;
    });
    // Builds the empty set from the fields added above, so it has to follow the AddColumn calls.
    // EndLoading opens the tree only if this set is active.
    kwqryMain->CreateDataSet();
    pnlTopInfo = new QLabel(QStringLiteral("注意：当日佣金情况需要第二日初始化以后才能查看。"), pnlMain);
    pnlTopInfo->setObjectName(QStringLiteral("pnlTopInfo"));
    pnlTopInfo->setAutoFillBackground(true);
    pnlTopInfo->hide();
    AccountMode = GetCompanyAccountMode();
    PlaceNote();
    LogEnabled = false;
    btnShowLogMsg->hide();
    QueryCurrent = true;
    // The two inherited buttons get new roles: this one loads with the conditions as they stand,
    // while the refresh button opens the dialog.
    kwbtnQuery->setText(QStringLiteral("查询"));
    kwbtnRefresh->setText(QStringLiteral("高级查询"));
    connect(kwbtnQuery, &QPushButton::clicked, this, &TfmFormFeeQueryYJ::kwbtnQueryClick);
    connect(kwbtnRefresh, &QPushButton::clicked, this, &TfmFormFeeQueryYJ::kwbtnRefreshClick);
}

TfmFormFeeQueryYJ::~TfmFormFeeQueryYJ()
{
    kwqryCurrent->Close();
    kwqryHistory->Close();
}

// The note lies over the grid just below its header and belongs to no layout, so it has to be
// placed again on each resize.
void TfmFormFeeQueryYJ::PlaceNote()
{
    const int title = dbgrdhMain->header()->height();
    pnlTopInfo->setGeometry(0, title, pnlMain->width(), 40);
}

void TfmFormFeeQueryYJ::resizeEvent(QResizeEvent* event)
{
    TfmBaseDataQueryAsynch::resizeEvent(event);
    PlaceNote();
}

void TfmFormFeeQueryYJ::showEvent(QShowEvent* event)
{
    TfmBaseDataQueryAsynch::showEvent(event);
    // Comes after the base's handler, which may restore a stored layout on the first show; the
    // unit columns must follow the unit level and not that layout.
    ShowUnitColumns();
}

void TfmFormFeeQueryYJ::ShowUnitColumns()
{
    const bool shown = UnitLevelShown();
    for (const char* f : {"vc_asset_no", "vc_asset_name"})
        SetColumnShown(QString::fromLatin1(f), shown);
}

void TfmFormFeeQueryYJ::kwbtnQueryClick()
{
    // Asked before RefreshData, because CanStartLoad consults ReloadAllowed first and would stamp
    // the interval even during a load.
    if (!Busy)
        RefreshData();
}

void TfmFormFeeQueryYJ::kwbtnRefreshClick()
{
    if (Busy)
        return;
    // Created on first use and then kept, so its choice persists. From then on BuildConditions
    // takes the dates from it instead of the default day.
    if (!ConditionDialog)
        ConditionDialog = new TfmFormFeeQueryBuilderYJ(this);
    if (ConditionDialog->exec() == QDialog::Accepted)
        RefreshData();
}

QString TfmFormFeeQueryYJ::QueryRightFunds() const
{
    QStringList items;
    TMemStoreRef<IFundInfo> funds("FundInfo");
    if (funds.get())
        funds->FillFunds(items, QString(), QStringLiteral("1"), QString(), QStringLiteral(","), QStringLiteral("2"),
                         QString());
    QStringList ids;
    for (const QString& item : items)
        ids << item.section(QLatin1Char('|'), 0, 0).trimmed();
    // An empty list would leave "in ()" in the condition, so 0 takes its place.
    return ids.isEmpty() ? QStringLiteral("0") : ids.join(QLatin1Char(','));
}

// Returns "current|history" and sets QueryCurrent and BaseDay along the way, which LoadData relies
// on. Picked accounts or units restrict the rows; with neither, the accounts from QueryRightFunds
// do.
QString TfmFormFeeQueryYJ::BuildConditions()
{
    const int today = Today();
    QString filter;
    // Together with the quotes written around it, 1001,1002 becomes '1001','1002'.
    const auto list = [](const QString& v) { return QString(v).replace(QLatin1Char(','), QStringLiteral("','")); };
    const bool picked = ConditionDialog &&
                        (!ConditionDialog->FundValue().isEmpty() || !ConditionDialog->AssetValue().isEmpty());
    if (picked) {
        if (!ConditionDialog->FundValue().isEmpty())
            filter += QStringLiteral(" l_fund_id in ('") + list(ConditionDialog->FundValue()) + QStringLiteral("') ") +
                      kPartEnd;
        if (!ConditionDialog->AssetValue().isEmpty())
            filter += QStringLiteral(" l_asset_id in ('") + list(ConditionDialog->AssetValue()) + QStringLiteral("') ") +
                      kPartEnd;
    } else {
        filter = QStringLiteral(" l_fund_id in (") + QueryRightFunds() + QStringLiteral(") ") + kPartEnd;
    }
    const auto between = [](int a, int b) {
        return QStringLiteral(" l_date between ") + QString::number(a) + QStringLiteral(" and ") + QString::number(b);
    };
    QString current, history;
    if (ConditionDialog) {
        const int s = ConditionDialog->StartDate(), e = ConditionDialog->EndDate();
        // The trade day before the range, handed to CalcDailyCommission with the totals.
        BaseDay = PrevTradeDay(s);
        // Either way the data reaches one trade day past the chosen end. If that day is today it
        // comes from the current table; otherwise the history range is extended to it, so an end
        // on a Friday reads up to Monday when both are trade days.
        if (NextTradeDay(e) == today) {
            QueryCurrent = true;
            history = filter + between(s, e);
            current = filter + between(today, today);
        } else {
            QueryCurrent = false;
            history = filter + between(s, NextTradeDay(e));
        }
    } else {
        // Without a dialog the page covers the previous trade day. On a Wednesday with ordinary
        // trade days around it, y is Tuesday, BaseDay Monday and n Wednesday, read from the
        // current table.
        const int y = PrevTradeDay(today);
        history = filter + between(y, y);
        BaseDay = PrevTradeDay(y);
        const int n = NextTradeDay(y);
        current = filter + between(n, n);
        QueryCurrent = true;
    }
    // LoadData cuts at the first bar, so the current half must not contain one. When only history
    // is read, the text starts with the bar.
    return current + QLatin1Char('|') + history;
}

void TfmFormFeeQueryYJ::RefreshData()
{
    if (!CanStartLoad())
        return;
    BeginLoading(QStringLiteral("正在加载数据..."));
    // A failure here leaves its text in LoadError. LoadData is called regardless: it then skips
    // the queries but still ends the load that BeginLoading opened.
    RunQuery([this] { Conditions = BuildConditions(); });
    LoadData();
}

// Puts the table name and operator number in front as parts of their own; the row filter comes
// last.
QString TfmFormFeeQueryYJ::QueryYjCondition(const char* Table, const QString& Condition) const
{
    QString op;
    GetOperatorNo(op);
    return QStringLiteral("sTableName= ") + QLatin1String(Table) + kPartEnd + QStringLiteral("l_operator_no = ") +
           op.trimmed() + kPartEnd + Condition;
}

// Fills only date, ids and the two running totals. The columns are looked up once before the loop,
// so a missing field raises an error naming it even when there are no rows.
std::vector<TCommissionRow> TfmFormFeeQueryYJ::ReadTotals(TKWQuery* Query) const
{
    std::vector<TCommissionRow> rows;
    const auto col = [Query](const char* name) {
        const TKwField* f = Query->FindField(QString::fromLatin1(name));
        if (!f)
            throw KwError(QStringLiteral("查询结果缺少字段[%1]").arg(QString::fromLatin1(name)));
        return f->Index();
    };
    const int date = col("l_date"), fund = col("l_fund_id"), asset = col("l_asset_id"), yj = col("en_total_yj"),
              real = col("en_total_real_yj");
    for (int r = 0; r < Query->RecordCount(); ++r) {
        TCommissionRow row;
        row.Date = Query->ValueAt(r, date).toInt();
        row.FundId = Query->ValueAt(r, fund).toInt();
        row.AssetId = Query->ValueAt(r, asset).toInt();
        row.TotalYj = Query->ValueAt(r, yj).toDouble();
        row.TotalRealYj = Query->ValueAt(r, real).toDouble();
        rows.push_back(row);
    }
    return rows;
}

void TfmFormFeeQueryYJ::ShowRows(const std::vector<TCommissionRow>& Rows)
{
    // The unit numbers are not in the cache's records: one pass over its unit list.
    QHash<int, QString> numbers;
    QStringList items;
    TMemStoreRef<IAsset> assets("Asset");
    if (assets.get())
        assets->FillAssets(items, QString(), QStringLiteral("1"), QString(), QString(), QString());
    // Field 0 of an item is the unit id and field 2 its number. A unit that is not in the list
    // gets a blank number.
    for (const QString& item : items)
        numbers.insert(item.section(QLatin1Char('|'), 0, 0).toInt(), item.section(QLatin1Char('|'), 2, 2));
    TPositionNames names;
    // Emptied first, so a reload replaces the rows instead of adding to them.
    kwqryMain->EmptyDataSet();
    const auto at = [this](const char* f) { return kwqryMain->FieldByName(QString::fromLatin1(f)).Index(); };
    const int date = at("l_date"), fund = at("l_fund_id"), fundName = at("vc_fund_name"), assetNo = at("vc_asset_no"),
              assetName = at("vc_asset_name"), dayYj = at("en_feeday_yj"), dayReal = at("en_feeday_real_yj"),
              dayDiff = at("en_feeday_yj_diff"), totalYj = at("en_total_yj"), totalReal = at("en_total_real_yj"),
              diff = at("en_yj_diff"), asset = at("l_asset_id"), key = at("vc_classlayer_id");
    kwqryMain->AppendRows(static_cast<int>(Rows.size()), [&](int i, TKwRowTexts& t) {
        const TCommissionRow& r = Rows[static_cast<size_t>(i)];
        t.Set(date, r.Date);
        t.Set(fund, r.FundId);
        t.Set(fundName, names.FundName(r.FundId));
        t.Set(assetNo, numbers.value(r.AssetId));
        t.Set(assetName, names.AssetName(r.AssetId));
        t.Set(dayYj, r.DayYj);
        t.Set(dayReal, r.DayRealYj);
        t.Set(dayDiff, r.DayYjDiff);
        t.Set(totalYj, r.TotalYj);
        t.Set(totalReal, r.TotalRealYj);
        t.Set(diff, r.YjDiff);
        t.Set(asset, r.AssetId);
        t.Set(key, r.Key);
    });
}

// Both queries run inside RunQuery, so whatever they report, the steps below still close the load.
void TfmFormFeeQueryYJ::LoadData()
{
    RunQuery([this] {
        if (!LoadError.isEmpty())
            return;
        const QString current = Conditions.section(QLatin1Char('|'), 0, 0);
        const QString history = Conditions.section(QLatin1Char('|'), 1);
        std::vector<TCommissionRow> today;
        // Without a current part the list stays empty, and the calculation works from history
        // alone.
        if (QueryCurrent) {
            kwqryCurrent->Close();
            kwqryCurrent->SetQueryHis(false);
            kwqryCurrent->SetQueryName(QStringLiteral("QueryYj"));
            kwqryCurrent->SetQueryCondition(QueryYjCondition("tassetday", current));
            kwqryCurrent->Open();
            today = ReadTotals(kwqryCurrent);
        }
        // The history query has the same name as the current one; the history flag, the table and
        // the condition tell them apart.
        kwqryHistory->Close();
        kwqryHistory->SetQueryHis(true);
        kwqryHistory->SetQueryName(QStringLiteral("QueryYj"));
        kwqryHistory->SetQueryCondition(QueryYjCondition("thisassetday", history));
        kwqryHistory->Open();
        ShowRows(CalcDailyCommission(today, ReadTotals(kwqryHistory), BaseDay, &PrevTradeDay));
    });
    AddLogLine(QStringLiteral("QueryDataInThread"));
    // After a failure the rows of the previous load would pass for an answer to the new
    // conditions, so they are removed before EndLoading rebuilds the tree.
    if (!LoadError.isEmpty() && kwqryMain->Active())
        kwqryMain->EmptyDataSet();
    pnlTopInfo->hide();
    ShowUnitColumns();
    EndLoading();
    // Comes last, so the message opens with the normal cursor back and the page no longer Busy.
    ReportLoadError();
}

}  // namespace orders
