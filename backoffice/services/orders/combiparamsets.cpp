// "svc_combinsprm": the parameter sets of the multi-asset combination windows. The owner and
// company of a set are the login's, whatever the request names, and only the caller's own
// sets are changed or deleted; a set marked default clears the mark of the caller's others of
// the same kind.

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "backoffice/core/servicekit.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/entrustinterface.h"

#include <QVariant>

// Saves, changes or deletes one parameter set per request, chosen by the operation type: "1"
// inserts, "2" updates, "3" deletes. CombiParamSet checks the login and the kind first, then opens
// a transaction that spans the ownership and name checks, the write and the clearing of other
// default marks. Answer builds the reply for success and for business refusals alike, while a
// request that cannot be opened gets a plain failure. Flag normalises the yes/no fields on their
// way into the table.
void InstallCombiParamSetService(BackOffice& office);

namespace {

// Packs a one-row reply. Refusals travel this way too, inside a reply that counts as delivered, so
// the client has to read ErrCode: 0 for done, -1 for refused with the reason in ErrMsg. ParamNo is
// the number of the set on success and 0 on the refusals.
QByteArray Answer(int Code, const QString& Text, int ParamNo)
{
    TBiz2Packer out;
    out.BeginPack();
    orders::TOUT_COMBINSPRM row;
    row.ErrCode = Code;
    row.ErrMsg = Text;
    row.l_daily_instruction_no = ParamNo;
    TObjectRowPacker rows(&out, orders::TOUT_COMBINSPRM(), 4);
    rows.Put(row);
    return servicekit::Bytes(out);
}

// Lets only "0" or "1" reach the table: " 1 " becomes "1", while an empty field or "Y" becomes
// Default. Default itself is not checked, so callers must pass "0" or "1".
QString Flag(const QString& Value, const char* Default)
{
    const QString v = Value.trimmed();
    return v == u"1" || v == u"0" ? v : QString::fromLatin1(Default);
}

ServiceReply CombiParamSet(BackOffice& office, const ServiceRequest& req)
{
    TBiz2Unpacker in;
    QString error;
    if (!servicekit::OpenRecordRequest(req, in, error))
        return ServiceReply::failure(-1, error);
    orders::TCOMBIINSTRPARAMSETS set;
    ReadRowToObject(&in, &set);
    Database& db = office.database();
    const qint64 op = servicekit::CallerOperator(db, req);
    if (op == 0)
        return ServiceReply::carray(Answer(-1, QStringLiteral("未登录的连接不能保存配置"), 0));
    // Read from the operator's own row, because the company in the request is not to be relied on;
    // the ownership test, the name test and the save all use this value.
    const qint64 company =
        db.scalar(QStringLiteral("select l_company_no from toperator where l_operator_no = ?"), {op}).toLongLong();
    const QString kind = set.c_param_type.trimmed();
    if (kind != u"1" && kind != u"2" && kind != u"3")
        return ServiceReply::carray(Answer(-1, QStringLiteral("参数类型[%1]无效").arg(kind), 0));
    const QString oper = set.c_oper_type.trimmed();
    const QString name = set.vc_param_name.trimmed();

    // Opened after the checks that need no set from the table. Each refusal below returns without
    // reaching a commit.
    Transaction tx(db);
    // True when the set exists and belongs to this operator in this company. A missing set and
    // somebody else's set give the same false, so the refusal text does not tell them apart.
    const auto owned = [&](int no) {
        return db.scalar(QStringLiteral("select count(*) from TCOMBIINSTRPARAMSETS where l_param_no = ? and "
                                        "l_operator_no = ? and l_company_no = ?"),
                         {no, op, company})
                   .toLongLong() > 0;
    };
    // Deletion is handled ahead of the name checks, since a delete request needs no name.
    if (oper == u"3") {
        // A set never saved has nothing to delete.
        if (set.l_param_no != 0 && !owned(set.l_param_no))
            return ServiceReply::carray(
                Answer(-1, QStringLiteral("配置[%1]不存在或不属于当前操作员").arg(set.l_param_no), 0));
        // The operator stays in the condition although ownership was just tested, because number 0
        // skips that test.
        db.run(QStringLiteral("delete from TCOMBIINSTRPARAMSETS where l_param_no = ? and l_operator_no = ?"),
               {set.l_param_no, op});
        tx.commit();
        return ServiceReply::carray(Answer(0, QString(), set.l_param_no));
    }
    if (oper != u"1" && oper != u"2")
        return ServiceReply::carray(Answer(-1, QStringLiteral("操作类型[%1]无效").arg(oper), 0));
    if (name.isEmpty())
        return ServiceReply::carray(Answer(-1, QStringLiteral("配置名称不能为空"), 0));
    // An insert is not tested here: it gets a fresh number below, whatever number the request
    // carries.
    if (oper == u"2" && !owned(set.l_param_no))
        return ServiceReply::carray(Answer(-1, QStringLiteral("配置[%1]不存在或不属于当前操作员").arg(set.l_param_no), 0));
    // Names are unique per operator, company and kind. An update leaves its own row out of the
    // count, so set 7 named "A" can be saved again as "A", while renaming set 8 to "A" is refused.
    // An insert has no row of its own yet and passes 0.
    if (db.scalar(QStringLiteral("select count(*) from TCOMBIINSTRPARAMSETS where l_operator_no = ? and l_company_no = ? "
                                 "and c_param_type = ? and vc_param_name = ? and l_param_no <> ?"),
                  {op, company, kind, name, oper == u"1" ? 0 : set.l_param_no})
            .toLongLong() > 0)
        return ServiceReply::carray(Answer(-1, QStringLiteral("配置名称[%1]已存在").arg(name), 0));
    // The serial is drawn after the last refusal, so a rejected request uses up no number.
    const int no = oper == u"1" ? int(servicekit::NextSerial(db, "seqcombiparamid")) : set.l_param_no;
    // One list serves both statements, bound by position. The 21 settings come first, then number,
    // operator, company and kind, which are the last four columns of the insert and the where
    // clause of the update. A new setting must go before the number, at the same place in this
    // list and in both statements. The memo and the price settings are stored as sent, untrimmed.
    const QVariantList values = {name,
                                 Flag(set.c_default_param, "0"),
                                 set.vc_funds_id.trimmed(),
                                 Flag(set.c_all_funds, "0"),
                                 set.vc_layer_one.trimmed(),
                                 set.vc_layer_two.trimmed(),
                                 Flag(set.c_default_expand, "1"),
                                 Flag(set.c_use_model, "0"),
                                 set.vc_model_no.trimmed(),
                                 set.vc_model_value.trimmed(),
                                 Flag(set.c_buy_notholdstock, "0"),
                                 Flag(set.c_sale_holdstock, "0"),
                                 set.l_trade_no,
                                 set.vc_memo,
                                 set.vc_prices_set,
                                 Flag(set.c_need_comfirm, "1"),
                                 Flag(set.c_success_hint, "1"),
                                 Flag(set.c_sale_skip_stop, "1"),
                                 Flag(set.c_sale_use_sktype, "1"),
                                 set.vc_use_stocktypes.trimmed(),
                                 set.l_price_strategy,
                                 no,
                                 op,
                                 company,
                                 kind};
    if (oper == u"1")
        db.run(QStringLiteral("insert into TCOMBIINSTRPARAMSETS (vc_param_name, c_default_param, vc_funds_id, c_all_funds, "
                              "vc_layer_one, vc_layer_two, c_default_expand, c_use_model, vc_model_no, vc_model_value, "
                              "c_buy_notholdstock, c_sale_holdstock, l_trade_no, vc_memo, vc_prices_set, c_need_comfirm, "
                              "c_success_hint, c_sale_skip_stop, c_sale_use_sktype, vc_use_stocktypes, l_price_strategy, "
                              "l_param_no, l_operator_no, l_company_no, c_param_type) values (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                              "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               values);
    else
        db.run(QStringLiteral("update TCOMBIINSTRPARAMSETS set vc_param_name = ?, c_default_param = ?, vc_funds_id = ?, "
                              "c_all_funds = ?, vc_layer_one = ?, vc_layer_two = ?, c_default_expand = ?, c_use_model = ?, "
                              "vc_model_no = ?, vc_model_value = ?, c_buy_notholdstock = ?, c_sale_holdstock = ?, "
                              "l_trade_no = ?, vc_memo = ?, vc_prices_set = ?, c_need_comfirm = ?, c_success_hint = ?, "
                              "c_sale_skip_stop = ?, c_sale_use_sktype = ?, vc_use_stocktypes = ?, l_price_strategy = ? "
                              "where l_param_no = ? and l_operator_no = ? and l_company_no = ? and c_param_type = ?"),
               values);
    // Runs the field through Flag again, so this decision agrees with the value just stored. The
    // set itself is excluded by its number: if set 4 was the default and set 7 is saved as
    // default, 4 drops to '0' and 7 keeps its mark. Saving with "0" touches no other set, so a
    // kind may have no default at all.
    if (Flag(set.c_default_param, "0") == u"1")
        db.run(QStringLiteral("update TCOMBIINSTRPARAMSETS set c_default_param = '0' where l_operator_no = ? and "
                              "l_company_no = ? and c_param_type = ? and l_param_no <> ?"),
               {op, company, kind, no});
    // The save and the clearing of the other marks take effect together; a separate commit between
    // them would leave two defaults for a moment.
    tx.commit();
    // The number goes back because after an insert the client has no other way here to learn it.
    return ServiceReply::carray(Answer(0, QString(), no));
}

}  // namespace

void InstallCombiParamSetService(BackOffice& office)
{
    // office is captured by reference and must stay alive for as long as the service can be
    // called.
    office.services().add(QStringLiteral("svc_combinsprm"),
                          [&office](const ServiceRequest& r) { return CombiParamSet(office, r); });
}
