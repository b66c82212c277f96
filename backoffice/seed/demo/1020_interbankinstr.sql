-- Counterparties that are the company's own funds, each naming its combination: 恒远安心债券's
-- credit combination 311 and 恒远稳健增长混合's rate combination 121 (the brokers, which held
-- that type before, are "other"). 东江银行 is DVP-eligible at 中债登 only and has fund 1's
-- template: deliveries default to DVP, receipts to payment first.
UPDATE ttraderival SET c_rival_type = '9' WHERE l_rival_id IN (3, 5) AND c_rival_type = '2';
INSERT OR IGNORE INTO ttraderival (l_rival_id, vc_rival_code, vc_rival_name, c_rival_type, c_status, l_combi_id) VALUES
  (6, 'N0311', '恒远安心债券-信用债组合', '2', '1', 311),
  (7, 'N0121', '恒远稳健增长混合-利率债组合', '2', '1', 121);
UPDATE ttraderival SET C_CHINABOND_DVP = '1', C_SHCLEARING_DVP = '0' WHERE l_rival_id = 1;
INSERT OR IGNORE INTO ttraderivaltemplate (l_fund_id, l_rival_id, vc_entrust_directions, c_deliver_settle_type,
  c_receive_settle_type) VALUES (1, 1, '3,4,5,6', '3', '1');

-- 24附息国债01 is kept at 中债登, 24国开05 at 上清所.
UPDATE tbondproperty SET c_trustee = '1' WHERE vc_inter_code = '240001IB';
UPDATE tbondproperty SET c_trustee = '2' WHERE vc_inter_code = '240205IB';

-- Settlement types as the interbank rules order them: "1" pays first, "2" delivers first.
UPDATE tdictionary SET vc_item_name = '见款付券' WHERE l_dictionary_no = 40334 AND vc_item_code = '1';
UPDATE tdictionary SET vc_item_name = '见券付款' WHERE l_dictionary_no = 40334 AND vc_item_code = '2';
