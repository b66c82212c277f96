-- The futures holdings panes: right "3" 持仓交易 of the futures desk (lina's and the
-- administrator's) shows their trade buttons.
INSERT OR IGNORE INTO TMENURIGHTS (vc_menu_no, c_rights_id, vc_rights_name) VALUES ('5805', '3', '持仓交易');
UPDATE topmenurights SET vc_menu_rights = vc_menu_rights || '3'
 WHERE l_operator_no IN (1, 3) AND vc_menu_no = '5805' AND instr(vc_menu_rights, '3') = 0;
