-- The demo's index futures name the CSI 300 index as their underlying, for the basis board.
-- The index itself is not among the desk's securities yet: until it is, the basis reads no
-- underlying price.
UPDATE tfuturesinfo SET vc_target_code = '000300SS' WHERE vc_kind_code IN ('IF', 'IC') AND c_market_no = '7';
