-- The export's pools of a chosen pool node on one sheet: the node's pool and every pool below it.
select a.l_serial_id, a.vc_trade_name, a.l_parent_id, a.l_fund_id, a.l_dimlayer_id
  from ttradetypes a
 where a.c_trade_type = '5'
 start with a.l_serial_id = :l_serial_id
 connect by prior a.l_serial_id = a.l_parent_id
 order by level, l_serial_id
