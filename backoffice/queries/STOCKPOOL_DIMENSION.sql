-- The company's stock-pool settings (system parameters 30403-30407): the relation of fund
-- pools to company pools, whether sub-pools may hang under fund nodes, the mutex and contain
-- rules, and whether dimension layers are shown and kept.
select nvl((select vc_value from tsysparameter where l_serial_no = 30403), '1') C_COMPANY_RELATION,
       nvl((select vc_value from tsysparameter where l_serial_no = 30404), '0') c_level_flag,
       nvl((select vc_value from tsysparameter where l_serial_no = 30405), '1') c_mutex,
       nvl((select vc_value from tsysparameter where l_serial_no = 30406), '1') c_Contain,
       nvl((select vc_value from tsysparameter where l_serial_no = 30407), '1') c_dimlayer_flag
  from dual
