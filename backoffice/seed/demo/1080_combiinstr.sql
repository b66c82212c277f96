-- The multi-asset combination window of chenjie (5): his default instruction set over the
-- dividend account (5), grouped by company and account (the demo company keeps account mode 1,
-- which offers no unit dimension), no trader of its own (the desk dispenses); a company template and his own one,
-- with their weights; the selling directions each stock type allows.
INSERT OR IGNORE INTO TCOMBIINSTRPARAMSETS (l_param_no, vc_param_name, c_default_param, vc_funds_id, c_all_funds,
  vc_layer_one, vc_layer_two, c_default_expand, c_use_model, vc_model_no, vc_model_value, c_buy_notholdstock,
  c_sale_holdstock, l_trade_no, l_operator_no, vc_memo, l_company_no, c_param_type, vc_prices_set) VALUES
  (1, '红利优选调仓', '1', '5', '0', '1', '7', '1', '0', '0', '', '1', '1', 0, 5, '红利优选账户的日常调仓', 1, '1', '');

INSERT OR IGNORE INTO TCOMBIBASEPARAM (l_param_id, vc_model_name, vc_model_code, l_operator_no, l_company_no) VALUES
  (1, '银行蓝筹', 'M001', -1, 1), (2, '陈杰自选', 'M002', 5, 1);
INSERT OR IGNORE INTO tcombidetailparam (l_param_id, vc_inter_code, en_stock_power) VALUES
  (1, '600000SS', 0.6), (1, '600036SS', 0.4), (2, '600000SS', 0.5), (2, '600519SS', 0.5);

UPDATE tstocktype SET vc_entrust_right = CASE c_stock_type WHEN '2' THEN '34' WHEN '3' THEN '56' ELSE '12' END;
