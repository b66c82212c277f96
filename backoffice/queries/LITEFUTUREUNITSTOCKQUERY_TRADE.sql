-- The futures holdings panes: the futures positions of the units the caller holds a right on,
-- one row per account, portfolio, unit, holder, seat, contract, investment type and side.
-- Closable lots are the usable ones less those held by the unit's open closing entrusts
-- (l_frozen_amount); the marks are the highest futures entrust and deal serial numbers of those units,
-- so a pane can tell which pushes its rows already cover. The quote and display columns are
-- the client's to fill. The request names its operator, and only the connection's own may be
-- named; the pane's market and zero-position parts go into {conditions}.
select * from (
select s.l_fund_id, f.vc_fund_code, f.vc_fund_name, s.l_unit_id, s.l_basecombi_id l_combi_id,
       coalesce(c.vc_combi_code, '') vc_combi_no, coalesce(c.vc_combi_name, '') vc_combi_name, s.l_asset_id,
       s.vc_stockholder_id, s.vc_bind_seat, s.vc_inter_code, s.vc_report_code, st.vc_stock_name, s.c_market_no,
       s.c_invest_type, s.c_position_flag, s.l_current_amount,
       max(s.l_usable_amount - coalesce((select sum(e.l_entrust_amount - e.l_deal_amount - e.l_cancel_amount)
                                           from tentrusts e
                                          where e.l_asset_id = s.l_asset_id and e.vc_inter_code = s.vc_inter_code
                                            and e.vc_stockholder_id = s.vc_stockholder_id
                                            and e.c_invest_type = s.c_invest_type
                                            and e.c_entrust_direction = case s.c_position_flag when '2' then 'Y' else 'W' end
                                            and e.c_entrust_status in ('1', '2', '3', '4', '6', 'a')), 0), 0)
         l_available_amount,
       case when s.l_current_amount <> 0
            then s.en_current_cost / (s.l_current_amount * coalesce(nullif(fi.en_multiple, 0), 1)) else 0.0 end en_avg_cost,
       case when s.l_buy_amount <> 0
            then s.en_buy_balance / (s.l_buy_amount * coalesce(nullif(fi.en_multiple, 0), 1)) else 0.0 end en_avg_buy_price,
       s.en_current_cost, s.en_buy_balance, s.l_buy_amount,
       coalesce((select sum(e.l_entrust_amount - e.l_deal_amount - e.l_cancel_amount)
                   from tentrusts e
                  where e.l_asset_id = s.l_asset_id and e.vc_inter_code = s.vc_inter_code
                    and e.vc_stockholder_id = s.vc_stockholder_id and e.c_invest_type = s.c_invest_type
                    and e.c_entrust_direction = case s.c_position_flag when '2' then 'Y' else 'W' end
                    and e.c_entrust_status in ('1', '2', '3', '4', '6', 'a')), 0) l_frozen_amount,
       cast(coalesce(nullif(fi.en_multiple, 0), 1) as integer) l_multiple, coalesce(fi.en_margin_ratio, 0.0) en_ratio,
       coalesce(fi.l_kind_no, 0) L_KIND_NO,
       coalesce((select max(e.l_entrust_serial_no) from tentrusts e
                  where e.c_market_no in ('3', '4', '7', '9')
                    and e.l_asset_id in (select r.l_asset_id from ({@_LiteFutureUnits}) r)), 0) l_max_entrust_serial_no,
       coalesce((select max(d.l_deal_no) from trealdeal d join tstockinfo ds on ds.vc_inter_code = d.vc_inter_code
                  where ds.c_market_no in ('3', '4', '7', '9')
                    and d.l_asset_id in (select r.l_asset_id from ({@_LiteFutureUnits}) r)), 0) l_max_realdeal_serial_no,
       coalesce(nullif(st.en_last_price, 0), fi.en_pre_settlement_price, 0.0) en_last_price, 0.0 en_buy_price1,
       0.0 en_sale_price1, 0 l_buy_amount1, 0 l_sale_amount1, coalesce(fi.en_pre_settlement_price, 0.0) en_pre_price,
       coalesce(st.en_uplimited_price, 0.0) en_uplimited_price, coalesce(st.en_downlimited_price, 0.0) en_downlimited_price,
       case when s.c_position_flag = '2' then -1 else 1 end
         * (coalesce(nullif(st.en_last_price, 0), fi.en_pre_settlement_price, 0.0) * s.l_current_amount
            * coalesce(nullif(fi.en_multiple, 0), 1) - s.en_current_cost) en_dsyk,
       0.0 en_deposit_occupy, 0 l_total_buy, 0 l_today_buy, 0 l_total_sale, 0 l_today_sale
  from tunitstock s
  join tfundinfo f on f.l_fund_id = s.l_fund_id
  join tstockinfo st on st.vc_inter_code = s.vc_inter_code
  left join tfuturesinfo fi on fi.vc_inter_code = s.vc_inter_code
  left join tcombi c on c.l_combi_id = s.l_basecombi_id
 where sf_check_caller(:l_operator_no, :caller_operator_no) = 1
   and s.c_market_no in ('3', '4', '7', '9')
   and s.l_asset_id in (select r.l_asset_id from ({@_LiteFutureUnits}) r)
) h
 where 1 = 1 {conditions}
 order by l_fund_id, l_asset_id, vc_report_code, c_position_flag
