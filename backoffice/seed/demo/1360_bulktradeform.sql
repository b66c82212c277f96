-- The bulk-trade bounds (class "E", direction "!") of the other types the demo units hold
-- beside shares: bonds ("2", amounts in 张) and listed funds ("F"), on both exchanges; price
-- bounds are ratios of yesterday's close.
INSERT OR IGNORE INTO TBUSINESSSPECIAL (l_company_no, c_busin_class, c_market_no, c_stock_type, c_control_type,
  c_entrust_direction, en_uplimit, en_downlimit) VALUES
  (-1, 'E', '1', '2', '1', '!', 100000, 10), (-1, 'E', '1', '2', '2', '!', 0.1, 0.1),
  (-1, 'E', '2', '2', '1', '!', 100000, 10), (-1, 'E', '2', '2', '2', '!', 0.1, 0.1),
  (-1, 'E', '1', 'F', '1', '!', 5000000, 100), (-1, 'E', '1', 'F', '2', '!', 0.1, 0.05),
  (-1, 'E', '2', 'F', '1', '!', 5000000, 100), (-1, 'E', '2', 'F', '2', '!', 0.1, 0.05);

-- The asset classes the bulk-trade security picker offers by: shares ("2") and listed funds
-- ("4") beside the bonds ("3").
UPDATE tstocktype SET c_asset_class = '2' WHERE c_stock_type = '0' AND coalesce(c_asset_class, '') = '';
UPDATE tstocktype SET c_asset_class = '4' WHERE c_stock_type = 'F' AND coalesce(c_asset_class, '') = '';

-- 量化对冲混合 (fund 4) trades on Shanghai through the demo's first broker channel with its
-- Shanghai holder, so chenjie's open purchase 920004 of its unit 41 can be modified.
INSERT OR IGNORE INTO tentruststockholder (l_fund_id, c_market_no, vc_stockholder_id, vc_seat_id, c_status)
  SELECT l_fund_id, c_market_no, vc_stockholder_id, vc_seat_id, '1' FROM tstockholder
  WHERE l_fund_id = 4 AND c_market_no = '1';
UPDATE tfundinfo SET l_broker_channel = 1 WHERE l_fund_id = 4 AND coalesce(l_broker_channel, 0) = 0;
