#include "otc/settle/outsettlechk.h"
#include "otc/settle/outdelaysettle.h"
#include "otc/settle/outsettlemg.h"
#include "otc/settle/settlelink.h"

#include "bank/frame/reasondlg.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/gridfooter.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/gridexport.h"
#include "framework/ui/forms/kwpublic.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/data/common/refnames.h"
#include "instructions/engine/instrtexts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QHash>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>
#include <vector>

namespace otc {

using namespace instructions::mgnt;

namespace {

const char* const kListName = "OutSettleChkList";
const char* const kKeys = "l_serial_no;c_deal_type;c_check_status;l_time";

void Tell(const QString& Text)
{
    ShowMessageBox(Text, QStringLiteral("提示"));
}

QString Param(int No)
{
    const QString v = GetSysParameter(No, QStringLiteral("0")).toString().trimmed();
    return v.isEmpty() ? QStringLiteral("0") : v;
}

QString CurrentOperator()
{
    QString op;
    GetCurrentOperatorNo(op);
    return op.trimmed();
}

bool IsReviewTaFlag(int F)
{
    return F == 71802 || F == 71804 || F == 71922 || F == 71902 || F == 71903 || F == 71909;
}

bool IsPairedFlag(int F)
{
    return F == 40116 || F == 40117 || F == 40228 || F == 40229;
}

// A select's rows as records, in order.
std::vector<TSettleRecord> ReadRows(const QString& Sql)
{
    std::vector<TSettleRecord> out;
    TKWQuery q;
    q.SetSQLText(Sql);
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        TSettleRecord r;
        for (int c = 0; c < q.FieldCount(); ++c)
            r.Set(q.Fields(c).FieldName(), q.Fields(c).AsString());
        out.push_back(r);
    }
    return out;
}

struct TColumn {
    const char* Field;
    const char* Title;
};
// The grid's columns in their order; fields not named here are hidden.
const TColumn kColumns[] = {
    {"b_check_flag", "选择"},
    {"l_serial_no", "待交割序号"},
    {"vc_original_no", "原业务序号"},
    {"l_date", "发生日期"},
    {"l_time", "发生时间"},
    {"c_deal_type", "交收内容"},
    {"l_fund_id", "@JJ@名称"},
    {"l_basecombi_id", "组合名称"},
    {"c_entrust_direction", "委托方向"},
    {"vc_report_code", "证券代码"},
    {"vc_inter_code", "证券名称"},
    {"c_market_no", "市场"},
    {"vc_currency_no", "币种"},
    {"en_occur_balance", "发生金额"},
    {"vc_subject_name", "科目名称"},
    {"en_subject_balance", "科目发生金额"},
    {"l_occur_amount", "发生数量"},
    {"vc_deal_no", "成交编号"},
    {"vc_deposit_no", "存单号"},
    {"l_trade_rival_no", "交易对手"},
    {"l_operator_no", "操作员"},
    {"vc_remark", "备注"},
    {"c_check_status", "复核状态"},
    {"l_check_operator", "复核员"},
    {"l_check_date", "复核日期"},
    {"l_check_time", "复核时间"},
    {"l_original_settle_date", "原交收日期"},
    {"l_deferred_settle_date", "延期目标日期"},
    {"vc_deferred_remark", "延期备注"},
};

// What a column's cell shows of its value.
enum class TCellKind {
    Plain,
    Blank,
    Date,
    Time,
    Operator,
    Fund,
    Combi,
    Market,
    Currency,
    SecurityName,
    SecurityCode,
    Direction,
    Rival,
    CheckStatus,
    DealType,
    Amount,
    Quantity,
};

TCellKind CellKindOf(const QString& Field)
{
    static const QHash<QString, TCellKind> kinds = {
        {QStringLiteral("l_date"), TCellKind::Date},
        {QStringLiteral("l_check_date"), TCellKind::Date},
        {QStringLiteral("l_original_settle_date"), TCellKind::Date},
        {QStringLiteral("l_deferred_settle_date"), TCellKind::Date},
        {QStringLiteral("l_trade_date"), TCellKind::Date},
        {QStringLiteral("l_time"), TCellKind::Time},
        {QStringLiteral("l_check_time"), TCellKind::Time},
        {QStringLiteral("l_operator_no"), TCellKind::Operator},
        {QStringLiteral("l_check_operator"), TCellKind::Operator},
        {QStringLiteral("l_fund_id"), TCellKind::Fund},
        {QStringLiteral("l_basecombi_id"), TCellKind::Combi},
        {QStringLiteral("c_market_no"), TCellKind::Market},
        {QStringLiteral("vc_currency_no"), TCellKind::Currency},
        {QStringLiteral("vc_inter_code"), TCellKind::SecurityName},
        {QStringLiteral("vc_report_code"), TCellKind::SecurityCode},
        {QStringLiteral("c_entrust_direction"), TCellKind::Direction},
        {QStringLiteral("l_trade_rival_no"), TCellKind::Rival},
        {QStringLiteral("c_check_status"), TCellKind::CheckStatus},
        {QStringLiteral("c_deal_type"), TCellKind::DealType},
        {QStringLiteral("l_settle_flag"), TCellKind::Blank},
        {QStringLiteral("b_check_flag"), TCellKind::Blank},
        {QStringLiteral("en_occur_balance"), TCellKind::Amount},
        {QStringLiteral("en_subject_balance"), TCellKind::Amount},
        {QStringLiteral("l_occur_amount"), TCellKind::Quantity},
    };
    return kinds.value(Field, TCellKind::Plain);
}

QString KindText(TCellKind Kind, const QString& v, const QString& Market, const QString& Inter)
{
    switch (Kind) {
    case TCellKind::Plain:
        return v;
    case TCellKind::Blank:
        return {};
    case TCellKind::Date:
        return SettleDateText(v);
    case TCellKind::Time:
        return TimeText(v.trimmed() == QLatin1String("0") ? QString() : v);
    case TCellKind::Operator:
        return v.trimmed() == QLatin1String("0") || v.isEmpty() ? QString() : OperatorName(v, TNameFallback::Nobody);
    case TCellKind::Fund:
        return FundName(v, TNameFallback::Mixed);
    case TCellKind::Combi: {
        TMemStoreRef<ICombi> combis("Combi");
        const RCombi* c = combis.get() ? combis->GetCombi(v.toInt()) : nullptr;
        return c ? GbkDecode(QByteArrayView(c->CombiName)) : QString();
    }
    case TCellKind::Market:
        return ::MarketName(v);  // empty for a market the back office does not have
    case TCellKind::Currency: {
        const QString name = DictText(10001, v, true);
        return name.isEmpty() ? v : name;
    }
    case TCellKind::SecurityName:
    case TCellKind::SecurityCode: {
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        const RStockinfo* s = stocks.get() ? stocks->GetStock(Inter) : nullptr;
        if (!s)
            return {};
        return GbkDecode(QByteArrayView(Kind == TCellKind::SecurityName ? s->Name : s->ReportCode));
    }
    case TCellKind::Direction:
        return DirectionName(Market, v, TNameFallback::Code);
    case TCellKind::Rival: {
        TMemStoreRef<ITradeRival> rivals("TradeRival");
        const RTradeRival* r = rivals.get() ? rivals->GetRival(v.toInt()) : nullptr;
        return r ? GbkDecode(QByteArrayView(r->Name)) : QString();
    }
    case TCellKind::CheckStatus:
        return CheckStatusText(v);
    case TCellKind::DealType:
        return CheckDealTypeText(v);
    case TCellKind::Amount:
        return FormatFloatMask(TextToDouble(v), u"#,##0.00");
    case TCellKind::Quantity:
        return FormatFloatMask(TextToDouble(v), u"#,##0.000");
    }
    return v;
}

class TReviewModel : public TKwDataSetModel {
public:
    TReviewModel(TKwDataSet* DataSet, QObject* Parent) : TKwDataSetModel(DataSet, Parent)
    {
        connect(DataSet, &TKwDataSet::DataSetChanged, this, [this] { columns_.clear(); });
    }
    QVariant data(const QModelIndex& Index, int Role) const override
    {
        TKwDataSet* ds = DataSet();
        if (!ds || !ds->Active() || ds->IsEmpty() || Index.column() >= ds->FieldCount())
            return TKwDataSetModel::data(Index, Role);
        Learn(ds);
        if (Role == Qt::ForegroundRole) {
            const QColor c = status_ >= 0 ? ReviewRowColour(ds->TextAt(Index.row(), status_)) : QColor();
            return c.isValid() ? QVariant(c) : QVariant();
        }
        // "选择" is a check box of "1"/"0".
        if (Index.column() == tick_) {
            if (Role == Qt::CheckStateRole)
                return ds->TextAt(Index.row(), tick_) == QLatin1String("1") ? Qt::Checked : Qt::Unchecked;
            if (Role == Qt::DisplayRole)
                return QString();
        }
        if (Role != Qt::DisplayRole)
            return TKwDataSetModel::data(Index, Role);
        return Shown(ds, Index.row(), Index.column());
    }

private:
    struct TColumnText {
        TCellKind Kind = TCellKind::Plain;
        // The shown texts of the values met, by their stored bytes (and those of the row's
        // market or security where the text reads them): a name is looked up once a value.
        QHash<QByteArray, QString> Kept;
        // The last value asked for: a column mostly holds the value of the row above.
        std::string LastKey;
        QString LastText;
        bool HasLast = false;
    };
    QString Shown(TKwDataSet* Ds, int Row, int Column) const
    {
        TColumnText& col = columns_[size_t(Column)];
        const TCellKind kind = col.Kind;
        if (kind == TCellKind::Plain)
            return Ds->TextAt(Row, Column);
        if (kind == TCellKind::Blank)
            return {};
        const bool byMarket = kind == TCellKind::Direction;
        const bool byInter = kind == TCellKind::SecurityName || kind == TCellKind::SecurityCode;
        const auto make = [&] {
            return KindText(kind, Ds->TextAt(Row, Column), byMarket && market_ >= 0 ? Ds->TextAt(Row, market_) : QString(),
                            byInter && inter_ >= 0 ? Ds->TextAt(Row, inter_) : QString());
        };
        QByteArrayView own, other;
        // Figures differ from row to row: made each time, from the stored digits where they are
        // a plain number.
        if (kind == TCellKind::Amount || kind == TCellKind::Quantity) {
            double x = 0;
            if (Ds->StoredBytesAt(Row, Column, own) && !own.empty() &&
                std::all_of(own.begin(), own.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.' || c == '-'; })) {
                const auto [end, ec] = std::from_chars(own.data(), own.data() + own.size(), x);
                if (ec == std::errc() && end == own.data() + own.size())
                    return FormatFloatMask(x, kind == TCellKind::Amount ? u"#,##0.00" : u"#,##0.000");
            }
            return make();
        }
        const int by = byMarket ? market_ : byInter ? inter_ : -1;
        if (!Ds->StoredBytesAt(Row, Column, own) ||
            ((byMarket || byInter) && (by < 0 || !Ds->StoredBytesAt(Row, by, other))))
            return make();
        QVarLengthArray<char, 64> key;
        key.append(own.data(), own.size());
        if (byMarket || byInter) {
            key.append('\0');
            key.append(other.data(), other.size());
        }
        const std::string_view k(key.constData(), size_t(key.size()));
        if (col.HasLast && k == col.LastKey)
            return col.LastText;
        const QByteArray bytes = QByteArray::fromRawData(key.constData(), key.size());
        auto it = col.Kept.constFind(bytes);
        if (it == col.Kept.constEnd())
            it = col.Kept.insert(QByteArray(key.constData(), key.size()), make());
        col.LastKey.assign(k);
        col.LastText = *it;
        col.HasLast = true;
        return col.LastText;
    }
    // The columns' kinds and the columns the texts read besides their own, once a list
    // (painting asks for every cell).
    void Learn(TKwDataSet* Ds) const
    {
        if (int(columns_.size()) == Ds->FieldCount())
            return;
        columns_.assign(size_t(Ds->FieldCount()), {});
        market_ = inter_ = status_ = tick_ = -1;
        for (int c = 0; c < Ds->FieldCount(); ++c) {
            const QString n = Ds->Fields(c).FieldName().toLower();
            columns_[size_t(c)].Kind = CellKindOf(n);
            if (n == QLatin1String("c_market_no"))
                market_ = c;
            else if (n == QLatin1String("vc_inter_code"))
                inter_ = c;
            else if (n == QLatin1String("c_check_status"))
                status_ = c;
            else if (n == QLatin1String("b_check_flag"))
                tick_ = c;
        }
    }
    mutable std::vector<TColumnText> columns_;
    mutable int market_ = -1, inter_ = -1, status_ = -1, tick_ = -1;
};

}  // namespace

// ---------------------------------------------------------------- rules

QString CheckStatusText(const QString& Code)
{
    static const char* const t[] = {"未复核", "复核通过", "复核拒绝", "删除"};
    const int i = Code.trimmed().toInt();
    return Code.trimmed().size() == 1 && i >= 1 && i <= 4 ? QString::fromUtf8(t[i - 1]) : QString();
}

QString CheckDealTypeText(const QString& Code)
{
    static const char* const t[] = {"资金交收", "证券交收", "交收失败", "交收延期"};
    const int i = Code.trimmed().toInt();
    return Code.trimmed().size() == 1 && i >= 1 && i <= 4 ? QString::fromUtf8(t[i - 1]) : QString();
}

QString ReviewActionName(const QString& Action)
{
    if (Action == QLatin1String("2"))
        return QStringLiteral("复核通过");
    if (Action == QLatin1String("3"))
        return QStringLiteral("复核拒绝");
    if (Action == QLatin1String("4"))
        return QStringLiteral("删除");
    if (Action == QLatin1String("0"))
        return QStringLiteral("回溯复核");
    return {};
}

QColor ReviewRowColour(const QString& Status)
{
    if (Status == QLatin1String("4"))
        return QColor(128, 128, 0);
    if (Status == QLatin1String("3"))
        return QColor(255, 0, 0);
    if (Status == QLatin1String("2"))
        return QColor(0, 0, 255);
    return {};
}

TReviewButtons ReviewButtonStates(const TSettleRecord& Row, int BusinessDate, const QString& Operator, bool ReviewRight)
{
    TReviewButtons b;
    if (Row.IsEmpty() || Row.Int("l_date") < BusinessDate)
        return b;
    const QString status = Row.Get("c_check_status");
    if (status == QLatin1String("1")) {
        b.Pass = b.Refuse = ReviewRight;
        b.Delete = Row.Get("l_operator_no") == Operator;
    } else if (status == QLatin1String("2")) {
        b.TraceBack = ReviewRight && Row.Get("l_check_operator") == Operator;
    }
    return b;
}

bool ReviewTickAllowed(const TSettleRecord& Row, const QString& BusinessDateStr, const QString& Operator, bool ReviewRight)
{
    const QString status = Row.Get("c_check_status");
    return status != QLatin1String("3") && status != QLatin1String("4") && Row.Get("l_date") == BusinessDateStr &&
           (ReviewRight || Row.Get("l_operator_no") == Operator);
}

TReviewPath ReviewPathOf(int SettleFlag, const QString& DealType)
{
    if (IsPairedFlag(SettleFlag))
        return TReviewPath::Paired;
    if (IsReviewTaFlag(SettleFlag) || SettleFlag == 40101 || SettleFlag == 40102 || DealType == QLatin1String("1"))
        return TReviewPath::Grouped;
    return TReviewPath::Single;
}

namespace {

// The right letter and the word of a refusal: review for pass and refuse, operation otherwise.
QString RightRefusal(const TSettleRecord& Row, bool Review, const QString& Caption,
                     const std::function<bool(const QString&, int, const QString&)>& DataRight, bool Texts)
{
    const QString letter = Review ? QStringLiteral("3") : QStringLiteral("2");
    const QString word = Review ? QStringLiteral("的复核权限!") : QStringLiteral("的操作权限!");
    if (!DataRight(Row.Get("l_fund_id"), 1, letter))
        return Texts ? QStringLiteral("您没有该") + Caption + word : QStringLiteral("fund");
    if (!DataRight(Row.Get("l_asset_id"), 2, letter))
        return Texts ? QStringLiteral("您没有该资产单元") + word : QStringLiteral("asset");
    if (!DataRight(Row.Get("l_basecombi_id"), 3, letter))
        return Texts ? QStringLiteral("您没有该组合") + word : QStringLiteral("combi");
    return {};
}

}  // namespace

QString ReviewRefusal(const QString& Action, const TSettleRecord& Row, int BusinessDate, const QString& Operator, int P30301,
                      const std::function<bool(const QString&, int, const QString&)>& DataRight, const QString& Caption)
{
    if (Row.IsEmpty())
        return QStringLiteral(" ");
    if (Row.Int("l_date") < BusinessDate)
        return QStringLiteral("录入日期小于当前系统日期，不能处理!");
    const bool review = Action == QLatin1String("2") || Action == QLatin1String("3");
    const QString right = RightRefusal(Row, review, Caption, DataRight, true);
    if (!right.isEmpty())
        return right;
    const QString status = Row.Get("c_check_status");
    if (review) {
        if (status != QLatin1String("1"))
            return QStringLiteral("只允许操作未复核的记录!");
        if (Row.Get("l_operator_no") == Operator && P30301 == 0)
            return QStringLiteral("不允许复核自己的操作记录!");
    } else if (Action == QLatin1String("4")) {
        if (status != QLatin1String("1"))
            return QStringLiteral("只允许删除未复核的记录!");
        if (Row.Get("l_operator_no") != Operator)
            return QStringLiteral("只能删除自己的操作记录.");
    } else {
        if (status != QLatin1String("2"))
            return QStringLiteral("只允许回溯复核通过的记录!");
        if (Row.Get("l_check_operator") != Operator)
            return QStringLiteral("只能回溯复核自己的操作记录.");
    }
    return {};
}

QString ReviewBatchSkip(const QString& Action, const TSettleRecord& Row, int BusinessDate, const QString& Operator,
                        int P30301, const std::function<bool(const QString&, int, const QString&)>& DataRight)
{
    if (Row.Int("l_date") < BusinessDate)
        return QStringLiteral("date");
    // The batch asks the review letter whatever the action.
    const QString right = RightRefusal(Row, true, QString(), DataRight, false);
    if (!right.isEmpty())
        return right;
    const QString status = Row.Get("c_check_status");
    if (Action == QLatin1String("0"))
        return status == QLatin1String("2") && Row.Get("l_check_operator") == Operator ? QString()
                                                                                       : QStringLiteral("status");
    if (status != QLatin1String("1"))
        return QStringLiteral("status");
    if (Action == QLatin1String("4"))
        return Row.Get("l_operator_no") == Operator ? QString() : QStringLiteral("own");
    return Row.Get("l_operator_no") == Operator && P30301 == 0 ? QStringLiteral("own") : QString();
}

TkwPackage ReviewPackage(const TSettleRecord& Row, const TReviewChoice& Choice, const QString& Action, const QString& Remark,
                         int BusinessDate, const QString& Operator)
{
    const bool deleting = Action == QLatin1String("4");
    TkwPackage p;
    const auto put = [&p](const char* Name, const QString& Value) { p.SetValue(QString::fromLatin1(Name), Value); };
    put("l_serial_no", Row.Get("l_serial_no"));
    put("l_date", Row.Get("l_date"));
    put("l_settle_flag", Choice.SettleFlag);
    put("c_deal_type", Row.Get("c_deal_type"));
    put("en_occur_balance", Choice.Balance);
    put("en_subject_balance", Row.Get("en_subject_balance"));
    put("l_occur_amount", Row.Get("l_occur_amount"));
    put("l_operator_no", Row.Get("l_operator_no"));
    put("l_subject_no", Row.Get("l_subject_no"));
    put("c_check_status", Action);
    put("vc_remark", Remark);
    put("l_check_date", deleting ? QString() : QString::number(BusinessDate));
    put("l_check_operator", deleting ? QString() : Operator);
    if (Choice.Other) {
        put("l_other_busin_flag", Choice.OtherFlag);
        put("en_other_busin_balance", Choice.OtherBalance);
    }
    put("l_original_settle_date", Row.Get("l_original_settle_date"));
    put("l_deferred_settle_date", Row.Get("l_deferred_settle_date"));
    put("vc_deferred_remark", Row.Get("vc_deferred_remark"));
    put("l_trade_date", Row.Get("l_trade_date"));
    put("en_price", Row.Get("en_price"));
    return p;
}

QString BuildReviewCondition(const TReviewSearch& S)
{
    const QChar end(0x01);
    QString out;
    const auto list = [](const QString& Keys) {
        QString k = Keys.trimmed();
        k.remove(QLatin1Char('\''));
        return QStringLiteral("('") + k.replace(QLatin1Char(','), QStringLiteral("','")) + QStringLiteral("')");
    };
    if (!S.Status.trimmed().isEmpty())
        out += QStringLiteral("c.c_check_status in ") + list(S.Status) + end;
    if (S.MinDate > 0)
        out += QStringLiteral("c.l_date>=") + QString::number(S.MinDate) + end;
    if (S.MaxDate > 0)
        out += QStringLiteral("c.l_date<=") + QString::number(S.MaxDate) + end;
    if (S.MinCheck > 0)
        out += QStringLiteral("c.l_check_date>=") + QString::number(S.MinCheck) + end;
    if (S.MaxCheck > 0)
        out += QStringLiteral("c.l_check_date<=") + QString::number(S.MaxCheck) + end;
    if (!S.Contents.trimmed().isEmpty())
        out += QStringLiteral("c.c_deal_type in ") + list(S.Contents) + end;
    if (!S.OriginalNo.isEmpty())
        out += QStringLiteral("p.vc_original_no = ") + QuotedSql(S.OriginalNo) + end;
    return out;
}

// ---------------------------------------------------------------- the search dialog

TfmSearchOutSettleChk::TfmSearchOutSettleChk(QWidget* Owner) : TfrmSearchFormBase(Owner)
{
    setObjectName(QStringLiteral("fmSearchOutSettleChk"));
    SetCaption(QStringLiteral("查询"));
    lblTitle->setText(QStringLiteral("设置查询条件"));
    DetailText = QStringLiteral("设置交收复核的详细查询条件");
    btnReset->hide();
    QWidget* p = pnlContext;
    QWidget* panel = nullptr;
    QLabel* label = nullptr;
    AddConditionDate(panel, label, dtpMinChk, "pnlMinChk", "lblMinChk", "dtpMinChk", QStringLiteral("复核日期:"), 16, 8, 190,
                     22);
    AddConditionDate(panel, label, dtpMaxChk, "pnlMaxChk", "lblMaxChk", "dtpMaxChk", QStringLiteral("->"), 216, 8, 190, 22);
    AddConditionPicker(cboChkSettleStatus, "cboChkSettleStatus", QStringLiteral("复核状态:"), 16, 36, 390, 22);
    cboChkSettleStatus->SetItems(
        {QStringLiteral("1|未复核"), QStringLiteral("2|复核通过"), QStringLiteral("3|复核拒绝"), QStringLiteral("4|删除")});
    AddConditionDate(panel, label, dtpMinDate, "pnlMinDate", "lblMinDate", "dtpMinDate", QStringLiteral("发生日期:"), 16, 64,
                     190, 22);
    AddConditionDate(panel, label, dtpMaxDate, "pnlMaxDate", "lblMaxDate", "dtpMaxDate", QStringLiteral("->"), 216, 64, 190,
                     22);
    auto* lblSeq = new QLabel(QStringLiteral("原业务序号:"), p);
    lblSeq->setGeometry(16, 95, 70, 16);
    edtConfirmSeq = new QLineEdit(p);
    edtConfirmSeq->setObjectName(QStringLiteral("edtConfirmSeq"));
    edtConfirmSeq->setGeometry(86, 92, 120, 22);
    AddConditionPicker(cboChkSettleCnt, "cboChkSettleCnt", QStringLiteral("交收内容:"), 16, 120, 390, 22);
    cboChkSettleCnt->SetItems({QStringLiteral("1|资金交收"), QStringLiteral("2|证券交收"), QStringLiteral("3|交收失败")});
    for (TBaseControl* c : {cboChkSettleStatus, cboChkSettleCnt})
        c->SetHaveSplitChar(true);
    cboChkSettleStatus->SetValue(QStringLiteral("1"));
    const QDate today = GetServerDateTime().date();
    for (TKwDateTimePicker* d : {dtpMinChk, dtpMaxChk, dtpMinDate, dtpMaxDate}) {
        d->SetShowCheckbox(true);
        d->setDate(today);
        d->SetChecked(false);
    }
    // Switching one picker of a pair switches the other.
    const auto pair = [](TKwDateTimePicker* A, TKwDateTimePicker* B) {
        for (auto [from, to] : {std::pair{A, B}, std::pair{B, A}})
            if (auto* box = from->findChild<QCheckBox*>())
                QObject::connect(box, &QCheckBox::toggled, to, [to](bool On) {
                    if (to->Checked() != On)
                        to->SetChecked(On);
                });
    };
    pair(dtpMinDate, dtpMaxDate);
    pair(dtpMinChk, dtpMaxChk);
    SetClientSize(430, 230);
    FormCreate();
}

TReviewSearch TfmSearchOutSettleChk::Picked() const
{
    TReviewSearch s;
    s.Status = cboChkSettleStatus->GetValue();
    s.Contents = cboChkSettleCnt->GetValue();
    s.OriginalNo = edtConfirmSeq->text();
    const auto day = [](TKwDateTimePicker* D) { return D->Checked() ? D->date().toString(u"yyyyMMdd").toInt() : 0; };
    s.MinDate = day(dtpMinDate);
    s.MaxDate = day(dtpMaxDate);
    s.MinCheck = day(dtpMinChk);
    s.MaxCheck = day(dtpMaxChk);
    return s;
}

// ---------------------------------------------------------------- the desk

TfmOutSettleChk::TfmOutSettleChk(QWidget* Owner) : TKwForm(Owner)
{
    setObjectName(QStringLiteral("fmOutSettleChk"));
    SetCaption(QStringLiteral("交收复核"));
    Send = [](const QString& Service, const QString& Request, QString& Reply) {
        return CallService(Service, Request, Reply);
    };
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
    btnChkOK = button("btnChkOK", "复核通过");
    btnRefuse = button("btnRefuse", "复核拒绝");
    btnDel = button("btnDel", "删除");
    btnRB = button("btnRB", "回溯复核");
    for (QPushButton* b : {btnChkOK, btnRefuse, btnDel, btnRB})
        b->setEnabled(false);
    row->addStretch();
    btnSearch = button("btnSearch", "查询");
    btnRefresh = button("btnRefresh", "刷新");
    btnExport = button("btnExport", "导出");
    outer->addWidget(bar);
    qryOutSettleChk = new TKWQuery(this);
    qryOutSettleChk->setObjectName(QStringLiteral("qryOutSettleChk"));
    dbehOutSettleChk = new QTableView(Client());
    dbehOutSettleChk->setObjectName(QStringLiteral("dbehOutSettleChk"));
    dbehOutSettleChk->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbehOutSettleChk->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbehOutSettleChk->setSelectionMode(QAbstractItemView::SingleSelection);
    dbehOutSettleChk->setSortingEnabled(true);  // locally, by a click on a title
    dbehOutSettleChk->verticalHeader()->hide();
    dsOutSettleChk = new TReviewModel(qryOutSettleChk, this);
    dbehOutSettleChk->setModel(dsOutSettleChk);
    outer->addWidget(dbehOutSettleChk, 1);
    footerStrip = new TGridFooter(dbehOutSettleChk, Client());
    footerStrip->setObjectName(QStringLiteral("footerStrip"));
    outer->addWidget(footerStrip);
    footerStrip->CellText = [this](int Logical) { return FooterText(Logical); };
    act1 = new QAction(this);
    act1->setObjectName(QStringLiteral("act1"));
    act1->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P));
    act1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(act1);

    const auto guarded = [](auto Handler) {
        return [Handler] {
            try {
                Handler();
            } catch (const std::exception& e) {
                Tell(QString::fromUtf8(e.what()));
            }
        };
    };
    connect(btnChkOK, &QPushButton::clicked, this, guarded([this] { btnChkOKClick(); }));
    connect(btnRefuse, &QPushButton::clicked, this, guarded([this] { btnRefuseClick(); }));
    connect(btnDel, &QPushButton::clicked, this, guarded([this] { btnDelClick(); }));
    connect(btnRB, &QPushButton::clicked, this, guarded([this] { btnRBClick(); }));
    connect(btnSearch, &QPushButton::clicked, this, guarded([this] { RefreshReviewList(true); }));
    connect(btnRefresh, &QPushButton::clicked, this, guarded([this] { RefreshReviewList(false); }));
    connect(btnExport, &QPushButton::clicked, this, [this] {
        QString file = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("导出文件"));
        QDir().mkpath(file);
        file = QDir(file).filePath(QStringLiteral("交收复核"));
        TGridExportKind kind = TGridExportKind::Xlsx;
        if (ChooseGridExportFile(this, file, kind))
            ExportGridToFile(dbehOutSettleChk, file, kind);
    });
    connect(qryOutSettleChk, &TKwDataSet::DataSetChanged, this, [this] {
        TitleColumns();
        footerStrip->update();
    });
    connect(qryOutSettleChk, &TKwDataSet::CurrentChanged, this, guarded([this] { qryOutSettleChkAfterScroll(); }));
    connect(dbehOutSettleChk->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& Current) {
                if (Current.isValid() && qryOutSettleChk->Active() && qryOutSettleChk->RecNo() != Current.row() + 1)
                    qryOutSettleChk->SetRecNo(Current.row() + 1);
            });
    // A click on "选择" ticks the row or takes the tick away, by the tick rule.
    connect(dbehOutSettleChk, &QTableView::clicked, this, [this](const QModelIndex& Index) {
        TKwField* f = qryOutSettleChk->Active() ? qryOutSettleChk->FindField(QStringLiteral("b_check_flag")) : nullptr;
        if (!f || Index.column() != f->Index())
            return;
        SetTick(Index.row(), RecordAt(Index.row()).Get("b_check_flag") != QLatin1String("1"));
    });
    FormCreate();
}

