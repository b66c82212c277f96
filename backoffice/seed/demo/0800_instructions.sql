-- The demo desk's rows of the tables in backoffice/schema/0800_instructions.sql.

INSERT OR IGNORE INTO topworkgroup (l_workgroup_id, l_operator_no, vc_workgroup_name) VALUES
  (1, 4, '风控审批组'), (1, 5, '风控审批组');

INSERT OR IGNORE INTO tinstructionapproveflow (l_approve_flow_id, l_flow_no, l_step, vc_flow_name, vc_busin_classes,
  l_approve_workgroup) VALUES
  (1, 1, 1, '指令审批', '', 1);

-- The issuing engine: the day-end flow (not running), its check, the automatic approval after
-- an issue, risk judged on instructions that begin later, daily instructions within the
-- business date, conversions' received rows in the own combination.
INSERT OR IGNORE INTO tflow (l_flow_id, vc_flow_name, c_deal_flag) VALUES (25, '日终流程', '0');
INSERT OR IGNORE INTO tsysparameter (l_serial_no, vc_value, vc_describe) VALUES
  (60401, '1', '日终流程期间禁止下达指令'),
  (60115, '1', '指令下达后自动审批'),
  (60102, '1', '开始日期大于业务日期的指令进行风控'),
  (60712, '0', '当日指令开始日期可以大于业务日期'),
  (60535, '0', '转股证券记入转入组合');
