-- How many other valid rows of a business group are its default choice: the row edited, named
-- by its number in the group and its version, is left out. For holders of menu 8105.
select count(*) CNT from tcorpactioninfo t
 where t.l_corpaction_group_no = :group_no and t.c_default_chosen = '0' and t.c_valid_flag = '1'
   and not (t.l_intergroup_no = :intergroup_no and t.l_modify_no = :modify_no)
   and exists (select 1 from topmenurights m where m.l_operator_no = :caller_operator_no and m.vc_menu_no = '8105')
