/*
 * Carries a fee page from a button click or a change of the summary box to the finished tree. The
 * conditions become text, which goes with the subclass's query name and order into the named
 * query, and the fetched rows are grouped when the tree is built. Dimension holds the grouping
 * asked for and BuiltDimension the one last built; comparing the two decides whether another load
 * is due. A subclass can read the plain rows out, put total rows among them and write them back,
 * which is why the displayed texts must cope with merged keys.
 */
#include "orders/posttrade/charges/servchargefeepage.h"

#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/ui/controls/kwbutton.h"
#include "orders/posttrade/charges/formquerybuilderbase.h"
#include "orders/services/views/positionnames.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

#include <algorithm>
#include <chrono>

namespace orders {

namespace {

// A control character, so it cannot be mistaken for the blanks, commas and quotes that the where
// text itself contains.
const QChar kPartEnd(1);

// MergeIntKey and MergeTextKey leave -1 in a total row whose members differ, so -1 counts as no
// key: a total over funds 1 and 2 holds l_fund_id -1 and shows no fund name.
bool NoKey(const QString& t)
{
    const QString v = t.trimmed();
    return v.isEmpty() || v == u"-1";
}

}  // namespace

TServChargeFeePage::TServChargeFeePage(QWidget* parent)
    : TfmBaseDataQueryAsynch(parent), names_(std::make_unique<TPositionNames>())
{
    // The cast is unchecked: the base constructor must already have given pnlHeader a QHBoxLayout.
    auto* bar = static_cast<QHBoxLayout*>(pnlHeader->layout());
    lblSumVeidoo = new QLabel(QStringLiteral("汇总维度:"), pnlHeader);
    lblSumVeidoo->setObjectName(QStringLiteral("lblSumVeidoo"));
    cbbSumVeidoo = new QComboBox(pnlHeader);
    cbbSumVeidoo->setObjectName(QStringLiteral("cbbSumVeidoo"));
    cbbSumVeidoo->setMinimumWidth(110);
    lblSumVeidoo->setBuddy(cbbSumVeidoo);
    bar->insertWidget(0, lblSumVeidoo);
    bar->insertWidget(1, cbbSumVeidoo);
    // The captions do not follow the member names: kwbtnRefresh runs the query at once, kwbtnQuery
    // opens the condition dialog first.
    kwbtnRefresh->setText(QStringLiteral("查询"));
    kwbtnQuery->setText(QStringLiteral("高级查询"));
    connect(kwbtnRefresh, &QPushButton::clicked, this, &TServChargeFeePage::kwbtnRefreshClick);
    connect(kwbtnQuery, &QPushButton::clicked, this, &TServChargeFeePage::kwbtnQueryClick);
    kwtrqryMain->SetBeginBuildTree([this](TDBTreeNode* root) { kwtrqryMainBeginBuildTree(root); });
    // Only the balance and the fee are marked for summing here, with names compared regardless of
    // case; l_deal_amount is left as it is.
    kwtrqryMain->SetOnGetFieldGroupType([](const QString& name, TColFieldGroupType& type) {
        if (name.compare(QLatin1String("en_deal_balance"), Qt::CaseInsensitive) == 0 ||
            name.compare(QLatin1String("en_fee_qt"), Qt::CaseInsensitive) == 0)
            type = gtSum;
    });
}

// Defined here because the header only forward-declares TPositionNames, and unique_ptr needs the
// complete type to delete it.
TServChargeFeePage::~TServChargeFeePage() = default;

// Each item is "key|caption": from "2|X" the box shows X and keeps 2 as its data, which
// cbbSumVeidooChange turns into Dimension 1. Call it once, as a second call would append the items
// again and connect the signal twice.
void TServChargeFeePage::SetDimensionItems(const QStringList& Items)
{
    for (const QString& item : Items)
        cbbSumVeidoo->addItem(item.section(QLatin1Char('|'), 1), item.section(QLatin1Char('|'), 0, 0));
    cbbSumVeidoo->setCurrentIndex(0);
    Dimension = 0;
    // Connected last, so that filling the box and choosing its first item do not run the change
    // handler.
    connect(cbbSumVeidoo, &QComboBox::currentIndexChanged, this, [this] { cbbSumVeidooChange(); });
}

// Market, code and currency are added together or not at all; ReadRows and WriteRows rely on that
// when they look the fields up.
void TServChargeFeePage::AddFeeColumns(bool PerSecurity, const char* BalanceFormat)
{
    perSecurity_ = PerSecurity;
    AddColumn(QStringLiteral("l_date"), kwfield::ftInteger, QStringLiteral("日期")).OnGetText =
        [this](int, const QString& t) { return DateText(t); };
    AddColumn(QStringLiteral("l_fund_id"), kwfield::ftInteger, QStringLiteral("账户")).OnGetText =
        [this](int, const QString& t) { return FundText(t); };
    AddColumn(QStringLiteral("l_asset_id"), kwfield::ftInteger, QStringLiteral("单元")).OnGetText =
        [this](int, const QString& t) { return AssetText(t); };
    if (PerSecurity) {
        AddColumn(QStringLiteral("c_market_no"), kwfield::ftString, QStringLiteral("市场")).OnGetText =
            [this](int, const QString& t) { return MarketText(t); };
        AddColumn(QStringLiteral("vc_inter_code"), kwfield::ftString, QStringLiteral("证券代码")).OnGetText =
            [this](int, const QString& t) { return CodeText(t); };
    }
    AddColumn(QStringLiteral("l_deal_amount"), kwfield::ftFloat, QStringLiteral("成交数量")).OnGetText =
        [](int, const QString& t) { return AmountText(t); };
    AddColumn(QStringLiteral("en_deal_balance"), kwfield::ftFloat, QStringLiteral("成交金额"),
              QString::fromLatin1(BalanceFormat), true);
    AddColumn(QStringLiteral("en_fee_qt"), kwfield::ftFloat, QStringLiteral("技术服务费"), QStringLiteral("#,##0.000"),
              true);
    if (PerSecurity)
        AddColumn(QStringLiteral("vc_currency_no"), kwfield::ftString, QStringLiteral("币种")).OnGetText =
            [this](int, const QString& t) { return CurrencyText(t); };
    AddColumn(QStringLiteral("l_layer_num"), kwfield::ftInteger, QStringLiteral("层级"));
    // The level travels with each row for ReadRows and WriteRows but is not meant for the reader.
    SetColumnShown(QStringLiteral("l_layer_num"), false);
}

QString TServChargeFeePage::DateText(const QString& Text) const
{
    if (NoKey(Text))
        return QString();
    // Text that is no whole number becomes 0 in toLongLong, and a result of "0" is shown as an
    // empty cell below.
    const QString t = FormatIntDateText(QString::number(Text.trimmed().toLongLong()));
    return t == u"0" ? QString() : t;
}

QString TServChargeFeePage::FundText(const QString& Text) const
{
    return NoKey(Text) ? QString() : names_->FundName(Text.trimmed().toInt());
}

QString TServChargeFeePage::AssetText(const QString& Text) const
{
    return NoKey(Text) ? QString() : names_->AssetName(Text.trimmed().toInt());
}

QString TServChargeFeePage::MarketText(const QString& Text) const
{
    return NoKey(Text) ? QString() : names_->MarketName(Text.trimmed());
}

QString TServChargeFeePage::CodeText(const QString& Text) const
{
    if (NoKey(Text))
        return QString();
    const TStockNames& s = names_->Stock(Text.trimmed());
    // The mask applies whether or not the security is known; an unknown one falls back to its
    // inter code. A six-character code such as 600000 shows as *****0.
    return MaskAllButLast(s.Found ? s.ReportCode : Text);
}

QString TServChargeFeePage::CurrencyText(const QString& Text) const
{
    if (NoKey(Text))
        return QString();
    QString name;
    TMemStoreRef<ICurrencyinfo> currencies("Currencyinfo");
    if (currencies.get())
        currencies->GetCurrencyName(Text.trimmed(), name);
    // Without the currency store, or without a name in it, the code itself is shown rather than
    // nothing.
    return name.isEmpty() ? Text.trimmed() : name;
}

QString TServChargeFeePage::AmountText(const QString& Text)
{
    if (NoKey(Text))
        return QString();
    // Formatting comes before masking so that the separators survive: 12500 becomes 12,500 and
    // then **,***. A minus sign is masked as well.
    return MaskDigits(FormatFloatMask(Text.trimmed().toDouble(), u"#,##0"));
}

QString TServChargeFeePage::BuildConditions() const
{
    // The constant condition lets every further piece start with "and".
    QString c = QStringLiteral(" 1=1 ");
    // The dialog exists from the first click on kwbtnQuery, even a cancelled one; from then on its
    // values replace this default of the previous trade day.
    if (!ConditionDialog)
        return c + QStringLiteral(" and l_date = ") + QString::number(PrevTradeDay(GetCacheDateNum()));
    // Turns a comma list into quoted items: 1,2 becomes 1','2, and the quotes added around it give
    // ('1','2').
    const auto list = [](const QString& v) { return QString(v).replace(QLatin1Char(','), QStringLiteral("','")); };
    if (!ConditionDialog->FundValue().isEmpty())
        c += QStringLiteral(" and l_fund_id in ('") + list(ConditionDialog->FundValue()) + QStringLiteral("') ");
    if (!ConditionDialog->AssetValue().isEmpty())
        c += QStringLiteral(" and l_asset_id in ('") + list(ConditionDialog->AssetValue()) + QStringLiteral("') ");
    c += QStringLiteral(" and l_date >= ") + QString::number(ConditionDialog->StartDate());
    c += QStringLiteral(" and l_date <= ") + QString::number(ConditionDialog->EndDate());
    return c;
}

void TServChargeFeePage::kwbtnRefreshClick()
{
    // Set even when RefreshData then drops the load, so the next load that does run uses these
    // conditions.
    Conditions = BuildConditions();
    RefreshData();
}

void TServChargeFeePage::kwbtnQueryClick()
{
    // Made once and kept, so a later opening starts from the values accepted before.
    if (!ConditionDialog)
        ConditionDialog = MakeDialog();
    if (ConditionDialog->exec() != QDialog::Accepted)
        return;
    Conditions = BuildConditions();
    RefreshData();
}

void TServChargeFeePage::cbbSumVeidooChange()
{
    const int key = cbbSumVeidoo->currentData().toInt();
    // Keys 1 to 4 map to dimensions 0 to 3; a key outside that range leaves the dimension
    // unchanged.
    if (key >= 1 && key <= 4)
        Dimension = key - 1;
    // Before the first load the choice is only remembered, and that load then groups by it.
    if (Dimension == BuiltDimension || LoadCount == 0)
        return;
    RefreshData();
    // A change that came too soon after the last load is not left showing the old grouping
    // under the new name: it is tried again once the interval is over.
    if (Dimension != BuiltDimension && !retryPending_) {
        // One timer at a time: further changes during the wait are covered by the same retry,
        // which reads the box afresh.
        retryPending_ = true;
        // With an interval of 1000 ms and a load 10 ms ago the wait is 991 ms. The clamp keeps it
        // at 1 or more when the interval is already over, and bounded if the clock went backwards.
        const qint64 wait = std::clamp<qint64>(ReloadInterval - (Clock() - LastReloadTime) + 1, 1, ReloadInterval + 1);
        // Passing this as the context drops the retry when the page is destroyed first.
        QTimer::singleShot(std::chrono::milliseconds(wait), this, [this] {
            retryPending_ = false;
            cbbSumVeidooChange();
        });
    }
}

void TServChargeFeePage::RefreshData()
{
    // A refused load is dropped without a message; cbbSumVeidooChange notices it by BuiltDimension
    // not having moved.
    if (!CanStartLoad())
        return;
    BeginLoading(QStringLiteral("正在加载数据..."));
    AddLogLine(QStringLiteral("BeginLoadingThread end"));
    if (LogEnabled)
        CopyLogToClipboard();
    LoadData();
}

void TServChargeFeePage::LoadData()
{
    AddLogLine(QStringLiteral("QueryDataInThread"));
    RunQuery([this] {
        kwqryMain->Close();
        kwqryMain->SetSQL({});
        kwqryMain->SetQueryName(QueryName());
        // The operator and his unit rights are the back office's, from the connection.
        const QString where = Conditions.trimmed().isEmpty() ? QStringLiteral(" 1=1 ") : Conditions;
        // Blank conditions, as when the page is shown again before a button was used, ask for
        // every date.
        kwqryMain->SetQueryCondition(QStringLiteral("ordList=") + OrderList() + kPartEnd + where);
        AddLogLine(QStringLiteral("执行的SQL：") + QueryName() + QLatin1Char(' ') + where);
        // The rows about to arrive hold no totals; with the flag left set, a tree build would take
        // them for already outlined.
        outlined_ = false;
        kwqryMain->Open();
    });
    // Loading ends before the error is reported, so the page is not still busy while the message
    // is up.
    EndLoading();
    ReportLoadError();
}

std::vector<TFeeRow> TServChargeFeePage::ReadRows()
{
    std::vector<TFeeRow> rows;
    // A query that failed or never ran yields no rows instead of being read.
    if (!kwqryMain->Active())
        return rows;
    const auto col = [this](const char* name) {
        const TKwField* f = kwqryMain->FindField(QString::fromLatin1(name));
        // A field the query lacks gets -1, which the readers below turn into an empty text or 0.
        return f ? f->Index() : -1;
    };
    const int date = col("l_date"), fund = col("l_fund_id"), asset = col("l_asset_id"), market = col("c_market_no"),
              code = col("vc_inter_code"), currency = col("vc_currency_no"), amount = col("l_deal_amount"),
              balance = col("en_deal_balance"), fee = col("en_fee_qt"), layer = col("l_layer_num");
    const auto text = [this](int r, int f) { return f < 0 ? QString() : kwqryMain->TextAt(r, f); };
    const auto value = [this](int r, int f) { return f < 0 ? QVariant() : kwqryMain->ValueAt(r, f); };
    const int n = kwqryMain->RecordCount();
    rows.reserve(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r) {
        TFeeRow row;
        row.Date = value(r, date).toInt();
        row.FundId = value(r, fund).toInt();
        row.AssetId = value(r, asset).toInt();
        row.Market = text(r, market);
        row.InterCode = text(r, code);
        row.Currency = text(r, currency);
        row.DealAmount = value(r, amount).toDouble();
        row.DealBalance = value(r, balance).toDouble();
        row.Fee = value(r, fee).toDouble();
        // Without a level field every row counts as top level.
        row.Layer = layer < 0 ? 1 : value(r, layer).toInt();
        rows.push_back(std::move(row));
    }
    return rows;
}

void TServChargeFeePage::WriteRows(const std::vector<TFeeRow>& Rows)
{
    const auto col = [this](const char* name) {
        const TKwField* f = kwqryMain->FindField(QString::fromLatin1(name));
        return f ? f->Index() : -1;
    };
    const int date = col("l_date"), fund = col("l_fund_id"), asset = col("l_asset_id"), market = col("c_market_no"),
              code = col("vc_inter_code"), currency = col("vc_currency_no"), amount = col("l_deal_amount"),
              balance = col("en_deal_balance"), fee = col("en_fee_qt"), layer = col("l_layer_num");
    // This discards the query's own rows, so take them out with ReadRows first.
    kwqryMain->EmptyDataSet();
    kwqryMain->AppendRows(static_cast<int>(Rows.size()), [&](int i, TKwRowTexts& t) {
        const TFeeRow& r = Rows[static_cast<size_t>(i)];
        t.Set(date, r.Date);
        t.Set(fund, r.FundId);
        t.Set(asset, r.AssetId);
        // The market index stands for all three per-security fields.
        if (market >= 0) {
            t.Set(market, r.Market);
            t.Set(code, r.InterCode);
            t.Set(currency, r.Currency);
        }
        t.Set(amount, r.DealAmount);
        t.Set(balance, r.DealBalance);
        t.Set(fee, r.Fee);
        t.Set(layer, r.Layer);
    });
}

void TServChargeFeePage::kwtrqryMainBeginBuildTree(TDBTreeNode* Root)
{
    if (Dimension == 0) {
        // Without grouping each record is a top-level node captioned with its number; record index
        // 0 becomes node 1.
        for (int r = 0; r < kwqryMain->RecordCount(); ++r)
            Root->AddStockNode(nullptr, QString::number(r + 1), -1, r + 1);
    } else {
        BuildTree(Root);
    }
    ApplyDimensionColumns();
    // Recorded where the tree is built, not where the load is requested, so a dropped load leaves
    // the old value and the mismatch stays visible.
    BuiltDimension = Dimension;
}

}  // namespace orders
