-- The first menu row with a window behind it: the securities list of the equity desk.
UPDATE tsysmenu SET vc_dll_name = 'querydesk.dll', vc_func_name = 'OpenBaseQuery', vc_module_id = 'Stock001',
  vc_parameter = '', vc_hotkey = 'Ctrl+F9', c_multi = '0'
 WHERE vc_menu_no = '9001';