TfmOutSettleChk::~TfmOutSettleChk()
{
    delete Search;
}

void TfmOutSettleChk::FormCreate()
{
    P60488 = Param(60488);
    P60254 = Param(60254);
    P60301 = Param(60301);
    BusinClasses = SelectSqlText(QStringLiteral("select t.vc_busin_classes from toperator t where  t.l_operator_no=") +
                                     QString::number(CurrentOperator().toInt()),
                                 20);
    Search = new TfmSearchOutSettleChk(nullptr);
}

void TfmOutSettleChk::ApplyReviewRights(const QString& Rights)
{
    FirstRight = Rights.contains(QLatin1Char('1'));
    SecondRight = Rights.contains(QLatin1Char('2'));
    ReviewRight = Rights.contains(QLatin1Char('3'));
}

void TfmOutSettleChk::TitleColumns()
{
    TKwDataSet* ds = qryOutSettleChk;
    QHeaderView* header = dbehOutSettleChk->horizontalHeader();
    std::vector<int> order;
    for (const TColumn& col : kColumns) {
        TKwField* f = ds->Active() ? ds->FindField(QString::fromLatin1(col.Field)) : nullptr;
        if (!f)
            continue;
        QString title = QString::fromUtf8(col.Title);
        title.replace(QStringLiteral("@JJ@"), GetAccountCaption());
        dsOutSettleChk->setHeaderData(f->Index(), Qt::Horizontal, title);
        order.push_back(f->Index());
    }
    // Titles first: a title changed between moves makes the next move measure every title again.
    int visual = 0;
    for (const int logical : order)
        header->moveSection(header->visualIndex(logical), visual++);
    for (int c = 0; ds->Active() && c < ds->FieldCount(); ++c) {
        const QString name = ds->Fields(c).FieldName().toLower();
        bool shown = false;
        for (const TColumn& col : kColumns)
            shown = shown || name == QLatin1String(col.Field);
        dbehOutSettleChk->setColumnHidden(c, !shown);
    }
}

