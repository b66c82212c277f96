-- The instruction management desk: the security rows of today's instructions at their current
-- modification, of the funds the operator may query (right "1"), newest first. A row names its own
-- account: a multi-account instruction has none in its head.
select i.l_daily_instruction_no, i.l_index_daily_modify, t.l_fund_id, f.vc_fund_name, t.l_basecombi_id,
       i.c_instruction_type, i.c_instruction_status, t.vc_inter_code, s.vc_report_code, s.vc_stock_name,
       t.c_entrust_direction, t.l_amount, t.en_price1, t.en_balance, i.l_direct_operator, i.l_operator_no,
       i.l_end_date, i.vc_summary, i.c_deal_execute_status
  from tinstruction i
  join tinstructionstock t on t.l_daily_instruction_no = i.l_daily_instruction_no
   and t.l_index_daily_modify = i.l_index_daily_modify
  left join tfundinfo f on f.l_fund_id = t.l_fund_id
  left join tstockinfo s on s.vc_inter_code = t.vc_inter_code
 where i.l_date = {l_date:int|0}
   and exists (select 1 from topfundright r where r.l_operator_no = {l_operator_no:int|-1} and r.c_layer = '1'
                 and r.l_fund_id = t.l_fund_id and instr(r.vc_rights, '1') > 0)
 order by i.l_daily_instruction_no desc, t.vc_inter_code
