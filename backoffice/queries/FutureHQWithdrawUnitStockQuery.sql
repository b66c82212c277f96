-- A quote row's withdrawal: the caller's own entrusts of one contract whose status is one of
-- the letters of c_entrust_status (the statuses that still work). Only the connection's own
-- operator may be named.
select e.l_entrust_serial_no, e.c_market_no, e.c_entrust_direction, e.l_entrust_amount, e.en_entrust_price,
       e.l_deal_amount l_busin_amount, e.l_fund_id, e.l_basecombi_id, e.l_asset_id, e.vc_report_code,
       e.c_entrust_status
  from tentrusts e
 where sf_check_caller(:l_operator_no, :caller_operator_no) = 1
   and e.l_operator_no = :caller_operator_no
   and e.vc_inter_code = :vc_inter_code
   and length(trim(coalesce(e.c_entrust_status, ''))) = 1
   and instr(:c_entrust_status, trim(e.c_entrust_status)) > 0
 order by e.l_entrust_serial_no