TSettleRecord TfmOutSettleChk::RecordAt(int Row) const
{
    TSettleRecord r;
    TKwDataSet* ds = qryOutSettleChk;
    if (!ds->Active() || Row < 0 || Row >= ds->RecordCount())
        return r;
    for (int c = 0; c < ds->FieldCount(); ++c)
        r.Set(ds->Fields(c).FieldName(), ds->TextAt(Row, c));
    return r;
}

TSettleRecord TfmOutSettleChk::CurrentRecord() const
{
    if (!qryOutSettleChk->Active() || qryOutSettleChk->IsEmpty())
        return {};
    return RecordAt(qryOutSettleChk->RecNo() - 1);
}

QString TfmOutSettleChk::CellText(const TSettleRecord& Row, const QString& Field) const
{
    return CellText(Field, Row.Get(Field.toLatin1().constData()), Row.Get("c_market_no"), Row.Get("vc_inter_code"));
}

QString TfmOutSettleChk::CellText(const QString& Field, const QString& v, const QString& Market, const QString& Inter) const
{
    return KindText(CellKindOf(Field), v, Market, Inter);
}

void TfmOutSettleChk::RefreshReviewList(bool ShowDialog)
{
    TKeyFields keep;
    try {
        if (qryOutSettleChk->Active() && !qryOutSettleChk->IsEmpty())
            GetKeyFieldValues(*qryOutSettleChk, QString::fromLatin1(kKeys), keep);
    } catch (const std::exception&) {
        keep.clear();
    }
    if (ShowDialog && Search->exec() != mrOk)
        return;
    const QString condition = BuildReviewCondition(Search->Picked());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        qryOutSettleChk->Close();
        // The list comes in its own order: the title's sort marker and the local sort go
        // before the rows come, not after sorting them by it once more.
        dbehOutSettleChk->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
        if (!qryOutSettleChk->IndexName().isEmpty())
            qryOutSettleChk->SetIndexName(QString());
        qryOutSettleChk->SetQueryName(QString::fromLatin1(kListName));
        qryOutSettleChk->SetQueryCondition(condition);
        ListReady = false;
        qryOutSettleChk->Open();
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        const QString error = QString::fromUtf8(e.what());
        Tell(QStringLiteral("查询场外交收复核记录失败!") + error);
        ShowDebugMessage(QStringLiteral("查询场外交收复核记录失败!(OutSettleCheck/RefreshData)") + error +
                         QStringLiteral(" The Sql is:") + kListName + QStringLiteral(" ") + condition);
        ListReady = true;
        return;
    }
    if (!qryOutSettleChk->IsEmpty() && (keep.empty() || !LocateByKeyFields(*qryOutSettleChk, keep)))
        qryOutSettleChk->First();
    SetAllTicks(false);
    ListReady = true;
    qryOutSettleChkAfterScroll();
    QApplication::restoreOverrideCursor();
}

