-- "资产分析" of today: one row per portfolio of the units the caller may query (unit right "1")
-- and per held security of classes 1 (this office's stocks), 2, 3, 4, 7 and 9 on the exchange,
-- futures and interbank markets. The window sends only numbers: the picked accounts, products and units as comma lists
-- (empty: all) and the user dimension its second picker names (0: none).
{@_AssetAnalysisColumns}
{@_AssetAnalysisFrom}
  left join tunitstock t6 on t6.l_basecombi_id = t4.l_combi_id and t6.l_fund_id = t4.l_fund_id and t6.l_current_amount > 0
  left join (select * from tstockinfo s where instr('123479', nvl(s.c_asset_class, '2')) > 0) t11
         on t11.vc_inter_code = t6.vc_inter_code and t11.c_market_no = t6.c_market_no
  left join tfuturesinfo t15 on t15.vc_inter_code = t6.vc_inter_code
  left join tassetday t17 on t17.l_asset_id = t4.l_asset_id and t17.vc_currency_no = t9.vc_currency_no
{@_AssetAnalysisWhere}
