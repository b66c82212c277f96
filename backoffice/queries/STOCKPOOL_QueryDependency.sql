-- The fund pools that depend on the given company pools (ConditionSQL: an "in" list on
-- l_company_id).
select l_serial_id, vc_trade_name from ttradetypes
 where c_trade_type = '5' and l_fund_id <> -1 and ({ConditionSQL:filter|1 = 0})
 order by l_serial_id
