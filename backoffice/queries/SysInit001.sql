-- The last system initialisation and the system's version, for holders of menu 8103.
select * from (
  select coalesce((select l.l_init_date from tsysteminitlog l order by l.l_serial_no desc limit 1), 0) L_INIT_DATE,
         coalesce(i.vc_current_version, '') VC_CURRENT_VERSION
    from tsysteminfo i
   where exists (select 1 from topmenurights m where m.l_operator_no = :caller_operator_no and m.vc_menu_no = '8103')) x
 where 1 = 1 {conditions}
