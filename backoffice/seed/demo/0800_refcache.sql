-- Reference data of the demo desk for the cache and the entrust-rights checks.
UPDATE tstocktype SET vc_invest_types = '1,2,3' WHERE c_stock_type IN ('0', '1');
UPDATE tstocktype SET vc_invest_types = '1,3' WHERE c_stock_type = '2';
UPDATE tcombi SET vc_entrust_directions = '1,2' WHERE l_combi_id = 121;
UPDATE toperator SET vc_stock_types = '0,1,2' WHERE l_operator_no = 3;
UPDATE tentrustdirection SET c_check_flag = '0' WHERE c_entrust_direction IN ('5', '6');

INSERT OR IGNORE INTO tbrokerchannel (l_serial_no, vc_channel_name, c_distribution, vc_entrusts) VALUES
  (1, '华东营业部', '1', '1,2'),
  (2, '华南营业部', '0', '');
UPDATE tasset SET l_securities_branch = 1 WHERE l_asset_id = 21;

INSERT OR IGNORE INTO tdictionary (l_dictionary_no, vc_item_code, vc_item_name, l_order) VALUES
  (40351, '1', '可供出售', 1), (40351, '2', '交易性', 2), (40351, '3', '持有到期', 3);
