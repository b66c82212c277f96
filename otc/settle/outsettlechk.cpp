/*
 * Lists settlement records waiting for or past review and sends an operator's action on them to
 * the back office. Free rule functions decide from one record and the operator what may be done,
 * and the desk uses them for its buttons, ticks, messages and batches. A click handler acts on the
 * current row or, with two or more ticks, on the ticked rows; ReviewRecord then sends one request,
 * adds a paired partner or hands a group to ReviewRelatedRecords. After a confirmed action, or a
 * batch with a success, the list is read again. ListReady holds back the button update while the
 * list loads.
 */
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
#include "framework/ui/controls/datagrid.h"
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
#include <memory>
#include <vector>

namespace otc {

using namespace instructions::mgnt;

namespace {

const char* const kListName = "OutSettleChkList";
// The four fields that find a row again after the list is read anew or loses its sort. The status
// is one of them, so a row whose status has changed no longer matches and the refresh falls back
// on the first row.
const char* const kKeys = "l_serial_no;c_deal_type;c_check_status;l_time";

void Tell(const QString& Text)
{
    ShowMessageBox(Text, QStringLiteral("提示"));
}

// Trimmed, because the rules compare it as text with the operator numbers in the records.
QString CurrentOperator()
{
    QString op;
    GetCurrentOperatorNo(op);
    return op.trimmed();
}

// These six flags take the grouped path without a question to the user. The same numbers stand in
// the SQL of ReviewRelatedRecords and have to be changed together with these.
bool IsReviewTaFlag(int F)
{
    return F == 71802 || F == 71804 || F == 71922 || F == 71902 || F == 71903 || F == 71909;
}

// Flags whose record is reviewed together with a partner under the same serial number. The partner
// query in ReviewRecord lists the same four numbers.
bool IsPairedFlag(int F)
{
    return F == 40116 || F == 40117 || F == 40228 || F == 40229;
}

// A select's rows as records, in order.
std::vector<TSettleRecord> ReadRows(const QString& Sql, const TSqlBinds& Binds = {})
{
    // All rows are read before the function returns, so a caller can send requests while walking
    // them without a query still open.
    std::vector<TSettleRecord> out;
    TKWQuery q;
    SetBoundSql(q, Sql, Binds);
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        TSettleRecord r;
        for (int c = 0; c < q.FieldCount(); ++c)
            r.Set(q.Fields(c).FieldName(), q.Fields(c).AsString());
        out.push_back(r);
    }
    return out;
}

// The grid's columns in their order (the desk puts them so); fields not named here are hidden.
// "选择" is the model's tick of the stored "1"/"0", ticked by a click by the tick rule.
const TDataGridColumn kColumns[] = {
    {.field = "b_check_flag", .title = "选择"},
    {.field = "l_serial_no", .title = "待交割序号"},
    {.field = "vc_original_no", .title = "原业务序号"},
    {.field = "l_date", .title = "发生日期"},
    {.field = "l_time", .title = "发生时间"},
    {.field = "c_deal_type", .title = "交收内容"},
    {.field = "l_fund_id", .title = "@JJ@名称"},
    {.field = "l_basecombi_id", .title = "组合名称"},
    {.field = "c_entrust_direction", .title = "委托方向"},
    {.field = "vc_report_code", .title = "证券代码"},
    {.field = "vc_inter_code", .title = "证券名称"},
    {.field = "c_market_no", .title = "市场"},
    {.field = "vc_currency_no", .title = "币种"},
    {.field = "en_occur_balance", .title = "发生金额"},
    {.field = "vc_subject_name", .title = "科目名称"},
    {.field = "en_subject_balance", .title = "科目发生金额"},
    {.field = "l_occur_amount", .title = "发生数量"},
    {.field = "vc_deal_no", .title = "成交编号"},
    {.field = "vc_deposit_no", .title = "存单号"},
    {.field = "l_trade_rival_no", .title = "交易对手"},
    {.field = "l_operator_no", .title = "操作员"},
    {.field = "vc_remark", .title = "备注"},
    {.field = "c_check_status", .title = "复核状态"},
    {.field = "l_check_operator", .title = "复核员"},
    {.field = "l_check_date", .title = "复核日期"},
    {.field = "l_check_time", .title = "复核时间"},
    {.field = "l_original_settle_date", .title = "原交收日期"},
    {.field = "l_deferred_settle_date", .title = "延期目标日期"},
    {.field = "vc_deferred_remark", .title = "延期备注"},
};

// What a column's cell shows of its value.
enum class TCellKind {
    Plain,
    // The cell shows no text although a value is stored.
    Blank,
    Date,
    // A stored 0 shows as empty, as it does for Operator.
    Time,
    Operator,
    Fund,
    Combi,
    Market,
    Currency,
    // This kind and the next share one lookup by the row's security; the column's own value is not
    // what appears.
    SecurityName,
    SecurityCode,
    // Needs the row's market besides its own value.
    Direction,
    Rival,
    CheckStatus,
    DealType,
    // Two decimals with grouped thousands; Quantity has three decimals.
    Amount,
    Quantity,
};

// The kind of a field by its upper-case name.
TCellKind KindOfUpper(const QString& Field)
{
    // Built once and shared by all calls. The lookup is exact, so the caller has to pass upper
    // case; a field not listed here is shown as stored.
    static const QHash<QString, TCellKind> kinds = {
        {QStringLiteral("L_DATE"), TCellKind::Date},
        {QStringLiteral("L_CHECK_DATE"), TCellKind::Date},
        {QStringLiteral("L_ORIGINAL_SETTLE_DATE"), TCellKind::Date},
        {QStringLiteral("L_DEFERRED_SETTLE_DATE"), TCellKind::Date},
        {QStringLiteral("L_TRADE_DATE"), TCellKind::Date},
        {QStringLiteral("L_TIME"), TCellKind::Time},
        {QStringLiteral("L_CHECK_TIME"), TCellKind::Time},
        {QStringLiteral("L_OPERATOR_NO"), TCellKind::Operator},
        {QStringLiteral("L_CHECK_OPERATOR"), TCellKind::Operator},
        {QStringLiteral("L_FUND_ID"), TCellKind::Fund},
        {QStringLiteral("L_BASECOMBI_ID"), TCellKind::Combi},
        {QStringLiteral("C_MARKET_NO"), TCellKind::Market},
        {QStringLiteral("VC_CURRENCY_NO"), TCellKind::Currency},
        {QStringLiteral("VC_INTER_CODE"), TCellKind::SecurityName},
        {QStringLiteral("VC_REPORT_CODE"), TCellKind::SecurityCode},
        {QStringLiteral("C_ENTRUST_DIRECTION"), TCellKind::Direction},
        {QStringLiteral("L_TRADE_RIVAL_NO"), TCellKind::Rival},
        {QStringLiteral("C_CHECK_STATUS"), TCellKind::CheckStatus},
        {QStringLiteral("C_DEAL_TYPE"), TCellKind::DealType},
        {QStringLiteral("L_SETTLE_FLAG"), TCellKind::Blank},
        {QStringLiteral("B_CHECK_FLAG"), TCellKind::Blank},
        {QStringLiteral("EN_OCCUR_BALANCE"), TCellKind::Amount},
        {QStringLiteral("EN_SUBJECT_BALANCE"), TCellKind::Amount},
        {QStringLiteral("L_OCCUR_AMOUNT"), TCellKind::Quantity},
    };
    return kinds.value(Field, TCellKind::Plain);
}

// For field names in any case; the conversion is kept out of KindOfUpper, which callers with a
// name already in upper case use directly.
TCellKind CellKindOf(const QString& Field)
{
    return KindOfUpper(Field.toUpper());
}

// Kinds whose text is their value's alone: the model makes each once a value.
bool ByValueAlone(TCellKind Kind)
{
    // The six kinds that answer false are the ones TReviewTexts::Stored makes itself; for the rest
    // it gives no text. A new kind has to take the same side in both switches.
    switch (Kind) {
    case TCellKind::Plain:
    case TCellKind::SecurityName:
    case TCellKind::SecurityCode:
    case TCellKind::Direction:
    case TCellKind::Amount:
    case TCellKind::Quantity:
        return false;
    default:
        return true;
    }
}

// Turns one stored value into the text of its cell. Market counts only for a direction and Inter
// only for the two security kinds, so callers with another kind may leave both empty.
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
        // The 0 is replaced by an empty text first, so that it is not formatted as a time of day.
        return TimeText(v.trimmed() == QLatin1String("0") ? QString() : v);
    case TCellKind::Operator:
        return v.trimmed() == QLatin1String("0") || v.isEmpty() ? QString() : OperatorName(v, TNameFallback::Nobody);
    case TCellKind::Fund:
        return FundName(v, TNameFallback::Mixed);
    case TCellKind::Combi:
        return ::CombiName(v.toInt());
    case TCellKind::Market:
        return ::MarketName(v);  // empty for a market the back office does not have
    case TCellKind::Currency: {
        // Falls back on the stored code when the dictionary gives no name, so the cell still says
        // something.
        const QString name = DictText(10001, v, true);
        return name.isEmpty() ? v : name;
    }
    case TCellKind::SecurityName:
    case TCellKind::SecurityCode: {
        // The security comes from the memory store. A store that cannot be had and a security it
        // does not know both end in an empty cell.
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        const RStockinfo* s = stocks.get() ? stocks->GetStock(Inter) : nullptr;
        if (!s)
            return {};
        // The store keeps both texts as GBK bytes, which have to be decoded before Qt can show
        // them.
        return GbkDecode(QByteArrayView(Kind == TCellKind::SecurityName ? s->Name : s->ReportCode));
    }
    case TCellKind::Direction:
        return DirectionName(Market, v, TNameFallback::Code);
    case TCellKind::Rival:
        return TradeRivalName(v.toInt());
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

// The list's shown texts beside the model's captions: a direction by the row's market, a
// security's code and name by the row's security, each made once a pair of stored values until
// the list is read again (painting asks for every cell).
class TReviewTexts {
public:
    // Keeps only the model's address and asks it for the data set at each call.
    explicit TReviewTexts(TDataGridModel* Model) : model_(Model) { }
    // The cells read from their stored bytes: figures, and the texts by the row's market or
    // security; the rest are the model's captions (Text).
    std::optional<QString> Stored(int Row, int Column, const QString& Field)
    {
        TKwDataSet* ds = model_->DataSet();
        // Has to come first: the kinds and column indexes used below must be those of the list now
        // loaded.
        Learn(ds);
        // A column beyond the learnt ones is judged by its name instead.
        const TCellKind kind = Column < int(kinds_.size()) ? kinds_[size_t(Column)] : KindOfUpper(Field);
        switch (kind) {
        case TCellKind::Plain:
            return ds->TextAt(Row, Column);
        case TCellKind::Amount:
        case TCellKind::Quantity: {
            const char16_t* mask = kind == TCellKind::Amount ? u"#,##0.00" : u"#,##0.000";
            // from the stored digits where they are a plain number
            QByteArrayView own;
            double x = 0;
            // Blanks, letters and thousands separators fail the character test, and an empty value
            // is sorted out before it; all of these take the conversion at the end of the case.
            if (ds->StoredBytesAt(Row, Column, own) && !own.empty() &&
                std::all_of(own.begin(), own.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.' || c == '-'; })) {
                const auto [end, ec] = std::from_chars(own.data(), own.data() + own.size(), x);
                // The whole text has to be used up. "1-2" passes the character test, but
                // from_chars stops after the 1, so it goes to the general conversion, while
                // "-12.5" is parsed completely and shown from here.
                if (ec == std::errc() && end == own.data() + own.size())
                    return FormatFloatMask(x, mask);
            }
            return FormatFloatMask(TextToDouble(ds->TextAt(Row, Column)), mask);
        }
        case TCellKind::Direction:
        case TCellKind::SecurityName:
        case TCellKind::SecurityCode:
            return ByOther(Row, Column, kind);
        default:
            return std::nullopt;
        }
    }
    std::optional<QString> Text(const QString& Field, const QString& Value)
    {
        // No market and no security are passed, which is enough for the kinds ByValueAlone
        // accepts.
        return KindText(KindOfUpper(Field), Value, {}, {});
    }
    // Only lowers the flag. The next call of Stored learns the columns again and drops the kept
    // texts at the same time.
    void Clear() { learnt_ = false; }

private:
    // Cache for one column whose text depends on a second column of the same row.
    struct TByOther {
        // Column indexes in the data set, -1 when the list has no such field.
        int own = -1, other = -1;
        QHash<QByteArray, QString> kept;  // by the stored bytes of both
        // The last pair asked for: a column mostly holds the value of the row above.
        QByteArray last;
        QString lastText;
        bool hasLast = false;
    };
    // The columns' kinds and the columns the texts read besides their own, once a list.
    void Learn(TKwDataSet* ds)
    {
        // Stored asks for this at every cell, while fields change only with the list, so the work
        // is done once and repeated after Clear.
        if (!learnt_) {
            const auto column = [ds](const char* F) {
                const TKwField* f = ds->FindField(QString::fromLatin1(F));
                return f ? f->Index() : -1;
            };
            const int market = column("c_market_no"), inter = column("vc_inter_code");
            // Direction, code, name: ByOther picks its cache by this order. The security name is
            // made from its own column alone, so both indexes are the same there.
            const std::pair<int, int> columns[] = {
                {column("c_entrust_direction"), market}, {column("vc_report_code"), inter}, {inter, inter}};
            for (int i = 0; i < 3; ++i) {
                // A fresh entry also forgets the texts kept for the previous list, whose stored
                // values may have had other names.
                by_[i] = TByOther{};
                std::tie(by_[i].own, by_[i].other) = columns[i];
            }
            // One kind for each column in data set order, so painting needs an index and no lookup
            // by name.
            kinds_.assign(size_t(ds->FieldCount()), TCellKind::Plain);
            for (int c = 0; c < ds->FieldCount(); ++c)
                kinds_[size_t(c)] = KindOfUpper(ds->Fields(c).FieldName().toUpper());
            learnt_ = true;
        }
    }
    QString ByOther(int Row, int Column, TCellKind Kind)
    {
        TKwDataSet* ds = model_->DataSet();
        // The index has to match the order of the pairs in Learn.
        TByOther& b = by_[Kind == TCellKind::Direction ? 0 : Kind == TCellKind::SecurityCode ? 1 : 2];
        const bool byMarket = Kind == TCellKind::Direction;
        // Makes the text without the cache. The second value goes in as market or as security
        // depending on the kind, and a missing column counts as empty.
        const auto make = [&] {
            const QString other = b.other >= 0 ? ds->TextAt(Row, b.other) : QString();
            return KindText(Kind, ds->TextAt(Row, Column), byMarket ? other : QString(), byMarket ? QString() : other);
        };
        QByteArrayView own, other;
        // Without both columns, or when the stored bytes cannot be had, there is no key: the text
        // is made on the spot and not kept.
        if (b.own != Column || b.other < 0 || !ds->StoredBytesAt(Row, b.own, own) || !ds->StoredBytesAt(Row, b.other, other))
            return make();
        QVarLengthArray<char, 64> key;
        key.append(own.data(), own.size());
        // A zero byte keeps the two parts apart. Without it "1" with "23" and "12" with "3" would
        // share the key 123, and one of them would show the other's text.
        key.append('\0');
        key.append(other.data(), other.size());
        const QByteArrayView k(key.constData(), key.size());
        if (b.hasLast && k == QByteArrayView(b.last))
            return b.lastText;
        // Borrows the bytes on the stack for the lookup alone. What stays in the hash and in last
        // is a copy of its own, since this buffer goes when the function returns.
        const QByteArray bytes = QByteArray::fromRawData(key.constData(), key.size());
        auto it = b.kept.constFind(bytes);
        if (it == b.kept.constEnd())
            it = b.kept.insert(QByteArray(key.constData(), key.size()), make());
        b.last = QByteArray(key.constData(), key.size());
        b.lastText = *it;
        b.hasLast = true;
        return b.lastText;
    }
    TDataGridModel* model_;
    bool learnt_ = false;
    std::vector<TCellKind> kinds_;
    TByOther by_[3];
};

}  // namespace

// ---------------------------------------------------------------- rules

QString CheckStatusText(const QString& Code)
{
    static const char* const t[] = {"未复核", "复核通过", "复核拒绝", "删除"};
    const int i = Code.trimmed().toInt();
    // Exactly one character from 1 to 4 after trimming, and the code is one more than the index: "
    // 2 " gives the second text, while "0", "12" and "01" give an empty one.
    return Code.trimmed().size() == 1 && i >= 1 && i <= 4 ? QString::fromUtf8(t[i - 1]) : QString();
}

QString CheckDealTypeText(const QString& Code)
{
    static const char* const t[] = {"资金交收", "证券交收", "交收失败", "交收延期"};
    const int i = Code.trimmed().toInt();
    // Same test as in CheckStatusText. A letter becomes 0 through toInt and so gives an empty text
    // as well.
    return Code.trimmed().size() == 1 && i >= 1 && i <= 4 ? QString::fromUtf8(t[i - 1]) : QString();
}

// The action codes 2, 3 and 4 are also the statuses they lead to. 0 is an action only: it takes a
// passed record back to status 1, which is what ReviewRecord looks for afterwards.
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

// The other statuses get an invalid QColor, meaning no colour of their own. The code is compared
// as it comes, without trimming.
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

// A first filter for the buttons by status, operator and review right. The data rights on fund,
// asset unit and combination are not asked here but in ReviewRefusal, once a button is clicked.
TReviewButtons ReviewButtonStates(const TSettleRecord& Row, int BusinessDate, const QString& Operator, bool ReviewRight)
{
    TReviewButtons b;
    // With no row, or one from before the business date, none of the rules below applies.
    if (Row.IsEmpty() || Row.Int("l_date") < BusinessDate)
        return b;
    const QString status = Row.Get("c_check_status");
    if (status == QLatin1String("1")) {
        b.Pass = b.Refuse = ReviewRight;
        // Deleting hangs on having entered the record, not on the review right. Without that right
        // an operator can still delete an own record; with it, another's record can be passed or
        // refused but not deleted.
        b.Delete = Row.Get("l_operator_no") == Operator;
    } else if (status == QLatin1String("2")) {
        // Only the operator who did the review can take it back, and only while holding the review
        // right.
        b.TraceBack = ReviewRight && Row.Get("l_check_operator") == Operator;
    }
    return b;
}

// Stricter on the date than the buttons: the record has to carry the business date itself, so a
// later one can have buttons but no tick. Passed records can be ticked too, which a batch of
// trace-backs needs.
bool ReviewTickAllowed(const TSettleRecord& Row, const QString& BusinessDateStr, const QString& Operator, bool ReviewRight)
{
    const QString status = Row.Get("c_check_status");
    return status != QLatin1String("3") && status != QLatin1String("4") && Row.Get("l_date") == BusinessDateStr &&
           (ReviewRight || Row.Get("l_operator_no") == Operator);
}

// The order matters. A paired flag such as 40116 with deal type 1 also meets the test for a group
// and has to be caught before it.
TReviewPath ReviewPathOf(int SettleFlag, const QString& DealType)
{
    if (IsPairedFlag(SettleFlag))
        return TReviewPath::Paired;
    // Apart from the flags named here, deal type 1 alone is enough for a group; whatever is left
    // is reviewed by itself.
    if (IsReviewTaFlag(SettleFlag) || SettleFlag == 40101 || SettleFlag == 40102 || DealType == QLatin1String("1"))
        return TReviewPath::Grouped;
    return TReviewPath::Single;
}

namespace {

// The right letter and the word of a refusal: review for pass and refuse, operation otherwise.
QString RightRefusal(const TSettleRecord& Row, bool Review, const QString& Caption,
                     const std::function<bool(const QString&, int, const QString&)>& DataRight, bool Texts)
{
    // Three levels are asked in turn, fund, asset unit and combination, and the first one without
    // the right ends the check.
    const QString letter = Review ? QStringLiteral("3") : QStringLiteral("2");
    const QString word = Review ? QStringLiteral("的复核权限!") : QStringLiteral("的操作权限!");
    // With Texts the answer is a sentence for the user; without it a short word for the batch,
    // which looks only at whether it is empty.
    if (!DataRight(Row.Get("l_fund_id"), 1, letter))
        return Texts ? QStringLiteral("您没有该") + Caption + word : QStringLiteral("fund");
    if (!DataRight(Row.Get("l_asset_id"), 2, letter))
        return Texts ? QStringLiteral("您没有该资产单元") + word : QStringLiteral("asset");
    if (!DataRight(Row.Get("l_basecombi_id"), 3, letter))
        return Texts ? QStringLiteral("您没有该组合") + word : QStringLiteral("combi");
    return {};
}

}  // namespace

// Tells why a single action is not allowed, or gives an empty text when it is. The order of the
// tests decides which message is seen: date, data rights, status, then whose record it is.
QString ReviewRefusal(const QString& Action, const TSettleRecord& Row, int BusinessDate, const QString& Operator,
                      int SelfReview, const std::function<bool(const QString&, int, const QString&)>& DataRight,
                      const QString& Caption)
{
    // A single blank stands for no row. It is not empty, so nothing is sent, but it is empty once
    // trimmed, so the delete and trace-back handlers show no message.
    if (Row.IsEmpty())
        return QStringLiteral(" ");
    if (Row.Int("l_date") < BusinessDate)
        return QStringLiteral("录入日期小于当前系统日期，不能处理!");
    // Pass and refuse follow the same rules from here on, which lets CheckReviewAllowed ask with 2
    // for both buttons.
    const bool review = Action == QLatin1String("2") || Action == QLatin1String("3");
    const QString right = RightRefusal(Row, review, Caption, DataRight, true);
    if (!right.isEmpty())
        return right;
    const QString status = Row.Get("c_check_status");
    if (review) {
        if (status != QLatin1String("1"))
            return QStringLiteral("只允许操作未复核的记录!");
        // SelfReview 0 forbids reviewing one's own record and any other value allows it. With 0,
        // operator 7 is stopped at a record entered by 7 and may go on with one entered by 8.
        if (Row.Get("l_operator_no") == Operator && SelfReview == 0)
            return QStringLiteral("不允许复核自己的操作记录!");
    } else if (Action == QLatin1String("4")) {
        if (status != QLatin1String("1"))
            return QStringLiteral("只允许删除未复核的记录!");
        if (Row.Get("l_operator_no") != Operator)
            return QStringLiteral("只能删除自己的操作记录.");
    } else {
        // Any action other than 2, 3 and 4 ends up here and is held to the rules of a trace-back.
        if (status != QLatin1String("2"))
            return QStringLiteral("只允许回溯复核通过的记录!");
        if (Row.Get("l_check_operator") != Operator)
            return QStringLiteral("只能回溯复核自己的操作记录.");
    }
    return {};
}

// The batch counterpart of ReviewRefusal. Its short reason is not shown to the user: a row with
// one is simply left out of the batch.
QString ReviewBatchSkip(const QString& Action, const TSettleRecord& Row, int BusinessDate, const QString& Operator,
                        int SelfReview, const std::function<bool(const QString&, int, const QString&)>& DataRight)
{
    if (Row.Int("l_date") < BusinessDate)
        return QStringLiteral("date");
    // The batch asks the review letter whatever the action.
    const QString right = RightRefusal(Row, true, QString(), DataRight, false);
    if (!right.isEmpty())
        return right;
    const QString status = Row.Get("c_check_status");
    // Settled before the status test below, because a trace-back needs a passed record and would
    // be left out there.
    if (Action == QLatin1String("0"))
        return status == QLatin1String("2") && Row.Get("l_check_operator") == Operator ? QString()
                                                                                       : QStringLiteral("status");
    if (status != QLatin1String("1"))
        return QStringLiteral("status");
    if (Action == QLatin1String("4"))
        return Row.Get("l_operator_no") == Operator ? QString() : QStringLiteral("own");
    // Left for pass and refuse: an own record is skipped only while SelfReview is 0.
    return Row.Get("l_operator_no") == Operator && SelfReview == 0 ? QStringLiteral("own") : QString();
}

// Builds the request for one record. Flag and balance come from Choice, because a paired record
// may send its partner's instead; the other values of the settlement are the row's own.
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
    // The status field carries the action code, so a trace-back sends 0 here and not the status it
    // leads to.
    put("c_check_status", Action);
    put("vc_remark", Remark);
    // A deletion is not a review, so the review date and the reviewer go out empty.
    put("l_check_date", deleting ? QString() : QString::number(BusinessDate));
    put("l_check_operator", deleting ? QString() : Operator);
    // Put in only when a partner was found; otherwise the package does not have these two names at
    // all.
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

// Joins the chosen limits into one string. Each condition is closed by character 1, which keeps
// them apart, and a limit that is not set adds nothing, so an empty search gives an empty string.
QString BuildReviewCondition(const TReviewSearch& S)
{
    const QChar end(0x01);
    QString out;
    // Takes keys with or without quotes: 1,2 and '1','2' both become ('1','2'), because the quotes
    // are removed before new ones are put around each key.
    const auto list = [](const QString& Keys) {
        QString k = Keys.trimmed();
        k.remove(QLatin1Char('\''));
        return QStringLiteral("('") + k.replace(QLatin1Char(','), QStringLiteral("','")) + QStringLiteral("')");
    };
    if (!S.Status.trimmed().isEmpty())
        out += QStringLiteral("c.c_check_status in ") + list(S.Status) + end;
    // A day of 0 means that none was chosen, as Picked gives it for an unticked picker.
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
    // Free text typed by the user, so it goes through QuotedSql rather than into the condition as
    // it stands.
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
    // Panel and label are overwritten by each of these calls; only the pickers are needed later.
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
    // The search starts out with records not yet reviewed, so a plain refresh shows those until
    // the user picks something else.
    cboChkSettleStatus->SetValue(QStringLiteral("1"));
    const QDate today = GetServerDateTime().date();
    for (TKwDateTimePicker* d : {dtpMinChk, dtpMaxChk, dtpMinDate, dtpMaxDate}) {
        d->SetShowCheckbox(true);
        d->setDate(today);
        // Unticked after the day is set: today stands ready in the picker but does not limit the
        // search until it is ticked.
        d->SetChecked(false);
    }
    // Switching one picker of a pair switches the other.
    const auto pair = [](TKwDateTimePicker* A, TKwDateTimePicker* B) {
        // Wired in both directions. The comparison ends the echo, since the second picker's own
        // signal finds the first one already switched.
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
    // The day as one number, year times 10000 plus month times 100 plus day, so it can be compared
    // with the stored dates as an integer; an unticked picker gives 0.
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
    // Requests leave the desk through this function object, which SendReview calls; 0 is its
    // answer for success.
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
    // Off until qryOutSettleChkAfterScroll has judged a current row.
    for (QPushButton* b : {btnChkOK, btnRefuse, btnDel, btnRB})
        b->setEnabled(false);
    row->addStretch();
    btnSearch = button("btnSearch", "查询");
    btnRefresh = button("btnRefresh", "刷新");
    btnExport = button("btnExport", "导出");
    outer->addWidget(bar);
    qryOutSettleChk = new TKWQuery(this);
    qryOutSettleChk->setObjectName(QStringLiteral("qryOutSettleChk"));
    // Sorted locally, by a click on a title.
    dbehOutSettleChk = MakeDataGrid(Client(), QStringLiteral("dbehOutSettleChk"), {.sorting = true, .sortAtOnce = true});
    dsOutSettleChk = new TDataGridModel(qryOutSettleChk, this);
    dsOutSettleChk->TickField = QStringLiteral("b_check_flag");
    dsOutSettleChk->TickStored = true;
    // Takes the raw status, since ReviewRowColour compares codes and not the text shown in the
    // cell.
    dsOutSettleChk->Colour = [this](int Row) {
        return ReviewRowColour(dsOutSettleChk->Raw(Row, QLatin1StringView("c_check_status")));
    };
    {
        QSet<QString> captions;
        for (const TDataGridColumn& c : kColumns)
            if (const QString f = QString::fromLatin1(c.field).toUpper(); ByValueAlone(KindOfUpper(f)))
                captions.insert(f);
        dsOutSettleChk->SetCaptionFields(captions);
        // Shared by the lambdas below, so the cache lives for as long as one of them does.
        auto texts = std::make_shared<TReviewTexts>(dsOutSettleChk);
        dsOutSettleChk->StoredText = [texts](int Row, int Column, const QString& Field) {
            return texts->Stored(Row, Column, Field);
        };
        dsOutSettleChk->Text = [texts](int, const QString& Field, const QString& Value) {
            return texts->Text(Field, Value);
        };
        // Column indexes and kept texts belong to one reading of the list and must not outlive it.
        connect(qryOutSettleChk, &TKwDataSet::DataSetChanged, dsOutSettleChk, [texts] { texts->Clear(); });
    }
    InstallColumns(dbehOutSettleChk, dsOutSettleChk, kColumns);
    // The placeholder in the column title is filled with the account caption, which is known only
    // at run time.
    dsOutSettleChk->SetFieldTitle(QStringLiteral("l_fund_id"),
                                  QStringLiteral("@JJ@名称").replace(QStringLiteral("@JJ@"), GetAccountCaption()));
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

    // An exception must not leave a slot and run into Qt's event loop, so it ends here as a
    // message.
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
    // The data set's cursor and the grid's current row follow each other. Data rows count from 1
    // and grid rows from 0, and each side moves the other only when they differ, which ends the
    // echo.
    connect(dbehOutSettleChk->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& Current) {
                if (Current.isValid() && qryOutSettleChk->Active() && qryOutSettleChk->RecNo() != Current.row() + 1)
                    qryOutSettleChk->SetRecNo(Current.row() + 1);
            });
    // A click on "选择" ticks the row or takes the tick away, by the tick rule.
    connect(dbehOutSettleChk, &QTableView::clicked, this, [this](const QModelIndex& Index) {
        // A closed list, or a click in another column, changes no tick.
        TKwField* f = qryOutSettleChk->Active() ? qryOutSettleChk->FindField(QStringLiteral("b_check_flag")) : nullptr;
        if (!f || Index.column() != f->Index())
            return;
        // Asks for the opposite of the stored tick. SetTick may refuse to set it but always takes
        // it away.
        SetTick(Index.row(), RecordAt(Index.row()).Get("b_check_flag") != QLatin1String("1"));
    });
    FormCreate();
}

TfmOutSettleChk::~TfmOutSettleChk()
{
    // Made without a parent in FormCreate, so no parent deletes it.
    delete Search;
}

void TfmOutSettleChk::FormCreate()
{
    // Needed before the first action: ReviewRecord decides by these settings about the cash
    // linkage and about reviewing one leg alone.
    Settings = ReadSettleSettings();
    BusinClasses = OperatorBusinClasses(CurrentOperator().toInt());
    Search = new TfmSearchOutSettleChk(nullptr);
}

// Each digit in the text grants one right, in any order: "13" gives the first and the review
// right. A right that is not named is switched off.
void TfmOutSettleChk::ApplyReviewRights(const QString& Rights)
{
    FirstRight = Rights.contains(QLatin1Char('1'));
    SecondRight = Rights.contains(QLatin1Char('2'));
    ReviewRight = Rights.contains(QLatin1Char('3'));
}

void TfmOutSettleChk::TitleColumns()
{
    // The table installed the titles and hid the rest; the columns in its order.
    TKwDataSet* ds = qryOutSettleChk;
    QHeaderView* header = dbehOutSettleChk->horizontalHeader();
    // Advances only for fields that are found, so a missing one leaves no gap and the following
    // columns move up.
    int visual = 0;
    for (const TDataGridColumn& col : kColumns)
        if (TKwField* f = ds->Active() ? ds->FindField(QString::fromLatin1(col.field)) : nullptr)
            header->moveSection(header->visualIndex(f->Index()), visual++);
}

// A copy of one row as text. A closed list or a row outside it gives an empty record, which
// ReviewButtonStates and ReviewRefusal take as no row.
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
    // RecNo counts from 1, RecordAt from 0.
    return RecordAt(qryOutSettleChk->RecNo() - 1);
}

