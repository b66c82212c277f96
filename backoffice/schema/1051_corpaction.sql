-- Corporate actions as the maintenance window keeps them: each row named by its business
-- group, its number in the group and its version (l_modify_no, raised by every change). The
-- columns the instruction forms' corporate-action check reads (vc_scrip_code, c_check_status,
-- l_begin_date, l_end_date) stay as they are. Flags: c_deal_flag "0" not processed, "1" being
-- processed, "2" processed; c_status_flag "0" unchanged, "1" new, "2" newly invalid, "3" updated.
ALTER TABLE tcorpactioninfo ADD COLUMN l_corpaction_group_no INTEGER DEFAULT 0;
ALTER TABLE tcorpactioninfo ADD COLUMN l_intergroup_no INTEGER DEFAULT 0;
ALTER TABLE tcorpactioninfo ADD COLUMN l_corpaction_no INTEGER DEFAULT 0;
ALTER TABLE tcorpactioninfo ADD COLUMN c_market_no CHAR(1) DEFAULT '';
ALTER TABLE tcorpactioninfo ADD COLUMN vc_inter_code VARCHAR2(16) DEFAULT '';
ALTER TABLE tcorpactioninfo ADD COLUMN c_manvol_flag CHAR(1) DEFAULT '0';
ALTER TABLE tcorpactioninfo ADD COLUMN c_default_chosen CHAR(1) DEFAULT '0';
ALTER TABLE tcorpactioninfo ADD COLUMN l_deal_date INTEGER DEFAULT 0;
ALTER TABLE tcorpactioninfo ADD COLUMN en_issue_price NUMBER(18,8) DEFAULT 0;
ALTER TABLE tcorpactioninfo ADD COLUMN en_split_rate NUMBER(18,8) DEFAULT 0;
ALTER TABLE tcorpactioninfo ADD COLUMN vc_currency VARCHAR2(3) DEFAULT '';
ALTER TABLE tcorpactioninfo ADD COLUMN en_tax_price NUMBER(18,8) DEFAULT 0;
ALTER TABLE tcorpactioninfo ADD COLUMN en_tax_rate NUMBER(18,8) DEFAULT 0;
ALTER TABLE tcorpactioninfo ADD COLUMN en_face_value NUMBER(18,8) DEFAULT 0;
ALTER TABLE tcorpactioninfo ADD COLUMN l_scripstart_date INTEGER DEFAULT 0;
ALTER TABLE tcorpactioninfo ADD COLUMN l_scripend_date INTEGER DEFAULT 0;
ALTER TABLE tcorpactioninfo ADD COLUMN vc_corpaction_notes VARCHAR2(4000) DEFAULT '';
ALTER TABLE tcorpactioninfo ADD COLUMN l_date INTEGER DEFAULT 0;
ALTER TABLE tcorpactioninfo ADD COLUMN l_lastupdate_date INTEGER DEFAULT 0;
ALTER TABLE tcorpactioninfo ADD COLUMN l_operator_no INTEGER DEFAULT 0;
ALTER TABLE tcorpactioninfo ADD COLUMN c_deal_flag CHAR(1) DEFAULT '0';
ALTER TABLE tcorpactioninfo ADD COLUMN c_source_flag CHAR(1) DEFAULT '1';
ALTER TABLE tcorpactioninfo ADD COLUMN c_status_flag CHAR(1) DEFAULT '1';
ALTER TABLE tcorpactioninfo ADD COLUMN l_modify_no INTEGER DEFAULT 1;
ALTER TABLE tcorpactioninfo ADD COLUMN l_record_date INTEGER DEFAULT 0;
ALTER TABLE tcorpactioninfo ADD COLUMN l_announcement_date INTEGER DEFAULT 0;
ALTER TABLE tcorpactioninfo ADD COLUMN c_execute_flag CHAR(1) DEFAULT '';
