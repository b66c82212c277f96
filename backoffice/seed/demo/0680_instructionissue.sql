-- Instruction notices and approvals of the demo desk: business class 3 waits for the approval
-- of the risk and review group (wangfang and chenjie); traders zhangwei and lina hand out
-- the instructions of their funds that name no trader yet.
INSERT OR IGNORE INTO tsysparameter (l_serial_no, vc_value, vc_describe) VALUES
  (70010, '3', '需要审批的指令业务类别'),
  (70011, '1', '指令下达后发送消息'),
  (70014, '1', '指令需要分发');

INSERT OR IGNORE INTO tdictionary (l_dictionary_no, vc_item_code, vc_item_name, l_order) VALUES
  (40396, '', '投资', 0);

INSERT OR IGNORE INTO topworkgroup (l_workgroup_id, l_operator_no, vc_workgroup_name) VALUES
  (1, 4, '风控审批组'), (1, 5, '风控审批组');
INSERT OR IGNORE INTO tinstructionapproveflow (l_approve_flow_id, l_flow_no, l_step, vc_flow_name, vc_busin_classes,
  l_approve_workgroup) VALUES
  (1, 1, 1, '指令审批', '', 1);

INSERT OR IGNORE INTO topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) VALUES
  (2, '1505', ''), (3, '1505', '');