// Passes the row's market and security along, because direction and security texts need them
// besides the value.
QString TfmOutSettleChk::CellText(const TSettleRecord& Row, const QString& Field) const
{
    return CellText(Field, Row.Get(Field.toLatin1().constData()), Row.Get("c_market_no"), Row.Get("vc_inter_code"));
}

QString TfmOutSettleChk::CellText(const QString& Field, const QString& v, const QString& Market, const QString& Inter) const
{
    return KindText(CellKindOf(Field), v, Market, Inter);
}

// Reads the list again, after the search dialog if ShowDialog is set, and tries to keep the cursor
// on the same record. Cancelling the dialog leaves the list as it was.
void TfmOutSettleChk::RefreshReviewList(bool ShowDialog)
{
    TKeyFields keep;
    try {
        // Taken before the list is closed. Should this fail, the refresh still goes on, only
        // without a place to return to.
        if (qryOutSettleChk->Active() && !qryOutSettleChk->IsEmpty())
            GetKeyFieldValues(*qryOutSettleChk, QString::fromLatin1(kKeys), keep);
    } catch (const std::exception&) {
        keep.clear();
    }
    if (ShowDialog && Search->exec() != mrOk)
        return;
    // The dialog object stays alive between calls, so a plain refresh searches by whatever its
    // inputs hold now.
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
        // While this is off, qryOutSettleChkAfterScroll returns at once, so buttons and grid row
        // are set one time at the end and not while the rows arrive.
        ListReady = false;
        qryOutSettleChk->Open();
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        const QString error = QString::fromUtf8(e.what());
        Tell(QStringLiteral("查询场外交收复核记录失败!") + error);
        ShowDebugMessage(QStringLiteral("查询场外交收复核记录失败!(OutSettleCheck/RefreshData)") + error +
                         QStringLiteral(" The Sql is:") + kListName + QStringLiteral(" ") + condition);
        // Switched on again on this way out too, or the buttons would no longer follow the cursor
        // after a failed read.
        ListReady = true;
        return;
    }
    // With no remembered row, or one that is gone or has changed its status, the first row becomes
    // current.
    if (!qryOutSettleChk->IsEmpty() && (keep.empty() || !LocateByKeyFields(*qryOutSettleChk, keep)))
        qryOutSettleChk->First();
    // Comes before ListReady goes on again, because clearing the ticks can move the cursor as
    // well.
    SetAllTicks(false);
    ListReady = true;
    // Called directly, since the cursor moves above were ignored.
    qryOutSettleChkAfterScroll();
    QApplication::restoreOverrideCursor();
}

