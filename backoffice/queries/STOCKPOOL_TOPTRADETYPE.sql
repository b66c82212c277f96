-- An operator's rights on one pool.
select vc_right from toptradetype where l_operator_no = :l_operator_no and l_serial_id = :l_serial_id
