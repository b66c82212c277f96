-- Whether the connection's operator may query the unit of the day row r (included as a condition).
exists (select 1 from topfundright t where t.l_operator_no = :caller_operator_no and t.c_layer = '2'
          and t.l_asset_id = r.l_asset_id and instr(t.vc_rights, '1') > 0)
