-- The fund cash of each futures asset unit of the caller, for the compact futures desk's
-- "资金查询" and its asset bar. The units are those the desk counts from its reference cache:
-- every unit of an account that trades a futures market and on which the caller holds a right
-- at the account itself (a right on one unit of another account makes that account no futures
-- account of his); a unit without a cash day yet lists with no cash. Figures: the unit's cash
-- of its latest day; its open futures positions at
-- the last price (the previous settlement when the contract has none) as position value, held
-- profit trade by trade against their cost, held profit marked to market against the previous
-- settlement; today's fees and closing profit of its deals; the equity is the cash with the
-- marked-to-market profit. The margins, the names and the risk ratio are the client's to fill;
-- the request names its operator, and only the connection's own may be named. The empty first
-- branch gives the columns their types.
select l_date, en_begin_cash, en_current_cash, en_asset_value, en_value, en_value_per_assetvalue, l_fund_id, l_asset_id,
       en_zykfd, en_zykds, en_zfy, en_drzpcyk, en_deposit_usable, en_deposit_occupy, en_t1_usable_cash, en_risk_ratio,
       vc_asset_name, vc_fund_name, en_zhqy, vc_key_update
  from tfuturefundcashrow where 0 = 1
union all
select u.l_date, u.en_begin_cash, u.en_current_cash, 0.0 en_asset_value, u.en_value, 0.0 en_value_per_assetvalue,
       u.l_fund_id, u.l_asset_id, u.en_zykfd, u.en_zykds, u.en_zfy, u.en_drzpcyk, 0.0 en_deposit_usable,
       0.0 en_deposit_occupy, 0.0 en_t1_usable_cash, 0.0 en_risk_ratio, u.vc_asset_name, u.vc_fund_name,
       u.en_current_cash + u.en_zykds en_zhqy, '' vc_key_update
  from (select coalesce(d.l_date, 0) l_date, coalesce(d.en_begin_cash, 0.0) en_begin_cash,
               coalesce(d.en_current_cash, 0.0) en_current_cash, a.l_fund_id, a.l_asset_id, a.vc_asset_name, f.vc_fund_name,
               coalesce((select sum(p.last * p.mult * p.amount) from ({@_LiteFuturePositions}) p
                          where p.l_asset_id = a.l_asset_id), 0.0) en_value,
               coalesce((select sum(p.side * (p.last * p.mult * p.amount - p.cost)) from ({@_LiteFuturePositions}) p
                          where p.l_asset_id = a.l_asset_id), 0.0) en_zykfd,
               coalesce((select sum(p.side * (p.last - p.ref) * p.mult * p.amount) from ({@_LiteFuturePositions}) p
                          where p.l_asset_id = a.l_asset_id), 0.0) en_zykds,
               coalesce((select sum(t.en_fee_total) from trealdeal t join tstockinfo s on s.vc_inter_code = t.vc_inter_code
                          where t.l_asset_id = a.l_asset_id and t.c_valid = '1' and s.c_market_no in ('3', '4', '7', '9')
                            and t.l_deal_date = cast(strftime('%Y%m%d', 'now', 'localtime') as integer)), 0.0) en_zfy,
               coalesce((select sum(t.en_close_profit) from trealdeal t join tstockinfo s on s.vc_inter_code = t.vc_inter_code
                          where t.l_asset_id = a.l_asset_id and t.c_valid = '1' and s.c_market_no in ('3', '4', '7', '9')
                            and t.l_deal_date = cast(strftime('%Y%m%d', 'now', 'localtime') as integer)), 0.0) en_drzpcyk
          from tasset a
          join tfundinfo f on f.l_fund_id = a.l_fund_id
          left join (select x.l_asset_id, max(x.l_date) l_date from tassetday x where x.vc_currency_no = 'CNY'
                      group by x.l_asset_id) m on m.l_asset_id = a.l_asset_id
          left join tassetday d on d.l_asset_id = a.l_asset_id and d.vc_currency_no = 'CNY' and d.l_date = m.l_date
         where sf_check_caller(:l_operator_no, :caller_operator_no) = 1
           and (instr(f.vc_market_list, '3') > 0 or instr(f.vc_market_list, '4') > 0
                or instr(f.vc_market_list, '7') > 0 or instr(f.vc_market_list, '9') > 0)
           and exists (select 1 from topfundright r
                        where r.l_operator_no = :caller_operator_no and instr(r.vc_rights, '1') > 0
                          and r.c_layer = '1' and r.l_fund_id = a.l_fund_id)) u
 order by 7, 8
