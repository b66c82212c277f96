-- Bulk-trade ("E") and fixed-income ("I") deal confirmations wait for a second operator, as the
-- open-fund, primary-market and credit-lending ones do: zhangwei files, lina reviews.
UPDATE tsysparameter SET vc_value = vc_value || 'E' WHERE l_serial_no = 60037 AND instr(vc_value, 'E') = 0;
UPDATE tsysparameter SET vc_value = vc_value || 'I' WHERE l_serial_no = 60037 AND instr(vc_value, 'I') = 0;
-- lina reviews zhangwei's 利率债组合: the check lists ask for a query right ("1") beside "2".
UPDATE topfundright SET vc_rights = '1' || vc_rights
 WHERE l_operator_no = 3 AND c_layer = '3' AND l_combi_id = 121 AND instr(vc_rights, '1') = 0;
