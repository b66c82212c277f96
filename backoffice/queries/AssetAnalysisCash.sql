-- The cash (datakind 1) and repo assets (datakind 2) of the listed units and accounts (:vc_assets_id,
-- :vc_funds_id, comma lists) on today, only of units the caller may query.
select * from (
select t.en_current_cash, t.l_date, t.l_asset_id, t.vc_currency_no, t.l_fund_id, nvl(t.en_asset_value, 0) en_asset_value,
       sf_currency_rate(t.l_date, t.vc_currency_no, 'CNY') currency_rate,
       case when nvl(t.en_principal_accrual, 0) = 0 then 0
            else (t.en_asset_value - t.en_principal_accrual) * 100 / t.en_principal_accrual end en_bqsyl,
       nvl(t.en_begin_profit_ratio, 0) * 100 EN_BEGIN_PROFIT_RATIO,
       t.en_asset_value - t.en_current_cash - nvl(t.en_receivable, 0) + nvl(t.en_payable, 0) en_value,
       nvl(t.en_futures_balance, 0) en_futures_balance, nvl(t.en_futures_deposit, 0) en_futures_deposit,
       nvl(t.en_begin_cash, 0) en_begin_cash, f.vc_futures_invest_type c_futures_invest_type, 1 datakind
  from tassetday t join tfundinfo f on f.l_fund_id = t.l_fund_id
 where instr(',' || :vc_assets_id || ',', ',' || t.l_asset_id || ',') > 0
   and instr(',' || :vc_funds_id || ',', ',' || t.l_fund_id || ',') > 0 and nvl(t.en_current_cash, 0) <> 0
   and exists (select 1 from topfundright r where r.l_operator_no = :caller_operator_no and r.c_layer = '2'
                  and instr(r.vc_rights, '1') > 0 and r.l_asset_id = t.l_asset_id)
union all
select t.en_hg_asset en_current_cash, t.l_date, t.l_asset_id, t.vc_currency_no, t.l_fund_id, 0 en_asset_value,
       sf_currency_rate(t.l_date, t.vc_currency_no, 'CNY') currency_rate, 0 en_bqsyl, 0 EN_BEGIN_PROFIT_RATIO,
       0 en_value, 0 en_futures_balance, 0 en_futures_deposit, 0 en_begin_cash, null c_futures_invest_type, 2 datakind
  from tassetday t
 where instr(',' || :vc_assets_id || ',', ',' || t.l_asset_id || ',') > 0
   and instr(',' || :vc_funds_id || ',', ',' || t.l_fund_id || ',') > 0 and nvl(t.en_hg_asset, 0) <> 0
   and exists (select 1 from topfundright r where r.l_operator_no = :caller_operator_no and r.c_layer = '2'
                  and instr(r.vc_rights, '1') > 0 and r.l_asset_id = t.l_asset_id)
) x order by x.l_fund_id, x.l_asset_id, x.datakind
