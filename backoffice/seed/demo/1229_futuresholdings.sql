-- The futures holdings panes: lina's right "3" 持仓交易 of the futures desk shows their trade
-- buttons, and a closed-out position of hers (SR705, no lots left today) for the "零持仓" rows.
INSERT OR IGNORE INTO TMENURIGHTS (vc_menu_no, c_rights_id, vc_rights_name) VALUES ('5805', '3', '持仓交易');
UPDATE topmenurights SET vc_menu_rights = vc_menu_rights || '3'
 WHERE l_operator_no IN (1, 3) AND vc_menu_no = '5805' AND instr(vc_menu_rights, '3') = 0;

INSERT OR IGNORE INTO tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no,
  vc_report_code, vc_stockholder_id, vc_bind_seat, c_invest_type, c_position_direction, c_position_flag, c_stock_type,
  l_begin_amount, l_current_amount, l_usable_amount, en_current_cost, en_untransfered_invest) VALUES
  (12291, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 3, 31, 311, 'SR705ZS', '4', 'SR705', 'Z880100003',
   '0018', 'a', '2', '2', '0', 1, 0, 0, 0, 0);
