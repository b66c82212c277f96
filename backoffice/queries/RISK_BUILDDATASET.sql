-- The rules a trial fired, for the judge-risk dialog: the risk type as letter "-" name (the
-- dialog picks units by the letter), layer, value
-- type, compare direction, the parameter that decides the unit of K and F rules, and how
-- accounts and securities are combined.
select c.l_serial_no, c.c_risk_type || '-' || nvl(d.vc_risk_name, '') riskname, c.c_layer, c.c_valve_type, c.c_compare_direction,
       (select min(p.c_param_type) from triskcontrolparam p
         where p.l_serial_no = c.l_serial_no and p.c_param_type in ('2', '3') and p.vc_param_value = p.c_param_type) c_param_type,
       (select min(p.vc_param_value) from triskcontrolparam p
         where p.l_serial_no = c.l_serial_no and p.c_param_type in ('2', '3') and p.vc_param_value = p.c_param_type) vc_param_value,
       c.c_fund_collect, c.c_stock_collect
  from triskcontrol c left join triskdefine d on d.c_risk_type = c.c_risk_type and d.c_subtype = c.c_subtype
 where 1=1 {conditions}
 order by c.l_serial_no
