-- The last system initialisation and the one before it, for holders of menu 8103 or 8104.
select * from (
  select coalesce(max(l.l_lastinit_date), 0) L_LASTINIT_DATE, coalesce(max(l.l_init_date), 0) L_INIT_DATE
    from (select 1 one) o
         left join (select l_init_date, l_lastinit_date from tsysteminitlog order by l_serial_no desc limit 1) l on 1 = 1
   where exists (select 1 from topmenurights m where m.l_operator_no = :caller_operator_no
                    and m.vc_menu_no in ('8103', '8104'))) x
 where 1 = 1 {conditions}
