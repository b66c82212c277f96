/*
 * Turns the multi-account form into the product form: the constructor sets its own name and
 * caption, the list query supplies units grouped by product, and the parameter dialog is the
 * product one. The rest comes from the base class and the small overrides in the header.
 * BuildFundListSql writes the text and binds its values in one place, so a placeholder added to
 * the text needs its binding there too.
 */
#include "instructions/forms/productinstr.h"

#include "framework/data/common/tarninterface.h"
#include "instructions/forms/paramsettingmultifunds.h"

namespace instructions {

// Called from this constructor, FormCreate reaches the overrides of this class; during the base
// constructor virtual calls would still resolve to the base.
TfrmProductInstr::TfrmProductInstr(QWidget* owner) : TfrmMultiFunds(owner, true)
{
    setObjectName(QStringLiteral("frmProductInstr"));
    SetCaption(QStringLiteral("产品个股指令"));
    FormCreate();
}

void TfrmProductInstr::BuildFundListSql(TKwDataSet& Query) const
{
    // A unit is listed under every product holding it, itself or its whole account (-1). The
    // product's net value counts the units the operator holds right 2 on, the unit's own or
    // the account's; values are bound.
    Query.SetSQLText(QStringLiteral(
        "select distinct f.l_group_id L_GROUP_ID, b.l_asset_id L_ASSET_ID, b.l_fund_id L_FUND_ID, b.l_combi_id L_COMBI_ID,"
        " f.vc_group_name, h.vc_asset_name,\n"
        " nvl((select sum(u.l_current_amount) from tunitstock u where u.vc_inter_code = :inter_code"
        " and u.l_basecombi_id = b.l_combi_id and u.l_fund_id = b.l_fund_id), 0) L_AMOUNT,\n"
        " nvl(c.en_asset_value, 0) EN_ASSET_ASSET,\n"
        " nvl((select sum(i.en_asset_value) from tassetday i, TGroupFundCombi u where u.l_group_id = f.l_group_id"
        " and u.l_fund_id = i.l_fund_id and (u.l_asset_id = i.l_asset_id or u.l_asset_id = -1)"
        " and exists (select 1 from topfundright r where r.l_fund_id = i.l_fund_id and r.l_operator_no = :sum_operator"
        " and (r.l_asset_id = b.l_asset_id or r.l_asset_id = -1) and instr(r.vc_rights, '2') > 0)), 0) EN_PRODUCT_ASSET\n"
        " from tcombi b, tassetday c, tmarketinfo g, tasset h, TGroupFundCombi e, taccountgroup f, tfundinfo a\n"
        " where a.l_fund_id = b.l_fund_id and c.l_fund_id = b.l_fund_id and c.l_asset_id = b.l_asset_id"
        " and h.l_asset_id = b.l_asset_id and h.c_status = '1'"
        " and g.c_market_no = :market and instr(a.vc_permit_market, g.c_market_no) > 0 and a.l_company_no = :company"
        " and a.c_fund_status not in ('4', '5') and c.vc_currency_no = :currency\n"
        " and b.l_fund_id = e.l_fund_id and (b.l_asset_id = e.l_asset_id or e.l_asset_id = -1)"
        " and e.l_group_id = f.l_group_id\n"
        " and exists (select 1 from topfundright u where u.l_fund_id = b.l_fund_id and u.l_asset_id = b.l_asset_id"
        " and u.l_operator_no = :operator and instr(u.vc_rights, '2') > 0)\n"
        " order by L_GROUP_ID, L_ASSET_ID desc"));
    QString company, me;
    GetCompanyNo(company);
    GetOperatorNo(me);
    // The security feeds just the held amount, so a unit without a position is still listed, with
    // 0 from nvl. Currency and market narrow the rows themselves.
    Query.ParamByName(QStringLiteral("inter_code")).Value = SecurityContext().InterCode;
    Query.ParamByName(QStringLiteral("currency")).Value = SecurityContext().Currency;
    Query.ParamByName(QStringLiteral("market")).Value = SecurityContext().Market;
    Query.ParamByName(QStringLiteral("company")).Value = company.trimmed().toInt();
    Query.ParamByName(QStringLiteral("operator")).Value = me.trimmed().toInt();
    // The operator is bound twice: "operator" decides which units are listed, "sum_operator" which
    // assets count in the product's net value.
    Query.ParamByName(QStringLiteral("sum_operator")).Value = me.trimmed().toInt();
}

void TfrmProductInstr::ShowParameterDialog()
{
    TFormParamProductSetting dialog;
    dialog.exec();
}

}  // namespace instructions
