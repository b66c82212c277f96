-- The demo desk's rows of the tables in backoffice/schema/0800_instructions.sql.

INSERT OR IGNORE INTO topworkgroup (l_workgroup_id, l_operator_no, vc_workgroup_name) VALUES
  (1, 4, '风控审批组'), (1, 5, '风控审批组');

INSERT OR IGNORE INTO tinstructionapproveflow (l_approve_flow_id, l_flow_no, l_step, vc_flow_name, vc_busin_classes,
  l_approve_workgroup) VALUES
  (1, 1, 1, '指令审批', '', 1);
