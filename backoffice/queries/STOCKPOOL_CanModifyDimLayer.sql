-- The rules that use a dimension of the layer, with the accounts and groups each applies to.
select a.l_serial_no l_risk_id, a.vc_summary, c.l_serial_id l_dim_id, c.vc_trade_name, a.vc_fund_ids, a.vc_layer_ids
  from triskcontrol a, triskcontrolparam b, ttradetypes c
 where a.l_serial_no = b.l_serial_no and b.c_param_type = 'E' and b.vc_param_value = to_char(c.l_serial_id)
   and c.l_dimlayer_id = {l_dimlayer_id:int|0}
 order by a.l_serial_no, c.l_serial_id
