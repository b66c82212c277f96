-- The members of a work group; vc_operator_no carries the number for the name the list shows.
select l_operator_no, l_operator_no vc_operator_no, l_workgroup_id, l_begin_date, l_end_date, vc_rights
  from topworkgroup where 1=1 {conditions} {ordList:fields|order by l_operator_no}