void TfmOutSettleChk::qryOutSettleChkAfterScroll()
{
    if (!ListReady)
        return;
    const TReviewButtons b = ReviewButtonStates(CurrentRecord(), GetBusinessDate(), CurrentOperator(), ReviewRight);
    btnChkOK->setEnabled(b.Pass);
    btnRefuse->setEnabled(b.Refuse);
    btnDel->setEnabled(b.Delete);
    btnRB->setEnabled(b.TraceBack);
    const int row = qryOutSettleChk->Active() ? qryOutSettleChk->RecNo() - 1 : -1;
    if (row >= 0 && dbehOutSettleChk->currentIndex().row() != row)
        dbehOutSettleChk->setCurrentIndex(
            dsOutSettleChk->index(row, std::max(0, dbehOutSettleChk->currentIndex().column())));
}

void TfmOutSettleChk::SetTick(int Row, bool On)
{
    TKwField* f = qryOutSettleChk->FindField(QStringLiteral("b_check_flag"));
    if (!f)
        return;
    const bool allowed = !On || ReviewTickAllowed(RecordAt(Row), GetBusinessDateStr(), CurrentOperator(), ReviewRight);
    qryOutSettleChk->ModifyRows([&](int R, TKwRowTexts& Texts) {
        if (R == Row)
            Texts.Set(f->Index(), On && allowed ? 1 : 0);
    });
}

