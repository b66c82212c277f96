-- The futures deal rows the futures deal query window's queries share (included by them,
-- never asked for by name): the deals trd of the caller's own entrusts tet on the futures
-- markets (another operator named is refused; the history gate reads thisrealdeal and
-- thisentrusts), the table items limited to the day and history pairs. Only trd carries
-- vc_inter_code and l_date, which the window's plain items name without an alias.
  from (select d.l_deal_no l_realdeal_serial_no, d.l_entrust_serial_no, d.l_deal_date l_date,
               d.l_deal_time l_business_time, d.vc_inter_code, d.l_fund_id, d.l_asset_id, d.c_entrust_direction,
               d.l_daily_instruction_no, d.en_deal_amount l_deal_amount, d.en_deal_price,
               d.en_deal_amount * d.en_deal_price * coalesce(f.en_multiple, 1) en_deal_balance, d.en_fee_yj,
               d.en_fee_yh, d.en_fee_gh, d.en_fee_jy, d.en_fee_js, d.en_fee_zg, d.en_fee_js2, d.en_fee_jg, d.en_fee_qt,
               d.en_fee_total
          from trealdeal d left join tfuturesinfo f on f.vc_inter_code = d.vc_inter_code
         where d.c_valid = '1') trd
  join (select e.l_entrust_serial_no tet_entrust_no, e.l_asset_id, e.c_entrust_direction, e.l_operator_no,
               e.l_entrust_amount, e.c_market_no
          from tentrusts e) tet on tet.tet_entrust_no = trd.l_entrust_serial_no
 where (select sf_check_table('{sTabelNameRealDeal:table|trealdeal}', 'trealdeal,thisrealdeal')
               * sf_check_table('{sTableNameEntrust:table|tentrusts}', 'tentrusts,thisentrusts')
               * sf_check_caller(:l_operator_no, :caller_operator_no)) = 1
   and tet.l_operator_no = :caller_operator_no and tet.c_market_no in ('3', '4', '7', '9')
   {conditions} {CondList:filter}
