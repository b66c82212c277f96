-- The futures positions of each unit marked at the last price (the previous settlement without
-- one): lots held, market value, cost, floating profit and margin.
select s.l_asset_id,
       sum(s.l_current_amount) total_amount,
       sum(s.l_current_amount * coalesce(nullif(st.en_last_price, 0), fi.en_pre_settlement_price, 0) *
           coalesce(nullif(fi.en_multiple, 0), 1)) market_value,
       sum(s.en_current_cost) cost,
       sum(case s.c_position_flag when '2' then -1 else 1 end *
           (s.l_current_amount * coalesce(nullif(st.en_last_price, 0), fi.en_pre_settlement_price, 0) *
            coalesce(nullif(fi.en_multiple, 0), 1) - s.en_current_cost)) float_profit,
       sum(coalesce(nullif(s.en_futures_margin, 0), s.l_current_amount *
           coalesce(nullif(st.en_last_price, 0), fi.en_pre_settlement_price, 0) *
           coalesce(nullif(fi.en_multiple, 0), 1) * coalesce(fi.en_margin_ratio, 0))) margin
  from tunitstock s
  join tstockinfo st on st.vc_inter_code = s.vc_inter_code
  left join tfuturesinfo fi on fi.vc_inter_code = s.vc_inter_code
 where s.c_market_no in ('3', '4', '7', '9') and s.l_current_amount > 0
 group by s.l_asset_id
