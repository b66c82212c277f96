/*
 * Builds the condition texts of the real-deal query, checks its date range, and lays out and reads
 * the dialog behind them. Choices() feeds BuildRealDealConditions, which sorts the choices into
 * plain items (C) and one joined filter (L); the all, page and count functions then combine both
 * with the operator, the order and the page. These functions share no state, so the caller has to
 * carry C and L from one to the next.
 */
#include "orders/queries/searchformunitrealdeal.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/ui/business/qbcpublic.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"

#include <QLabel>
#include <QRegularExpression>

namespace orders {

namespace {

const QChar kSep(0x01);

QString Yyyymmdd(const QDate& d)
{
    return d.toString(QStringLiteral("yyyyMMdd"));
}

// Accounts "12,15" give and instr(',12,15,',',' || trd.l_fund_id ||',') > '0'. Each part starts
// with its own "and", so parts can be strung together in L; the outer commas keep 1 from matching
// inside 12.
QString InstrPart(const QString& List, const char* Column)
{
    return QStringLiteral("and instr(',") + List + QStringLiteral(",") + QStringLiteral("'") +
           QStringLiteral(",',' || trd.") + QLatin1String(Column) + QStringLiteral(" ||',') > '0'");
}

}  // namespace

// "-1, 25" comes back as "-1,25"; "1.5", "1,,2" and an empty list throw, so callers test for empty
// first. The entrust conditions use this check too.
QString CheckedIntegerList(const QString& List, const QString& What)
{
    static const QRegularExpression valid(QStringLiteral("^-?\\d+(,-?\\d+)*$"));
    const QString list = QString(List).remove(QLatin1Char(' '));
    if (!valid.match(list).hasMatch())
        throw KwError(QStringLiteral("%1[%2]无效").arg(What, List));
    return list;
}

// On a KwError C still holds its old text and L may be part filled, so neither may be used then.
void BuildRealDealConditions(const TRealDealChoices& Choices, const QDate& Today, QString& C, QString& L)
{
    L.clear();
    // Without a dialog choice the query is for today's deals alone.
    if (!Choices.Dialog) {
        C = QStringLiteral(" l_date = ") + Yyyymmdd(Today) + kSep;
        return;
    }
    QString s, d, t;
    if (!Choices.Funds.trimmed().isEmpty())
        L += InstrPart(CheckedIntegerList(Choices.Funds, QStringLiteral("账户")), "l_fund_id");
    if (!Choices.Assets.trimmed().isEmpty())
        L += InstrPart(CheckedIntegerList(Choices.Assets, QStringLiteral("单元")), "l_asset_id");
    if (!Choices.InterCode.trimmed().isEmpty())
        s = QStringLiteral(" vc_inter_code = '") + QString(Choices.InterCode.trimmed()).replace(u'\'', u"''"_qs) +
            QStringLiteral("'") + kSep;
    // "1, 2" becomes c_entrust_direction in ('1','2'): the quotes are put in at the commas, which
    // is why the blanks must go first.
    if (const QString dirs = QString(Choices.Directions).remove(QLatin1Char(' ')); !dirs.isEmpty()) {
        static const QRegularExpression valid(QStringLiteral("^[0-9A-Za-z](,[0-9A-Za-z])*$"));
        if (!valid.match(dirs).hasMatch())
            throw KwError(QStringLiteral("委托方向[%1]无效").arg(Choices.Directions));
        d = QStringLiteral(" c_entrust_direction in ('") + QString(dirs).replace(QLatin1Char(','), QStringLiteral("','")) +
            QStringLiteral("') ") + kSep;
    }
    if (!Choices.Traders.trimmed().isEmpty())
        L += InstrPart(CheckedIntegerList(Choices.Traders, QStringLiteral("交易员")), "l_operator_no");
    if (Choices.DatesTicked)
        t = QStringLiteral("l_date between ") + Yyyymmdd(Choices.Begin) + QStringLiteral(" and ") + Yyyymmdd(Choices.End) +
            kSep;
    C = s + d + t;
}

// C must come closed by kSep, or empty, as the operator item follows it directly. An empty L
// leaves out the whole CondList item.
QString RealDealAllCondition(const QString& X, const QString& C, const QString& L, const QString& Operator, const QString& O)
{
    QString text = X + C + QStringLiteral(" l_operator_no = ") + Operator + kSep;
    if (!L.isEmpty())
        text += QStringLiteral("CondList=") + L + kSep;
    return text + QStringLiteral("ordList=") + O;
}

// Page 3 of 20 rows gives rownum<=60 and rn>=41. Pages start at 1; unlike EntrustFetchCondition,
// there is no page 0 for every row, since RealDealAllCondition does that.
QString RealDealPageCondition(const QString& X, const QString& C, const QString& L, const QString& Operator,
                              const QString& O, int Page, int PageSize)
{
    QString text = X + C;
    if (!L.isEmpty())
        text += QStringLiteral("CondList=") + L + kSep;
    return text + QStringLiteral("l_operator_no = ") + Operator + kSep + QStringLiteral(" ordList=") + O + kSep +
           QStringLiteral("rownum<=") + QString::number(qint64(Page) * PageSize) + kSep + QStringLiteral("rn>=") +
           QString::number(qint64(Page - 1) * PageSize + 1);
}

// The operator leads here and CondList, when present, ends the text without a closing kSep.
QString RealDealCountCondition(const QString& X, const QString& C, const QString& L, const QString& Operator)
{
    QString text = QStringLiteral(" l_operator_no = ") + Operator + kSep + X + C;
    if (!L.isEmpty())
        text += QStringLiteral("CondList=") + L;
    return text;
}

// Without both ticks there is no date item and the answer is false. Otherwise the range must lie
// wholly before today for true, or begin today for false; one that begins later keeps Previous.
bool RealDealHistorySwitch(const TRealDealChoices& Choices, const QDate& Today, bool Previous)
{
    if (!Choices.Dialog || !Choices.DatesTicked)
        return false;
    const QString e = Yyyymmdd(Choices.End), b = Yyyymmdd(Choices.Begin), t = Yyyymmdd(Today);
    if (e < t && b < t)
        return true;
    if (e >= t && b == t)
        return false;
    return Previous;
}

// The order test comes first, so daysTo is not negative below. Exactly MaxDays passes: 1 to 31
// March is 30 days, 1 March to 1 April is refused. With today 10 March, 9 to 10 March is refused
// as mixed, while 10 to 10 March passes.
QString CheckRealDealRange(const QDate& Begin, const QDate& End, const QDate& Today, int MaxDays)
{
    if (Begin > End)
        return QStringLiteral("起始日期不能晚于结束日期.");
    if (Begin.daysTo(End) > MaxDays)
        return QStringLiteral("[发生日期]间隔不能超过%1天.").arg(MaxDays);
    if (Yyyymmdd(End) >= Yyyymmdd(Today) && Yyyymmdd(Begin) < Yyyymmdd(Today))
        return QStringLiteral("当天记录不能与历史记录一起查询.");
    return QString();
}

TfrmSearchFormUnitRealDeal::TfrmSearchFormUnitRealDeal(QWidget* owner, std::function<QDate()> Today)
    : TfrmSearchFormUnitBase(owner, std::move(Today))
{
    setupUi();
    FormCreate();
}

void TfrmSearchFormUnitRealDeal::setupUi()
{
    setObjectName(QStringLiteral("frmSearchFormUnitRealDeal"));
    SetCaption(QStringLiteral("成交查询条件设置"));
    AddFundPickers();
    AddStockCodePicker(76);
    AddPicker(bcTradeOp, "bcTradeOp", QStringLiteral("交易员"), 268, 20);
    AddDatePickers(48, 76);
    AddPicker(bcEntrustDir, "bcEntrustDir", QStringLiteral("委托方向"), 268, 104);
    bcEntrustDir->CustomValue()->SetExclude(QStringLiteral("!,W,X,Y,Z,V"));
    SetClientSize(507, 250);
}

void TfrmSearchFormUnitRealDeal::ResetConditions()
{
    TfrmSearchFormBase::ResetConditions();
    for (TBaseControl* p : std::initializer_list<TBaseControl*>{bcFund, bcAsset, bcEntrustDir, bcTradeOp})
        p->SetValue(QString());
    bcStockCode->Clear();
    dtpDateBegin->setDate(Today());
    dtpDateEnd->setDate(Today());
}

void TfrmSearchFormUnitRealDeal::InitSearchForm()
{
    TfrmSearchFormBase::InitSearchForm();
    if (!HideUnitPicker(bcAsset))
        return;
    // The direction picker leaves the right column and goes under the security. The security must
    // move first, from 76 to 48, for the direction to land at 104.
    bcAsset->move(bcAsset->x(), -1000);
    bcStockCode->move(bcStockCode->x(), bcStockCode->y() - 28);
    bcEntrustDir->move(bcStockCode->x(), bcStockCode->y() + 56);
    for (QWidget* w : std::initializer_list<QWidget*>{bcTradeOp, pnlDateBegin, pnlDateEnd})
        w->move(w->x(), w->y() - 28);
}

// Unlike the entrust dialog, which keeps a tick for each date, one date ticked alone counts as no
// range here. In account mode 1 the units are left empty.
TRealDealChoices TfrmSearchFormUnitRealDeal::Choices() const
{
    TRealDealChoices c;
    c.Dialog = true;
    c.Funds = bcFund->GetValue().trimmed();
    c.Assets = AccountMode == 1 ? QString() : bcAsset->GetValue().trimmed();
    c.InterCode = bcStockCode->GetInterCode().trimmed();
    c.Directions = bcEntrustDir->GetValue().trimmed();
    c.Traders = bcTradeOp->GetValue().trimmed();
    c.DatesTicked = dtpDateBegin->Checked() && dtpDateEnd->Checked();
    c.Begin = dtpDateBegin->date();
    c.End = dtpDateEnd->date();
    return c;
}

}  // namespace orders