// Brings the four action buttons and the grid's current cell in line with the data set's current
// row.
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
    // Moves the grid only when it stands on another row, and keeps the user's column. With no
    // current cell the column is -1 and becomes 0.
    if (row >= 0 && dbehOutSettleChk->currentIndex().row() != row)
        dbehOutSettleChk->setCurrentIndex(
            dsOutSettleChk->index(row, std::max(0, dbehOutSettleChk->currentIndex().column())));
}

// Setting a tick is checked against ReviewTickAllowed, taking it away is not. A refused tick is
// written as 0, so the cell stays empty.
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
    // The keys are taken first because dropping the sort changes which record stands at the
    // cursor's place; the record is looked up again at the end.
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
    // The index is compared as well, so the count stands only under the column FindField gives for
    // the name.
    if (IsField(field, "l_serial_no") && Logical == qryOutSettleChk->FindField(field)->Index())
        return QString::number(rows);
    const bool amount = IsField(field, "en_occur_balance") || IsField(field, "en_subject_balance");
    if (!amount && !IsField(field, "l_occur_amount"))
        return {};
    // Added up anew at each call over all rows of the list, ticked or not; a text that is not a
    // number counts as 0.
    double sum = 0;
    for (int r = 0; r < rows; ++r)
        sum += qryOutSettleChk->TextAt(r, Logical).toDouble();
    return FormatFloatMask(sum, amount ? u"#,##0.00" : u"#,##0.000");
}

