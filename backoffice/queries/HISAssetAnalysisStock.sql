-- "资产分析" of an earlier day (:l_date): the same rows over the history tables of that day.
{@_AssetAnalysisColumns}
{@_AssetAnalysisFrom}
  left join thisunitstock t6 on t6.l_basecombi_id = t4.l_combi_id and t6.l_fund_id = t4.l_fund_id
                            and t6.l_current_amount > 0 and t6.l_date = :l_date
  left join (select * from thisstockinfo s where instr('123479', nvl(s.c_asset_class, '2')) > 0) t11
         on t11.vc_inter_code = t6.vc_inter_code and t11.c_market_no = t6.c_market_no and t11.l_date = :l_date
  left join thisfuturesinfo t15 on t15.vc_inter_code = t6.vc_inter_code and t15.l_date = :l_date
  left join thisassetday t17 on t17.l_asset_id = t4.l_asset_id and t17.vc_currency_no = t9.vc_currency_no
                            and t17.l_date = :l_date
{@_AssetAnalysisWhere}
