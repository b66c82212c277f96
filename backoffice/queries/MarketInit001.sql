-- The markets with their opening times and last initialisation, for holders of menu 8103;
-- none ticked.
select * from (
  select m.c_market_no C_MARKET_NO, m.vc_market_name VC_MARKET_NAME, m.l_second_begin_time L_AFTERNOON_OPEN_TIME,
         coalesce(i.l_init_date, 0) L_INIT_DATE, m.l_first_begin_time L_MORNING_OPEN_TIME, 0 ISCHECKED
    from tmarketinfo m left join tmarketinit i on i.c_market_no = m.c_market_no
   where m.c_status = '1'
     and exists (select 1 from topmenurights r where r.l_operator_no = :caller_operator_no and r.vc_menu_no = '8103')) x
 where 1 = 1 {conditions}
 order by x.C_MARKET_NO