void TfmOutSettleChk::SetAllTicks(bool Value)
{
    TKwField* f = qryOutSettleChk->Active() ? qryOutSettleChk->FindField(QStringLiteral("b_check_flag")) : nullptr;
    if (!f)
        return;
    TKeyFields keep;
    if (!qryOutSettleChk->IsEmpty())
        GetKeyFieldValues(*qryOutSettleChk, QString::fromLatin1(kKeys), keep);
    // The list in its own order again: the title's sort marker and the local sort go.
    dbehOutSettleChk->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    if (!qryOutSettleChk->IndexName().isEmpty())
        qryOutSettleChk->SetIndexName(QString());
    // Only the rows whose tick changes: a list opened with none ticked is not laid out again.
    const QString want = QLatin1String(Value ? "1" : "0");
    qryOutSettleChk->ModifyRows([&](int R, TKwRowTexts& Texts) {
        if (qryOutSettleChk->TextAt(R, f->Index()) != want)
            Texts.Set(f->Index(), Value ? 1 : 0);
    });
    if (!keep.empty())
        LocateByKeyFields(*qryOutSettleChk, keep);
}

QString TfmOutSettleChk::FooterText(int Logical) const
{
    if (!qryOutSettleChk->Active() || Logical < 0 || Logical >= qryOutSettleChk->FieldCount())
        return {};
    const QString field = qryOutSettleChk->Fields(Logical).FieldName().toLower();
    const int rows = qryOutSettleChk->RecordCount();
    if (field == QLatin1String("l_serial_no") && Logical == qryOutSettleChk->FindField(field)->Index())
        return QString::number(rows);
    const bool amount = field == QLatin1String("en_occur_balance") || field == QLatin1String("en_subject_balance");
    if (!amount && field != QLatin1String("l_occur_amount"))
        return {};
    double sum = 0;
    for (int r = 0; r < rows; ++r)
        sum += qryOutSettleChk->TextAt(r, Logical).toDouble();
    return FormatFloatMask(sum, amount ? u"#,##0.00" : u"#,##0.000");
}

