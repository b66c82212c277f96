-- The export's pools of a chosen account node (the company, a fund, a layer): the company's
-- pools of the account and layer among the visible pool types (stockpoolrognt).
select a.l_serial_id, a.vc_trade_name, a.l_parent_id, a.l_fund_id, a.l_dimlayer_id
  from ttradetypes a
 where a.c_trade_type = '5' and a.l_company_no = :l_company_no and a.l_fund_id = :l_fund_id
   and a.l_dimlayer_id = :l_dimlayer_id and instr(:stockpoolrognt, a.c_stockpool_type) > 0
 order by a.l_serial_id
