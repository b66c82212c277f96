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