// A row outside the list leaves the cursor where it is; the number asked for is returned either
// way.
int TfmOutSettleChk::GotoRow(int Row)
{
    if (Row >= 0 && Row < qryOutSettleChk->RecordCount())
        qryOutSettleChk->SetRecNo(Row + 1);
    return Row;
}

// Answers whether the action is a batch, and as a side effect puts the cursor on the first ticked
// row. Counting stops at two, since further ticks change nothing.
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

// The check for a single pass or refusal. With no current row it answers false without a word; any
// other refusal and any exception is shown first.
bool TfmOutSettleChk::CheckReviewAllowed()
{
    try {
        const TSettleRecord r = CurrentRecord();
        if (r.IsEmpty())
            return false;
        // The system parameter goes in as SelfReview. A value that is missing or not a number
        // becomes 0, which forbids reviewing one's own records.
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
    // Asked first because it may move the cursor; the check and the action below both read the
    // current row.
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
    // SelfReview goes in as 0 because the rules for deleting do not look at it; there the record
    // has to be the operator's own.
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
    // SelfReview plays no part here either: a trace-back asks who reviewed the record, not who
    // entered it.
    const QString refusal = ReviewRefusal(
        QStringLiteral("0"), CurrentRecord(), GetBusinessDate(), CurrentOperator(), 0,
        [](const QString& Id, int Kind, const QString& Right) { return HasDataRight(Id, Kind, Right); },
        GetAccountCaption());
    if (!refusal.trimmed().isEmpty())
        Tell(refusal);
    if (refusal.isEmpty())
        ReviewRecord(QStringLiteral("0"), false);
}

// False only when the user cancels. In a batch nothing is asked and both outputs stay as they
// were, so Confirmed tells the caller that a user has answered and the list is to be read again at
// the end.
bool TfmOutSettleChk::AskRemark(const QString& Action, bool Batch, QString& Remark, bool& Confirmed)
{
    if (Batch)
        return true;
    bank::TfrmReasonDlg dlg(this);
    dlg.SetCaption(QStringLiteral("请输入备注"));
    dlg.SetLabel(QStringLiteral("备注:"));
    dlg.Section = QStringLiteral("Ririveduvir");
    // The action code is part of both keys, so pass, refusal, deletion and trace-back do not share
    // their entries.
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

// 0 when the service took the request, -1 otherwise. In a batch a failure brings no message, so
// one bad row does not hold up the rest with a box.
int TfmOutSettleChk::SendReview(const TkwPackage& Package, bool Batch)
{
    QString reply;
    if (Send(QStringLiteral("svc_SettleChk"), Package.GetText(), reply) == 0)
        return 0;
    // ORA-00054 is Oracle's error for a resource locked by another session when the statement does
    // not wait. It passes by itself, so the user is told to try again later instead of seeing the
    // raw reply.
    if (!Batch)
        Tell(reply.contains(QLatin1String("ORA-00054")) ? QStringLiteral("请稍后再处理，其他操作员正在操作!")
                                                        : QStringLiteral("操作失败!\r\n") + reply);
    return -1;
}

// Does its work only for a pass and with the cash transfer setting not 0; otherwise it succeeds at
// once. A failure comes back as a text with false and not as an exception, because the review has
// already been accepted when this is called.
bool TfmOutSettleChk::updateCashExcuteStatus(const QString& Action, QString& ErrorText)
{
    if (Settings.cashTransfers == QLatin1String("0") || Action != QLatin1String("2"))
        return true;
    try {
        const TSettleRecord r = CurrentRecord();
        TMemStoreRef<ICombi> combis("Combi");
        const RCombi* c = combis.get() ? combis->GetCombi(r.Int("l_basecombi_id")) : nullptr;
        if (!c)
            throw std::runtime_error("no combination");
        SelectSqlText(QStringLiteral("select a.c_trust from tasset a where a.l_asset_id=:asset"), 20,
                      {{QStringLiteral("asset"), c->AssetId}});
        return true;
    } catch (const std::exception&) {
        ErrorText = QStringLiteral("[updateCashExcuteStatus]:取资金单元托管标志失败.");
        return false;
    }
}

// Carries the action out for the current row. 0 means done, including work an earlier request has
// already done; -1 means cancelled, failed or no row.
int TfmOutSettleChk::ReviewRecord(const QString& Action, bool Batch)
{
    const TSettleRecord r = CurrentRecord();
    if (r.IsEmpty())
        return -1;
    const int flag = r.Int("l_settle_flag");
    const QString content = r.Get("c_deal_type"), status = r.Get("c_check_status");
    // Starts with the record's own flag and balance; only a partner found below changes them.
    TReviewChoice choice{r.Get("l_settle_flag"), r.Get("en_occur_balance"), false, {}, {}};
    switch (ReviewPathOf(flag, content)) {
    case TReviewPath::Paired: {
        // The partner has the same serial number, deal type and status but another of the four
        // flags. The status asked for is the one the list shows, so a pair that has been changed
        // since is not found.
        const std::vector<TSettleRecord> partner = ReadRows(
            QStringLiteral("select p.vc_original_no, o.l_busin_flag, c.en_occur_balance, c.l_settle_flag from tchecksettle "
                           "c, totcdeskconfig o, tpendsettle p where c.l_serial_no=:serial and c.c_deal_type=:content "
                           "and o.l_settle_flag=c.l_settle_flag and p.l_serial_no=c.l_serial_no and c.l_settle_flag in "
                           "(40228, 40229, 40116, 40117) and c.l_settle_flag<>:flag and c.c_check_status=:status and "
                           "rownum = 1"),
            {{QStringLiteral("serial"), r.Int("l_serial_no")},
             {QStringLiteral("content"), content},
             {QStringLiteral("flag"), flag},
             {QStringLiteral("status"), status}});
        if (!partner.empty()) {
            const TSettleRecord& m = partner.front();
            choice.Other = true;
            // For these two flags the roles are swapped: the partner leads and the row becomes the
            // other half. A row 40116 with 500 and a partner 40228 with 20 send flag 40228 and
            // balance 20, and as the other half the business flag set up for 40116 and 500.
            if (flag == 40116 || flag == 40117) {
                choice.SettleFlag = m.Get("l_settle_flag");
                choice.Balance = m.Get("en_occur_balance");
                choice.OtherFlag = SelectSqlText(
                    QStringLiteral("select to_char(o.l_busin_flag) from totcdeskconfig o where o.l_settle_flag=:flag and "
                                   "rownum = 1"),
                    20, {{QStringLiteral("flag"), flag}});
                choice.OtherBalance = r.Get("en_occur_balance");
            } else {
                // Here the row itself leads, and the partner goes along as the other half.
                choice.OtherFlag = m.Get("l_busin_flag");
                choice.OtherBalance = m.Get("en_occur_balance");
            }
        } else if (Batch) {
            // The partner's request may have done this half already.
            const std::vector<TSettleRecord> stored = ReadRows(
                QStringLiteral("select c_check_status from tchecksettle where l_serial_no=:serial and c_deal_type=:content "
                               "and l_settle_flag=:flag and l_operator_no=:operator and l_date=:day and l_time=:time and "
                               "rownum = 1"),
                {{QStringLiteral("serial"), r.Int("l_serial_no")},
                 {QStringLiteral("content"), content},
                 {QStringLiteral("flag"), flag},
                 {QStringLiteral("operator"), r.Int("l_operator_no")},
                 {QStringLiteral("day"), r.Int("l_date")},
                 {QStringLiteral("time"), r.Int("l_time")}});
            // The record is no longer there as the list shows it, so nothing is left to send and
            // the row counts as done.
            if (stored.empty())
                return 0;
            const QString now = stored.front().Get("c_check_status");
            // A trace-back ends in status 1, so listed as 2 and stored as 1 means it has been
            // done.
            if (Action == QLatin1String("0") && status == QLatin1String("2") && now == QLatin1String("1"))
                return 0;
            // The other actions end in their own code: listed 1, action 2 and stored 2 means this
            // half has been passed already. If neither test fits, the row is sent by itself.
            if (status == QLatin1String("1") && now == Action)
                return 0;
        }
        break;
    }
    case TReviewPath::Grouped: {
        // Goes ahead without a question in a batch, for the six grouped flags, or when the setting
        // keeps 40101 and 40102 to their own leg. In the other cases the user first sees which
        // records go along.
        if (Batch || IsReviewTaFlag(flag) || ((flag == 40101 || flag == 40102) && Settings.ownLegOnly == QLatin1String("1")))
            return ReviewRelatedRecords(Action, content, Batch);
        // For records other than 40101 and 40102 this is the condition by which
        // ReviewRelatedRecords picks the group, so the two have to be changed together or the
        // question names the wrong records.
        const QString list =
            JoinColumnValues(QStringLiteral("select p.vc_original_no from tpendsettle p, tchecksettle s where "
                                            "s.c_check_status=:status and p.l_relate_no=(select l_relate_no from "
                                            "tpendsettle where l_serial_no=:serial) and s.l_settle_flag=:flag and "
                                            "s.c_deal_type=:content and p.l_fund_id=:fund and p.l_serial_no=s.l_serial_no "
                                            "order by p.l_serial_no desc"),
                             0, QStringLiteral(","),
                             {{QStringLiteral("status"), status},
                              {QStringLiteral("serial"), r.Int("l_serial_no")},
                              {QStringLiteral("flag"), flag},
                              {QStringLiteral("content"), content},
                              {QStringLiteral("fund"), r.Int("l_fund_id")}})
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
    // Asked before anything is sent, so cancelling leaves the record and the cash side as they
    // were.
    if (!AskRemark(Action, Batch, remark, confirmed))
        return -1;
    if (Batch)
        remark = QStringLiteral("批量") + ReviewActionName(Action);
    int result = -1;
    // The cash side is touched only for money settlements, deal type 1, and only with the linkage
    // setting on.
    const bool cash = Settings.cashLinkage == QLatin1String("1") && content == QLatin1String("1");
    const TkwPackage package = ReviewPackage(r, choice, Action, remark, GetBusinessDate(), CurrentOperator());
    bool go = true;
    // The order differs by action. A trace-back runs the cash linkage first and sends no request
    // if that fails; a pass sends its request first and runs the linkage only after it was
    // accepted.
    if (cash && Action == QLatin1String("0")) {
        QString text;
        if (RunCashLinkage(QStringLiteral("-2"), r, DeskLinkContext(), text, choice.Balance.toDouble()) < 0) {
            if (!Batch)
                Tell(QStringLiteral("回溯复核失败\r\n") + text);
            go = false;
        }
    }
    if (go && SendReview(package, Batch) == 0) {
        // From here on the review stands, so trouble in the steps that follow is collected as text
        // and does not change the result.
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
    // Only after an answered dialog. In a batch this stays off, because a re-read could move the
    // rows ReviewSelected still has to visit.
    if (confirmed)
        RefreshReviewList(false);
    return result;
}

// Sends the action for each record of the current row's group, one request apiece. The group is
// looked up with the status the list shows, so in a batch a second ticked row of a group already
// handled finds nothing and counts as done.
int TfmOutSettleChk::ReviewRelatedRecords(const QString& Action, const QString& DealType, bool Batch)
{
    const TSettleRecord r = CurrentRecord();
    if (r.IsEmpty())
        return -1;
    const int flag = r.Int("l_settle_flag"), fund = r.Int("l_fund_id"), serial = r.Int("l_serial_no");
    // The condition's values, the record's own.
    using TBind = std::pair<QString, QVariant>;
    // The shared values are named once; each branch below puts together just the placeholders its
    // own text uses.
    const TBind status{QStringLiteral("status"), r.Get("c_check_status")}, content{QStringLiteral("content"), DealType};
    const TBind flagBind{QStringLiteral("flag"), flag}, fundBind{QStringLiteral("fund"), fund};
    const TBind serialBind{QStringLiteral("serial"), serial};
    TSqlBinds binds;
    // Narrows a group to the settlement date of the current record.
    const QString sameDate = QStringLiteral(
        " and p.l_settle_date=(select l_settle_date from tpendsettle where l_serial_no=:serial)");
    QString where;
    if (IsReviewTaFlag(flag)) {
        // The answer for the fund sets the width of the group. 0 takes the records with the same
        // flag, fund and date, 2 only those under this serial number, and any other value all six
        // flags with the same fund, deal type and date.
        const QString type = TaSettleType(fund);
        if (type == QLatin1String("0")) {
            where = QStringLiteral("s.c_check_status=:status and s.l_settle_flag=:flag and s.l_serial_no=p.l_serial_no and "
                                   "p.l_fund_id=:fund") +
                    sameDate;
            binds = {status, flagBind, fundBind, serialBind};
        } else if (type == QLatin1String("2")) {
            where = QStringLiteral("s.c_check_status=:status and s.l_settle_flag=:flag and s.l_serial_no=p.l_serial_no and "
                                   "s.l_serial_no=:serial");
            binds = {status, flagBind, serialBind};
        } else {
            where = QStringLiteral("s.c_check_status=:status and (s.l_settle_flag in (71802, 71804, 71922) or "
                                   "s.l_settle_flag in (71902, 71903, 71909)) and s.c_deal_type=:content and "
                                   "p.l_fund_id=:fund and s.l_serial_no=p.l_serial_no") +
                    sameDate;
            binds = {status, content, fundBind, serialBind};
        }
    } else if (flag == 40101 || flag == 40102) {
        where = QStringLiteral("p.l_busin_flag in (40101,40102) and s.l_serial_no=p.l_serial_no and "
                               "p.vc_original_no=:original and p.c_status='1' and s.c_deal_type=:content and "
                               "s.c_check_status=:status");
        // Records of both flags are found by the shared original number; the setting then narrows
        // the group to the row's own business flag.
        binds = {{QStringLiteral("original"), r.Get("vc_original_no")}, content, status};
        if (Settings.ownLegOnly == QLatin1String("1")) {
            where += QStringLiteral(" and p.l_busin_flag=:own_flag");
            binds.append({QStringLiteral("own_flag"), r.Int("l_busin_flag")});
        }
    } else {
        where = QStringLiteral("s.c_check_status=:status and s.l_serial_no=p.l_serial_no and p.l_fund_id=:fund and "
                               "s.l_settle_flag=:flag and s.c_deal_type=:content and p.l_relate_no=(select l_relate_no "
                               "from tpendsettle where l_serial_no=:serial)");
        binds = {status, fundBind, flagBind, content, serialBind};
    }
    // The select has to bring every field ReviewPackage reads, so one added there is added here
    // too. Trade date and price come from the review record or, where that has null or 0, from the
    // pending settlement: a price of 0 beside 1.25 sends 1.25.
    const std::vector<TSettleRecord> rows = ReadRows(
        QStringLiteral("select s.l_serial_no, s.l_date, s.l_settle_flag, s.c_deal_type, s.en_subject_balance, "
                       "s.en_occur_balance, s.l_occur_amount, s.l_operator_no, s.l_original_settle_date, "
                       "s.l_deferred_settle_date, s.vc_deferred_remark, case when nvl(s.l_trade_date,0)=0 then "
                       "p.l_trade_date else s.l_trade_date end l_trade_date, case when nvl(s.en_price,0)=0 then "
                       "p.en_price else s.en_price end en_price, s.l_subject_no from tchecksettle s, tpendsettle p "
                       "where ") +
            where,
        binds);
    // Answered before the dialog, so no remark is asked for when there is nothing to send.
    if (rows.empty())
        return 0;
    QString remark;
    // One answer serves the whole group; each of its requests carries the same remark.
    bool confirmed = false;
    if (!AskRemark(Action, Batch, remark, confirmed))
        return -1;
    if (Batch)
        remark = QStringLiteral("批量处理");
    int result = -1;
    for (const TSettleRecord& row : rows) {
        // Each record goes out with its own flag and balance and without a partner.
        const TkwPackage package = ReviewPackage(
            row, TReviewChoice{row.Get("l_settle_flag"), row.Get("en_occur_balance"), false, {}, {}}, Action, remark,
            GetBusinessDate(), CurrentOperator());
        // The first failure ends the loop and gives -1, even when earlier records went through;
        // those are not taken back here.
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

// Runs the action over the ticked rows that ReviewBatchSkip lets through. Rows it leaves out and
// requests the service turns down bring no message of their own.
void TfmOutSettleChk::ReviewSelected(const QString& Action)
{
    if (!qryOutSettleChk->Active() || qryOutSettleChk->IsEmpty())
        return;
    TKeyFields keep;
    // The loop below moves the cursor from row to row, so its place is kept here and restored
    // before the refresh, which then holds on to the same record.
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
            // ReviewRecord works on the current row, so the cursor has to stand there first.
            GotoRow(r);
            if (ReviewRecord(Action, true) == 0)
                ++succeeded;
        }
    } catch (const std::exception& e) {
        // An exception ends the batch, but rows already sent stay counted, so the list is still
        // read again for them.
        Tell(QString::fromUtf8(e.what()));
    }
    LocateByKeyFields(*qryOutSettleChk, keep);
    if (succeeded > 0)
        RefreshReviewList(false);
}

}  // namespace otc
