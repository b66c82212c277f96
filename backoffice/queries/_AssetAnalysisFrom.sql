-- The portfolios of the asset analysis with their account, unit and product; a portfolio outside
-- every product is still listed, without one.
  from tcombi t4
  join tfundinfo t9 on t9.l_fund_id = t4.l_fund_id
  join tasset t10 on t10.l_asset_id = t4.l_asset_id
  left join TGroupFundCombi t3 on t3.l_fund_id = t4.l_fund_id
                              and (t3.l_asset_id = t4.l_asset_id or t3.l_asset_id in (0, -1))
                              and (t3.l_combi_id = t4.l_combi_id or t3.l_combi_id in (0, -1))
  left join taccountgroup t2 on t2.l_group_id = t3.l_group_id and t2.c_group_type = '4'
