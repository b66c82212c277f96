-- The operator's menu rows: groups first, siblings in menu order; c_created starts at '0' for the builder.
select m.vc_menu_no, m.vc_menu_name, m.vc_parentmenu_no, m.c_menu_type, m.vc_dll_name,
       m.vc_func_name, m.vc_module_id, m.vc_parameter, m.vc_hotkey, m.vc_icon_name,
       m.c_multi, m.vc_hint, r.vc_menu_rights, m.c_auto_open, m.c_forbid_close,
       '0' c_created
  from tsysmenu m, topmenurights r
 where r.vc_menu_no = m.vc_menu_no
   and r.l_operator_no = :l_operator_no
 order by case when m.vc_parentmenu_no = '-' then 0 else 1 end, m.l_order, m.vc_menu_no