int TfmOutSettleChk::GotoRow(int Row)
{
    if (Row >= 0 && Row < qryOutSettleChk->RecordCount())
        qryOutSettleChk->SetRecNo(Row + 1);
    return Row;
}

bool TfmOutSettleChk::HasMultipleTicks()
{
    int ticked = 0, first = -1;
    for (int r = 0; qryOutSettleChk->Active() && r < qryOutSettleChk->RecordCount() && ticked < 2; ++r)
        if (RecordAt(r).Get("b_check_flag") == QLatin1String("1")) {
            if (first < 0)
                first = r;
            ++ticked;
        }
    // One tick: the single action acts on the ticked row wherever the cursor was.
    if (first >= 0)
        GotoRow(first);
    return ticked >= 2;
}

bool TfmOutSettleChk::CheckReviewAllowed()
{
    try {
        const TSettleRecord r = CurrentRecord();
        if (r.IsEmpty())
            return false;
        const QString refusal = ReviewRefusal(
            QStringLiteral("2"), r, GetBusinessDate(), CurrentOperator(),
            GetSysParameter(30301, QStringLiteral("0")).toString().trimmed().toInt(),
            [](const QString& Id, int Kind, const QString& Right) { return HasDataRight(Id, Kind, Right); },
            GetAccountCaption());
        if (refusal.isEmpty())
            return true;
        Tell(refusal);
        return false;
    } catch (const std::exception& e) {
        Tell(QString::fromUtf8(e.what()));
        return false;
    }
}

void TfmOutSettleChk::btnChkOKClick()
{
    if (HasMultipleTicks())
        ReviewSelected(QStringLiteral("2"));
    else if (CheckReviewAllowed())
        ReviewRecord(QStringLiteral("2"), false);
}

void TfmOutSettleChk::btnRefuseClick()
{
    if (HasMultipleTicks())
        ReviewSelected(QStringLiteral("3"));
    else if (CheckReviewAllowed())
        ReviewRecord(QStringLiteral("3"), false);
}

void TfmOutSettleChk::btnDelClick()
{
    if (HasMultipleTicks()) {
        ReviewSelected(QStringLiteral("4"));
        return;
    }
    const QString refusal = ReviewRefusal(
        QStringLiteral("4"), CurrentRecord(), GetBusinessDate(), CurrentOperator(), 0,
        [](const QString& Id, int Kind, const QString& Right) { return HasDataRight(Id, Kind, Right); },
        GetAccountCaption());
    if (!refusal.trimmed().isEmpty())
        Tell(refusal);
    if (refusal.isEmpty())
        ReviewRecord(QStringLiteral("4"), false);
}

void TfmOutSettleChk::btnRBClick()
{
    if (HasMultipleTicks()) {
        ReviewSelected(QStringLiteral("0"));
        return;
    }
    const QString refusal = ReviewRefusal(
        QStringLiteral("0"), CurrentRecord(), GetBusinessDate(), CurrentOperator(), 0,
        [](const QString& Id, int Kind, const QString& Right) { return HasDataRight(Id, Kind, Right); },
        GetAccountCaption());
    if (!refusal.trimmed().isEmpty())
        Tell(refusal);
    if (refusal.isEmpty())
        ReviewRecord(QStringLiteral("0"), false);
}

