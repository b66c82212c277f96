-- "流程审批(n)": the versions waiting at a step of the connection's operator.
select count(1) from (
  select a.l_date, a.l_daily_instruction_no, a.l_index_daily_modify
    from tinstruction a, tinstructionstock b, tfundinfo f
   where a.l_date = b.l_date
     and a.l_daily_instruction_no = b.l_daily_instruction_no
     and a.l_index_daily_modify = b.l_index_daily_modify
     and b.l_fund_id = f.l_fund_id
     and b.c_amount_balance_flag in ('0', '1', '2')
     and a.c_risk_approve_status in ('2', '3')
     and a.c_flow_approve_status <> '2'
     and {@_FlowApproveWaiting}
     and a.c_flow_approve_status = '1'
     and a.c_instruction_status in ('1', '4', '5', '7')
   group by a.l_date, a.l_daily_instruction_no, a.l_index_daily_modify) t
