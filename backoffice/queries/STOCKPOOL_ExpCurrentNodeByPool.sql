-- The export's pools of a chosen pool node, one sheet each: the node's pool (l_serial_id,
-- also given as l_parent_id) and every pool below it, of its account (l_fund_id) and layer.
select a.l_serial_id, a.vc_trade_name, a.l_parent_id, a.l_fund_id, a.l_dimlayer_id
  from ttradetypes a
 where a.c_trade_type = '5' and a.l_fund_id = :l_fund_id and a.l_dimlayer_id = :l_dimlayer_id
 start with a.l_serial_id = :l_serial_id and a.l_serial_id = :l_parent_id
 connect by prior a.l_serial_id = a.l_parent_id
 order by level, l_serial_id