bool TfmOutSettleChk::AskRemark(const QString& Action, bool Batch, QString& Remark, bool& Confirmed)
{
    if (Batch)
        return true;
    bank::TfrmReasonDlg dlg(this);
    dlg.SetCaption(QStringLiteral("请输入备注"));
    dlg.SetLabel(QStringLiteral("备注:"));
    dlg.Section = QStringLiteral("Ririveduvir");
    dlg.Prefix = QStringLiteral("OutSettleCheckReason") + Action;
    dlg.CountKey = QStringLiteral("CheckReasonCount") + Action;
    dlg.ReasonOptional = true;
    dlg.displayreason->setText(QString());
    if (dlg.exec() != QDialog::Accepted)
        return false;
    Remark = dlg.Reason();
    Confirmed = true;
    return true;
}

int TfmOutSettleChk::SendReview(const TkwPackage& Package, bool Batch)
{
    QString reply;
    if (Send(QStringLiteral("svc_SettleChk"), Package.GetText(), reply) == 0)
        return 0;
    if (!Batch)
        Tell(reply.contains(QLatin1String("ORA-00054")) ? QStringLiteral("请稍后再处理，其他操作员正在操作!")
                                                        : QStringLiteral("操作失败!\r\n") + reply);
    return -1;
}

bool TfmOutSettleChk::updateCashExcuteStatus(const QString& Action, QString& ErrorText)
{
    if (P60254 == QLatin1String("0") || Action != QLatin1String("2"))
        return true;
    try {
        const TSettleRecord r = CurrentRecord();
        TMemStoreRef<ICombi> combis("Combi");
        const RCombi* c = combis.get() ? combis->GetCombi(r.Int("l_basecombi_id")) : nullptr;
        if (!c)
            throw std::runtime_error("no combination");
        SelectSqlText(QStringLiteral("select a.c_trust from tasset a where a.l_asset_id=") + QString::number(c->AssetId),
                      20);
        return true;
    } catch (const std::exception&) {
        ErrorText = QStringLiteral("[updateCashExcuteStatus]:取资金单元托管标志失败.");
        return false;
    }
}

int TfmOutSettleChk::ReviewRecord(const QString& Action, bool Batch)
{
    const TSettleRecord r = CurrentRecord();
    if (r.IsEmpty())
        return -1;
    const int flag = r.Int("l_settle_flag");
    const QString content = r.Get("c_deal_type"), status = r.Get("c_check_status");
    TReviewChoice choice{r.Get("l_settle_flag"), r.Get("en_occur_balance"), false, {}, {}};
    switch (ReviewPathOf(flag, content)) {
    case TReviewPath::Paired: {
        const std::vector<TSettleRecord> partner = ReadRows(
            QStringLiteral("select p.vc_original_no, o.l_busin_flag, c.en_occur_balance, c.l_settle_flag from tchecksettle "
                           "c, totcdeskconfig o, tpendsettle p where c.l_serial_no=") +
            QString::number(r.Int("l_serial_no")) + QStringLiteral(" and c.c_deal_type=") + QuotedSql(content) +
            QStringLiteral(" and o.l_settle_flag=c.l_settle_flag and p.l_serial_no=c.l_serial_no and c.l_settle_flag in "
                           "(40228, 40229, 40116, 40117) and c.l_settle_flag<>") +
            QString::number(flag) + QStringLiteral(" and c.c_check_status=") + QuotedSql(status) +
            QStringLiteral(" and rownum = 1"));
        if (!partner.empty()) {
            const TSettleRecord& m = partner.front();
            choice.Other = true;
            if (flag == 40116 || flag == 40117) {
                choice.SettleFlag = m.Get("l_settle_flag");
                choice.Balance = m.Get("en_occur_balance");
                choice.OtherFlag = SelectSqlText(
                    QStringLiteral("select to_char(o.l_busin_flag) from totcdeskconfig o where o.l_settle_flag=") +
                        QString::number(flag) + QStringLiteral(" and rownum = 1"),
                    20);
                choice.OtherBalance = r.Get("en_occur_balance");
            } else {
                choice.OtherFlag = m.Get("l_busin_flag");
                choice.OtherBalance = m.Get("en_occur_balance");
            }
        } else if (Batch) {
            // The partner's request may have done this half already.
            const std::vector<TSettleRecord> stored = ReadRows(
                QStringLiteral("select c_check_status from tchecksettle where l_serial_no=") +
                QString::number(r.Int("l_serial_no")) + QStringLiteral(" and c_deal_type=") + QuotedSql(content) +
                QStringLiteral(" and l_settle_flag=") + QString::number(flag) + QStringLiteral(" and l_operator_no=") +
                QString::number(r.Int("l_operator_no")) + QStringLiteral(" and l_date=") + QString::number(r.Int("l_date")) +
                QStringLiteral(" and l_time=") + QString::number(r.Int("l_time")) + QStringLiteral(" and rownum = 1"));
            if (stored.empty())
                return 0;
            const QString now = stored.front().Get("c_check_status");
            if (Action == QLatin1String("0") && status == QLatin1String("2") && now == QLatin1String("1"))
                return 0;
            if (status == QLatin1String("1") && now == Action)
                return 0;
        }
        break;
    }
    case TReviewPath::Grouped: {
        if (Batch || IsReviewTaFlag(flag) || ((flag == 40101 || flag == 40102) && P60488 == QLatin1String("1")))
            return ReviewRelatedRecords(Action, content, Batch);
        const QString list = JoinColumnValues(
                                 QStringLiteral("select p.vc_original_no from tpendsettle p, tchecksettle s where "
                                                "s.c_check_status=") +
                                     QuotedSql(status) +
                                     QStringLiteral(" and p.l_relate_no=(select l_relate_no from tpendsettle where "
                                                    "l_serial_no=") +
                                     QString::number(r.Int("l_serial_no")) + QStringLiteral(") and s.l_settle_flag=") +
                                     QString::number(flag) + QStringLiteral(" and s.c_deal_type=") + QuotedSql(content) +
                                     QStringLiteral(" and p.l_fund_id=") + QString::number(r.Int("l_fund_id")) +
                                     QStringLiteral(" and p.l_serial_no=s.l_serial_no order by p.l_serial_no desc"),
                                 0, QStringLiteral(","))
                                 .trimmed();
        if (!ShowYesNoBox(1,
                          QStringLiteral("将同时") + ReviewActionName(Action) + QStringLiteral("原业务序号为[") + list +
                              QStringLiteral("]的记录，是否继续？"),
                          QStringLiteral("提示")))
            return -1;
        return ReviewRelatedRecords(Action, content, Batch);
    }
    case TReviewPath::Single:
        break;
    }
    QString remark;
    bool confirmed = false;
    if (!AskRemark(Action, Batch, remark, confirmed))
        return -1;
    if (Batch)
        remark = QStringLiteral("批量") + ReviewActionName(Action);
    int result = -1;
    const bool cash = P60301 == QLatin1String("1") && content == QLatin1String("1");
    const TkwPackage package = ReviewPackage(r, choice, Action, remark, GetBusinessDate(), CurrentOperator());
    bool go = true;
    if (cash && Action == QLatin1String("0")) {
        QString text;
        if (RunCashLinkage(QStringLiteral("-2"), r, DeskLinkContext(), text, choice.Balance.toDouble()) < 0) {
            if (!Batch)
                Tell(QStringLiteral("回溯复核失败\r\n") + text);
            go = false;
        }
    }
    if (go && SendReview(package, Batch) == 0) {
        result = 0;
        QString errors, text;
        if (!updateCashExcuteStatus(Action, text))
            errors += text + QStringLiteral("\r\n");
        if (cash && Action == QLatin1String("2")) {
            text.clear();
            if (RunCashLinkage(QStringLiteral("2"), r, DeskLinkContext(), text, choice.Balance.toDouble()) < 0)
                errors += text;
            if (!Batch && !errors.isEmpty())
                Tell(QStringLiteral("复核成功，但存在如下错误\r\n") + errors);
        }
    }
    if (confirmed)
        RefreshReviewList(false);
    return result;
}

