-- The company's risk rules that name pools among those of ConditionSQL (on ttradetypes a):
-- parameter rows of kind "E" hold the serial of a pool or dimension.
select a.vc_trade_name, r.l_serial_no VC_RISK_ID, r.vc_summary
  from ttradetypes a
  join triskcontrolparam p on p.c_param_type = 'E' and p.vc_param_value = '' || a.l_serial_id
  join triskcontrol r on r.l_serial_no = p.l_serial_no and r.l_company_no = :l_company_no
 where a.c_trade_type = '5' {ConditionSQL:filter|}
 order by a.vc_trade_name, r.l_serial_no
