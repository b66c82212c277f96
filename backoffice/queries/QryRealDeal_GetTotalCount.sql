-- How many of the operator's deals of today the deal pane's conditions hold.
select count(*) realdeal_count
  from (select d.l_deal_no, d.l_daily_instruction_no, d.c_launch_flag from trealdeal d
         where d.l_operator_no = :l_operator_no and d.l_deal_date = to_number(to_char(sysdate, 'yyyymmdd'))) rd
 where 1 = 1 {conditions}
