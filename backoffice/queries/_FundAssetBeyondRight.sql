-- The summaries beyond the account rights: every unit for holders of right "5" of menu 6513,
-- else the units the operator may query (included as a condition over day rows r).
(exists (select 1 from topmenurights m where m.l_operator_no = :caller_operator_no and m.vc_menu_no = '6513'
           and instr(m.vc_menu_rights, '5') > 0)
 or exists (select 1 from topfundright t where t.l_operator_no = :caller_operator_no and t.c_layer = '2'
              and t.l_asset_id = r.l_asset_id and instr(t.vc_rights, '1') > 0))
