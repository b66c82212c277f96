-- The desk's pending settlements in every cash-linkage state (shown when parameter 60301 is
-- "1"; the demo keeps it "0"): the DVP buy needs none, the repo's first leg waits for its
-- trade linkage, its buy-back leg is trade linked, the settled bond sell linked both ways, the
-- offline IPO has only its settlement to link, the buy under review has it linked.
UPDATE tpendsettle SET c_gx_cash_linked_status = CASE l_serial_no
    WHEN 192401 THEN '0' WHEN 192402 THEN '1' WHEN 192403 THEN '2' WHEN 192412 THEN '3'
    WHEN 192411 THEN '4' WHEN 192414 THEN '5' END
  WHERE l_serial_no IN (192401, 192402, 192403, 192411, 192412, 192414);

-- An open-fund dividend of fund 1, due today: settled in "分红修正" as cash (41704) or as
-- reinvested shares (72402).
INSERT OR IGNORE INTO tbusinflag (l_busin_flag, vc_busin_name, c_status) VALUES
  (41703, '开放式基金分红', '1'), (41704, '开放式基金现金分红', '1');
UPDATE tbusinflag SET c_busin_type = '2' WHERE l_busin_flag IN (41703, 41704);
INSERT OR IGNORE INTO totcdeskconfig (vc_config_key, vc_config_value, vc_remark, l_busin_flag, c_market_no, c_busin_class,
  c_judge_available, c_execute_type, c_cahsettle_flag, c_secrsettle_flag, l_settle_flag, l_settle_fail_flag,
  c_settle_process) VALUES
  ('settle_41703_6_A', '', '开放式基金分红交收', 41703, '6', 'A', '0', '1', '1', '0', 72402, 0, '3');
INSERT OR IGNORE INTO tpendsettle (l_serial_no, l_date, vc_original_no, l_busin_flag, l_fund_id, l_basecombi_id,
  en_settle_balance, c_cash_direction, c_entrust_direction, c_market_no, l_trade_date, l_settle_date, c_status,
  c_busin_class, l_relate_no, c_cash_status, c_cashsettle_flag, c_stocksettle_flag, c_settle_type, vc_inter_code,
  l_settle_amount, en_price, l_trade_rival_no, c_clear_speed, c_asset_settle_flag, c_cash_enable_change_flag, vc_remark)
  SELECT 192416, l_init_date, '192466', 41703, 1, 112, 18500, '1', 'q', '6', l_init_date, l_init_date, '1', 'A', 0, '0',
         '1', '0', '1', '270001OF', 0, 1, 4, '0', '0', '0', '开放式基金分红'
    FROM tsysteminfo;
