-- lina trades 稳健增长-权益单元 (unit 11) beside zhangwei: his "组合分析" lists her under
-- "冻结操作员" and "发送通知".
INSERT OR IGNORE INTO topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, l_combi_id, vc_rights)
  VALUES (3, '2', 1, 11, 0, '2');
