-- Instruction approval ("指令审批"): what an approval line copies from its step, the
-- instruction's paper approval, external number and approval time, a line's estimated fee and
-- quoting operator, and the bond's inner rating the security lines show.
ALTER TABLE tinstructionapprove ADD COLUMN c_control_type CHAR(1) DEFAULT '0';
ALTER TABLE tinstructionapprove ADD COLUMN c_control_direction CHAR(1) DEFAULT '1';
ALTER TABLE tinstructionapprove ADD COLUMN en_approve_lower NUMBER(20,6) DEFAULT 0;
ALTER TABLE tinstructionapprove ADD COLUMN en_approve_upper NUMBER(20,6) DEFAULT 9999999991000;
ALTER TABLE thisinstructionapprove ADD COLUMN c_control_type CHAR(1) DEFAULT '0';
ALTER TABLE thisinstructionapprove ADD COLUMN c_control_direction CHAR(1) DEFAULT '1';
ALTER TABLE thisinstructionapprove ADD COLUMN en_approve_lower NUMBER(20,6) DEFAULT 0;
ALTER TABLE thisinstructionapprove ADD COLUMN en_approve_upper NUMBER(20,6) DEFAULT 9999999991000;

ALTER TABLE tinstruction ADD COLUMN c_papery_approve CHAR(1) DEFAULT '0';
ALTER TABLE tinstruction ADD COLUMN vc_external_no VARCHAR2(32) DEFAULT '';
ALTER TABLE thisinstruction ADD COLUMN c_papery_approve CHAR(1) DEFAULT '0';
ALTER TABLE thisinstruction ADD COLUMN vc_external_no VARCHAR2(32) DEFAULT '';

ALTER TABLE tinstructionstock ADD COLUMN en_estimate_fee NUMBER(18,2) DEFAULT 0;
ALTER TABLE thisinstructionstock ADD COLUMN en_estimate_fee NUMBER(18,2) DEFAULT 0;

ALTER TABLE tbondproperty ADD COLUMN c_inside_appraise VARCHAR2(8) DEFAULT '';

-- The approval lines of a version by approval date, number and modify index.
CREATE INDEX IF NOT EXISTS tinstructionapprove_version ON tinstructionapprove (l_daily_instruction_no,
  l_index_daily_modify, l_date);
