-- The open, dispensed vote instruction lines of one vote code, of the caller's company and of the
-- accounts the caller may operate; l_rel_flag is the entry panel's own mark.
select a.vc_inter_code, d.l_fund_id, d.l_asset_id, a.c_entrust_execute_status, a.c_deal_execute_status, a.en_price1,
       a.l_amount, a.l_daily_instruction_no, a.l_index_daily_modify, b.l_direct_operator, b.l_begin_date, b.l_end_date,
       b.l_direct_date, b.l_direct_time, d.l_combi_id, 0 l_rel_flag
  from tinstructionstock a, tinstruction b, tstockinfo c, tcombi d, tfundinfo e
 where a.vc_inter_code = c.vc_inter_code and c.c_stock_type = 'J' and a.vc_inter_code = :vc_inter_code
   and a.l_daily_instruction_no = b.l_daily_instruction_no and a.l_index_daily_modify = b.l_index_daily_modify
   and a.c_entrust_execute_status in ('1', '2') and a.c_deal_execute_status in ('1', '2')
   and b.c_instruction_status = '1' and b.c_dispense_status = '2' and a.l_basecombi_id = d.l_combi_id
   and d.l_fund_id = e.l_fund_id and e.l_company_no = :l_company_no
   and d.l_fund_id in (select p.l_fund_id from topfundright p where p.l_operator_no = :caller_operator_no
                        and p.c_layer = '1' and instr(p.vc_rights, '1') > 0)
 order by a.en_price1, d.l_fund_id, d.l_asset_id