int TfmOutSettleChk::ReviewRelatedRecords(const QString& Action, const QString& DealType, bool Batch)
{
    const TSettleRecord r = CurrentRecord();
    if (r.IsEmpty())
        return -1;
    const int flag = r.Int("l_settle_flag"), fund = r.Int("l_fund_id"), serial = r.Int("l_serial_no");
    const QString status = QuotedSql(r.Get("c_check_status")), content = QuotedSql(DealType);
    const QString sameDate = QStringLiteral(
                                 " and p.l_settle_date=(select l_settle_date from tpendsettle where l_serial_no=") +
                             QString::number(serial) + QLatin1Char(')');
    QString where;
    if (IsReviewTaFlag(flag)) {
        const QString type = TaSettleType(fund);
        if (type == QLatin1String("0"))
            where = QStringLiteral("s.c_check_status=") + status + QStringLiteral(" and s.l_settle_flag=") +
                    QString::number(flag) + QStringLiteral(" and s.l_serial_no=p.l_serial_no and p.l_fund_id=") +
                    QString::number(fund) + sameDate;
        else if (type == QLatin1String("2"))
            where = QStringLiteral("s.c_check_status=") + status + QStringLiteral(" and s.l_settle_flag=") +
                    QString::number(flag) + QStringLiteral(" and s.l_serial_no=p.l_serial_no and s.l_serial_no=") +
                    QString::number(serial);
        else
            where = QStringLiteral("s.c_check_status=") + status +
                    QStringLiteral(" and (s.l_settle_flag in (71802, 71804, 71922) or s.l_settle_flag in (71902, "
                                   "71903, 71909)) and s.c_deal_type=") +
                    content + QStringLiteral(" and p.l_fund_id=") + QString::number(fund) +
                    QStringLiteral(" and s.l_serial_no=p.l_serial_no") + sameDate;
    } else if (flag == 40101 || flag == 40102) {
        where = QStringLiteral("p.l_busin_flag in (40101,40102) and s.l_serial_no=p.l_serial_no and p.vc_original_no=") +
                QuotedSql(r.Get("vc_original_no")) + QStringLiteral(" and p.c_status='1' and s.c_deal_type=") + content +
                QStringLiteral(" and s.c_check_status=") + status;
        if (P60488 == QLatin1String("1"))
            where += QStringLiteral(" and p.l_busin_flag=") + QString::number(r.Int("l_busin_flag"));
    } else {
        where = QStringLiteral("s.c_check_status=") + status +
                QStringLiteral(" and s.l_serial_no=p.l_serial_no and "
                               "p.l_fund_id=") +
                QString::number(fund) + QStringLiteral(" and s.l_settle_flag=") + QString::number(flag) +
                QStringLiteral(" and s.c_deal_type=") + content +
                QStringLiteral(" and p.l_relate_no=(select l_relate_no from tpendsettle where l_serial_no=") +
                QString::number(serial) + QLatin1Char(')');
    }
    const std::vector<TSettleRecord> rows = ReadRows(
        QStringLiteral("select s.l_serial_no, s.l_date, s.l_settle_flag, s.c_deal_type, s.en_subject_balance, "
                       "s.en_occur_balance, s.l_occur_amount, s.l_operator_no, s.l_original_settle_date, "
                       "s.l_deferred_settle_date, s.vc_deferred_remark, case when nvl(s.l_trade_date,0)=0 then "
                       "p.l_trade_date else s.l_trade_date end l_trade_date, case when nvl(s.en_price,0)=0 then "
                       "p.en_price else s.en_price end en_price, s.l_subject_no from tchecksettle s, tpendsettle p "
                       "where ") +
        where);
    if (rows.empty())
        return 0;
    QString remark;
    bool confirmed = false;
    if (!AskRemark(Action, Batch, remark, confirmed))
        return -1;
    if (Batch)
        remark = QStringLiteral("批量处理");
    int result = -1;
    for (const TSettleRecord& row : rows) {
        const TkwPackage package = ReviewPackage(
            row, TReviewChoice{row.Get("l_settle_flag"), row.Get("en_occur_balance"), false, {}, {}}, Action, remark,
            GetBusinessDate(), CurrentOperator());
        if (SendReview(package, Batch) != 0) {
            result = -1;
            break;
        }
        result = 0;
    }
    if (confirmed)
        RefreshReviewList(false);
    return result;
}

void TfmOutSettleChk::ReviewSelected(const QString& Action)
{
    if (!qryOutSettleChk->Active() || qryOutSettleChk->IsEmpty())
        return;
    TKeyFields keep;
    GetKeyFieldValues(*qryOutSettleChk, QString::fromLatin1(kKeys), keep);
    int succeeded = 0;
    try {
        const int p30301 = GetSysParameter(30301, QStringLiteral("0")).toString().trimmed().toInt();
        const QString op = CurrentOperator();
        // Keys first: a pass re-reads nothing, but the rows' places are the list's as it stood.
        std::vector<int> ticked;
        for (int r = 0; r < qryOutSettleChk->RecordCount(); ++r)
            if (RecordAt(r).Get("b_check_flag") == QLatin1String("1") &&
                ReviewBatchSkip(
                    Action, RecordAt(r), GetBusinessDate(), op, p30301,
                    [](const QString& Id, int Kind, const QString& Right) { return HasDataRight(Id, Kind, Right); })
                    .isEmpty())
                ticked.push_back(r);
        for (int r : ticked) {
            GotoRow(r);
            if (ReviewRecord(Action, true) == 0)
                ++succeeded;
        }
    } catch (const std::exception& e) {
        Tell(QString::fromUtf8(e.what()));
    }
    LocateByKeyFields(*qryOutSettleChk, keep);
    if (succeeded > 0)
        RefreshReviewList(false);
}

}  // namespace otc
