-- "交易信息汇总": the distribution deals (class "D" confirmations) with their instruction and
-- security, of the connection's operator's lines (every trader's with right "3" of menu 1634;
-- a request naming another operator is refused). The security and instruction tables come
-- as slots that take the current tables or their history twins only.
select * from (
  select o.l_date, nvl(b.l_first_settle_date, 0) l_first_settle_date, o.c_entrust_direction, o.l_confirm_no,
         a.vc_summary, a.l_dispense_operator, a.l_direct_operator, s.vc_report_code, s.vc_stock_name, s.c_stock_type,
         o.l_daily_instruction_no, o.l_busin_flag, o.l_fund_id, c.l_asset_id, o.c_invest_type, o.en_amount, o.en_price,
         o.en_balance, o.c_status, o.l_operator_no, o.en_fee_ratio, o.en_fee, o.l_rival_id, o.c_fee_deal_type,
         o.c_settle_type, o.l_confirm_date, '-2' c_cash_status
    from toutconfirm o
    join {STABLENAMEINSTRUCTION:table|tinstruction} a on a.l_date = o.l_date
     and a.l_daily_instruction_no = o.l_daily_instruction_no and a.l_index_daily_modify = o.l_index_daily_modify
    left join tinstructionstock b on b.l_date = o.l_date and b.l_daily_instruction_no = o.l_daily_instruction_no
     and b.l_index_daily_modify = o.l_index_daily_modify and b.l_basecombi_id = o.l_basecombi_id
     and b.vc_inter_code = o.vc_inter_code
    join {STABLENAMESTOCK:table|tstockinfo} s on s.l_date = o.l_date and s.vc_inter_code = o.vc_inter_code
    left join tcombi c on c.l_combi_id = o.l_basecombi_id
   where o.c_busin_class = 'D' and o.c_busin_pro_type = '2'
     and sf_check_caller(:Operator, :caller_operator_no) = 1
     and sf_check_table('{STABLENAMEINSTRUCTION:table|tinstruction}', 'tinstruction,thisinstruction') = 1
     and sf_check_table('{STABLENAMESTOCK:table|tstockinfo}', 'tstockinfo,thisstockinfo') = 1
     and (a.l_operator_no = :caller_operator_no or exists (select 1 from topmenurights r
           where r.l_operator_no = :caller_operator_no and r.vc_menu_no = '1634' and instr(r.vc_menu_rights, '3') > 0))) x
 where 1 = 1 {conditions}
 order by x.l_date desc, x.l_confirm_no desc
