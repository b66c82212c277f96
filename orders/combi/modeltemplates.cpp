/*
 * Turns security values or typed weights into shares that add up to 100 percent, and stores a
 * template with its securities. The weight functions stand alone; the storing part works on one
 * shared list, which AddCombiModelStock fills, NormalizeModelStockRatios scales to fractions and
 * CallModelStockService packs and sends. The template's head row is written first, in a block that
 * commits by itself, so when a later step throws, a second statement has to delete it; no rollback
 * could still reach it. CallModelStockService sends whatever the list holds at that moment, so it
 * must be filled and scaled beforehand.
 */
#include "orders/combi/modeltemplates.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/recordcall.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/forms/frmappmsgbox.h"

#include <QDateTime>

#include <cstdlib>
#include <cstring>

namespace orders {

namespace {

// Truncation that takes a product lying a rounding error below a whole number as that number:
// 30 / 100 is 0.29999999999999998 in binary and must still be 0.3, not 0.299999.
double TruncUnits(double V, int Units)
{
    // The nudge is a billionth of one step (1e-13 for Units 10000), far too small to lift a real
    // fraction to the next step. It takes the sign of V, so negative values are treated as the
    // mirror image of positive ones.
    return TruncToUnits(static_cast<long double>(V) + (V >= 0 ? 1e-9L : -1e-9L) / Units, Units);
}

double Trunc4(double V)
{
    return TruncUnits(V, 10000);
}

}  // namespace

std::vector<double> ValueWeights(const std::vector<double>& Values)
{
    double total = 0;
    for (double v : Values)
        total += v;
    std::vector<double> out;
    out.reserve(Values.size());
    double sum = 0;
    for (double v : Values) {
        const double w = total < 1 ? 0.0 : Trunc4(v * 100 / total);
        out.push_back(w);
        sum += w;
    }
    // The last entry keeps its own truncated weight and gets the rest on top: values 1, 1, 1 give
    // 33.3333 three times, a sum of 99.9999, and the last becomes 33.3334.
    if (!out.empty())
        out.back() += 100 - sum;
    return out;
}

std::vector<double> ManualWeights(const std::vector<double>& Current)
{
    double total = 0;
    for (double v : Current)
        total += v;
    if (total <= 0)
        total = 1;
    std::vector<double> out;
    out.reserve(Current.size());
    double sum = 0;
    // Stops before the last entry, whose typed weight counts in the total but is then replaced by
    // the remainder. Writing i + 1 < size() also keeps an empty list out of the loop, where size()
    // - 1 would wrap round.
    for (size_t i = 0; i + 1 < Current.size(); ++i) {
        out.push_back(Trunc4(Current[i] / total * 100));
        sum += out.back();
    }
    if (!Current.empty())
        out.push_back(100 - sum);
    return out;
}

std::vector<double> EqualWeights(int Count)
{
    if (Count <= 0)
        return {};
    const double w = Trunc4(100.0 / Count);
    std::vector<double> out(size_t(Count), w);
    // For 7 securities the weight is 14.2857; six of them make 85.7142, so the last gets 14.2858.
    out.back() = 100 - (Count - 1) * w;
    return out;
}

bool TypedWeight(const QString& Text, double& Weight)
{
    bool ok = false;
    const double v = Text.trimmed().toDouble(&ok);
    // Weight is left untouched on failure, so the caller's old value survives. A text with
    // thousands separators such as "1,000" does not parse and is refused as well.
    if (!ok || v < 0)
        return false;
    Weight = Trunc4(v);
    return true;
}

TModelStockList& PendingModelStocks()
{
    // One list for the whole run of the program; it owns its records and stays filled after a call
    // until the next clear().
    static TModelStockList list;
    return list;
}

void NormalizeModelStockRatios(TModelStockList& List)
{
    double total = 0;
    for (const auto& i : List)
        total += i->en_ratio;
    // The total needs a pass of its own, because this loop overwrites the ratios it is made of.
    // Weights 30, 30, 40 become 0.3, 0.3, 0.4; if all are zero, each gets 0 and the last then
    // takes the whole 1.
    double sum = 0;
    for (auto& i : List) {
        const double r = total != 0 ? i->en_ratio / total : 0.0;
        i->en_ratio = TruncUnits(r, 1000000);
        sum += i->en_ratio;
    }
    if (!List.empty() && !FloatEqual(sum, 1))
        List.back()->en_ratio += 1 - sum;
}

void ModelStockPacket(const TModelStockList& List, TBiz2Packer& p)
{
    p.BeginPack();
    p.AddIntField("l_param_id");
    p.AddStrField("vc_inter_code", 8);
    p.AddFloatField("en_ratio", 8);
    bool first = true;
    for (const auto& i : List) {
        // PostRow stands between two rows, so three securities call it twice and the last row is
        // closed by EndPack.
        if (!first)
            p.PostRow();
        first = false;
        p.FindField("l_param_id")->SetValue(i->l_param_id);
        p.FindField("vc_inter_code")->SetValue(i->vc_inter_code);
        p.FindField("en_ratio")->SetValue(i->en_ratio);
    }
    p.EndPack();
}

int CallModelStockService(int Kind, QString& ErrMsg)
{
    if (Kind != 1 && Kind != 2)
        return -1;
    try {
        TBiz2Packer packer;
        ModelStockPacket(PendingModelStocks(), packer);
        TBiz2Unpacker reply;
        QString failure;
        const int rc = CallRecordService(Kind == 1 ? QStringLiteral("svc_combimodelstockinsert")
                                                   : QStringLiteral("svc_combimodelstockupdate"),
                                         packer, reply, failure);
        // Only a call that failed without being a refusal shows the box and becomes -1. A refusal
        // passes on with its own code in rc and its text taken from the reply.
        if (rc != 0 && !RecordCallRefused(reply)) {
            ErrMsg = failure;
            ShowMessageBox(QStringLiteral("调用更模板证券服务失败!"), QStringLiteral("提示"));
            return -1;
        }
        // the reply's own words, a refusal's or a success's
        if (reply.GetRowCount() > 0)
            ErrMsg = reply.FindField("ErrMsg")->AsString();
        return rc;
    } catch (const KwError& e) {
        ErrMsg = e.message();
        return -1;
    }
}

QString TemplateBlock(const QString& Statements)
{
    // Each statement must bring its own semicolon, as the commit follows directly. The raise after
    // the rollback hands the database error on to the caller; without it a failed statement would
    // look like a success.
    return QStringLiteral("begin ") + Statements +
           QStringLiteral(" commit; exception when others then rollback; raise; end;");
}

int AddCombiModelStock(const TAddCombiModelStockRec& Model, QString& ErrMsg)
{
    ErrMsg.clear();
    TModelStockList& list = PendingModelStocks();
    list.clear();
    const auto text = [](const char16_t* t) { return t ? QString::fromUtf16(t) : QString(); };
    const QString name = text(Model.ModelName), company = text(Model.CompanyNo).trimmed();
    // Stays 0 until the sequence has given a number, which tells the handler below whether a head
    // may exist.
    qint64 id = 0;
    try {
        TKWQuery q;
        q.SetSyncReq(true);
        q.SetSQLText(QStringLiteral("select count(*) n from tcombibaseparam where l_company_no = :l_company_no and "
                                    "vc_model_name = :vc_model_name"));
        q.ParamByName(QStringLiteral("l_company_no")).Value = company.toLongLong();
        q.ParamByName(QStringLiteral("vc_model_name")).Value = name;
        q.Open();
        // Names are compared within one company only. This return leaves before anything is
        // written, so there is nothing to delete.
        if (q.Fields(0).AsInteger() > 0) {
            ErrMsg = QStringLiteral("已经存在同名的模板!");
            return -1;
        }
        QVariant next;
        SelectSqlValue(QStringLiteral("select seqcombiparamid.nextval from dual"), 0, next);
        id = next.toLongLong();
        // Read once, so that date and time belong to the same moment even at midnight. Both are
        // stored as plain numbers: 09:05:07 becomes 90507.
        const QDateTime now = QDateTime::currentDateTime();
        TKWQuery w;
        w.SetSyncReq(true);
        w.SetSQLText(TemplateBlock(QStringLiteral(
            "insert into tcombibaseparam (l_param_id, l_modify_date, l_modify_time, c_cal_type, c_coeficient_class, "
            "vc_remarks, l_fund_id, c_invest_type, vc_stocktype_right, vc_entrdire_right, vc_model_name, vc_model_code, "
            "c_combi_class, l_product_id, vc_permit_busin_class, l_public_param_id, c_futures_invest_type, l_company_no, "
            "l_operator_no) values (:l_param_id, :l_modify_date, :l_modify_time, '4', '1', :vc_remarks, -1, '1', '123', "
            "'123', :vc_model_name, 'x', '1', -1, '-1', 0, 'a', :l_company_no, :l_operator_no);")));
        w.ParamByName(QStringLiteral("l_param_id")).Value = id;
        w.ParamByName(QStringLiteral("l_modify_date")).Value = now.toString(QStringLiteral("yyyyMMdd")).toInt();
        w.ParamByName(QStringLiteral("l_modify_time")).Value = now.toString(QStringLiteral("hhmmss")).toInt();
        w.ParamByName(QStringLiteral("vc_remarks")).Value = text(Model.Remarks);
        w.ParamByName(QStringLiteral("vc_model_name")).Value = name;
        w.ParamByName(QStringLiteral("l_company_no")).Value = company.toLongLong();
        w.ParamByName(QStringLiteral("l_operator_no")).Value = text(Model.OperatorNo).trimmed().toLongLong();
        w.ExecSQL();
        for (int i = 0; i < Model.StockCount; ++i) {
            const QString item = text(Model.Stocks[i]);
            auto s = std::make_unique<TIN_COMBIMODELSTOCKUPDATE>();
            s->l_param_id = int(id);
            s->vc_inter_code = item.section(QLatin1Char('|'), 0, 0).left(9);
            s->en_ratio = StrToFloatNoComma(item.section(QLatin1Char('|'), 1, 1));
            list.push_back(std::move(s));
        }
        NormalizeModelStockRatios(list);
        QString why;
        if (CallModelStockService(1, why) < 0)
            throw KwError(why);
        // The service's words are passed on after a success too, so callers must judge by the
        // result and not by whether ErrMsg is empty.
        ErrMsg = why;
        return 0;
    } catch (const KwError& e) {
        // A head without its securities is no template: it goes again.
        if (id > 0) {
            try {
                // If the insert itself failed, this delete simply matches no row.
                TKWQuery d;
                d.SetSyncReq(true);
                d.SetSQLText(TemplateBlock(QStringLiteral("delete from tcombibaseparam where l_param_id = :l_param_id;")));
                d.ParamByName(QStringLiteral("l_param_id")).Value = id;
                d.ExecSQL();
            } catch (const KwError&) {
                // The save is reported failed below either way.
            }
        }
        ErrMsg = QStringLiteral("保存模板出错!") + e.message();
        return -1;
    }
}

}  // namespace orders
