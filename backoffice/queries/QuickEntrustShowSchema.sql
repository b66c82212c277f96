-- The caller's hidden quick-trade schemas for the show-schema picker, by l_rapid_id. The
-- picker adds "l_operator_no=" and "c_rapid_type='1'" as plain conditions.
select * from (
  select c.l_rapid_id, c.l_operator_no, c.vc_inter_code, c.c_entrust_direction, c.vc_rapid_no, c.c_rapid_type
    from trapidtradeconf c
   where c.l_operator_no = :caller_operator_no and c.c_visible = '0')
 where 1 = 1 {conditions}
 order by l_rapid_id
