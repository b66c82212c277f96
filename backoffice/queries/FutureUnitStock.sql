-- The futures holdings of the caller's units (right "1", by account or unit) for the margin
-- analysis's holdings tab, one row per unit, contract, investment type and side: the cost
-- average, the mark at the last price (the previous settlement without one) and the margin it
-- holds at the contract's rate. The window's pieces (date, accounts, units, types, classes,
-- markets, contract, kinds, zero positions) come in {conditions}; only the connection's own
-- operator may be named.
select * from (
select s.l_date, s.l_fund_id, f.vc_fund_name, s.l_asset_id, a.vc_asset_name, s.l_unit_id, s.l_current_amount,
       s.c_position_flag, s.vc_inter_code, coalesce(st.vc_stock_name, s.vc_report_code) vc_stock_name, s.vc_report_code,
       coalesce(st.vc_ric_code, '') vc_ric_code, coalesce(st.vc_bloomberg_code, '') vc_bloomberg_code,
       coalesce(st.vc_international_code, '') vc_international_code, coalesce(st.vc_sedol_code, '') vc_sedol_code,
       coalesce(st.vc_cusip_code, '') vc_cusip_code,
       case when s.c_position_flag = '2' then -1 else 1 end
         * (coalesce(nullif(st.en_last_price, 0), fi.en_pre_settlement_price, 0.0) * s.l_current_amount
            * coalesce(nullif(fi.en_multiple, 0), 1) - s.en_current_cost) en_fdyk,
       case when s.c_position_flag = '2' then -1 else 1 end
         * (coalesce(nullif(st.en_last_price, 0), fi.en_pre_settlement_price, 0.0)
            - coalesce(fi.en_pre_settlement_price, 0.0)) * s.l_current_amount * coalesce(nullif(fi.en_multiple, 0), 1) en_dsyk,
       case when s.l_current_amount <> 0
            then s.en_current_cost / (s.l_current_amount * coalesce(nullif(fi.en_multiple, 0), 1)) else 0.0 end en_avg_cost,
       coalesce(nullif(st.en_last_price, 0), fi.en_pre_settlement_price, 0.0) * s.l_current_amount
         * coalesce(nullif(fi.en_multiple, 0), 1) en_value,
       coalesce(fi.en_pre_settlement_price, 0.0) en_pre_price, coalesce(fi.en_pre_settlement_price, 0.0) en_price,
       coalesce(st.en_open_price, 0.0) en_open_price, coalesce(nullif(st.en_last_price, 0), fi.en_pre_settlement_price, 0.0) en_last_price,
       coalesce(nullif(st.en_last_price, 0), fi.en_pre_settlement_price, 0.0) * s.l_current_amount
         * coalesce(nullif(fi.en_multiple, 0), 1) * coalesce(fi.en_margin_ratio, 0.0) en_dtbzj,
       coalesce(fi.en_pre_settlement_price, 0.0) * s.l_current_amount * coalesce(nullif(fi.en_multiple, 0), 1)
         * coalesce(fi.en_margin_ratio, 0.0) en_jtbzj,
       s.c_invest_type, coalesce(nullif(st.en_last_price, 0), fi.en_pre_settlement_price, 0.0) en_real_price,
       coalesce(fi.l_kind_no, 0) l_kind_no, s.c_market_no, coalesce(m.vc_market_name, '') vc_market_name,
       coalesce(st.c_stock_type, s.c_stock_type) c_stock_type, s.l_basecombi_id l_combi_id,
       coalesce(c.vc_combi_code, '') vc_combi_no, coalesce(c.vc_combi_name, '') vc_combi_name
  from tunitstock s
  join tfundinfo f on f.l_fund_id = s.l_fund_id
  join tasset a on a.l_asset_id = s.l_asset_id
  left join tstockinfo st on st.vc_inter_code = s.vc_inter_code
  left join tfuturesinfo fi on fi.vc_inter_code = s.vc_inter_code
  left join tmarketinfo m on m.c_market_no = s.c_market_no
  left join tcombi c on c.l_combi_id = s.l_basecombi_id
 where sf_check_caller(:l_operator_no, :caller_operator_no) = 1
   and s.c_market_no in ('3', '4', '7', '9')
   and s.l_asset_id in (select r.l_asset_id from ({@_LiteFutureUnits}) r)
) h
 where 1 = 1 {conditions}
 order by l_date, l_fund_id, l_asset_id, vc_report_code, c_position_flag
