-- The first margin-loan monitor ("借贷管理") reads more of a loan unit than the newer ones: its
-- guarantee fund and remaining loan, the line proportions, the accumulated profit, how interest
-- is settled and counted, its repo and subject assets, the interest, the close-out type and the
-- asset kinds beside stock and bonds. It computes the rest itself; those fields come as typed
-- zeros of tloanmonitorcalc.
ALTER TABLE tloansubaccount ADD COLUMN en_cur_guarantee_fund NUMBER(18,2) DEFAULT 0;
ALTER TABLE tloansubaccount ADD COLUMN en_remain_loan NUMBER(18,2) DEFAULT 0;
ALTER TABLE tloansubaccount ADD COLUMN en_warning_prop NUMBER(10,6) DEFAULT 0;
ALTER TABLE tloansubaccount ADD COLUMN en_stop_prop NUMBER(10,6) DEFAULT 0;
ALTER TABLE tloansubaccount ADD COLUMN en_aloan_prop NUMBER(10,4) DEFAULT 0;
ALTER TABLE tloansubaccount ADD COLUMN en_accumulate_profit NUMBER(18,2) DEFAULT 0;
-- c_settlement_type 1 first, 2 daily, 3 monthly, 4 at maturity; c_calcday_type 1 natural,
-- 2 trade days; c_pc_type 0 by hand, 1 automatic.
ALTER TABLE tloansubaccount ADD COLUMN c_settlement_type CHAR(1) DEFAULT '2';
ALTER TABLE tloansubaccount ADD COLUMN c_calcday_type CHAR(1) DEFAULT '1';
ALTER TABLE tloansubaccount ADD COLUMN en_hg_asset NUMBER(18,2) DEFAULT 0;
ALTER TABLE tloansubaccount ADD COLUMN en_subject_value NUMBER(18,2) DEFAULT 0;
ALTER TABLE tloansubaccount ADD COLUMN en_cur_interest NUMBER(18,2) DEFAULT 0;
ALTER TABLE tloansubaccount ADD COLUMN c_pc_type CHAR(1) DEFAULT '0';
ALTER TABLE tloansubaccount ADD COLUMN en_warrant_asset NUMBER(18,2) DEFAULT 0;
ALTER TABLE tloansubaccount ADD COLUMN en_fund_asset NUMBER(18,2) DEFAULT 0;
ALTER TABLE tloansubaccount ADD COLUMN en_other_asset NUMBER(18,2) DEFAULT 0;
ALTER TABLE tloansubaccount ADD COLUMN en_enable_deposit NUMBER(18,2) DEFAULT 0;
ALTER TABLE tloansubaccount ADD COLUMN en_transfer_fund NUMBER(18,2) DEFAULT 0;

ALTER TABLE tloanmonitorcalc ADD COLUMN en_real_profit NUMBER(18,2) DEFAULT 0;
ALTER TABLE tloanmonitorcalc ADD COLUMN en_profit_ratio NUMBER(18,6) DEFAULT 0;
ALTER TABLE tloanmonitorcalc ADD COLUMN l_asset_status INTEGER DEFAULT 0;
