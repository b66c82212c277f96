-- The flow approval lines of one version (l_date its approval date, l_daily_instruction_no,
-- l_index_daily_modify) in the steps of the connection's company: each step's place among the
-- steps of its account, direction and control type, the group of its account and direction,
-- and every line marked (check_flag).
select a.l_fund_id, a.c_entrust_direction, a.c_control_type,
       row_number() over (partition by a.l_fund_id, a.c_entrust_direction, a.c_control_type order by c.l_order) l_order,
       dense_rank() over (order by a.l_fund_id, a.c_entrust_direction) l_group_flag,
       c.vc_approve_flow_name, d.vc_workgroup_name, a.en_real_value, a.en_approve_lower, a.en_approve_upper,
       a.c_control_direction, a.c_approve_result, a.l_approve_operator, a.l_serial_no, a.l_date, a.l_time,
       a.l_daily_instruction_no, a.l_index_daily_modify, a.l_approve_date, a.l_approve_time, a.vc_approve_postil,
       a.c_control_type c_unit, f.vc_fund_name, '1' check_flag
  from tinstructionapprove a, tinstructionapproveflow c, tworkgroup d, tfundinfo f
 where a.l_fund_id = f.l_fund_id
   and c.l_company_no = :l_company_no
   and a.c_approve_type = '2'
   and a.l_approve_flow_id = c.l_approve_flow_id
   and c.l_approve_workgroup = d.l_workgroup_id
   and a.l_date = :l_date
   and a.l_daily_instruction_no = :l_daily_instruction_no
   and a.l_index_daily_modify = :l_index_daily_modify
 order by a.l_fund_id, a.c_entrust_direction, a.c_control_type, c.l_order
