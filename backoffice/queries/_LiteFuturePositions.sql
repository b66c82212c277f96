-- The open futures positions of every unit with what the fund-cash figures need: side (1 long,
-- -1 short), lots, contract multiplier, last price (else the previous settlement), the reference
-- price of marking to market (the previous settlement, else the average cost) and the cost.
select s.l_asset_id, case s.c_position_flag when '2' then -1 else 1 end side, s.l_current_amount amount,
       coalesce(nullif(fi.en_multiple, 0), 1) mult,
       coalesce(nullif(st.en_last_price, 0), fi.en_pre_settlement_price, 0) last,
       coalesce(nullif(fi.en_pre_settlement_price, 0),
                s.en_current_cost / (coalesce(nullif(fi.en_multiple, 0), 1) * s.l_current_amount)) ref,
       s.en_current_cost cost
  from tunitstock s
  join tstockinfo st on st.vc_inter_code = s.vc_inter_code
  left join tfuturesinfo fi on fi.vc_inter_code = s.vc_inter_code
 where s.c_market_no in ('3', '4', '7', '9') and s.l_current_amount > 0
